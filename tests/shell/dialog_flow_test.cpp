// SPDX-License-Identifier: GPL-3.0-or-later
// The name entry, the restart confirmation, the exit dialog and the help page's animation, as the
// player uses them in the running program.
#include "dialogs/help_dialog.h"
#include "dialogs/input_name_dialog.h"
#include "dialogs/main_menu_dialog.h"
#include "dialogs/options_dialog.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

// The codes for the two editing keys are the same as their ASCII control characters, 8 and 13.
constexpr int kBackspace = 8, kReturn = 13;

// Stores no name and no options of its own, because they decide where a new game leads: with no
// name to the name entry, with a name to the help page, and with a name and the help switched off
// straight to the board. Each test sets what its path needs before it calls run().
class DialogFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
  void storeNameAndNoHelp(const char* name) {
    withStore([&] {
      EXPECT_TRUE(storedValues::writePlayerName(name));
      COptions options;
      options.showHelp = 0;
      EXPECT_TRUE(storedValues::writeOptions(options));
    });
  }
  // For use inside a step while the name entry exists. The cast is unchecked and relies on the
  // NameEntry slot holding a CInputNameDialog.
  static CInputNameDialog& nameEntry() {
    return *static_cast<CInputNameDialog*>(
        screenSwitch()->dialog(CScreenId::NameEntry)->dialogBox());
  }
  static std::string fieldText() {
    // Zero-filled, so the text reads as empty if nothing is written into it.
    char text[256] = {};
    nameEntry().editBox()->getText(text);
    return text;
  }
};

TEST_F(DialogFlow, NameEntryFromTheOptionsFollowsTheFieldAndReturnOnlyAcceptsANonEmptyName) {
  withStore([] { EXPECT_TRUE(storedValues::writePlayerName("Bob")); });
  Player player(*headless);
  // The flags start as the opposite of what is expected, and the screens as -2, so a step that
  // does not run cannot pass unnoticed.
  bool okAtOpen = false, okWhenEmpty = true, okAfterTyping = false;
  std::string shown;
  int afterEmptyReturn = -2, afterReturn = -2;
  run({
      {2, [&] { player.options(); }},
      {4, [&] { player.clickButton(CScreenId::Options, 40, 250, 36); }},
      {6,
       [&] {
         shown = fieldText();
         okAtOpen = nameEntry().okButton()->isEnabled();
         // One backspace for each letter of "Bob". Together with the check on shown, this makes
         // sure the field is empty afterwards.
         for (int i = 0; i < 3; ++i) player.press(kBackspace);
       }},
      {8,
       [&] {
         okWhenEmpty = nameEntry().okButton()->isEnabled();
         // Return goes in while OK is disabled. It must be ignored, so the next step still finds
         // screen 4, the name entry.
         player.press(kReturn);
       }},
      {10,
       [&] {
         afterEmptyReturn = currentScreen();
         player.type("Zoe");
       }},
      {12,
       [&] {
         okAfterTyping = nameEntry().okButton()->isEnabled();
         player.press(kReturn);
       }},
      {14, [&] { afterReturn = currentScreen(); }},
  });
  EXPECT_EQ(shown, "Bob");
  EXPECT_TRUE(okAtOpen);
  EXPECT_FALSE(okWhenEmpty);
  EXPECT_EQ(afterEmptyReturn, 4);
  EXPECT_TRUE(okAfterTyping);
  // The name entry was opened from the options, so accepting the name leads back there, to screen
  // 1, and not into a game.
  EXPECT_EQ(afterReturn, 1);
  std::string name;
  withStore([&] { name = storedValues::readPlayerName(); });
  EXPECT_EQ(name, "Zoe");
}

TEST_F(DialogFlow, TheFieldRefusesANameWiderThanItself) {
  Player player(*headless);
  std::string text;
  // With no name stored, a new game first asks for one, which brings up the field to type in.
  run({
      {2, [&] { player.newGame(); }},
      {4, [&] { player.type(std::string(80, 'W')); }},
      {6, [&] { text = fieldText(); }},
  });
  // The exact number of letters that fit depends on the drawn width, so the test asks just for
  // some but not all 80, with nothing but the typed letter among them.
  EXPECT_FALSE(text.empty());
  EXPECT_LT(text.size(), 80u);
  EXPECT_EQ(text, std::string(text.size(), 'W'));
}

TEST_F(DialogFlow, RestartFromPlayCancelKeepsTheGameConfirmStartsOverInTheSameMode) {
  storeNameAndNoHelp("Ivy");
  Player player(*headless);
  CSavedGame before, underDialog, afterCancel;
  int modeAfter = -1, levelAfter = -1, scoreAfter = -1;
  bool savedCleared = false;
  std::vector<int> screens;
  run({
      {2, [&] { player.newGame(); }},
      {4,
       [&] {
         // Score, level and bar are all set away from their starting values, so that a restart can
         // be told from a game that was kept.
         CSavedGame game = stuckGame(kTimed, 900, true);
         game.bar = 20000;
         game.level = 3;
         session().restoreGame(game);
         // Puts a saved game in the store. Without it, the later check that the restart clears it
         // would prove nothing.
         EXPECT_TRUE(session().saveGame());
       }},
      {5,
       [&] {
         // Taken before the click, so it shows the game as it was when the dialog was asked for.
         // The state under the dialog must have the same bar.
         before = board().toSavedGame();
         player.clickButton(CScreenId::Play, 14, 362, 52);  // restart
       }},
      {7,
       [&] {
         screens.push_back(currentScreen());
         underDialog = board().toSavedGame();
         player.clickButton(CScreenId::RestartConfirmation, 200, 130, 47);  // cancel
       }},
      {9,
       [&] {
         screens.push_back(currentScreen());
         afterCancel = board().toSavedGame();
         player.clickButton(CScreenId::Play, 14, 362, 52);
       }},
      {11, [&] { player.clickButton(CScreenId::RestartConfirmation, 60, 130, 45); }},  // confirm
      {12,
       [&] {
         screens.push_back(currentScreen());
         modeAfter = board().mode();
         levelAfter = board().level();
         scoreAfter = board().score();
         // Cleared may mean that the value is gone or that it no longer decodes as a game: both
         // count.
         const auto stored = storedValues::peek(store::Value::SavedGame);
         savedCleared = !stored || !decodeSavedGame(stored->data(), stored->size());
       }},
  });
  EXPECT_EQ(screens, (std::vector<int>{12, -1, -1}));
  // The bar is not compared here, because the clock of a timed game runs again once the dialog is
  // cancelled.
  EXPECT_EQ(afterCancel.score, before.score);
  EXPECT_EQ(afterCancel.level, before.level);
  EXPECT_EQ(underDialog.bar, before.bar) << "the clock stands still under the dialog";
  for (int i = 0; i < 64; ++i) EXPECT_EQ(afterCancel.cells[i].kind, before.cells[i].kind) << i;
  EXPECT_EQ(modeAfter, kTimed);
  // Levels count from 0, so this is the first one.
  EXPECT_EQ(levelAfter, 0);
  EXPECT_EQ(scoreAfter, 0);
  EXPECT_TRUE(savedCleared);
}

TEST_F(DialogFlow, ExitDialogsSecondButtonGoesBackWhereItCameFrom) {
  Player player(*headless);
  std::vector<int> screens;
  run({
      {2, [&] { player.exitGame(); }},
      {4,
       [&] {
         screens.push_back(currentScreen());
         player.clickButton(CScreenId::Exit, 200, 100, 47);
       }},
      {6, [&] { screens.push_back(currentScreen()); }},
  });
  // The exit dialog (6) was opened from the main menu, so going back must show the main menu (0).
  EXPECT_EQ(screens, (std::vector<int>{6, 0}));
}

TEST_F(DialogFlow, HelpPageAnimatesItsTwoPicturesEvery120Ms) {
  // A name alone, with the help left on, makes a new game open the help page first.
  withStore([] { EXPECT_TRUE(storedValues::writePlayerName("Jo")); });
  Player player(*headless);
  std::vector<int> shownFrames;
  std::vector<std::uint32_t> first, later;
  // Copies the picture's area out of the last frame, row by row. The area has the size of bitmap
  // 140 and starts at (185, 165). It is cut off at the 640 by 480 frame, so the index cannot run
  // past the pixels.
  auto region = [&] {
    int w = 0, h = 0;
    gameBitmapSize(140, w, h);
    std::vector<std::uint32_t> pixels;
    const auto& frame = headless->lastFrame();
    for (int y = 165; y < std::min(165 + h, 480); ++y)
      for (int x = 185; x < std::min(185 + w, 640); ++x) pixels.push_back(frame[y * 640 + x]);
    return pixels;
  };
  std::map<int, std::function<void()>> script = {{2, [&] { player.newGame(); }},
                                                 {5, [&] { first = region(); }}};
  // A step every 120 ms: eight of them in the 880 ms from frame 6 on, however many frames the
  // loop composes meanwhile.
  std::int64_t from = 0;
  for (int f = 6; f <= 90; ++f) {
    // f is captured by value because the loop variable has changed by the time the step runs. The
    // rest is captured by reference and outlives the run.
    script[f] = [&, f] {
      if (f == 6) from = headless->counter();
      // The counter is in nanoseconds, so this is 880 ms. Seven changes at 120 ms take 840 ms,
      // which leaves no room for an eighth. Measuring time and not frames keeps the result the
      // same at any frame rate.
      if (headless->counter() - from > 880'000'000) return;
      auto* help = static_cast<CHelpDialog*>(screenSwitch()->dialog(CScreenId::Help)->dialogBox());
      shownFrames.push_back(help->animation().frame);
      if (f == 14) later = region();
    };
  }
  run(script);
  ASSERT_FALSE(shownFrames.empty());
  // Frames repeat while the animation waits, so runs of equal values are reduced to one. What is
  // left is the order of the steps: up to 3 and back down, without showing either end twice.
  std::vector<int> steps{shownFrames.front()};
  for (int v : shownFrames) {
    if (v != steps.back()) steps.push_back(v);
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, later) << "the picture at (185, 165) changed with the frame";
}

TEST_F(DialogFlow, RecordsListIsFramedByAOnePixelRimOfDarkWood) {
  Player player(*headless);
  std::vector<std::uint32_t> frame;
  int screen = -2;
  run({{2, [&] { player.records(); }}, {5, [&] {
                                          screen = currentScreen();
                                          frame = headless->lastFrame();
                                        }}});
  ASSERT_EQ(screen, 3);
  // The pixels are read by index below, so a frame of another size must stop the test here.
  ASSERT_EQ(frame.size(), 640u * 480u);
  // The list's board stands at (79, 102), 482 by 314; the rows fill all but its outer pixel.
  const struct {
    const char* edge;
    int x, y;
  } border[] = {{"top", 300, 102}, {"bottom", 300, 415}, {"left", 79, 200}, {"right", 560, 200}};
  for (const auto& b : border) {
    // The mask drops the top byte, so just the three colour bytes are compared.
    EXPECT_EQ(frame[b.y * 640 + b.x] & 0xFFFFFFu, 0x4a2a14u) << b.edge;
  }
  // Inside, the rows alternate dark wood and wood.
  EXPECT_EQ(frame[105 * 640 + 300] & 0xFFFFFFu, 0x6e4220u);
  // 26 pixels below the point checked before it, which puts it in a row of the other colour.
  EXPECT_EQ(frame[131 * 640 + 300] & 0xFFFFFFu, 0x9a6233u);
}

}  // namespace
