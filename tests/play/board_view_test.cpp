// SPDX-License-Identifier: GPL-3.0-or-later
// The board's view over a recording painter: what it draws of the board after a step, where,
// and in which order.
#include "play/board_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/game_board.h"
#include "tests/game/board_fixture.h"
#include "tests/play/recording_painter.h"

namespace {

using boardtest::BoardBuilder;
using boardtest::centreOf;
using boardtest::Rows;
using playtest::DrawCall;

// Exactly one move is open: swapping (3, 3) with (3, 2) turns row 3 into "aaaggceg", three a's in
// a row. The tests below rely on this for the hint's place and for the moves label's "1".
const Rows kOneMove = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg",
                       "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};

// The board, the host and the start and click helpers come from the base; this class adds the view
// and a painter that records its calls.
class BoardView : public boardtest::BoardTest {
 protected:
  // One step, then the frame drawn from it.
  void frame(float dt = 10) {
    board.update(dt);
    // Dropping the last frame's calls lets counts and searches speak of one frame only.
    painter.calls.clear();
    view.draw(board);
  }
  playtest::RecordingPainter painter;
  // Must stay below painter: members are initialised in declaration order, and the view is built
  // on it.
  CBoardView view{painter};
};

TEST_F(BoardView, TheBarShowsTheShareOfTheGoal) {
  // The width is the bar's share of 432 columns, cut to a whole number: with a goal of 50000,
  // 25000 gives 216, while 115 gives 0.99 and so 0.
  struct Case {
    const char* name;
    int mode, bar, width;  // 0: nothing drawn
  } cases[] = {
      {"empty", kClassic, 0, 0},
      {"half", kClassic, 25000, 216},
      {"full", kClassic, 50000, 432},
      {"a step below one column", kClassic, 115, 0},
      {"timed, just run out", kTimed, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(kOneMove, c.mode, 0, 0, c.bar);
    host.dialogShown = true;  // the clock stands still
    frame(0);
    const auto part = std::find_if(painter.calls.begin(), painter.calls.end(),
                                   [](const DrawCall& d) { return d.kind == DrawCall::Part; });
    if (c.width == 0) {
      // An empty bar must make no call at all, not one of width 0.
      EXPECT_EQ(part, painter.calls.end());
      continue;
    }
    ASSERT_NE(part, painter.calls.end());
    EXPECT_EQ(part->image, 112);
    EXPECT_EQ(part->x, 184);
    EXPECT_EQ(part->y, 447);
    EXPECT_EQ(part->width, c.width);
    EXPECT_EQ(part->height, 16);
  }
}

TEST_F(BoardView, OnlyParticlesWhollyInsideTheFrameAreDrawn) {
  // A particle of size 2 at x 638 fills columns 638 and 639, the last of 640; at 639 it would need
  // column 640. On the other side -0.5 still counts as column 0, but -1 is outside.
  struct Case {
    float x, y;
    bool drawn;
  } cases[] = {{0, 0, true},      {638, 478, true},  {639, 100, false},
               {100, 479, false}, {-0.5f, 10, true}, {-1, 10, false}};
  for (const Case& c : cases) {
    CParticle p;
    p.x = c.x;
    p.y = c.y;
    p.life = 0.5f;
    p.size = 2;
    p.colour = 0x00332211;
    start(BoardBuilder(kOneMove).particle(p));
    // No time passes, so place and life stay as set and the intensity can be compared exactly with
    // the life of 0.5.
    frame(0);
    ASSERT_EQ(painter.count(DrawCall::Square), c.drawn ? 1 : 0) << c.x << "," << c.y;
    if (c.drawn) {
      const DrawCall& square = painter.calls.back();
      EXPECT_EQ(square.width, 2);
      EXPECT_EQ(square.colour, 0x00332211u);
      EXPECT_EQ(square.intensity, 0.5f);
    }
  }
}

TEST_F(BoardView, CellsShowCoversAndOverlays) {
  // (3, 3) holds 'a', hidden as 'A' where the case says; the pointer, a click, the hint and
  // a dialog give it its looks.
  struct Case {
    const char* name;
    bool hidden, hover, select, hint, dialog;
    // In drawing order, bottom first: the item (119 for 'a') or the cover 131, then glow 132,
    // selection 135 and hint 136.
    std::vector<int> images;
  } cases[] = {
      {"hidden and idle: the cover", true, false, false, false, false, {131}},
      {"hidden and hovered: the item and the glow", true, true, false, false, false, {119, 132}},
      {"hidden and selected", true, false, true, false, false, {119, 135}},
      {"selected with a hint", false, false, true, true, false, {119, 135, 136}},
      {"behind a dialog: no overlay", false, false, true, true, true, {119}},
      {"behind a dialog the cover stays", true, false, false, false, true, {131}},
  };
  const Rows hidden = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagAgceg",
                       "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.hidden ? hidden : kOneMove);
    // (10, 10) lies left of the board, which starts at x 184, so no cell is hovered.
    host.pointer = c.hover ? centreOf(3, 3) : std::pair{10, 10};
    // The host outlives each pass of the loop, so a dialog left up by one case has to go before
    // the next one clicks.
    host.dialogShown = false;
    frame();  // active from here
    if (c.select) click(3, 3);
    if (c.hint) board.showHint();  // the only move is (3, 3)
    // The dialog comes up only after the click and the hint, so there are overlays for it to
    // suppress.
    host.dialogShown = c.dialog;
    frame();
    EXPECT_EQ(painter.imagesAt(184 + 3 * 54, 7 + 3 * 54), c.images);
  }
  // A swapping cell shows nothing of its own: the turning items are drawn after the cells.
  start(kOneMove);
  frame();
  // The first click selects the item, the second, on its neighbour, starts the swap.
  click(3, 3);
  click(3, 2);
  frame();
  // Cells are stored row by row, eight to a row, so (3, 3) is index 27.
  EXPECT_EQ(board.scene().cells[3 * 8 + 3].state, kCellSwapping);
  EXPECT_TRUE(board.scene().swapping);
  const auto& calls = painter.calls;
  // The turning items are moving, so their expected place is read from the scene, not from the
  // cell grid.
  const auto firstTurning = std::find_if(calls.begin(), calls.end(), [&](const DrawCall& d) {
    return d.kind == DrawCall::Image && d.x == board.scene().turning[0].x &&
           d.y == board.scene().turning[0].y && d.image == 119 + board.scene().turning[0].kind;
  });
  EXPECT_NE(firstTurning, calls.end());
  // The background, the panel, 62 cells and the two turning items.
  EXPECT_EQ(painter.count(DrawCall::Image), 2 + 62 + 2) << "the two cells themselves show nothing";
}

TEST_F(BoardView, DrawingOrderOfAFrame) {
  CFlyingItem sprite{300, 100, 0, 0, 0, 2};
  CParticle p;
  p.x = 300;
  p.y = 200;
  p.life = 0.9f;
  p.size = 2;
  start(BoardBuilder(kOneMove).flying(sprite).particle(p));
  board.showBanner(CBannerKind::LevelStart, 0, 800);
  frame();
  std::vector<int> order;
  for (const DrawCall& c : painter.calls) {
    // Images keep their own number; the other kinds get negative tags, which cannot clash with
    // one.
    const int tag = c.kind == DrawCall::Image   ? c.image
                    : c.kind == DrawCall::Label ? -10
                    : c.kind == DrawCall::Part  ? -20
                                                : -30;
    // Runs of equal tags shrink to one entry, so both labels together take only order[2].
    if (order.empty() || order.back() != tag) order.push_back(tag);
  }
  // background, panel, the two labels, cells..., the sprite, the banner, particles
  ASSERT_GE(order.size(), 6u);
  EXPECT_EQ(order[0], 118);
  EXPECT_EQ(order[1], 150);
  EXPECT_EQ(order[2], -10);
  EXPECT_EQ(painter.calls.back().kind, DrawCall::Square);
  const auto pos = [&](int tag) {
    // A tag that was not drawn gives order.size(), a position after all the others.
    return std::find(order.begin(), order.end(), tag) - order.begin();
  };
  EXPECT_LT(pos(121), pos(90)) << "the sprite under the banner";
  EXPECT_LT(pos(90), pos(-30));
  EXPECT_EQ(painter.count(DrawCall::Image, 90), 1);
  EXPECT_EQ(painter.label(CBoardLabel::Level), "1");
  EXPECT_EQ(painter.label(CBoardLabel::Moves), "1");
}

// No game is started here, so the view has to cope with a board that was never set up.
TEST_F(BoardView, BeforeTheFirstGameOnlyTheBackgroundAndTheLabelsShow) {
  frame(16);
  EXPECT_EQ(painter.count(DrawCall::Image, 118), 1);
  EXPECT_EQ(painter.count(DrawCall::Label), 2);
  // The range takes in the items (119 to 130), the cover (131) and the overlays (132 to 139).
  for (int image = 119; image <= 139; ++image) EXPECT_EQ(painter.count(DrawCall::Image, image), 0);
}

TEST_F(BoardView, TheLabelsShowTheLevelFromOneAndTheMovesLeft) {
  // Levels count from zero inside the board, so level 4 is shown as "5".
  start(kOneMove, kClassic, 4);
  frame();
  EXPECT_EQ(painter.label(CBoardLabel::Level), "5");
  EXPECT_EQ(painter.label(CBoardLabel::Moves), "1");
  // Without this the labels of the full frame could answer for drawBackground.
  painter.calls.clear();
  view.drawBackground(board);
  EXPECT_EQ(painter.label(CBoardLabel::Level), "5") << "the paused board shows the same";
  // The board holds three a's, so a count of 0 shows that the items were left out.
  EXPECT_EQ(painter.count(DrawCall::Image, 119), 0) << "and no item";
}

}  // namespace
