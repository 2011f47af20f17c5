// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point: the command line, then the whole program on the SDL platform.
#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/language.h"
#include "shell/startup.h"

namespace {

// Before anything else: the signals that end the program must find it ready to save.
void setUpSignals() { platform::prepareProcess(); }

int runProgram(int argc, char** argv) {
  // The language first, so that the usage and every message are in it.
  const CLanguageArguments language = readLanguageArguments(argc, argv);
  useLanguage(language.language.empty() ? chooseLanguage(processLocaleEnvironment())
                                        : language.language);
  const CCommandLine line = parseCommandLine(argc, argv);
  if (line.exitStatus) return printAnswer(line);
  platform::setVerbose(line.verbose);
  std::unique_ptr<platform::Platform> system = platform::createPlatform(platform::Backend::Sdl);
  if (!system) return 1;
  return runGame(*system, nullptr, line.run);
}

}  // namespace

int main(int argc, char** argv) {
  setUpSignals();
  return runCatchingEverything([&] { return runProgram(argc, argv); });
}
