// The three frame callbacks on the real main loop of the headless platform.
#include "shell/loops.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/board_fixture.h"
#include "tests/play/game_screen_fixture.h"

namespace {

class Timed : public CDialogBox {
 public:
  Timed() : CDialogBox(200, 100, 200, 200) {}
  void update(float elapsed) override { updates.push_back(elapsed); }
  std::vector<float> updates;
};

// CLoop with a script run after each frame.
class ScriptedLoop : public CLoop {
 public:
  using CLoop::CLoop;
  void execute(float elapsed, bool active) override {
    CLoop::execute(elapsed, active);
    ++frames;
    if (then) then(frames);
  }
  int frames = 0;
  std::function<void(int)> then;
};

TEST(FrameLoops, WithoutAPlayScreenTheyDoNothing) {
  CLoop loop(nullptr);
  CPRLoop prLoop(nullptr);
  CCloseLoop close(nullptr);
  loop.execute(16, true);
  prLoop.execute(0, true);
  close.execute(0, true);
}

class FrameLoopsTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  // A program of its own: a close destroys the window.
  void start() {
    screen.reset();
    worldHolder.reset();
    worldHolder = std::make_unique<playtest::PlayWorld>();
    screen = std::make_unique<CGameScreen>(*world().settings);
    world().window.setScreen(screen.get());
    loop = std::make_unique<ScriptedLoop>(screen.get());
    prLoop = std::make_unique<CPRLoop>(screen.get());
    close = std::make_unique<CCloseLoop>(screen.get());
    world().app.setLoopCallback(loop.get());
    world().app.setPRLoopCallback(prLoop.get());
    world().app.setCloseCallback(close.get());
  }
  playtest::PlayWorld& world() { return *worldHolder; }

  boardtest::ConfigFolder config;
  std::unique_ptr<playtest::PlayWorld> worldHolder;
  std::unique_ptr<CGameScreen> screen;
  std::unique_ptr<ScriptedLoop> loop;
  std::unique_ptr<CPRLoop> prLoop;
  std::unique_ptr<CCloseLoop> close;
};

TEST_F(FrameLoopsTest, TheDialogRunsOnTheTimeOfTheFramesUpdate) {
  Timed dialog;
  world().shell.dialogs[6] = &dialog;
  world().shell.showScreen(6);
  loop->then = [&](int frame) {
    world().headless->advanceClock(25);
    if (frame == 3) world().app.quit();
  };
  world().app.run();
  // The first frame measures from the start of the loop; CPRLoop passes 0, which is not used.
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
    screen->clearSavedGame();
    screen->board().restoreGame(boardtest::savedFromRows(
        boardtest::overlay({{0, 0, 'd'}, {1, 2, 'd'}}), kClassic, 0, c.score));
    loop->frames = 0;
    loop->then = [&](int frame) {
      if (frame == 2) {
        screen->board().state = c.state;
        world().headless->pushClose();
      }
      if (frame > 10) world().app.quit();
    };
    world().app.run();
    EXPECT_EQ(screen->hasSavedGame(), c.saved);
    EXPECT_LE(loop->frames, 3) << "the close ends the loop";
  }
}

}  // namespace
