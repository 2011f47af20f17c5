// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/language.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"

#ifndef MEALGRID_LANGUAGES
#define MEALGRID_LANGUAGES ""
#endif
#ifndef MEALGRID_INSTALLED_LOCALE_DIR
#define MEALGRID_INSTALLED_LOCALE_DIR "/usr/local/share/locale"
#endif
// The locale folder as seen from the installed executable's folder, so that a tree installed or
// moved under another prefix than the configured one finds its own catalogues.
#ifndef MEALGRID_LOCALE_DIR_FROM_BINARY
#define MEALGRID_LOCALE_DIR_FROM_BINARY "../share/locale"
#endif

namespace {

constexpr const char* kTextDomain = "mealgrid";

std::string theLanguage = kEnglish;

// Each language's name in its own words, for the list in --help.
const char* nativeName(const std::string& code) {
  static const struct {
    const char* code;
    const char* name;
  } names[] = {{"cs", "Čeština"},    {"da", "Dansk"},
               {"de", "Deutsch"},    {"en", "English"},
               {"es", "Español"},    {"fi", "Suomi"},
               {"fr", "Français"},   {"hu", "Magyar"},
               {"it", "Italiano"},   {"nb", "Norsk bokmål"},
               {"nl", "Nederlands"}, {"pl", "Polski"},
               {"pt", "Português"},  {"pt_BR", "Português (Brasil)"},
               {"sv", "Svenska"}};
  for (const auto& n : names)
    if (code == n.code) return n.name;
  return nullptr;
}

// "C", "POSIX" and "C.UTF-8": the program's own texts.
bool isCLocale(const std::string& locale) {
  return locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

const char* nonEmpty(const char* value) { return value && *value ? value : nullptr; }

}  // namespace

CLocaleEnvironment processLocaleEnvironment() {
  return {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
          std::getenv("LANGUAGE")};
}

const std::vector<std::string>& gameLanguages() {
  static const std::vector<std::string> languages = [] {
    std::vector<std::string> list{kEnglish};
    const std::string built = MEALGRID_LANGUAGES;
    std::size_t at = 0;
    while (at < built.size()) {
      const std::size_t end = std::min(built.find(' ', at), built.size());
      if (end > at) list.push_back(built.substr(at, end - at));
      at = end + 1;
    }
    return list;
  }();
  return languages;
}

bool isGameLanguage(const std::string& code) {
  const std::vector<std::string>& languages = gameLanguages();
  return std::find(languages.begin(), languages.end(), code) != languages.end();
}

bool isInstalledLanguage(const std::string& code) {
  if (code == kEnglish) return true;
  std::error_code error;
  return std::filesystem::is_regular_file(
             localeFolder() / code / "LC_MESSAGES" / (std::string(kTextDomain) + ".mo"), error) &&
         std::filesystem::is_regular_file(platform::resolveDataPath(overlayPath(code)), error);
}

std::string languageOfLocale(const std::string& locale, const CLanguageAvailable& available) {
  if (isCLocale(locale)) return kEnglish;
  // language[_territory][.codeset][@modifier]: the territory's own catalogue first, as gettext
  // looks for pt_BR before pt.
  const std::string withTerritory = locale.substr(0, locale.find_first_of(".@"));
  const std::string bare = withTerritory.substr(0, withTerritory.find('_'));
  if (bare.empty()) return {};
  if (withTerritory != bare && available(withTerritory)) return withTerritory;
  if (available(bare)) return bare;
  return {};
}

std::string chooseLanguage(const CLocaleEnvironment& environment,
                           const CLanguageAvailable& available) {
  const char* locale = nonEmpty(environment.lcAll);
  if (!locale) locale = nonEmpty(environment.lcMessages);
  if (!locale) locale = nonEmpty(environment.lang);
  if (!locale || isCLocale(locale)) return kEnglish;
  if (const char* list = nonEmpty(environment.language)) {
    // As gettext: the entries in turn, and the locale is not tried after them.
    const std::string entries = list;
    for (std::size_t at = 0; at <= entries.size();) {
      const std::size_t end = std::min(entries.find(':', at), entries.size());
      const std::string entry = entries.substr(at, end - at);
      at = end + 1;
      if (entry.empty()) continue;
      if (isCLocale(entry)) return kEnglish;  // the untranslated texts, before any later entry
      const std::string language = languageOfLocale(entry, available);
      if (!language.empty()) return language;
    }
    return kEnglish;
  }
  const std::string language = languageOfLocale(locale, available);
  return language.empty() ? kEnglish : language;
}

CLanguageArguments readLanguageArguments(int argc, const char* const* argv) {
  CLanguageArguments result;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      result.help = true;
      continue;
    }
    std::string value;
    if (argument == "--lang") {
      if (i + 1 >= argc) {
        result.missingCode = true;
        continue;
      }
      value = argv[++i];
    } else if (argument.rfind("--lang=", 0) == 0) {
      value = argument.substr(7);
    } else {
      continue;
    }
    result.language = languageOfLocale(value);
    if (result.language.empty()) result.unknownCode = value;
  }
  return result;
}

void useLanguage(const std::string& code) {
  // Bound on every call: the data folder the catalogues lie beside may have changed.
  bindtextdomain(kTextDomain, localeFolder().c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
  textdomain(kTextDomain);
  theLanguage = code.empty() ? kEnglish : code;
  if (theLanguage == kEnglish) {
    // In the C locale gettext gives every text as it is written.
    std::setlocale(LC_MESSAGES, "C");
    return;
  }
  // gettext takes the catalogue from LANGUAGE unless the locale is "C" (for "pt_BR" pt_BR's,
  // else pt's), and the player's locale need not be installed: then the built-in C.UTF-8 serves.
  const char* locale = std::setlocale(LC_MESSAGES, "");
  if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  setenv("LANGUAGE", theLanguage.c_str(), 1);
}

const std::string& currentLanguage() { return theLanguage; }

std::string overlayPath(const std::string& code) { return "res/lang/" + code + ".dat"; }

std::filesystem::path localeFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return localeFolderFor(platform::dataFolder(), error ? std::filesystem::path() : exe);
}

std::filesystem::path localeFolderFor(const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& executable) {
  std::error_code error;
  if (std::filesystem::is_directory(dataFolder / "locale", error)) return dataFolder / "locale";
  if (!executable.empty()) {
    const std::filesystem::path installed =
        (executable.parent_path() / MEALGRID_LOCALE_DIR_FROM_BINARY).lexically_normal();
    if (std::filesystem::is_directory(installed, error)) return installed;
  }
  return MEALGRID_INSTALLED_LOCALE_DIR;
}
std::string languageHelp() {
  std::string text = gettext(
      // TRANSLATORS: keep the option and CODE as they are, and the lines' indent.
      "  --lang CODE   play in this language for this run; without it the game speaks the\n"
      "                language of LC_ALL, LC_MESSAGES or LANG\n");
  // TRANSLATORS: a list of language codes follows.
  text += gettext("Languages:");
  for (const std::string& code : gameLanguages()) {
    text += "  " + code;
    if (const char* name = nativeName(code)) text += std::string(" (") + name + ")";
  }
  return text + "\n";
}

const char* pgettext(const char* context, const char* message) {
  // A catalogue keeps an entry with a context under "context\4message".
  const std::string key = std::string(context) + '\004' + message;
  const char* translated = gettext(key.c_str());
  return translated == key.c_str() ? message : translated;
}

std::string formatMessageWith(const char* format, std::span<const std::string_view> values) {
  std::string text;
  std::size_t next = 0;
  auto value = [&](std::size_t index) {
    if (index < values.size()) text += values[index];
  };
  for (const char* c = format; *c; ++c) {
    if (c[0] != '%') {
      text += *c;
    } else if (c[1] == '%') {
      text += '%';
      ++c;
    } else if (c[1] == 's') {
      value(next++);
      ++c;
    } else if (c[1] >= '1' && c[1] <= '9' && c[2] == '$' && c[3] == 's') {
      value(std::size_t(c[1] - '1'));
      c += 3;
    } else {
      text += *c;
    }
  }
  return text;
}
