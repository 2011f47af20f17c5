// The entry point: the whole program on the SDL platform.
#include "platform/platform.h"
#include "shell/startup.h"

namespace {

// Before anything else: the signals that end the program must find it ready to save.
void setUpSignals() { platform::prepareProcess(); }

int runProgram() {
  std::unique_ptr<platform::Platform> system = platform::createPlatform(platform::Backend::Sdl);
  if (!system) return 1;
  return runGame(*system);
}

}  // namespace

int main() {
  setUpSignals();
  return runCatchingEverything(runProgram);
}
