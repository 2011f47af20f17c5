// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program in another language on the headless platform: the overlay's pictures are the
// ones drawn, and without a usable overlay the game is in English and says so once.

#include <filesystem>
#include <fstream>

#include "dialogs/help_dialog.h"
#include "dialogs/input_name_dialog.h"
#include "dialogs/main_menu_dialog.h"
#include "shell/language.h"
#include "tests/shell/frame_pictures.h"
#include "tests/shell/shell_fixture.h"

namespace {

using framePictures::CPixels;
using framePictures::readPicture;

// Runs the program with a language chosen beforehand and compares regions of the presented frame
// with the same picture read from the overlay and from the English archive. Two of the tests build
// a data folder of their own and point MEALGRID_DATA_DIR at it, which changes what both the
// program and data() find. Paths to the built files are therefore taken before the variable is
// set. The language is state that outlives a run, so each test chooses it before run() and
// TearDown puts English back.
class LanguageFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
  void TearDown() override {
    useLanguage(kEnglish);
    ShellTest::TearDown();
  }
  // Looks at the last presented frame, which inside a script entry is the one before that entry's
  // frame. Only pixels where the two pictures differ count: there must be more than 50, and 98
  // percent of them must match `drawn`, so 980 of 1000.
  void expectShown(const CPixels& drawn, const CPixels& other, int x, int y, const char* what) {
    framePictures::expectShown(headless->lastFrame(), drawn, other, x, y, what);
  }
  // The variable is read anew at each call, so the same name gives another path once a test has
  // moved the data folder.
  static std::string data(const std::string& name) { return framePictures::dataFile(name); }
};

TEST_F(LanguageFlow, InGermanTheOverlaysPicturesAreDrawnFromTheMenuToTheHelpAndTheGame) {
  const std::string german = data("res/lang/de.dat"), english = data("res/images.dat");
  // Picture numbers are the same in the overlay and in the English archive, so one number fetches
  // both versions.
  const int helpPage = 109, levelFrame = 150, helpButton = 56, newGameButton = 11;
  useLanguage("de");
  Player player(*headless);
  std::vector<int> screens;
  const int status = run({
      {2,
       [&] {
         shoot("de_main_menu");
         // Not hovered: the pointer has not moved yet.
         const CDialogRect menu = dialogRect(CScreenId::MainMenu);
         // Button 1 is the second from the top, as menuButtonY counts from 0.
         expectShown(readPicture(german, newGameButton), readPicture(english, newGameButton),
                     menu.x + kMenuButtonX, menu.y + menuButtonY(1), "the new game button");
         player.newGame();
       }},
      {4, [&] { player.type("Lena"); }},
      {6, [&] { player.clickButton(CScreenId::NameEntry, kNameOkX, kNameButtonY, 30); }},
      {20,
       [&] {
         screens.push_back(currentScreen());
         shoot("de_help");
         const CDialogRect help = dialogRect(CScreenId::Help);
         expectShown(readPicture(german, helpPage), readPicture(english, helpPage), help.x + 26,
                     help.y + 24, "the help page");
         player.clickButton(CScreenId::Help, kHelpOkX, kHelpOkY, 30);
       }},
      {24,
       [&] {
         screens.push_back(currentScreen());
         shoot("de_game");
         // The play screen fills the frame, so these positions are in frame pixels and not
         // relative to a dialog.
         expectShown(readPicture(german, levelFrame), readPicture(english, levelFrame), 36, 290,
                     "the level and moves captions");
         expectShown(readPicture(german, helpButton), readPicture(english, helpButton), 14, 402,
                     "the help button");
       }},
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(screens, (std::vector<int>{2, -1}));
  // A run that had given up on the overlay would have left "en" here.
  EXPECT_EQ(currentLanguage(), "de");
}

TEST_F(LanguageFlow, WithoutAUsableOverlayTheGameIsInEnglishAndSaysSoOnce) {
  const std::string builtArchive = data("res/images.dat");
  // Both paths are fixed before the variable changes, so the expected pictures still come from the
  // built files.
  const std::string english = builtArchive, german = data("res/lang/de.dat");
  // A data folder of its own: the built archive, and an overlay that is missing or damaged.
  const std::filesystem::path dataDir = std::filesystem::path(folder()) / "data";
  // The lang folder stays empty at first, which is the missing overlay of the first round.
  std::filesystem::create_directories(dataDir / "res/lang");
  std::filesystem::copy_file(builtArchive, dataDir / "res/images.dat");
  std::filesystem::copy_file(data("res/icon.png"), dataDir / "res/icon.png");
  setenv("MEALGRID_DATA_DIR", dataDir.c_str(), 1);
  const int newGameButton = 11;
  // Missing has to come first: the damaged file written in the second round stays in the folder.
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the run opens it.
    if (damaged) std::ofstream(dataDir / "res/lang/de.dat") << "not an archive at all";
    // Needed in each round, because the fallback of the first one leaves the language at English.
    useLanguage("de");
    ::testing::internal::CaptureStderr();
    const int status =
        run({{2, [&] {
                const CDialogRect menu = dialogRect(CScreenId::MainMenu);
                // The arguments are the other way round from the German test: English must be
                // drawn and German must not.
                expectShown(readPicture(english, newGameButton), readPicture(german, newGameButton),
                            menu.x + kMenuButtonX, menu.y + menuButtonY(1),
                            "the English new game button");
              }}});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(currentLanguage(), "en");
    // The notice goes to stderr only; the player gets no message box.
    EXPECT_TRUE(headless->messageBoxes().empty());
    int lines = 0;
    // Counts how often the file name occurs, not lines of output. Searching on from at + 1 moves
    // past the match just found.
    for (std::size_t at = said.find("de.dat"); at != std::string::npos;
         at = said.find("de.dat", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1) << said;
    EXPECT_NE(said.find(damaged ? "damaged" : "missing"), std::string::npos) << said;
  }
}

// A tree with catalogues and overlays for pt_BR and pt (German's and French's under those names):
// the locale's territory is spoken before its bare language, and a language is only spoken
// with both its catalogue and its pictures.
TEST_F(LanguageFlow, ATerritorysCatalogueIsChosenBeforeItsLanguagesAndNeedsItsPictures) {
  const std::filesystem::path dataDir = std::filesystem::path(folder()) / "data";
  std::filesystem::create_directories(dataDir / "res/lang");
  for (const char* file : {"res/images.dat", "res/icon.png"})
    std::filesystem::copy_file(data(file), dataDir / file);
  // Each code borrows the files of a different real language, so a German or French text or
  // picture tells which of the two was used.
  const struct {
    const char* code;
    const char* from;
  } fakes[] = {{"pt_BR", "de"}, {"pt", "fr"}};
  for (const auto& fake : fakes) {
    // gettext looks for a catalogue under its folder as CODE/LC_MESSAGES/DOMAIN.mo.
    const std::filesystem::path messages = dataDir / "locale" / fake.code / "LC_MESSAGES";
    std::filesystem::create_directories(messages);
    std::filesystem::copy_file(
        data(std::string("locale/") + fake.from + "/LC_MESSAGES/mealgrid.mo"),
        messages / "mealgrid.mo");
    std::filesystem::copy_file(data(std::string("res/lang/") + fake.from + ".dat"),
                               dataDir / "res/lang" / (std::string(fake.code) + ".dat"));
  }
  const std::string german = data("res/lang/de.dat"), english = data("res/images.dat");
  // Must come before the calls below: chooseLanguage without a second argument goes by the
  // catalogues and overlays in this folder.
  setenv("MEALGRID_DATA_DIR", dataDir.c_str(), 1);
  const int newGameButton = 11;

  EXPECT_EQ(chooseLanguage({nullptr, nullptr, "pt_BR.UTF-8"}), "pt_BR");
  // There is no pt_PT here, so the bare language is taken.
  EXPECT_EQ(chooseLanguage({nullptr, nullptr, "pt_PT.UTF-8"}), "pt");
  // The fourth value is LANGUAGE, whose first spoken entry wins over the English in LANG.
  EXPECT_EQ(chooseLanguage({nullptr, nullptr, "en_US.UTF-8", "pt_BR:de"}), "pt_BR");
  useLanguage("pt");
  // French text shows that pt's own catalogue is in use.
  EXPECT_STREQ(pgettext("message box title", "Error"), "Erreur");
  useLanguage(chooseLanguage({nullptr, nullptr, "pt_BR.UTF-8"}));
  EXPECT_STREQ(pgettext("message box title", "Error"), "Fehler") << "the pt_BR catalogue, not pt's";
  ::testing::internal::CaptureStderr();
  const int status = run({{2, [&] {
                             const CDialogRect menu = dialogRect(CScreenId::MainMenu);
                             // The German picture can only have come from pt_BR.dat, as pt's
                             // overlay is the French one.
                             expectShown(readPicture(german, newGameButton),
                                         readPicture(english, newGameButton), menu.x + kMenuButtonX,
                                         menu.y + menuButtonY(1), "pt_BR's new game button");
                           }}});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(currentLanguage(), "pt_BR");
  // A complaint about an unusable overlay would name the file, as the test above shows for de.dat.
  EXPECT_EQ(said.find("pt_BR"), std::string::npos) << said;

  // Without its pictures pt_BR is not spoken: pt is; without pt's catalogue, English.
  std::filesystem::remove(dataDir / "res/lang/pt_BR.dat");
  // The pt_BR catalogue is still there, so it is the lack of pictures alone that rules the
  // territory out. The files are looked at again on each call.
  EXPECT_EQ(chooseLanguage({nullptr, nullptr, "pt_BR.UTF-8"}), "pt");
  std::filesystem::remove(dataDir / "locale/pt/LC_MESSAGES/mealgrid.mo");
  // Each code now has one half only, pt_BR its catalogue and pt its pictures, and the halves are
  // not combined.
  EXPECT_EQ(chooseLanguage({nullptr, nullptr, "pt_BR.UTF-8"}), "en");
}

}  // namespace
