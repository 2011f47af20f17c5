// The entry point: the command line, then the whole program on the SDL platform.
#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const CCommandLine line = parseCommandLine(argc, argv);
  if (line.exitStatus) return printAnswer(line);
  std::unique_ptr<platform::Platform> system = platform::createPlatform(platform::Backend::Sdl);
  if (!system) return 1;
  return runGame(*system, nullptr, line.run);
}
