// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program as a player meets it, on the headless platform.
#include <filesystem>

#include "dialogs/help_dialog.h"
#include "dialogs/input_name_dialog.h"
#include "dialogs/main_menu_dialog.h"
#include "dialogs/options_dialog.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

// Drives whole program runs from scripts keyed by frame number, then checks the screens shown, the
// frames drawn and what the store holds between runs. Each script entry acts through Player or the
// session and leaves its findings in locals, which are checked once run() has returned. Saved
// games and settings carry over from one run to the next in the same test. Store access between
// runs needs the headless platform made current; beforeRun does this, and storedGame is called
// inside it, giving an empty vector when no game is stored.
std::vector<std::uint8_t> storedGame() {
  return storedValues::peek(store::Value::SavedGame).value_or(std::vector<std::uint8_t>{});
}

class GameFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
  // Writes settings before the program runs.
  template <class F>
  void beforeRun(F f) {
    // The headless platform is current only while f runs. A failed ASSERT inside f leaves f alone,
    // so the platform is still cleared afterwards.
    platform::setCurrent(headless.get());
    f();
    platform::setCurrent(nullptr);
  }
};

TEST_F(GameFlow, FirstRunAsksTheNameThenShowsHelpThenPlaysModeTwo) {
  Player player(*headless);
  std::vector<int> screens;
  // Starts at a value the checks below reject, so an entry that never ran is noticed.
  int mode = -1;
  bool inProgress = false;
  const int status = run({
      {2,
       [&] {
         shoot("main_menu");
         player.newGame();
       }},
      {4,
       [&] {
         screens.push_back(currentScreen());
         player.type("Ann");
       }},

      {6,
       [&] {
         shoot("name_entry");
         player.clickButton(CScreenId::NameEntry, kNameOkX, kNameButtonY, 30);
       }},
      {8, [&] { screens.push_back(currentScreen()); }},
      {20,
       [&] {
         shoot("help");
         player.clickButton(CScreenId::Help, kHelpOkX, kHelpOkY, 30);
       }},
      {22,
       [&] {
         screens.push_back(currentScreen());
         mode = board().mode();
         inProgress = board().isGameInProgress();
         player.menu();
       }},
      {24,
       [&] {
         screens.push_back(currentScreen());
         // A game is in progress now, so this second request leads to the restart confirmation
         // instead of straight to a board.
         player.newGame();
       }},
      {26,
       [&] {
         screens.push_back(currentScreen());
         player.clickButton(CScreenId::RestartConfirmation, 60, 130, 45);
       }},
      {28, [&] { screens.push_back(currentScreen()); }},
  });
  EXPECT_EQ(status, 0);
  // In order: name entry (4), help (2), the play screen with no dialog (-1), main menu (0),
  // restart confirmation (12), and play again (-1).
  EXPECT_EQ(screens, (std::vector<int>{4, 2, -1, 0, 12, -1}));
  EXPECT_EQ(mode, kCovered);
  EXPECT_TRUE(inProgress);
  platform::setCurrent(headless.get());
  const std::string name = storedValues::readPlayerName();
  platform::setCurrent(nullptr);
  EXPECT_EQ(name, "Ann");
}

TEST_F(GameFlow, LeavingThroughTheExitDialogSavesAndTheNextRunContinues) {
  // With a name stored and help switched off, a new game goes straight to the board, which the
  // check at frame 3 relies on.
  beforeRun([] {
    EXPECT_TRUE(storedValues::writePlayerName("Bo"));
    COptions options;
    options.showHelp = 0;
    EXPECT_TRUE(storedValues::writeOptions(options));
  });
  Player player(*headless);
  CSavedGame left;
  int status = run({
      {1, [&] { player.newGame(); }},
      {3,
       [&] {
         // A failed ASSERT leaves only this lambda; the later script entries still run.
         ASSERT_EQ(currentScreen(), -1);
         // A settled board with one move and no run, so nothing is eaten on either side of
         // the save whatever board the clock's seed dealt.
         session().restoreGame(stuckGame(kCovered, 4321, true));
         player.menu();
       }},
      {5, [&] { player.exitGame(); }},
      {7,
       [&] {
         ASSERT_EQ(currentScreen(), 6);
         // This click should end the run, so the entry at frame 20 is reached only if the program
         // is still going 13 frames later.
         player.clickButton(CScreenId::Exit, 60, 100, 45);
       }},
      {20, [] { ADD_FAILURE() << "the leave button did not end the program"; }},
  });
  EXPECT_EQ(status, 0);
  // What was left is what the exit saved.
  beforeRun([&] {
    const std::vector<std::uint8_t> bytes = storedGame();
    const std::optional<CSavedGame> saved = decodeSavedGame(bytes.data(), bytes.size());
    // On failure only the lambda is left: `left` keeps its default values and the test goes on.
    ASSERT_TRUE(saved.has_value());
    left = *saved;
  });
  EXPECT_EQ(left.score, 4321);
  EXPECT_EQ(left.mode, kCovered);

  // Both start as the opposite of what is expected, so they fail if the menu was never looked at.
  bool enabled = false, resumeLook = true;
  CSavedGame continued;
  status = run({
      // The hook runs before its frame is presented: at frame 2 the last picture is this run's.
      {2,
       [&] {
         auto* menu = static_cast<CMainMenuDialog*>(
             screenSwitch()->dialog(CScreenId::MainMenu)->dialogBox());
         enabled = menu->continueButton()->isEnabled();
         resumeLook = menu->gameInProgressLook();
         shoot("main_menu_continue");
         player.continueGame();
       }},
      {4,
       [&] {
         EXPECT_EQ(currentScreen(), -1);
         continued = board().toSavedGame();
       }},
  });
  EXPECT_TRUE(enabled);
  // The resume look belongs to a game paused in the same run; this one comes from the store.
  EXPECT_FALSE(resumeLook);
  EXPECT_EQ(continued.score, left.score);
  EXPECT_EQ(continued.mode, left.mode);
  EXPECT_EQ(continued.level, left.level);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(continued.cells[i].kind, left.cells[i].kind) << i;
}

TEST_F(GameFlow, ClosingTheWindowMidGameSavesButAScoreOfZeroKeepsTheOldGame) {
  beforeRun([] {
    EXPECT_TRUE(storedValues::writePlayerName("Cy"));
    COptions options;
    options.showHelp = 0;
    EXPECT_TRUE(storedValues::writeOptions(options));
  });
  Player player(*headless);
  // No entry leaves through a dialog, so the save has to come from the run ending with a game on
  // the board.
  run({{1, [&] { player.newGame(); }},
       {3, [&] { session().restoreGame(stuckGame(kCovered, 77, true)); }}});
  std::vector<std::uint8_t> first;
  beforeRun([&] { first = storedGame(); });
  // If nothing had been stored here, the last comparison would pass by matching empty with empty.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(decodeSavedGame(first.data(), first.size())->score, 77);

  // Continue, then lose the score before closing: nothing new is written.
  run({{1, [&] { player.continueGame(); }}, {3, [&] { boardNow().score(0).putOn(board()); }}});
  // The whole stored bytes are compared: a save of the zero score would differ from the 77 kept
  // here.
  beforeRun([&] { EXPECT_EQ(storedGame(), first); });
}

}  // namespace

namespace {

// The menu's first button as drawn: continue a saved game, nothing to continue, or resume.
TEST_F(GameFlow, TheMenusFirstButtonShowsEachOfItsThreeLooks) {
  beforeRun([] {
    EXPECT_TRUE(storedValues::writePlayerName("Hal"));
    COptions options;
    options.showHelp = 0;
    EXPECT_TRUE(storedValues::writeOptions(options));
  });
  Player player(*headless);
  auto button = [&] {
    int w = 0, h = 0;
    gameBitmapSize(49, w, h);
    std::vector<std::uint32_t> pixels;
    const auto& frame = headless->lastFrame();
    const CDialogRect menu = dialogRect(CScreenId::MainMenu);
    const int left = menu.x + kMenuButtonX, top = menu.y + menuButtonY(0);
    // The frame has 640 pixels to a row. Four columns are left out at each side, so the copy holds
    // h * (w - 8) pixels.
    for (int y = top; y < top + h; ++y)
      for (int x = left + 4; x < left + w - 4; ++x) pixels.push_back(frame[y * 640 + x]);
    return pixels;
  };
  std::vector<std::uint32_t> nothing, paused, saved;
  run({
      {3,
       [&] {
         // The store holds no game yet, so this is the look with nothing to continue.
         nothing = button();
         player.newGame();
       }},
      {5,
       [&] {
         // The score must not be zero, or ending this run would store no game for the next run's
         // menu to offer.
         boardNow().score(10).putOn(board());
         player.menu();
       }},
      {8, [&] { paused = button(); }},
  });
  run({{3, [&] { saved = button(); }}});
  ASSERT_FALSE(nothing.empty());
  // That two looks each differ from a third does not make them differ from each other, so all
  // three pairs are compared.
  EXPECT_NE(nothing, saved);
  EXPECT_NE(nothing, paused);
  EXPECT_NE(saved, paused);
}

}  // namespace
