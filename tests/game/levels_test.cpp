// SPDX-License-Identifier: GPL-3.0-or-later
// Levels, the bar and the clock, completion, game over, the fly-away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/game_board.h"
#include "tests/game/board_fixture.h"

namespace boardtest {
namespace {

// Drives a board frame by frame through the end of a level or a game and checks state, bar,
// banners, sounds and screens. Positions are set up with start, stepped with update or runUntil,
// then read from the board and from the fake host, which records effect and screen numbers.
// Sprites in the air hold back both completion and game over, and they stop the timed clock.
// Levels count from 0, so a case named "level 16" uses 15.
class Levels : public BoardTest {};

// The one move is in row 3: swapping columns 2 and 3 turns aaga into aaag. With a move left, a
// timed game ends by the clock and not for lack of moves.
const Rows kOneMove = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg",
                       "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};
const Rows kRowOfThree = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aaaegceg",
                          "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};

// The goal is 50000 + 5000 * min(level, 30), so 29 gives 195000 while 30 and 40 both give 200000.
TEST(LevelGoal, GrowsBy5000ToLevel30ThenStays) {
  struct Case {
    int level, goal;
  } cases[] = {{0, 50000}, {1, 55000}, {29, 195000}, {30, 200000}, {40, 200000}};
  for (const Case& c : cases) EXPECT_EQ(levelGoalFor(c.level), c.goal) << c.level;
}

TEST_F(Levels, TheBarFillsToTheGoalAndTheLevelCompletesOnceTheSpritesAreGone) {
  start(kRowOfThree, kClassic, 0, 0, 48000);
  board.update(16);
  EXPECT_EQ(board.bar(), 50000) << "capped at the goal";
  EXPECT_EQ(board.state(), kPlaying) << "nothing completes in the frame that ate";
  int frames = 0;
  while (board.state() == kPlaying && frames < 2000) {
    // Sampled before the update: completion needs a frame that began with no sprite in the air, so
    // the frame that lands the last one must not complete the level yet.
    const bool flying = !board.flying().empty();
    board.update(16);
    ++frames;
    EXPECT_LE(board.bar(), board.levelGoal());
    if (board.state() == kLevelComplete) {
      EXPECT_FALSE(flying) << "completed with sprites in the air";
    }
  }
  EXPECT_EQ(board.state(), kLevelComplete);
  EXPECT_EQ(board.banner(1).kind, CBannerKind::LevelComplete);
  EXPECT_EQ(board.bannerTimer(1), 800);
  EXPECT_NE(std::find(host.effects.begin(), host.effects.end(), 2), host.effects.end());
  EXPECT_TRUE(host.screens.empty());
}

// Both endings are due in the same update. Were the lack of moves tested first, a player who
// filled the bar with the last possible move would lose.
TEST_F(Levels, CompletionIsTestedBeforeGameOver) {
  start(baseRows(), kClassic, 0, 300, 50000);  // a full bar and no move left
  board.update(16);
  EXPECT_EQ(board.state(), kLevelComplete);
  EXPECT_TRUE(host.screens.empty());
}

TEST_F(Levels, GameOverForLackOfMovesWaitsForTheSprites) {
  start(baseRows(), kClassic, 0, 300, 0);
  // Launched by hand, since this board has no line to eat. The sprite alone keeps the game going
  // past the first update.
  board.launchEatenItem(0, 0);
  board.update(16);
  EXPECT_EQ(board.state(), kPlaying);
  int frames = runUntil([&] { return board.state() != kPlaying; });
  EXPECT_GT(frames, 10);
  EXPECT_EQ(board.state(), kEnded);
  EXPECT_EQ(host.screens, std::vector<int>{10});
}

TEST_F(Levels, TimedClockDrainsByLevel) {
  struct Case {
    const char* name;
    int level;
    float dt;
    double perMs;  // drain per millisecond
  } cases[] = {
      {"level 1", 0, 30, 1.0 / 3},
      {"level 16", 15, 25, 1.0 / 3 + 0.06666667 * 15},
      {"level 31", 30, 30, 1.0 / 3 + 2},
      {"level 41", 40, 30, 1.0 / 3 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(kOneMove, kTimed, c.level, 0, levelGoalFor(c.level) / 2);
    host.screens.clear();
    const int startBar = board.bar();
    const int frames = runUntil([&] { return board.state() != kPlaying; }, c.dt, 20000);
    EXPECT_EQ(board.state(), kEnded);
    EXPECT_EQ(host.screens, std::vector<int>{11});
    // The drain per millisecond is 1/3 + 0.0667 * min(level, 30). At level 15 that is about 1.333,
    // so half of the 125000 goal, 62500, lasts about 46875 ms, or 1875 frames of 25 ms.
    const double expectedMs = startBar / c.perMs;
    EXPECT_NEAR(frames * c.dt, expectedMs, expectedMs * 0.03 + 2 * c.dt);
  }
}

TEST_F(Levels, LevelOneOfTimedLastsAboutSeventyFiveSeconds) {
  start(kOneMove, kTimed, 0, 0, 25000);
  const int frames = runUntil([&] { return board.state() != kPlaying; }, 30, 10000);
  EXPECT_NEAR(frames * 30.0, 75000, 100);
}

TEST_F(Levels, TheClockStopsBehindDialogsSpritesAndSwaps) {
  start(kOneMove, kTimed, 0, 0, 25000);
  host.dialogShown = true;
  // The condition never holds, so all 100 frames run: 3000 ms, enough to drain 1000 points if the
  // dialog did not stop the clock.
  runUntil([] { return false; }, 30, 100);
  EXPECT_EQ(board.bar(), 25000) << "dialog";
  host.dialogShown = false;

  board.launchEatenItem(0, 0);
  board.update(30);
  EXPECT_EQ(board.bar(), 25000) << "sprite";
  runUntil([&] { return board.flying().empty(); }, 30);

  const int before = board.bar();
  click(0, 0);
  click(0, 1);
  ASSERT_TRUE(board.swapRunning());
  board.update(30);
  EXPECT_EQ(board.bar(), before) << "swap";
}

TEST_F(Levels, AFinishedLevelFliesAwayAndTheNextOneFallsIn) {
  start(baseRows(), kClassic, 4, 777, levelGoalFor(4));
  // Leaves a cell selected, so that the later check on selection1 proves the level change dropped
  // it.
  click(5, 5);
  board.update(16);
  ASSERT_EQ(board.state(), kLevelComplete);
  std::array<float, 64> ys{};
  for (int i = 0; i < 64; ++i) ys[i] = board.cells()[i].y;
  // The items wait while the completion banner drops in.
  int waited = 0;
  // The timer stands at 800 until the banner is down and then counts, so a value below 799 marks
  // the end of the wait.
  while (board.bannerTimer(1) >= 799 && waited < 1000) {
    for (int i = 0; i < 64; ++i) ASSERT_EQ(board.cells()[i].y, ys[i]);
    board.update(16);
    ++waited;
  }
  EXPECT_GT(waited, 20);
  // Drops the completion sound, 2, so that the list compared below holds just what the next level
  // plays.
  host.effects.clear();
  runUntil([&] { return board.state() != kLevelComplete; });
  EXPECT_EQ(board.state(), kIntro);
  EXPECT_EQ(board.level(), 5);
  EXPECT_EQ(board.score(), 777);
  EXPECT_EQ(board.bar(), 0);
  EXPECT_EQ(host.effects, std::vector<int>{3});
  EXPECT_EQ(board.banner(0).kind, CBannerKind::LevelStart);
  EXPECT_FALSE(board.selection1().holdsCell());
  for (int i = 0; i < 64; ++i) EXPECT_LT(board.cells()[i].y, 0);
  // The level starts when the banner comes to rest.
  runUntil([&] { return board.state() != kIntro; });
  EXPECT_EQ(board.state(), kPlaying);
  EXPECT_LT(std::abs(board.banner(0).dropVelocity), 0.01f);
}

TEST_F(Levels, NewGameAndRestart) {
  board.newGame(kTimed);
  EXPECT_EQ(board.state(), kIntro);
  EXPECT_EQ(board.mode(), kTimed);
  EXPECT_EQ(board.level(), 0);
  EXPECT_EQ(board.bar(), 25000);
  EXPECT_TRUE(board.ready());
  EXPECT_TRUE(board.isGameInProgress());
  EXPECT_EQ(host.effects, std::vector<int>{3});
  EXPECT_EQ(board.banner(0).kind, CBannerKind::LevelStart);
  EXPECT_EQ(board.banner(1).kind, CBannerKind::None);
  EXPECT_FALSE(board.gameToKeep()) << "a score of 0 is not worth keeping";

  // Restarting keeps the mode, while score 500 and level 3 must both go back to 0.
  start(BoardBuilder(baseRows()).mode(kTimed).score(500).level(3));
  board.restartGame();
  EXPECT_EQ(board.mode(), kTimed);
  EXPECT_EQ(board.score(), 0);
  EXPECT_EQ(board.level(), 0);
  EXPECT_EQ(board.state(), kIntro);
}

TEST_F(Levels, NothingMovesBeforeTheFirstGame) {
  board.update(16);
  EXPECT_FALSE(board.active());
  EXPECT_FALSE(board.isGameInProgress());
  EXPECT_FALSE(board.scene().cellsShown);
}

}  // namespace
}  // namespace boardtest
