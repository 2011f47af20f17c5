// SPDX-License-Identifier: GPL-3.0-or-later
// The board drawn by the play screen into a real frame, read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "play/board_painter.h"
#include "tests/game/board_fixture.h"
#include "tests/play/game_screen_fixture.h"

namespace {

using boardtest::BoardBuilder;
using boardtest::overlay;
using boardtest::Rows;
using playtest::colourOf;

// The base rows with one possible move (swap (1,2) up), so the game never ends by itself.
Rows playable(std::initializer_list<std::tuple<int, int, char>> more = {}) {
  Rows rows = overlay({{0, 0, 'd'}, {1, 2, 'd'}});
  for (const auto& [r, c, ch] : more) rows[r][c] = ch;
  return rows;
}

int cellX(int col) { return 184 + 54 * col; }
int cellY(int row) { return 7 + 54 * row; }

class BoardDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_unique<CGameScreen>(*world.settings);
    world.shell.screen = screen.get();
    world.window.setScreen(screen.get());
    ASSERT_NE(world.surface(), nullptr);
  }
  void start(const Rows& rows, int mode = kClassic, int bar = 0) {
    start(BoardBuilder(rows).mode(mode).bar(bar));
  }
  void start(const BoardBuilder& built) {
    built.putOn(board());
    ASSERT_FALSE(board().moves().empty());
  }
  CGameBoard& board() { return screen->session().board(); }
  void frame(float dt = 16) {
    world.clearFrame();
    screen->update(dt, true);
  }
  // The colour inside a cell (under any overlay) and on its rim (where overlays draw).
  std::uint32_t inside(int row, int col) const {
    return world.pixel(cellX(col) + 27, cellY(row) + 27);
  }
  std::uint32_t rim(int row, int col) const { return world.pixel(cellX(col) + 1, cellY(row) + 1); }

  boardtest::ConfigFolder config;
  playtest::PlayWorld world;
  std::unique_ptr<CGameScreen> screen;
};

TEST_F(BoardDrawing, AHiddenIdleItemShowsTheCoverUntilHoveredOrSelected) {
  struct Case {
    const char* name;
    bool hover, select;
    std::uint32_t inside, rim;
  };
  const std::uint32_t item = colourOf(120);  // 'b'
  const Case cases[] = {
      {"Idle", false, false, colourOf(131), colourOf(131)},
      {"Hovered", true, false, item, colourOf(132)},
      {"Selected", false, true, item, colourOf(135)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(playable({{4, 4, 'B'}}));
    frame();  // the board becomes active; it follows the pointer from then on
    const int x = cellX(4) + 27, y = cellY(4) + 27;
    if (c.select) world.click(x, y);
    world.moveTo(c.hover ? x : 630, c.hover ? y : 470);
    frame();
    EXPECT_EQ(inside(4, 4), c.inside);
    EXPECT_EQ(rim(4, 4), c.rim);
    EXPECT_EQ(inside(4, 5), colourOf(119 + 3)) << "an item that is not hidden always shows";
  }
}

TEST_F(BoardDrawing, AShownDialogHidesTheOverlaysButNotTheItemsAndCovers) {
  start(playable({{4, 4, 'B'}}));
  frame();                                     // the board becomes active: a hint may be taken
  world.click(cellX(2) + 27, cellY(5) + 27);   // selects (5, 2), 'e'
  board().showHint();                          // marks the only move, (1, 2), 'd'
  world.moveTo(cellX(1) + 27, cellY(3) + 27);  // hovers (3, 1), 'g'
  frame();
  CDialogBox dialog(400, 300, 100, 100);
  struct Case {
    const char* name;
    CDialogBox* shown;
    std::uint32_t selected, hinted, hovered;
  };
  const Case cases[] = {
      {"NoDialog", nullptr, colourOf(135), colourOf(136), colourOf(132)},
      {"DialogShown", &dialog, colourOf(123), colourOf(122), colourOf(125)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.shell.dialog = c.shown;
    frame();
    EXPECT_EQ(rim(5, 2), c.selected);
    EXPECT_EQ(rim(1, 2), c.hinted);
    EXPECT_EQ(rim(3, 1), c.hovered);
    EXPECT_EQ(inside(5, 2), colourOf(123));
    EXPECT_EQ(inside(4, 4), colourOf(131)) << "the cover stays";
  }
}

// The overlay on a cell's rim frame by frame, as runs of (image, frames).
std::vector<std::pair<int, int>> overlayRuns(const std::vector<std::uint32_t>& rims) {
  std::vector<std::pair<int, int>> runs;
  for (std::uint32_t rim : rims) {
    const int image = static_cast<int>(rim >> 16);
    if (runs.empty() || runs.back().first != image) runs.push_back({image, 0});
    ++runs.back().second;
  }
  return runs;
}

TEST_F(BoardDrawing, TheHoverOverlayPingPongsEvery120Milliseconds) {
  start(playable());
  world.moveTo(cellX(3) + 27, cellY(3) + 27);
  std::vector<std::uint32_t> rims;
  for (int i = 0; i < 60; ++i) {
    frame(16);
    rims.push_back(rim(3, 3));
  }
  auto runs = overlayRuns(rims);
  // The board takes the pointer from the frame after it has become active.
  if (!runs.empty() && runs.front().first == 123) runs.erase(runs.begin());
  ASSERT_GE(runs.size(), 6u);
  const int expected[] = {132, 133, 134, 133, 132, 133};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(runs[i].first, expected[i]) << i;
  // 16 ms frames: the frame after 128 ms turns the overlay (the first run may start part-way).
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i].second, 8) << i;
}

TEST_F(BoardDrawing, TheHintOverlayPingPongsAndEndsAfterTenSeconds) {
  start(playable());
  world.moveTo(630, 470);
  frame();                                   // the board becomes active: a hint may be taken
  const int index = board().moves().nth(0);  // the only move, which the hint marks
  const int row = index / 8, col = index % 8;
  const std::uint32_t item = colourOf(119 + board().cell(row, col).kind);
  board().showHint();
  std::vector<std::uint32_t> rims;
  for (int i = 0; i < 520; ++i) {
    frame(20);
    rims.push_back(rim(row, col));
  }
  const auto runs = overlayRuns(rims);
  const int expected[] = {136, 137, 138, 139, 138, 137, 136, 137};
  ASSERT_GE(runs.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(runs[i].first, expected[i]) << i;
  EXPECT_EQ(runs[1].second, 6) << "20 ms frames: turns on the frame after 120 ms";
  EXPECT_EQ(runs.back().first, static_cast<int>(item >> 16))
      << "the item alone once the hint is over";
  int hintFrames = 0;
  for (const auto& run : runs)
    if (run.first != static_cast<int>(item >> 16)) hintFrames += run.second;
  EXPECT_GE(hintFrames, 499);
  EXPECT_LE(hintFrames, 502);
}

TEST_F(BoardDrawing, TheProgressBarShowsItsShareOfTheGoal) {
  struct Case {
    const char* name;
    int share;  // of 4
    int columns;
  };
  const Case cases[] = {{"Empty", 0, 0}, {"Half", 2, 216}, {"Full", 4, 432}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An item still falling off the screen keeps the full bar from ending the level.
    start(
        BoardBuilder(playable()).bar(levelGoalFor(0) * c.share / 4).flying({200, 600, 0, 0, 0, 0}));
    frame(0);
    int drawn = 0;
    for (int x = 170; x < 640; ++x) {
      if (world.pixel(x, 447) == colourOf(112)) {
        EXPECT_EQ(x, 184 + drawn) << "the bar starts at x 184 and has no gap";
        ++drawn;
      }
    }
    EXPECT_EQ(drawn, c.columns);
    if (c.columns > 0) {
      EXPECT_EQ(world.pixel(184, 462), colourOf(112)) << "full height";
      EXPECT_EQ(world.pixel(184, 463), colourOf(118));
    }
  }
}

TEST_F(BoardDrawing, BannersAreCentredOverTheBoardAndLandAtTheirRestingPlace) {
  struct Case {
    const char* name;
    CBannerKind kind;
    int image, slot;
    int left, width, restTop;
  };
  const Case cases[] = {
      {"LevelStart200x60", CBannerKind::LevelStart, 90, 0, 300, 200, 103},
      {"LevelComplete240x80", CBannerKind::LevelComplete, 91, 1, 280, 240, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(playable());
    board().showBanner(c.kind, c.slot, 800);
    int lowestTop = -1000, frames = 0;
    while (std::fabs(board().banner(c.slot).dropVelocity) > 0.01f && frames++ < 1000) {
      frame(16);
      int top = -1;
      for (int y = 0; y < 480 && top < 0; ++y)
        if (world.pixel(400, y) == colourOf(c.image)) top = y;
      if (top > 0) lowestTop = std::max(lowestTop, top);
    }
    frame(16);
    // Resting near its place: the left and right edges are exact.
    const int y = lowestTop + 10;
    EXPECT_EQ(world.pixel(c.left, y), colourOf(c.image));
    EXPECT_NE(world.pixel(c.left - 1, y), colourOf(c.image));
    EXPECT_EQ(world.pixel(c.left + c.width - 1, y), colourOf(c.image));
    EXPECT_NE(world.pixel(c.left + c.width, y), colourOf(c.image));
    // Bounces keep the top edge above its resting line, which it reaches within half a pixel.
    EXPECT_LE(lowestTop, c.restTop);
    EXPECT_GE(lowestTop, c.restTop - 1);
  }
}

TEST_F(BoardDrawing, ParticlesTouchingTheFrameEdgeAreNotDrawnButStillMove) {
  struct Case {
    const char* name;
    float x, y;
    bool drawn;
  };
  const Case cases[] = {
      {"Inside", 600, 300, true},       {"LastColumnsFree", 637, 300, true},
      {"TouchesX640", 639, 300, false}, {"LastRowsFree", 600, 477, true},
      {"TouchesY480", 600, 479, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CParticle p;
    p.x = c.x;
    p.y = c.y;
    p.velocityX = 30;  // half a pixel in a frame
    p.life = 1.0f;
    p.size = 2;
    p.colour = 0xFFFFFF;
    start(BoardBuilder(playable()).particle(p));
    frame(16);
    const int px = static_cast<int>(c.x), py = static_cast<int>(c.y);
    EXPECT_EQ(world.pixel(px, py) == 0xFFFFFF, c.drawn);
    ASSERT_EQ(board().particles().particles.size(), 1u);
    EXPECT_GT(board().particles().particles[0].x, c.x) << "it moved";
  }
}

TEST_F(BoardDrawing, AnEatenHiddenItemFliesOffShowingItsItem) {
  start(playable({{4, 4, 'B'}}));
  frame();
  ASSERT_EQ(inside(4, 4), colourOf(131));
  board().launchEatenItem(4, 4);
  frame(0);  // no time passes: the sprite is where it was launched
  EXPECT_EQ(inside(4, 4), colourOf(120)) << "the sprite over the cell shows the true kind";
}

TEST_F(BoardDrawing, TheFrameIsDrawnBottomToTop) {
  // A flying item over cell (3, 4).
  start(BoardBuilder(playable()).level(4).score(1234).flying({400, 200, 0, 0, 0, 6}));
  frame(0);
  EXPECT_EQ(world.pixel(5, 470), colourOf(8)) << "the panel's tiles";
  EXPECT_EQ(world.pixel(36, 343), colourOf(150)) << "the level and moves panel";
  EXPECT_EQ(world.pixel(175, 3), colourOf(118)) << "the board background";
  EXPECT_EQ(world.pixel(420, 220), colourOf(125)) << "a flying item over the cells";
  // The level label, right-aligned in its box at (38, 290): its text "5" ends near x 138.
  int inked = 0, rightmost = 0;
  for (int y = 290; y < 318; ++y)
    for (int x = 38; x < 138; ++x)
      if (world.pixel(x, y) == colourOf(113)) {
        ++inked;
        rightmost = std::max(rightmost, x);
      }
  EXPECT_GT(inked, 0);
  EXPECT_GT(rightmost, 125);
  // The score, in the font of image 115, over the score box.
  int scoreInk = 0;
  for (int y = 6; y < 46; ++y)
    for (int x = 12; x < 152; ++x) scoreInk += world.pixel(x, y) == colourOf(115);
  EXPECT_GT(scoreInk, 0);
}

}  // namespace
