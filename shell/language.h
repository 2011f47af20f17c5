// SPDX-License-Identifier: GPL-3.0-or-later
// The player's language: chosen at start-up from the locale or the command line, it decides
// which overlay of pictures lies over the English archive and which catalogue the messages
// come from.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kEnglish = "en";

// The variables gettext reads: the locale of messages is the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty; LANGUAGE, a list of languages separated by colons, comes before
// it unless that locale is C or POSIX. None for a variable that is not set.
struct CLocaleEnvironment {
  const char* lcAll = nullptr;
  const char* lcMessages = nullptr;
  const char* lang = nullptr;
  const char* language = nullptr;
};
CLocaleEnvironment processLocaleEnvironment();

// Whether the game can speak a language: it has the language's catalogue and pictures.
using CLanguageAvailable = std::function<bool(const std::string& code)>;

// English first, then the languages of the catalogues the game was built with.
const std::vector<std::string>& gameLanguages();
// Whether this is English or a language of gameLanguages().
bool isGameLanguage(const std::string& code);
// English, or a language whose compiled catalogue lies in the locale folder and whose overlay
// in the data folder, as they are now.
bool isInstalledLanguage(const std::string& code);
// The game's language a locale name names: "de_AT.UTF-8" -> "de_AT" when the game speaks it,
// else "de"; "C" and "POSIX" -> English; empty for a language the game does not speak
// ("pt_BR" without a pt_BR or pt catalogue).
std::string languageOfLocale(const std::string& locale,
                             const CLanguageAvailable& available = isGameLanguage);
// The language gettext would speak: the first entry of LANGUAGE the game speaks, or, when
// LANGUAGE is not set or empty, the locale's language; English when the locale is C or POSIX
// (LANGUAGE is then not read), and when nothing named is spoken.
std::string chooseLanguage(const CLocaleEnvironment& environment,
                           const CLanguageAvailable& available = isInstalledLanguage);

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
// Where the compiled catalogues lie (CODE/LC_MESSAGES/mealgrid.mo): locale/ in the data folder
// when it has one (a build tree), else the locale folder of the share folder seen from the
// executable (an installed tree, wherever it has been moved), else the configured one.
std::filesystem::path localeFolder();
// The same choice for this data folder and a program at this absolute path.
std::filesystem::path localeFolderFor(const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& executable);
// The lines of --help about the language option and the languages, in the current language.
std::string languageHelp();

// The message of `context`, for a short text that means different things in different places:
// its catalogue entry has a msgctxt. The message itself when it has no translation.
const char* pgettext(const char* context, const char* message);

// A translated message with printf's %s filled in: "%s" takes the next value, "%1$s" to "%9$s"
// the value of that number (so that a translation may put them in another order), "%%" is "%".
// A number without a value gives nothing.
std::string formatMessageWith(const char* format, std::span<const std::string_view> values);
template <class First, class... Rest>
std::string formatMessage(const char* format, const First& first, const Rest&... rest) {
  const std::string_view values[] = {std::string_view(first), std::string_view(rest)...};
  return formatMessageWith(format, values);
}
