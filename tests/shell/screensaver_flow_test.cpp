// SPDX-License-Identifier: GPL-3.0-or-later
// The screensaver in the whole program on the headless platform: kept away only while a game is
// being played, and let run on the menu, in a dialog, paused, without the focus and once the game
// is over.

#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

class ScreensaverFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
    // A stored name and no help page: a new game goes straight to the board.
    platform::setCurrent(headless.get());
    EXPECT_TRUE(storedValues::writePlayerName("Sol"));
    COptions options;
    options.showHelp = 0;
    EXPECT_TRUE(storedValues::writeOptions(options));
    platform::setCurrent(nullptr);
  }
};

TEST_F(ScreensaverFlow, IsHeldOffOnlyWhileAGameIsPlayed) {
  constexpr std::uint32_t kPauseKey = 'P', kSpaceKey = 32;
  Player player(*headless);
  struct Seen {
    std::string what;
    int screen;
    bool held;
  };
  std::vector<Seen> seen;
  auto look = [&](const char* what) {
    seen.push_back({what, currentScreen(), headless->screensaverHeld()});
  };
  run({
      {2,
       [&] {
         look("the menu");
         player.newGame(kClassic);
       }},
      {6,
       [&] {
         look("a game");
         player.press(kPauseKey);
       }},
      {8,
       [&] {
         look("paused");
         player.press(kSpaceKey);
       }},
      // Without the focus the loop composes no frame, so the focus goes and comes back between
      // two frames; the game was paused as it went and stays paused until a key.
      {10,
       [&] {
         look("resumed");
         headless->pushFocus(false);
         headless->pushFocus(true);
       }},
      {14,
       [&] {
         look("the focus went and came back");
         player.press(kSpaceKey);
       }},
      {16,
       [&] {
         look("resumed again");
         player.menu();
       }},
      {18,
       [&] {
         look("the menu over the game");
         player.continueGame();  // the menu's first button resumes the game
       }},
      {20,
       [&] {
         look("back in the game");
         board().restoreGame(stuckGame(kClassic, 50));
       }},
      {26, [&] { look("the game is over"); }},
  });
  const std::vector<std::pair<int, bool>> expected = {{0, false}, {-1, true},  {-1, false},
                                                      {-1, true}, {-1, false}, {-1, true},
                                                      {0, false}, {-1, true},  {10, false}};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].what);
    EXPECT_EQ(seen[i].screen, expected[i].first);
    EXPECT_EQ(seen[i].held, expected[i].second);
  }
}

}  // namespace
