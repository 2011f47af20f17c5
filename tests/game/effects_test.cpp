// SPDX-License-Identifier: GPL-3.0-or-later
// Banners, flying sprites, particles, the cells' animations and the mascot.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_board.h"
#include "game/particles.h"
#include "tests/game/board_fixture.h"

namespace boardtest {
namespace {

// Steps the board's visual parts by hand and checks their positions, speeds and frames against
// worked figures. Banners and flying items are driven through the board, either by whole updates
// or by their own step functions, while particles and single cells are tested without a board.
// Screen y grows downwards throughout, so a negative speed means rising. Frame times are fixed,
// which lets a test name the very step in which a bounce, a change of picture or a timeout
// happens.
const Rows kOneMove = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg",
                       "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};

class Effects : public BoardTest {};

TEST_F(Effects, BannersAreCentredOverTheBoardAndLandByTheirHeight) {
  struct Case {
    int width, height;
    // x centres the picture over the 432 px board, cut to a whole pixel: 184 + (432 - 200) / 2 =
    // 300, and a width of 431 gives 184. restY is 223 less twice the height: 223 - 2 * 60 = 103.
    float x, restY;
  } cases[] = {{200, 60, 300, 103}, {240, 80, 280, 63}, {431, 10, 184, 203}, {0, 0, 400, 223}};
  for (const Case& c : cases) {
    host.sizes[91] = {c.width, c.height};
    board.showBanner(CBannerKind::LevelComplete, 1, 800);
    EXPECT_EQ(board.banner(1).x, c.x) << c.width;
    EXPECT_EQ(board.banner(1).restY, c.restY) << c.height;
    // The banner starts with its lower edge at the top of the frame, just out of sight.
    EXPECT_EQ(board.banner(1).y, -c.height);
    EXPECT_EQ(board.bannerTimer(1), 800);
  }
}

TEST_F(Effects, TheLevelBannerDropsBouncesRestsStaysAndFallsAway) {
  board.newGame(kClassic);
  const CBanner& banner = board.banner(0);
  ASSERT_EQ(banner.kind, CBannerKind::LevelStart);
  float lowest = -1000;
  bool bounced = false;
  int frames = 0;
  while (board.state() == kIntro && frames < 1000) {
    // Read before the update, because the update may already turn the speed round.
    const float before = banner.dropVelocity;
    board.update(16);
    ++frames;
    EXPECT_TRUE(board.scene().banners[0].shown);
    lowest = std::max(lowest, banner.y);
    if (before > 0 && banner.dropVelocity < 0) {
      bounced = true;
      // A 16 ms frame adds 8 to the speed before the bounce, which returns a third of it: 292
      // becomes 300 and then -100. The banner is set half a pixel above its rest so that it leaves
      // the line.
      EXPECT_NEAR(banner.dropVelocity, -(before + 8) / 3, 0.01);
      EXPECT_EQ(banner.y, banner.restY - 0.5f);
    }
    if (board.state() == kPlaying) {
      EXPECT_EQ(banner.dropVelocity, 0) << "the level starts the frame the banner rests";
    }
  }
  EXPECT_TRUE(bounced);
  EXPECT_EQ(board.state(), kPlaying);
  EXPECT_LE(lowest, banner.restY);
  // It stays 800 ms, then falls away.
  const float restingAt = banner.y;
  int staying = 0;
  while (board.bannerTimer(0) >= 0 && staying < 1000) {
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
  board.showBanner(CBannerKind::LevelStart, 0, -1);  // its time already over
  // That is 10000 seconds of falling. A banner that went on moving would be far beyond 2000 by
  // then; it has to stop somewhere below the frame.
  for (int i = 0; i < 200000; ++i) board.stepBanner(50, 0);
  EXPECT_GE(board.banner(0).y, 640);
  EXPECT_LT(board.banner(0).y, 2000);
  board.stepBanner(50, 0);
  EXPECT_FALSE(board.scene().banners[0].shown);
}

TEST_F(Effects, EatenItemsJumpUpAndFallOffTheScreen) {
  start({"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagAgceg", "fbdfbdfb", "gcegcegc", "bdfbdfbd",
         "cegcegce"});
  board.launchEatenItem(3, 3);
  ASSERT_EQ(board.flying().size(), 1u);
  // A copy, since the steps below change the item in the list and finally remove it.
  const CFlyingItem item = board.flying()[0];
  EXPECT_EQ(item.kind, 0) << "its true kind, though it was hidden";
  EXPECT_EQ(item.x, 184 + 3 * 54);
  EXPECT_LE(item.velocity, -220);
  EXPECT_GT(item.velocity, -300);
  EXPECT_LT(std::abs(item.drift), 0.67f);
  float top = item.y;
  int frames = 0;
  while (!board.flying().empty() && frames < 500) {
    board.stepFlyingItems(16);
    ++frames;
    // The last step may have removed the item, so the list is checked again before its first entry
    // is read.
    if (board.flying().empty()) break;
    top = std::min(top, board.flying()[0].y);
  }
  EXPECT_TRUE(board.flying().empty());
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
    system.step(10, random);
    counts.push_back(system.particles.size());
    ++frames;
  }
  // 20 particles over 300 ms: one about every 15 ms, not all at once.
  EXPECT_LT(counts.front(), 3u);
  // 300 ms in steps of 10 ms is 30 steps, with one either way for rounding.
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 31);
  // A particle lives about 900 ms and the emitter 300 ms, so none has faded out yet and the count
  // shows what was emitted.
  EXPECT_GE(system.particles.size(), 18u);
  for (const CParticle& p : system.particles) {
    EXPECT_NEAR(p.x, 300, 12);
    EXPECT_EQ(p.size, 2);
    EXPECT_LE(p.life, 0.9f);
    // Red is in the lowest byte, then green, then blue.
    const int red = p.colour & 0xFF, green = (p.colour >> 8) & 0xFF, blue = (p.colour >> 16) & 0xFF;
    EXPECT_NEAR(red, 166, 25);
    EXPECT_NEAR(green, 214, 25);
    EXPECT_NEAR(blue, 230, 25);
  }
  // Fading out: 0.9 of life at 1.0 per second.
  for (int i = 0; i < 100; ++i) system.step(10, random);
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
  system.step(100, random);
  const CParticle& q = system.particles[0];
  // In 100 ms the particle moves by a tenth of its speed: x is 100 + 5 and y is 100 - 10, because
  // upward speed is positive while y grows downwards. The old speed is used for the move; gravity
  // first would give 93. Only then does the speed drop by 30 to 70.
  EXPECT_FLOAT_EQ(q.x, 105);
  EXPECT_FLOAT_EQ(q.y, 90);
  EXPECT_FLOAT_EQ(q.life, 0.95f);
  EXPECT_FLOAT_EQ(q.velocityY, 70);
}

TEST(Particles, ColourSpreadDrawsGreenThenBlueThenRed) {
  CParticleSystem system;
  CGameRandom random;
  CEmitter e = eatingPreset();
  // With no spread the preset's own colour comes out exactly, and a single particle in one long
  // step leaves nothing else to chance.
  e.colourSpread = 0;
  e.count = 1;
  system.emit(e);
  system.step(600, random);
  ASSERT_EQ(system.particles.size(), 1u);
  EXPECT_EQ(system.particles[0].colour, 245u + 256u * 226u + 65536u * 50u);
}

TEST_F(Effects, HoverAndHintAnimationsPingPong) {
  CBoardCell cell;
  cell.setState(kCellHover);
  cell.setHint(true);
  std::vector<int> hover, hint;
  for (int t = 0; t < 1100; t += 10) {
    // A picture is noted only when it changes, so the lists hold the order of the pictures and not
    // how long they were shown.
    if (hover.empty() || hover.back() != 132 + cell.hoverFrame)
      hover.push_back(132 + cell.hoverFrame);
    if (hint.empty() || hint.back() != 136 + cell.hintFrame) hint.push_back(136 + cell.hintFrame);
    cell.animate(10);
  }
  // The loop must run long enough to collect at least this many pictures, or the range would reach
  // past the end of the list.
  EXPECT_EQ(std::vector<int>(hover.begin(), hover.begin() + 6),
            (std::vector<int>{132, 133, 134, 133, 132, 133}));
  EXPECT_EQ(std::vector<int>(hint.begin(), hint.begin() + 8),
            (std::vector<int>{136, 137, 138, 139, 138, 137, 136, 137}));
  // The hover frame changes on the first frame after 120 ms: the 13th frame of 10 ms.
  CBoardCell fresh;
  fresh.setState(kCellHover);
  for (int i = 0; i < 12; ++i) fresh.animate(10);
  EXPECT_EQ(fresh.hoverFrame, 0);
  fresh.animate(10);
  EXPECT_EQ(fresh.hoverFrame, 1);
  // The flash stops after ten seconds.
  for (int t = 1100; t < 10000; t += 10) cell.animate(10);
  // 1100 ms from the first loop and 8900 ms from the second make exactly 10000, and the flash is
  // still on. The next step passes the limit and ends it.
  EXPECT_TRUE(cell.hintOn);
  cell.animate(10);
  EXPECT_FALSE(cell.hintOn);
}

TEST_F(Effects, TheMascotChewsAfterEatingAndRests) {
  start(BoardBuilder(kOneMove).mascotChews());
  std::vector<int> frames;
  for (int i = 0; i < 60; ++i) {
    const int before = board.mascotFrame();
    board.stepMascot(10);
    if (board.mascotFrame() != before) frames.push_back(board.mascotFrame());
  }
  // Chewing runs once through the pictures and ends back at 0, well within the 600 ms stepped
  // here. Had it started again, a further 1 would follow.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_FALSE(board.mascotChewing());
}

}  // namespace
}  // namespace boardtest
