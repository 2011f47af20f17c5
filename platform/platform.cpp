#include "platform/platform.h"

#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"

namespace platform {
namespace {
Platform* thePlatform = nullptr;
}  // namespace

std::unique_ptr<Platform> createPlatform(Backend backend) {
  switch (backend) {
    case Backend::Sdl: return createSdlPlatform();
    case Backend::Headless: return createHeadlessPlatform();
  }
  return nullptr;
}

Platform* current() { return thePlatform; }
void setCurrent(Platform* platform) { thePlatform = platform; }

}  // namespace platform
