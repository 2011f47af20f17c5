// The entry point: the whole program on the SDL platform.
#include "platform/platform.h"
#include "shell/startup.h"

int main() {
  std::unique_ptr<platform::Platform> system = platform::createPlatform(platform::Backend::Sdl);
  if (!system) return 1;
  return runGame(*system);
}
