#include "platform/platform.h"

namespace platform {
namespace {
Platform* g_current = nullptr;
}  // namespace

std::unique_ptr<Platform> createPlatform(Backend) { return nullptr; }

Platform* current() { return g_current; }
void setCurrent(Platform* platform) { g_current = platform; }

}  // namespace platform
