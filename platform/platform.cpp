// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"

namespace platform {
namespace {
Platform* thePlatform = nullptr;
bool theVerbose = false;
}  // namespace

std::unique_ptr<Platform> createPlatform(Backend backend) {
  switch (backend) {
    case Backend::Sdl: return createSdlPlatform();
    case Backend::Headless: return createHeadlessPlatform();
  }
  return nullptr;
}

void setVerbose(bool on) { theVerbose = on; }
bool verbose() {
  if (theVerbose) return true;
  const char* value = std::getenv("MEALGRID_VERBOSE");
  return value && *value && std::strcmp(value, "0") != 0;
}

Platform* current() { return thePlatform; }
void setCurrent(Platform* platform) { thePlatform = platform; }

}  // namespace platform
