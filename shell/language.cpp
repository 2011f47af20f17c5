#include "shell/language.h"

#include <libintl.h>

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

namespace {

constexpr const char* kTextDomain = "mealgrid";

std::string theLanguage = kEnglish;

// Each language's name in its own words, for the list in --help.
const char* nativeName(const std::string& code) {
  static const struct {
    const char* code;
    const char* name;
  } names[] = {{"de", "Deutsch"},
               {"en", "English"},
               {"es", "Español"},
               {"fr", "Français"},
               {"it", "Italiano"}};
  for (const auto& n : names)
    if (code == n.code) return n.name;
  return nullptr;
}

// The compiled catalogues: locale/ beside res/ in the build tree, else the installed folder.
std::string localeFolder() {
  std::error_code error;
  const std::filesystem::path built = platform::dataFolder() / "locale";
  if (std::filesystem::is_directory(built, error)) return built.string();
  return MEALGRID_INSTALLED_LOCALE_DIR;
}

}  // namespace

CLocaleEnvironment processLocaleEnvironment() {
  return {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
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

std::string languageOfLocale(const std::string& locale) {
  if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return kEnglish;
  // language[_territory][.codeset][@modifier]
  const std::string code = locale.substr(0, locale.find_first_of("_.@"));
  for (const std::string& known : gameLanguages())
    if (code == known) return known;
  return {};
}

std::string chooseLanguage(const CLocaleEnvironment& environment) {
  for (const char* value : {environment.lcAll, environment.lcMessages, environment.lang}) {
    if (!value || !*value) continue;
    const std::string language = languageOfLocale(value);
    return language.empty() ? kEnglish : language;
  }
  return kEnglish;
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
  // gettext takes the catalogue from LANGUAGE unless the locale is "C", and the player's locale
  // need not be installed: then the built-in C.UTF-8 serves.
  const char* locale = std::setlocale(LC_MESSAGES, "");
  if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  setenv("LANGUAGE", theLanguage.c_str(), 1);
}

const std::string& currentLanguage() { return theLanguage; }

std::string overlayPath(const std::string& code) { return "res/lang/" + code + ".dat"; }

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

std::string formatMessage(const char* format, const std::string& value) {
  return formatMessage(format, value, std::string());
}

std::string formatMessage(const char* format, const std::string& first, const std::string& second) {
  std::string text;
  const char* values[2] = {first.c_str(), second.c_str()};
  int next = 0;
  for (const char* c = format; *c; ++c) {
    if (c[0] == '%' && c[1] == 's') {
      text += next < 2 ? values[next++] : "";
      ++c;
    } else {
      text += *c;
    }
  }
  return text;
}
