// SPDX-License-Identifier: GPL-3.0-or-later
// A whole evening in Polish and in Brazilian Portuguese, on the headless platform: the menu, the
// name box with a name in the player's letters, the help page, a game played to its end, the
// summary and the records, each drawn with the language's own pictures.
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/help_dialog.h"
#include "dialogs/input_name_dialog.h"
#include "dialogs/main_menu_dialog.h"
#include "dialogs/records_dialog.h"
#include "shell/language.h"
#include "tests/shell/frame_pictures.h"
#include "tests/shell/shell_fixture.h"

namespace {

using framePictures::readPicture;

// Plays one session per language through the headless platform and checks at each stop that the
// frame shows the translated picture. Steps are tied to frame numbers: each records the current
// screen, checks or stores something, and then sends the input that leads to the next step's
// screen. The typed name is followed from the text events through the edit box to the first row of
// the records. After the run the list of visited screens is compared as a whole.
struct LanguageCase {
  const char* code;
  const char* typed;  // UTF-8
};
// Found by GoogleTest through the argument's namespace; it prints the language code where the
// parameter's value would be shown.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }

class NewLanguageFlow : public ShellTest, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
  // The language is set by a free function and not held by the fixture, so it is put back to
  // English for the tests that run afterwards.
  void TearDown() override {
    useLanguage(kEnglish);
    ShellTest::TearDown();
  }
  // Expects the frame to show the language's picture, not the English one, at (x, y).
  void expectTranslated(CPicture picture, int x, int y, const std::string& what) {
    // The same id picks the picture from the language's file and from the English one, so both
    // files have to number their pictures alike.
    const int id = static_cast<int>(picture);
    framePictures::expectShown(headless->lastFrame(), readPicture(overlay_, id),
                               readPicture(english_, id), x, y,
                               std::string(GetParam().code) + "'s " + what);
  }
  // GoogleTest sets the parameter before it builds the fixture, so GetParam can be used in a
  // member's initializer. For "pl" the path ends in res/lang/pl.dat.
  std::string overlay_ =
      framePictures::dataFile(std::string("res/lang/") + GetParam().code + ".dat");
  std::string english_ = framePictures::dataFile("res/images.dat");
};

TEST_P(NewLanguageFlow, FromTheMenuThroughAGameToTheRecordsTheLanguagesPicturesAreDrawn) {
  const LanguageCase& c = GetParam();
  useLanguage(c.code);
  ASSERT_EQ(currentLanguage(), c.code);
  Player player(*headless);
  std::vector<int> screens;
  std::string typed, listed;
  const int status = run({
      {2,
       [&] {
         screens.push_back(currentScreen());
         // Not hovered: the pointer has not moved yet.
         const CDialogRect menu = dialogRect(CScreenId::MainMenu);
         expectTranslated(CPicture::NewGame, menu.x + kMenuButtonX, menu.y + menuButtonY(1),
                          "new game button");
         shoot(std::string(c.code) + "_main_menu");
         player.newGame();
       }},
      {4,
       [&] {
         screens.push_back(currentScreen());
         headless->pushText(c.typed);
       }},
      {6,
       [&] {
         // Zeroed, so the text reads as empty if the edit box writes nothing. It is read two
         // frames after the text was pushed and before the click on OK leaves the dialog.
         char text[256] = {};
         static_cast<CInputNameDialog*>(screenSwitch()->dialog(CScreenId::NameEntry)->dialogBox())
             ->editBox()
             ->getText(text);
         typed = text;
         player.clickButton(CScreenId::NameEntry, kNameOkX, kNameButtonY, 30);
       }},
      {20,
       [&] {
         screens.push_back(currentScreen());
         const CDialogRect help = dialogRect(CScreenId::Help);
         expectTranslated(CPicture::HelpHowToPlay, help.x + 26, help.y + 24, "help page");
         shoot(std::string(c.code) + "_help");
         player.clickButton(CScreenId::Help, kHelpOkX, kHelpOkY, 30);
       }},
      {24,
       [&] {
         screens.push_back(currentScreen());
         // These are frame coordinates with no dialog's corner added, since the play screen is in
         // front here.
         expectTranslated(CPicture::LevelCounters, 36, 290, "level and moves captions");
         shoot(std::string(c.code) + "_game");
         // Puts in a game that has no moves left, so the game-over dialog is expected by frame 30
         // without playing a move.
         session().restoreGame(stuckGame(kCovered, 1250));
       }},
      {30,
       [&] {
         screens.push_back(currentScreen());
         player.clickButton(CScreenId::NoMoves, 74, 90, 30);
       }},
      {430,
       [&] {
         screens.push_back(currentScreen());
         const CDialogRect summary = dialogRect(CScreenId::GameSummary);
         // Centres a width of 300 in the summary: in a dialog 400 wide the title would start 50
         // pixels from its left edge.
         expectTranslated(CPicture::GameOverTitle, summary.x + (summary.width - 300) / 2,
                          summary.y + 14, "game over title");
         shoot(std::string(c.code) + "_summary");
         player.clickButton(CScreenId::GameSummary, 18, 302, 15);
       }},
      {433,
       [&] {
         screens.push_back(currentScreen());
         const CDialogRect records = dialogRect(CScreenId::Records);
         expectTranslated(CPicture::RecordsHeader, records.x + CRecordsLayout::kListX,
                          records.y + CRecordsLayout::kListY - 23, "records header");
         listed =
             static_cast<CRecordsDialog*>(screenSwitch()->dialog(CScreenId::Records)->dialogBox())
                 ->row(0)
                 .name();
         shoot(std::string(c.code) + "_records");
       }},
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(screens,
            (std::vector<int>{slotOf(CScreenId::MainMenu), slotOf(CScreenId::NameEntry),
                              slotOf(CScreenId::Help), -1, slotOf(CScreenId::NoMoves),
                              slotOf(CScreenId::GameSummary), slotOf(CScreenId::Records)}));
  EXPECT_EQ(typed, c.typed);
  EXPECT_EQ(listed, c.typed) << "the new entry, first in the mode's empty table";
  EXPECT_EQ(currentLanguage(), c.code);
}

// The names are written as UTF-8 bytes. A hex escape runs on as long as hex digits follow, and
// "\x81" ends properly only because "u" is not one; a name with a letter from a to f there would
// need a split literal.
INSTANTIATE_TEST_SUITE_P(Languages, NewLanguageFlow,
                         ::testing::Values(LanguageCase{"pl", "\xc5\x81ukasz"},
                                           LanguageCase{"pt_BR", "Zo\xc3\xab"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.code); });

}  // namespace
