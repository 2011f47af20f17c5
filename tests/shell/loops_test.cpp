// SPDX-License-Identifier: GPL-3.0-or-later
// The three frame callbacks on the real main loop of the headless platform.
#include "shell/loops.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/board_fixture.h"
#include "tests/play/game_screen_fixture.h"

namespace {

// Puts a play world, a game screen and the callbacks on the application's main loop, then checks
// the time a dialog is given and when closing the window keeps a game. The application gets plain
// pointers to the callbacks, so the fixture owns them for the whole run. ScriptedLoop does the
// normal frame work, then hands the frame count to the test's function, which moves the clock,
// pushes a close or quits. Each script must bring app.run() to an end.
class Timed : public CDialogBox {
 public:
  Timed() : CDialogBox(200, 100, 200, 200) {}
  void update(float elapsed) override { updates.push_back(elapsed); }
  std::vector<float> updates;
};

// CLoop with a script run after each frame.
class ScriptedLoop : public CLoop {
 public:
  explicit ScriptedLoop(CGameScreen& screen) : CLoop(screen) {}
  void execute(float elapsed, bool active) override {
    CLoop::execute(elapsed, active);
    ++frames;
    if (then) then(frames);
  }
  int frames = 0;
  std::function<void(int)> then;
};

class FrameLoopsTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  // A program of its own: a close destroys the window.
  void start() {
    // Users go before what they were built on: callbacks, screen, world. Without these resets,
    // assigning a new world would build it while the old one still existed.
    closeHolder.reset();
    prLoopHolder.reset();
    loopHolder.reset();
    screen.reset();
    worldHolder.reset();
    worldHolder = std::make_unique<playtest::PlayWorld>();
    screen = std::make_unique<CGameScreen>(*world().settings);
    world().shell.screen = screen.get();
    world().window.setScreen(screen.get());
    loopHolder = std::make_unique<ScriptedLoop>(*screen);
    prLoopHolder = std::make_unique<CPRLoop>(*screen);
    closeHolder = std::make_unique<CCloseLoop>(*screen);
    world().app.setLoopCallback(loopHolder.get());
    world().app.setPRLoopCallback(prLoopHolder.get());
    world().app.setCloseCallback(closeHolder.get());
  }
  playtest::PlayWorld& world() { return *worldHolder; }
  ScriptedLoop& loop() { return *loopHolder; }

  // Declared first so that it is destroyed last, after the world and everything built on it.
  boardtest::ConfigFolder config;
  std::unique_ptr<playtest::PlayWorld> worldHolder;
  std::unique_ptr<CGameScreen> screen;
  std::unique_ptr<ScriptedLoop> loopHolder;
  std::unique_ptr<CPRLoop> prLoopHolder;
  std::unique_ptr<CCloseLoop> closeHolder;
};

TEST_F(FrameLoopsTest, TheDialogRunsOnTheTimeOfTheFramesUpdate) {
  Timed dialog;
  world().shell.dialogs[6] = &dialog;
  world().shell.showScreen(6);
  loop().then = [&](int frame) {
    world().headless->advanceClock(25);
    // Quitting inside frame 3 does not cut that frame short: its dialog update and its present are
    // still counted below.
    if (frame == 3) world().app.quit();
  };
  world().app.run();
  // The first frame measures from the start of the loop; the pre-present callback, which draws
  // the dialog, is given the same time as the frame's update.
  EXPECT_EQ(dialog.updates, (std::vector<float>{0, 25, 25}));
  EXPECT_EQ(world().headless->presentCount(), 3);
}

TEST_F(FrameLoopsTest, ClosingTheWindowSavesOnlyAGameInProgress) {
  struct Case {
    const char* name;
    int score;
    int state;
    bool saved;
  };
  const Case cases[] = {
      {"GameWithAScore", 1500, kPlaying, true},
      {"GameOver", 1500, kEnded, false},
      {"NothingScoredYet", 0, kPlaying, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases[0]) start();
    // The config folder outlives start(), so a game saved by an earlier case could otherwise be
    // found here.
    screen->clearSavedGame();
    screen->session().restoreGame(boardtest::savedFromRows(
        boardtest::overlay({{0, 0, 'd'}, {1, 2, 'd'}}), kClassic, 0, c.score));
    loop().frames = 0;
    loop().then = [&](int frame) {
      if (frame == 2) {
        boardtest::BoardBuilder(screen->board()).state(c.state).putOn(screen->session().board());
        world().headless->pushClose();
      }
      // Keeps a close that fails to end the loop from hanging the test; the frame count check then
      // fails instead.
      if (frame > 10) world().app.quit();
    };
    world().app.run();
    EXPECT_EQ(screen->hasSavedGame(), c.saved);
    EXPECT_LE(loop().frames, 3) << "the close ends the loop";
  }
}

}  // namespace
