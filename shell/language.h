// The player's language: chosen at start-up from the locale or the command line, it decides
// which overlay of pictures lies over the English archive and which catalogue the messages
// come from.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kEnglish = "en";

// The locale variables in the order gettext reads them; none for a variable that is not set.
struct CLocaleEnvironment {
  const char* lcAll = nullptr;
  const char* lcMessages = nullptr;
  const char* lang = nullptr;
};
CLocaleEnvironment processLocaleEnvironment();

// English first, then the languages of the catalogues the game was built with.
const std::vector<std::string>& gameLanguages();
// The game's language a locale name names: "de_AT.UTF-8" -> "de", "C" and "POSIX" -> English,
// empty for a language the game does not speak ("pt_BR").
std::string languageOfLocale(const std::string& locale);
// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty is the locale, as for
// gettext; its language, or English when there is none or the game does not speak it.
std::string chooseLanguage(const CLocaleEnvironment& environment);

// What the command line says about languages: `--lang CODE` (or `--lang=CODE`, CODE a language
// or a locale name) for one run, `--help`. Other arguments are left to the rest of the program.
struct CLanguageArguments {
  std::string language;  // empty when not given
  bool help = false;
  bool missingCode = false;  // --lang came last
  std::string unknownCode;   // what followed --lang when the game does not speak it
  bool wrong() const { return missingCode || !unknownCode.empty(); }
};
CLanguageArguments readLanguageArguments(int argc, const char* const* argv);

// Makes `code` the language of the run: the messages come from its catalogue (none for
// English) and loadPictures lays its overlay over the archive.
void useLanguage(const std::string& code);
const std::string& currentLanguage();
// The overlay's place under the data folder, "res/lang/CODE.dat".
std::string overlayPath(const std::string& code);
// The lines of --help about the language option and the languages, in the current language.
std::string languageHelp();
// printf's %s in a translated message, filled in.
std::string formatMessage(const char* format, const std::string& value);
std::string formatMessage(const char* format, const std::string& first, const std::string& second);
