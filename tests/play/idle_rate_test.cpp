// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop composes less often while nothing moves; the board must not notice. A board
// driven by the real loop falls through the same cascade to the same end whether every tick
// was composed or the loop rested between the moves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/headless/headless.h"
#include "play/board_view.h"
#include "tests/game/board_fixture.h"
#include "tests/play/recording_painter.h"
#include "toolkit/display/application.h"
#include "toolkit/display/application_p.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/screen.h"
#include "toolkit/display/surface.h"

namespace boardtest {
namespace {

using playtest::DrawCall;
using playtest::RecordingPainter;

// Row 7 gets "a a a" when (6, 2) and (7, 2) trade places; the three eaten, columns 0 to 2 fall
// one row and bring "h h" down beside the "h" of column 3: a second run, eaten in turn.
const Rows kCascade = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "egcegceg",
                       "fbdfbdfb", "gcegcegc", "bhabdfbd", "aahhegce"};

struct Outcome {
  Rows rows;
  int score = 0;
  int scoreSteps = 0;   // resolutions that scored
  int slowFrames = 0;   // frames that came more than a tick after the one before
  double gameTime = 0;  // the sum of the steps the board was given
};

// A loop callback that steps the board and draws it, and marks the frame whenever the board's
// view drew something else than before, so the window sees exactly the board's motion.
class BoardLoop : public VX_Callback {
 public:
  BoardLoop(TestBoard& board, RecordingPainter& painter, platform::HeadlessPlatform& headless,
            VX_Window& window, VX_Application& app, Outcome& out)
      : board_(board),
        painter_(painter),
        headless_(headless),
        window_(window),
        app_(app),
        out_(out) {}

  void execute(float elapsed, bool) override {
    out_.gameTime += elapsed;
    if (elapsed > 20.0f) ++out_.slowFrames;
    painter_.calls.clear();
    board_.update(elapsed);
    view_.draw(board_);
    std::vector<int> drawn;
    for (const DrawCall& c : painter_.calls)
      drawn.insert(drawn.end(), {c.kind, c.image, c.x, c.y, c.width});
    if (drawn != lastDrawn_) {
      VX_Rect r{0, 0, 1, 1};
      window_.getMixingSurface()->fillRect(&r, ++marks_);
      lastDrawn_ = drawn;
    }
    if (board_.score() != lastScore_) ++out_.scoreSteps;
    lastScore_ = board_.score();
    // Two moves, a second apart from the quiet before them, each one tick after a slow frame.
    if (!swapped_ && out_.gameTime >= 1000) {
      const auto [x1, y1] = centreOf(6, 2);
      const auto [x2, y2] = centreOf(7, 2);
      board_.onClick(x1, y1);
      board_.onClick(x2, y2);
      swapped_ = true;
    }
    if (out_.gameTime >= 12000) app_.quit();
    // The headless present does not wait for the display: each frame is one refresh tick.
    headless_.advanceClock(16.0);
  }
  void execute2(int) override {}

 private:
  TestBoard& board_;
  RecordingPainter& painter_;
  CBoardView view_{painter_};
  platform::HeadlessPlatform& headless_;
  VX_Window& window_;
  VX_Application& app_;
  Outcome& out_;
  std::vector<int> lastDrawn_;
  std::uint32_t marks_ = 0;
  int lastScore_ = 0;
  bool swapped_ = false;
};

class IdleRate : public BoardTest {
 protected:
  Outcome play(bool idleRate) {
    Outcome out;
    auto headless = platform::createHeadlessPlatform();
    platform::setCurrent(headless.get());
    {
      FakeHost boardHost;
      RecordingPainter boardPainter;
      TestBoard cascadeBoard{boardHost};
      BoardBuilder(kCascade).putOn(cascadeBoard);

      VX_Application app = createApplication();
      VX_Window window;
      VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
      EXPECT_TRUE(device);
      app.setDisplayDevice(device);
      auto screen = std::make_unique<VX_Screen>(window);
      screen->addLayer(1);
      window.setScreen(screen.get());
      bodyOf<_VX_ApplicationI>(app)->setIdleRate(idleRate);
      BoardLoop loop(cascadeBoard, boardPainter, *headless, window, app, out);
      app.setLoopCallback(&loop);
      app.run();
      app.setLoopCallback(nullptr);
      out.rows = rowsOf(cascadeBoard);
      out.score = cascadeBoard.score();
      screen.reset();
    }
    platform::setCurrent(nullptr);
    return out;
  }
};

TEST_F(IdleRate, ACascadeEndsTheSameWithRestingPhasesAsAtEveryTick) {
  const Outcome everyTick = play(false);
  const Outcome resting = play(true);
  EXPECT_EQ(everyTick.slowFrames, 0);
  EXPECT_GT(resting.slowFrames, 20);  // it did rest, before the move and after the cascade
  EXPECT_GE(everyTick.scoreSteps, 2) << "no cascade";
  EXPECT_EQ(resting.rows, everyTick.rows);
  EXPECT_EQ(resting.score, everyTick.score);
  EXPECT_EQ(resting.scoreSteps, everyTick.scoreSteps);
  EXPECT_NE(resting.rows, kCascade);
}

}  // namespace
}  // namespace boardtest
