// Choosing the language: from the locale variables as gettext reads them, from the command line,
// and the messages that then come from the built catalogues.

#include <gtest/gtest.h>

#include <libintl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/language.h"

namespace {

TEST(Language, IsChosenByTheFirstLocaleVariableThatIsSet) {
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
      {"a language the game does not speak", {nullptr, nullptr, "ja_JP"}, "en"},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chooseLanguage(c.environment), c.language);
  }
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
  for (const char* code : {"de", "es", "fr", "it"})
    EXPECT_NE(std::find(languages.begin(), languages.end(), code), languages.end()) << code;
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
    EXPECT_STREQ(gettext("Error"), c.error);
  }
  useLanguage("de");
  EXPECT_NE(languageHelp().find("Sprachen:"), std::string::npos) << languageHelp();
  EXPECT_EQ(formatMessage(gettext("unknown option '%s'"), "--xx"), "unbekannte Option „--xx“");
  useLanguage(kEnglish);
  EXPECT_STREQ(gettext("Error"), "Error");
}

}  // namespace
