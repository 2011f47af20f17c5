// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the language: from the locale variables as gettext reads them, from the command line,
// and the messages that then come from the built catalogues.

#include <gtest/gtest.h>

#include <libintl.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/language.h"

namespace {

// The languages a game with these catalogues and overlays speaks.
CLanguageAvailable speaking(std::vector<std::string> codes) {
  codes.push_back("en");
  return [codes](const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  };
}

TEST(Language, IsChosenAsGettextChoosesFromTheLocaleVariablesAndLanguage) {
  struct Case {
    const char* name;
    CLocaleEnvironment environment;
    const char* language;
  };
  const Case cases[] = {
      {"nothing set", {}, "en"},
      {"LANG with a territory and codeset", {nullptr, nullptr, "de_AT.UTF-8"}, "de"},
      {"LC_MESSAGES with a territory", {nullptr, "fr_CA", nullptr}, "fr"},
      {"a modifier", {nullptr, nullptr, "it_IT@euro"}, "it"},
      {"a bare language", {nullptr, nullptr, "es"}, "es"},
      {"a language the game does not speak", {nullptr, nullptr, "ja_JP.UTF-8"}, "en"},
      {"C", {nullptr, nullptr, "C"}, "en"},
      {"POSIX", {nullptr, nullptr, "POSIX"}, "en"},
      {"C.UTF-8", {nullptr, nullptr, "C.UTF-8"}, "en"},
      {"LC_ALL before LC_MESSAGES and LANG", {"es_MX.UTF-8", "fr_FR", "de_DE"}, "es"},
      {"LC_MESSAGES before LANG", {nullptr, "it_IT.UTF-8", "de_DE.UTF-8"}, "it"},
      {"an empty variable counts as unset", {"", "", "fr_BE.UTF-8"}, "fr"},
      // The first variable that is set is the locale; a later one is not looked at.
      {"LC_ALL of another language wins over LANG", {"ja_JP.UTF-8", nullptr, "de_DE.UTF-8"}, "en"},
      {"LC_ALL=C wins over LANG", {"C", nullptr, "de_DE.UTF-8"}, "en"},
      {"a name that only starts like a language", {nullptr, nullptr, "deu_DE"}, "en"},
      // A territory of its own is tried before the bare language.
      {"the territory's catalogue first", {nullptr, nullptr, "pt_BR.UTF-8"}, "pt_BR"},
      {"another territory: the bare language", {nullptr, nullptr, "pt_PT.UTF-8"}, "pt"},
      {"a territory with a modifier", {nullptr, nullptr, "pt_BR@variant"}, "pt_BR"},
      // LANGUAGE, as gettext reads it: a list in order of preference, before the locale.
      {"LANGUAGE before LANG", {nullptr, nullptr, "en_US.UTF-8", "fr"}, "fr"},
      {"LANGUAGE before LC_ALL", {"de_DE.UTF-8", nullptr, nullptr, "it"}, "it"},
      {"the first entry spoken", {nullptr, nullptr, "de_DE.UTF-8", "ja:nl_BE:es:fr"}, "es"},
      {"an entry with a territory", {nullptr, nullptr, "de_DE.UTF-8", "pt_BR:pt"}, "pt_BR"},
      {"an entry's territory falls back", {nullptr, nullptr, "de_DE.UTF-8", "pt_AO:fr"}, "pt"},
      {"English as an entry stops the list", {nullptr, nullptr, "de_DE.UTF-8", "en_GB:fr"}, "en"},
      {"C as an entry stops the list", {nullptr, nullptr, "de_DE.UTF-8", "C:fr"}, "en"},
      {"empty entries are passed over", {nullptr, nullptr, "de_DE.UTF-8", "::it:"}, "it"},
      // The locale is not tried after LANGUAGE's entries.
      {"no entry spoken", {nullptr, nullptr, "de_DE.UTF-8", "ja:nl"}, "en"},
      {"an empty LANGUAGE is unset", {nullptr, nullptr, "de_DE.UTF-8", ""}, "de"},
      {"LANGUAGE is not read in the C locale", {nullptr, nullptr, "C", "fr"}, "en"},
      {"nor in C.UTF-8", {"C.UTF-8", nullptr, "de_DE.UTF-8", "fr"}, "en"},
      {"nor with no locale", {nullptr, nullptr, nullptr, "fr"}, "en"},
  };
  const CLanguageAvailable available = speaking({"de", "es", "fr", "it", "pt", "pt_BR"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chooseLanguage(c.environment, available), c.language);
  }
  // Without a pt_BR catalogue pt_BR speaks pt; without either, English.
  EXPECT_EQ(chooseLanguage({nullptr, nullptr, "pt_BR.UTF-8"}, speaking({"pt"})), "pt");
  EXPECT_EQ(chooseLanguage({nullptr, nullptr, "pt_BR.UTF-8"}, speaking({"de"})), "en");
}

TEST(Language, CommandLineChoosesForOneRunAndSaysWhatIsWrong) {
  struct Case {
    const char* name;
    std::vector<const char*> argv;
    const char* language;
    bool help;
    bool missing;
    const char* unknown;
  };
  const Case cases[] = {
      {"nothing", {"mealgrid"}, "", false, false, ""},
      {"a code", {"mealgrid", "--lang", "de"}, "de", false, false, ""},
      {"joined by =", {"mealgrid", "--lang=fr"}, "fr", false, false, ""},
      {"a locale name", {"mealgrid", "--lang", "es_AR.UTF-8"}, "es", false, false, ""},
      {"English", {"mealgrid", "--lang", "en"}, "en", false, false, ""},
      {"other arguments are left alone",
       {"mealgrid", "--windowed", "--lang", "it"},
       "it",
       false,
       false,
       ""},
      {"help", {"mealgrid", "--help"}, "", true, false, ""},
      {"a language the game does not speak", {"mealgrid", "--lang", "ja"}, "", false, false, "ja"},
      {"a territory the game does not speak",
       {"mealgrid", "--lang", "fr_CH"},
       "fr",
       false,
       false,
       ""},
      {"no code after --lang", {"mealgrid", "--lang"}, "", false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CLanguageArguments a = readLanguageArguments(int(c.argv.size()), c.argv.data());
    EXPECT_EQ(a.language, c.language);
    EXPECT_EQ(a.help, c.help);
    EXPECT_EQ(a.missingCode, c.missing);
    EXPECT_EQ(a.unknownCode, c.unknown);
    EXPECT_EQ(a.wrong(), c.missing || *c.unknown);
  }
}

TEST(Language, SpeaksEnglishAndEveryBuiltCatalogue) {
  const std::vector<std::string>& languages = gameLanguages();
  ASSERT_FALSE(languages.empty());
  EXPECT_EQ(languages.front(), "en");
  // Looks for the four codes anywhere in the list, so further catalogues or another order do not
  // break the test; just English has a fixed place, the front.
  for (const char* code : {"de", "es", "fr", "it"})
    EXPECT_NE(std::find(languages.begin(), languages.end(), code), languages.end()) << code;
}

// The catalogues lie beside res/ in a build tree, and in share/locale beside share/mealgrid in an
// installed one, found from the program's place wherever the tree has been moved.
TEST(Language, CataloguesAreFoundBesideTheDataOrFromTheProgramsPlace) {
  char pattern[] = "/tmp/mealgrid-locale-XXXXXX";
  const std::filesystem::path root = mkdtemp(pattern);
  const std::filesystem::path built = root / "build", moved = root / "moved" / "prefix";
  std::filesystem::create_directories(built / "res");
  std::filesystem::create_directories(built / "locale");
  std::filesystem::create_directories(moved / "bin");
  std::filesystem::create_directories(moved / "share/mealgrid/res");
  std::filesystem::create_directories(moved / "share/locale");
  EXPECT_EQ(localeFolderFor(built, built / "mealgrid"), built / "locale");
  EXPECT_EQ(localeFolderFor(moved / "share/mealgrid", moved / "bin/mealgrid"),
            moved / "share/locale");
  // A data folder given by MEALGRID_DATA_DIR without catalogues: still the program's own.
  EXPECT_EQ(localeFolderFor(root / "elsewhere", moved / "bin/mealgrid"), moved / "share/locale");
  // Nothing beside the program: the configured folder, wherever that is.
  const std::filesystem::path none = localeFolderFor(root / "elsewhere", root / "bin/mealgrid");
  EXPECT_TRUE(none.is_absolute()) << none;
  EXPECT_EQ(none.filename(), "locale") << none;
  EXPECT_NE(none.string().rfind(root.string(), 0), 0u) << none;
  std::filesystem::remove_all(root);
}

TEST(Language, MessagesFillInTheirValuesInOrderOrByNumber) {
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {"'%s' is not a valid value for '%s'", "'x' is not a valid value for '--lang'"},
      {"'%1$s' is not a valid value for '%2$s'", "'x' is not a valid value for '--lang'"},
      {"%2$s takes no '%1$s'", "--lang takes no 'x'"},
      {"%1$s, %1$s", "x, x"},
      {"100%% of %s", "100% of x"},
      {"%3$s and %s", " and x"},  // no third value
      {"%d %", "%d %"},           // what is not a value's place stays as written
      {"no values", "no values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(formatMessage(c.format, "x", std::string("--lang")), c.text);
  }
}

// The built catalogues lie beside res/ in the build tree; no locale of the machine is needed.
TEST(Language, MessagesComeFromTheChosenCatalogue) {
  struct Case {
    const char* language;
    const char* error;
  };
  for (const Case& c : {Case{"de", "Fehler"}, Case{"fr", "Erreur"}, Case{"es", "Error"},
                        Case{"it", "Errore"}, Case{"en", "Error"}}) {
    SCOPED_TRACE(c.language);
    useLanguage(c.language);
    EXPECT_EQ(currentLanguage(), c.language);
    EXPECT_STREQ(pgettext("message box title", "Error"), c.error);
  }
  useLanguage("de");
  EXPECT_NE(languageHelp().find("Sprachen:"), std::string::npos) << languageHelp();
  EXPECT_EQ(formatMessage(gettext("unknown option '%s'"), "--xx"), "unbekannte Option „--xx“");
  // A translation may put the values in another order.
  EXPECT_EQ(formatMessage(gettext("'%1$s' is not a valid value for '%2$s'"), "xx", "--lang"),
            "„xx“ ist kein gültiger Wert für „--lang“");
  // Without its context a message is another one, and an unknown context finds nothing.
  EXPECT_STREQ(gettext("Error"), "Error");
  EXPECT_STREQ(pgettext("no such context", "Error"), "Error");
  useLanguage(kEnglish);
  EXPECT_STREQ(pgettext("message box title", "Error"), "Error");
}

}  // namespace
