// Banners, flying sprites, particles, the cells' overlays and the mascot.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_board.h"
#include "game/particles.h"
#include "tests/game/board_fixture.h"

namespace boardtest {
namespace {

const Rows kOneMove = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg",
                       "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};

class Effects : public BoardTest {};

TEST_F(Effects, BannersAreCentredOverTheBoardAndLandByTheirHeight) {
  struct Case {
    int width, height;
    float x, restY;
  } cases[] = {{200, 60, 300, 103}, {240, 80, 280, 63}, {431, 10, 184, 203}, {0, 0, 400, 223}};
  for (const Case& c : cases) {
    host.sizes[95] = {c.width, c.height};
    board.showBanner(95, 1, 800);
    EXPECT_EQ(board.banners[1].x, c.x) << c.width;
    EXPECT_EQ(board.banners[1].restY, c.restY) << c.height;
    EXPECT_EQ(board.banners[1].y, -c.height);
    EXPECT_EQ(board.bannerTimer[1], 800);
  }
}

TEST_F(Effects, TheLevelBannerDropsBouncesRestsStaysAndFallsAway) {
  board.newGame(kClassic);
  const CBanner& banner = board.banners[0];
  ASSERT_EQ(banner.image, 90);
  float lowest = -1000;
  bool bounced = false;
  int frames = 0;
  while (board.state == kIntro && frames < 1000) {
    const float before = banner.dropVelocity;
    painter.calls.clear();
    board.update(16);
    ++frames;
    EXPECT_EQ(painter.count(DrawCall::Image, 90), 1);
    lowest = std::max(lowest, banner.y);
    if (before > 0 && banner.dropVelocity < 0) {
      bounced = true;
      EXPECT_NEAR(banner.dropVelocity, -(before + 8) / 3, 0.01);
      EXPECT_EQ(banner.y, banner.restY - 0.5f);
    }
    if (board.state == kPlaying) {
      EXPECT_EQ(banner.dropVelocity, 0) << "the level starts the frame the banner rests";
    }
  }
  EXPECT_TRUE(bounced);
  EXPECT_EQ(board.state, kPlaying);
  EXPECT_LE(lowest, banner.restY);
  // It stays 800 ms, then falls away.
  const float restingAt = banner.y;
  int staying = 0;
  while (board.bannerTimer[0] >= 0 && staying < 1000) {
    EXPECT_EQ(banner.y, restingAt);
    board.update(16);
    ++staying;
  }
  EXPECT_EQ(staying, 51);  // 800 / 16 = 50 frames, then below 0 on the 51st
  board.update(16);
  EXPECT_GT(banner.y, restingAt - 1);
  runUntil([&] { return banner.y > 480; }, 16, 2000);
  EXPECT_GT(banner.y, 480);
}

TEST_F(Effects, ABannerThatFellAwayStaysPutBelowTheFrame) {
  board.showBanner(90, 0, 800);
  board.bannerTimer[0] = -1;
  for (int i = 0; i < 200000; ++i) board.stepBanner(50, 0);
  EXPECT_GE(board.banners[0].y, 640);
  EXPECT_LT(board.banners[0].y, 2000);
  painter.calls.clear();
  board.stepBanner(50, 0);
  EXPECT_EQ(painter.count(DrawCall::Image, 90), 0);
}

TEST_F(Effects, EatenItemsJumpUpAndFallOffTheScreen) {
  start(kOneMove);
  board.cell(3, 3).revealed = 0;
  board.launchEatenItem(3, 3);
  ASSERT_EQ(board.flying.size(), 1u);
  const CFlyingItem item = board.flying[0];
  EXPECT_EQ(item.kind, 119) << "its true kind";
  EXPECT_EQ(item.x, 184 + 3 * 54);
  EXPECT_LE(item.velocity, -220);
  EXPECT_GT(item.velocity, -300);
  EXPECT_LT(std::abs(item.drift), 0.67f);
  float top = item.y;
  int frames = 0;
  while (!board.flying.empty() && frames < 500) {
    painter.calls.clear();
    board.stepFlyingItems(16);
    ++frames;
    if (board.flying.empty()) break;
    top = std::min(top, board.flying[0].y);
    EXPECT_EQ(
        painter.imagesAt(static_cast<int>(board.flying[0].x), static_cast<int>(board.flying[0].y)),
        std::vector<int>{119});
  }
  EXPECT_TRUE(board.flying.empty());
  EXPECT_LT(top, item.y - 40);
}

TEST(Particles, AnEmitterSpreadsItsParticlesOverItsLife) {
  CParticleSystem system;
  CGameRandom random;
  CEmitter e = landingPreset();
  e.x = 300;
  e.y = 200;
  system.emit(e);
  int frames = 0;
  std::vector<std::size_t> counts;
  while (!system.emitters.empty() && frames < 100) {
    system.step(10, random, nullptr);
    counts.push_back(system.particles.size());
    ++frames;
  }
  // 20 particles over 300 ms: one about every 15 ms, not all at once.
  EXPECT_LT(counts.front(), 3u);
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 31);
  EXPECT_GE(system.particles.size(), 18u);
  for (const CParticle& p : system.particles) {
    EXPECT_NEAR(p.x, 300, 12);
    EXPECT_EQ(p.size, 2);
    EXPECT_LE(p.life, 0.9f);
    const int red = p.colour & 0xFF, green = (p.colour >> 8) & 0xFF, blue = (p.colour >> 16) & 0xFF;
    EXPECT_NEAR(red, 166, 25);
    EXPECT_NEAR(green, 214, 25);
    EXPECT_NEAR(blue, 230, 25);
  }
  // Fading out: 0.9 of life at 1.0 per second.
  for (int i = 0; i < 100; ++i) system.step(10, random, nullptr);
  EXPECT_TRUE(system.particles.empty());
}

TEST(Particles, ParticlesMoveByTheirVelocityAndGravity) {
  CParticleSystem system;
  CGameRandom random;
  CParticle p;
  p.x = 100;
  p.y = 100;
  p.velocityX = 50;
  p.velocityY = 100;  // upwards
  p.life = 1;
  p.fade = 0.5f;
  p.gravity = -300;
  p.size = 2;
  system.particles.push_back(p);
  system.step(100, random, nullptr);
  const CParticle& q = system.particles[0];
  EXPECT_FLOAT_EQ(q.x, 105);
  EXPECT_FLOAT_EQ(q.y, 90);
  EXPECT_FLOAT_EQ(q.life, 0.95f);
  EXPECT_FLOAT_EQ(q.velocityY, 70);
}

TEST(Particles, OnlySquaresWhollyInsideTheFrameAreDrawn) {
  struct Case {
    float x, y;
    bool drawn;
  } cases[] = {{0, 0, true},      {638, 478, true},  {639, 100, false},
               {100, 479, false}, {-0.5f, 10, true}, {-1, 10, false}};
  for (const Case& c : cases) {
    CParticleSystem system;
    CGameRandom random;
    CParticle p;
    p.x = c.x;
    p.y = c.y;
    p.life = 0.5f;
    p.size = 2;
    p.colour = 0x00332211;
    system.particles.push_back(p);
    RecordingPainter painter;
    system.step(0, random, &painter);
    ASSERT_EQ(painter.calls.size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
    if (c.drawn) {
      EXPECT_EQ(painter.calls[0].width, 2);
      EXPECT_EQ(painter.calls[0].colour, 0x00332211u);
      EXPECT_EQ(painter.calls[0].intensity, 0.5f);
    }
  }
}

TEST(Particles, ColourSpreadDrawsGreenThenBlueThenRed) {
  CParticleSystem system;
  CGameRandom random;
  CEmitter e = eatingPreset();
  e.colourSpread = 0;
  e.count = 1;
  system.emit(e);
  system.step(600, random, nullptr);
  ASSERT_EQ(system.particles.size(), 1u);
  EXPECT_EQ(system.particles[0].colour, 245u + 256u * 226u + 65536u * 50u);
}

TEST_F(Effects, CellsDrawCoversAndOverlays) {
  struct Case {
    const char* name;
    bool revealed;
    int state;
    bool hint;
    bool dialog;
    std::vector<int> images;
  } cases[] = {
      {"hidden and idle: the cover", false, kCellIdle, false, false, {131}},
      {"hidden and hovered: the item and the glow", false, kCellHover, false, false, {121, 132}},
      {"hidden and selected", false, kCellSelected, false, false, {121, 135}},
      {"selected with a hint", true, kCellSelected, true, false, {121, 135, 136}},
      {"behind a dialog: no overlay", true, kCellSelected, true, true, {121}},
      {"behind a dialog the cover stays", false, kCellIdle, false, true, {131}},
      {"swapping: nothing", true, kCellSwapping, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBoardCell cell;
    cell.setLayer(&painter);
    cell.kind = 121;
    cell.x = 238.7f;
    cell.y = 61.2f;
    cell.revealed = c.revealed;
    cell.setState(c.state);
    cell.setHint(c.hint);
    painter.calls.clear();
    cell.dirty = 1;
    cell.draw(16, c.dialog);
    EXPECT_EQ(painter.imagesAt(238, 61), c.images);
    EXPECT_EQ(cell.dirty, 0);
  }
}

TEST_F(Effects, HoverAndHintAnimationsPingPong) {
  CBoardCell cell;
  cell.setLayer(&painter);
  cell.kind = 119;
  cell.setState(kCellHover);
  cell.setHint(true);
  std::vector<int> hover, hint;
  for (int t = 0; t < 1100; t += 10) {
    if (hover.empty() || hover.back() != 132 + cell.hoverFrame)
      hover.push_back(132 + cell.hoverFrame);
    if (hint.empty() || hint.back() != 136 + cell.hintFrame) hint.push_back(136 + cell.hintFrame);
    cell.dirty = 1;
    cell.draw(10, false);
  }
  EXPECT_EQ(std::vector<int>(hover.begin(), hover.begin() + 6),
            (std::vector<int>{132, 133, 134, 133, 132, 133}));
  EXPECT_EQ(std::vector<int>(hint.begin(), hint.begin() + 8),
            (std::vector<int>{136, 137, 138, 139, 138, 137, 136, 137}));
  // The hover frame changes on the first frame after 120 ms: the 13th frame of 10 ms.
  CBoardCell fresh;
  fresh.setState(kCellHover);
  for (int i = 0; i < 12; ++i) fresh.draw(10, false);
  EXPECT_EQ(fresh.hoverFrame, 0);
  fresh.draw(10, false);
  EXPECT_EQ(fresh.hoverFrame, 1);
  // The flash stops after ten seconds.
  for (int t = 1100; t < 10000; t += 10) cell.draw(10, false);
  EXPECT_TRUE(cell.hintOn);
  cell.draw(10, false);
  EXPECT_FALSE(cell.hintOn);
}

TEST_F(Effects, TheMascotChewsAfterEatingAndRests) {
  start(kOneMove);
  board.update(10);
  host.mascotFrames.clear();
  board.mascotTrigger = 1;
  for (int i = 0; i < 60; ++i) board.stepMascot(10);
  EXPECT_EQ(host.mascotFrames, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(board.mascotTrigger, 0);
}

TEST_F(Effects, DrawingOrderOfAFrame) {
  start(kOneMove);
  board.update(10);
  board.launchEatenItem(0, 0);
  board.showBanner(90, 0, 800);
  CEmitter burst = eatingPreset();
  burst.x = 300;
  burst.y = 200;
  burst.spreadX = burst.spreadY = 0;
  board.particles.emit(burst);
  painter.calls.clear();
  board.update(10);
  std::vector<int> order;
  for (const DrawCall& c : painter.calls) {
    const int tag = c.kind == DrawCall::Image   ? c.image
                    : c.kind == DrawCall::Label ? -10
                    : c.kind == DrawCall::Part  ? -20
                                                : -30;
    if (order.empty() || order.back() != tag) order.push_back(tag);
  }
  // background, panel, the two labels, cells..., the sprite, the banner, particles
  ASSERT_GE(order.size(), 6u);
  EXPECT_EQ(order[0], 118);
  EXPECT_EQ(order[1], 150);
  EXPECT_EQ(order[2], -10);
  EXPECT_EQ(painter.calls.back().kind, DrawCall::Square);
  const auto pos = [&](int tag) {
    return std::find(order.begin(), order.end(), tag) - order.begin();
  };
  EXPECT_LT(pos(90), pos(-30));
  EXPECT_EQ(painter.count(DrawCall::Image, 90), 1);
}

}  // namespace
}  // namespace boardtest
