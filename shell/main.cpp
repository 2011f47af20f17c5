// The entry point: the whole program on the SDL platform.
#include "platform/platform.h"
#include "shell/language.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const CLanguageArguments language = readLanguageArguments(argc, argv);
  useLanguage(language.language.empty() ? chooseLanguage(processLocaleEnvironment()) : language.language);
  if (language.help || language.wrong()) return printUsage(language);
  std::unique_ptr<platform::Platform> system = platform::createPlatform(platform::Backend::Sdl);
  if (!system) return 1;
  return runGame(*system);
}
