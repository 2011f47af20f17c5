// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"

namespace platform {
namespace {
Platform* thePlatform = nullptr;
bool theVerbose = false;
}  // namespace

std::unique_ptr<Platform> createPlatform(Backend backend) {
  switch (backend) {
    case Backend::Sdl:
#if defined(__GLIBC__)
      // Large buffers (surfaces, pictures, files read whole) each get a mapping of their own that
      // goes back to the system when freed: by default glibc raises this threshold after the
      // first such free and takes the later ones from the heap, where a buffer freed between
      // others stays resident.
      mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
      return createSdlPlatform();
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
