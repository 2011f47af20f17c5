// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program with Relaxed and reduced motion: Relaxed chosen in the mode dialog deals a
// board without a move again instead of ending, is saved as Relaxed and continued as Relaxed in
// the next run; reduced motion ticked in the options is stored and reaches the play screen.
#include <optional>
#include <vector>

#include "dialogs/options_dialog.h"
#include "play/game_screen.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

class FeedbackFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
    beforeRun([] {
      EXPECT_TRUE(storedValues::writePlayerName("Lu"));
      COptions options;
      options.showHelp = 0;
      EXPECT_TRUE(storedValues::writeOptions(options));
    });
  }
  template <class F>
  void beforeRun(F f) {
    platform::setCurrent(headless.get());
    f();
    platform::setCurrent(nullptr);
  }
  std::optional<CSavedGame> storedGame() {
    std::optional<CSavedGame> game;
    beforeRun([&] {
      const auto bytes = storedValues::peek(store::Value::SavedGame);
      if (bytes) game = decodeSavedGame(bytes->data(), bytes->size());
    });
    return game;
  }
};

TEST_F(FeedbackFlow, RelaxedDealsAgainInsteadOfEndingAndIsContinuedAsRelaxed) {
  Player player(*headless);
  int mode = -1, screenAfter = -2;
  bool reshuffled = false, inProgress = false;
  run({
      {1, [&] { player.newGame(kRelaxed); }},
      {3,
       [&] {
         mode = board().mode();
         session().restoreGame(stuckGame(kRelaxed, 600));  // no move left
       }},
      {5, [&] { reshuffled = board().reshuffling(); }},
      {60,
       [&] {
         screenAfter = currentScreen();
         inProgress = board().isGameInProgress();
         // Frames stop while the window is inactive: it comes back before the next one.
         headless->pushFocus(false);
         headless->pushFocus(true);
       }},
  });
  EXPECT_EQ(mode, kRelaxed);
  EXPECT_TRUE(reshuffled);
  EXPECT_EQ(screenAfter, -1) << "no game-over dialog";
  EXPECT_TRUE(inProgress);
  const std::optional<CSavedGame> saved = storedGame();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->mode, kRelaxed);
  EXPECT_EQ(saved->score, 600);

  int continued = -1;
  run({
      {2, [&] { player.continueGame(); }},
      {4, [&] { continued = board().mode(); }},
  });
  EXPECT_EQ(continued, kRelaxed);
}

TEST_F(FeedbackFlow, ReducedMotionTickedInTheOptionsIsStoredAndReachesThePlayScreen) {
  Player player(*headless);
  bool before = true, boxBefore = true, after = false;
  run({
      {2,
       [&] {
         before = runningObjects()->gameScreen->reducedMotion();
         player.options();
       }},
      {4,
       [&] {
         auto* options =
             static_cast<COptionsDialog*>(screenSwitch()->dialog(CScreenId::Options)->dialogBox());
         boxBefore = options->reducedMotionBox()->isChecked();
         player.clickButton(CScreenId::Options, 40, 208, 65);
       }},
      {6, [&] { player.clickButton(CScreenId::Options, 40, 366, 22); }},
      {8, [&] { after = runningObjects()->gameScreen->reducedMotion(); }},
  });
  EXPECT_FALSE(before) << "off by default";
  EXPECT_FALSE(boxBefore);
  EXPECT_TRUE(after);
  bool stored = false;
  beforeRun([&] { EXPECT_TRUE(storedValues::settings().readReducedMotion(stored).found()); });
  EXPECT_TRUE(stored);

  // The next run starts with it.
  bool atStart = false;
  run({{2, [&] { atStart = runningObjects()->gameScreen->reducedMotion(); }}});
  EXPECT_TRUE(atStart);
}

}  // namespace
