// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of moves and matches on boards written as eight text rows.
#include "game/game_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/game/board_fixture.h"

namespace boardtest {
namespace {

// Sets up boards from text rows, acts on them by clicks, direct calls or frames, and compares the
// result with rows or figures worked out by hand. Small letters are shown items and capitals
// hidden ones of the same kind. Tests that call a rule directly see its effect at once, while
// those that go through clicks must run frames until the swap ends, and one more for its runs to
// be eaten. Hints likewise need a frame first, because that is what makes the board active.
class BoardRules : public BoardTest {};

// The base rows with a single move: (3, 3) slides left into the gap of "a a g a".
const Rows kOneMove = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg",
                       "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};

TEST_F(BoardRules, SetupLevelFillsTheGridAboveTheFrame) {
  // The time seeds the deal, so these are different boards that must keep the same rules.
  for (std::int64_t seed : {0, 1, 12345, 1700000000}) {
    host.time = seed;
    board.newGame(kClassic);
    SCOPED_TRACE(seed);
    ASSERT_EQ(board.kinds().size(), 7u);
    EXPECT_TRUE(std::is_sorted(board.kinds().begin(), board.kinds().end()));
    // Putting the kinds in a set drops duplicates, so a size of 7 proves that they differ.
    EXPECT_EQ(std::set<int>(board.kinds().begin(), board.kinds().end()).size(), 7u);
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        const CBoardCell& cell = board.cell(r, c);
        EXPECT_NE(std::find(board.kinds().begin(), board.kinds().end(), cell.kind),
                  board.kinds().end());
        EXPECT_EQ(cell.targetX, 184 + 54 * c);
        EXPECT_EQ(cell.targetY, 7 + 54 * r);
        // Items start in their own column and have only to fall straight down.
        EXPECT_EQ(cell.x, cell.targetX);
        // Row 0 starts between -917 and -864, row 7 between -86 and -32.
        const int top = static_cast<int>(2.2 * 54 * r - 54 - 864);
        // Rows start 118.8 px apart, each with a random spread of 54 px. Two items of a column are
        // therefore at least 64.8 px apart, more than the 54 px of a cell, and do not overlap on
        // the way down. The extra pixel allows for cutting to whole numbers.
        EXPECT_GE(cell.y, top - 1) << r << "," << c;
        EXPECT_LE(cell.y, static_cast<int>(2.2 * 54 * r) - 864 + 1) << r << "," << c;
        EXPECT_GE(cell.y, -917);
        EXPECT_LE(cell.y, -32);
        EXPECT_TRUE(cell.revealed);
        EXPECT_EQ(cell.state, kCellIdle);
      }
    }
  }
}

TEST_F(BoardRules, CoveredLevelsHideUpToTheirNumberOfDraws) {
  struct Case {
    const char* name;
    int level;
    // The number of draws is half the level, rounded down, plus one, and at most 10: level 17
    // gives 8 + 1 = 9, level 18 gives 10 and level 40 stays at 10.
    int draws;
  } cases[] = {
      {"level 1 shown: one draw", 0, 1},
      {"level 2 shown: one draw", 1, 1},
      {"level 3: two", 2, 2},
      {"level 18: nine", 17, 9},
      {"level 19: ten", 18, 10},
      {"level 41: still ten", 40, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int most = 0;
    for (int seed = 0; seed < 60; ++seed) {
      host.time = seed;
      start(BoardBuilder(baseRows()).mode(kCovered).level(c.level));
      board.setupLevel();
      int hidden = 0;
      for (const CBoardCell& cell : board.cells()) hidden += !cell.revealed;
      EXPECT_GE(hidden, 1);
      // Two draws may hit the same cell, so a board can hide fewer items than it has draws, but
      // not more and not none.
      EXPECT_LE(hidden, c.draws);
      most = std::max(most, hidden);
    }
    // Over 60 seeds, some board must have drawn different cells throughout. This catches a limit
    // that is too low, which the check for each board would let through.
    EXPECT_EQ(most, c.draws);
  }
}

TEST_F(BoardRules, MissingItemPicturesKeepTheGrid) {
  // Without these sizes the cell pitch cannot come from the pictures, and the grid must still be
  // 54 px: 7 + 7 * 54 = 385.
  for (int picture = 119; picture <= 130; ++picture) host.sizes.erase(picture);
  board.newGame(kClassic);
  EXPECT_EQ(board.cell(7, 7).targetX, 184 + 7 * 54);
  EXPECT_EQ(board.cell(7, 7).targetY, 385);
}

// marks: 'm' the item is still moving (5 px above its place), 's' the cell is swapping (with
// the one above it).
struct RunCase {
  const char* name;
  Rows board;
  Rows marks;
  // An 'x' marks a cell that must be found and eaten.
  Rows eaten;
};

// Serves both as a board without marks and as the expected result when nothing is eaten.
const Rows kNoMarks = {"........", "........", "........", "........",
                       "........", "........", "........", "........"};

TEST_F(BoardRules, RunsFoundAndEaten) {
  // A moving item holds back the items that lead up to it: in "aaaaaaab" with column 3 moving,
  // columns 0 to 2 stay although they are three alike, and 4 to 6 are eaten. A cell shared by a
  // row and a column counts once, so the L and the T have five cells and not six.
  const RunCase cases[] = {
      {"row of three",
       {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aaaegceg", "fbdfbdfb", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       kNoMarks,
       {"........", "........", "........", "xxx.....", "........", "........", "........",
        "........"}},
      {"column of four",
       {"bdfbdfbd", "cegcegce", "dfbdfadf", "egcegaeg", "fbdfbafb", "gcegcagc", "bdfbdfbd",
        "cegcegce"},
       kNoMarks,
       {"........", "........", ".....x..", ".....x..", ".....x..", ".....x..", "........",
        "........"}},
      {"an L of five is eaten once",
       {"bdfbdfbd", "cegcegce", "dfbdfbdf", "egcegceg", "fbdfbdfb", "acegcegc", "adfbdfbd",
        "aaacegce"},
       kNoMarks,
       {"........", "........", "........", "........", "........", "x.......", "x.......",
        "xxx....."}},
      {"a T of five",
       {"bdfbdfbd", "cegcegce", "dfaaabdf", "egcagceg", "fbdabdfb", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       kNoMarks,
       {"........", "........", "..xxx...", "...x....", "...x....", "........", "........",
        "........"}},
      {"five in a row",
       {"baaaaabd", "cegcegce", "dfbdfbdf", "egcegceg", "fbdfbdfb", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       kNoMarks,
       {".xxxxx..", "........", "........", "........", "........", "........", "........",
        "........"}},
      {"a moving item splits a line; the far side runs from its own start",
       {"bdfbdfbd", "cegcegce", "dfbdfbdf", "egcegceg", "aaaaaaab", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       {"........", "........", "........", "........", "...m....", "........", "........",
        "........"},
       {"........", "........", "........", "........", "....xxx.", "........", "........",
        "........"}},
      {"a moving item at the end spoils the whole line",
       {"bdfbdfbd", "cegcegce", "dfbdfbdf", "egcegceg", "aaaabdfb", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       {"........", "........", "........", "........", "...m....", "........", "........",
        "........"},
       kNoMarks},
      {"a swapping cell ends a run",
       {"bdfbdfbd", "cegcegce", "dfbdfbdf", "egcegceg", "fbdfbdfb", "gcegcegc", "aaaadfbd",
        "cegcegce"},
       {"........", "........", "........", "........", "........", "........", "s.......",
        "........"},
       {"........", "........", "........", "........", "........", "........", ".xxx....",
        "........"}},
      {"a swapping cell inside three breaks them",
       {"bdfbdfbd", "cegcegce", "dfbdfbdf", "egcegceg", "fbdfbdfb", "gcegcegc", "aaabdfbd",
        "cegcegce"},
       {"........", "........", "........", "........", "........", "........", ".s......",
        "........"},
       kNoMarks},
      {"hidden items match by their true kind",
       {"bdfbdfbd", "AaAcegce", "dfbdfbdf", "egcegceg", "fbdfbdfb", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       kNoMarks,
       {"........", "xxx.....", "........", "........", "........", "........", "........",
        "........"}},
      {"two are no run",
       {"bdfbdfbd", "cegcegce", "dfbdfbdf", "egcegceg", "fbdfbdfb", "gcegcegc", "aabaabbd",
        "cegcegce"},
       kNoMarks,
       kNoMarks},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first pass only looks for runs and the second eats them. The board is built afresh for
    // each, so neither depends on the other.
    for (const bool eat : {false, true}) {
      BoardBuilder built(c.board);
      built.level(2).score(100);
      // Lifting belongs to the builder and comes before the start. Swapping cells need real
      // clicks, so those marks are applied to the running board afterwards.
      for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 8; ++col)
          if (c.marks[r][col] == 'm') built.lift(r, col, 5);
      start(built);
      for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 8; ++col)
          if (c.marks[r][col] == 's') {
            // The second click, on the cell above, starts the swap, so an 's' must not stand in
            // row 0. The cell above is swapping then too.
            click(r, col);
            click(r - 1, col);
          }
      const CCellSet expected = cellsMarked(c.eaten);
      if (!eat) {
        CCellSet found;
        // findRuns adds to the set it is given, so the runs of the different kinds gather in one
        // result.
        for (int k : board.kinds()) board.findRuns(k, found);
        EXPECT_EQ(found, expected) << describe(found) << " instead of " << describe(expected);
        continue;
      }
      // Taken before eating, because the cells then receive other items and the original kinds are
      // needed below.
      const Rows before = rowsOf(board);
      const bool ate = board.resolveMatches(true);
      board.flush();
      const int n = expected.size();
      EXPECT_EQ(ate, n > 0);
      // An item gives 5 points and the level 5 times its number, once for the whole resolution:
      // the L of five at level 2 gives 100 + 25 + 10 = 135, and the bar grows by 1000 an item to
      // 5000.
      EXPECT_EQ(board.score(), 100 + (n > 0 ? 5 * n + 5 * 2 : 0));
      EXPECT_EQ(board.bar(), 1000 * n);
      ASSERT_EQ(board.flying().size(), static_cast<std::size_t>(n));
      EXPECT_EQ(board.particles().emitters.size(), static_cast<std::size_t>(n));
      // One sound for the whole resolution, however many items were eaten.
      EXPECT_EQ(std::count(host.effects.begin(), host.effects.end(), 1), n > 0 ? 1 : 0);
      std::size_t i = 0;
      expected.forEach([&](int r, int col) {
        // The sprite shows the true kind, hidden or not.
        const char ch = before[r][col];
        // The flying items must come in the order in which the set lists its cells. Both 'a' and
        // 'A' stand for kind 0.
        EXPECT_EQ(board.flying()[i++].kind, ch >= 'a' ? ch - 'a' : ch - 'A');
      });
      EXPECT_EQ(board.mascotChewing(), n > 0);
    }
  }
}

TEST_F(BoardRules, EatingThreeOfAColumnClosesItAndStacksNewItemsAbove) {
  start({"bdfbdfbd", "cegcegce", "dfbdfbdf", "egaegceg", "fbafbdfb", "gcagcegc", "bdfbdfbd",
         "cegcegce"});
  ASSERT_TRUE(board.resolveMatches(true));
  // Rows 0 to 2 of column 2 moved down by three rows and keep their drawn places.
  const char old[] = {'f', 'g', 'b'};
  for (int r = 3; r <= 5; ++r) {
    const CBoardCell& cell = board.cell(r, 2);
    EXPECT_EQ(cell.kind, old[r - 3] - 'a') << r;
    EXPECT_EQ(cell.targetY, 7 + 54 * r);
    // Only the target has moved. The item is still drawn three rows, or 162 px, higher and has to
    // fall there, so nothing jumps on the screen.
    EXPECT_EQ(cell.y, 7 + 54 * (r - 3));
  }
  // Three new items above the frame, each 135 px (plus less than one) above the one below.
  float below = board.cell(3, 2).y;
  // Goes upwards from the lowest new item, so that each is measured from the one below it. With
  // the item in row 3 drawn at 7, the one in row 2 starts between -128 and -127, and the next two
  // a further 135 px up each.
  for (int r = 2; r >= 0; --r) {
    const CBoardCell& cell = board.cell(r, 2);
    EXPECT_EQ(cell.targetY, 7 + 54 * r);
    EXPECT_EQ(cell.targetX, 184 + 2 * 54);
    EXPECT_GE(cell.y, below - 135) << r;
    EXPECT_LT(cell.y, below - 134) << r;
    EXPECT_EQ(cell.previousY, -100000.0f);
    EXPECT_EQ(cell.velocity, 0);
    EXPECT_NE(std::find(board.kinds().begin(), board.kinds().end(), cell.kind),
              board.kinds().end());
    below = cell.y;
  }
  EXPECT_LT(board.cell(2, 2).y, board.cell(3, 2).y - 134);
  // The columns beside are untouched.
  EXPECT_EQ(board.cell(3, 1).kind, 'g' - 'a');
  // Only the column with the gap may move.
  EXPECT_EQ(board.cell(3, 1).y, 7 + 54 * 3);
}

TEST_F(BoardRules, ASelectionAboveAnEatenItemFollowsItsItemDown) {
  start({"bdfbdfbd", "cegcegce", "dfbdfbdf", "egaegceg", "fbafbdfb", "gcagcegc", "bdfbdfbd",
         "cegcegce"});
  click(1, 2);
  ASSERT_EQ(board.selection1().row, 1);
  board.resolveMatches(true);
  // Three items were eaten below the selected one, so it moves from row 1 to row 4. Left at row 1,
  // the selection would point at a new item that the player did not choose.
  EXPECT_EQ(board.selection1().row, 4);
  EXPECT_EQ(board.selection1().col, 2);
  EXPECT_EQ(board.cell(4, 2).state, kCellSelected);
  EXPECT_EQ(board.cell(4, 2).kind, 'g' - 'a');
}

TEST_F(BoardRules, RefilledItemsInCoveredModeAreSometimesHidden) {
  int hidden = 0, refills = 0;
  for (int round = 0; round < 200; ++round) {
    host.time = round;  // the generator is seeded as the game is restored
    start({"bdfbdfbd", "cegcegce", "dfbdfbdf", "aaaegceg", "fbdfbdfb", "gcegcegc", "bdfbdfbd",
           "cegcegce"},
          kCovered);
    board.resolveMatches(true);
    // Eating columns 0 to 2 of row 3 shifts each of these columns by one, so the new items are
    // those in row 0.
    for (int c = 0; c < 3; ++c) hidden += !board.cell(0, c).revealed;
    refills += 3;
  }
  // One in sixteen: 600 refills give about 37.
  EXPECT_GT(hidden, 10);
  EXPECT_LT(hidden, 80);
  (void)refills;
}

TEST_F(BoardRules, FallingItemsBounceAndComeToRest) {
  // An item dropped onto the floor bounces back at half the speed it reached in that step.
  start(BoardBuilder(kOneMove).lift(7, 3, 100));
  float before = 0;
  runUntil(
      [&] {
        // The speed is looked at before it is stored, so when the bounce shows, before still holds
        // the speed of the step ahead of it.
        if (board.cell(7, 3).velocity < 0) return true;
        before = board.cell(7, 3).velocity;
        return false;
      },
      10, 200);
  // A 10 ms step adds 5 to the speed, which is capped at 400, and the floor returns half of it:
  // 310 becomes 315 and then -157.5. The item is put exactly on its place.
  EXPECT_FLOAT_EQ(board.cell(7, 3).velocity, -0.5f * std::min(before + 5, 400.0f));
  EXPECT_FLOAT_EQ(board.cell(7, 3).y, 385);

  // An item falling onto the one below at rest shares their speeds.
  start(BoardBuilder(kOneMove).lift(2, 5, 60));
  before = 0;
  runUntil(
      [&] {
        if (board.cell(2, 5).velocity < 0) return true;
        before = board.cell(2, 5).velocity;
        return false;
      },
      10, 200);
  // The lower item is pushed down with 0.45 of the speed, and the upper one goes back up with 0.6
  // of that: 240 gives 108 below and -64.8 above.
  const float e = std::min(before + 5, 400.0f) * 0.45f;
  EXPECT_FLOAT_EQ(board.cell(3, 5).velocity, e);
  EXPECT_FLOAT_EQ(board.cell(2, 5).velocity, -0.6f * e);
  // The upper item is set one cell and 1.1 px above the lower one, so the two do not overlap after
  // the hit.
  EXPECT_FLOAT_EQ(board.cell(2, 5).y, board.cell(3, 5).y - 54 - 1.1f);

  // Left alone, everything settles onto the grid.
  runUntil([&] { return false; }, 16, 400);
  // The condition above never holds, so the frames run to their limit. Places and speeds must then
  // be exact, with no remaining tremble.
  ASSERT_EQ(board.state(), kPlaying);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(board.cell(r, c).y, 7 + 54 * r);
      EXPECT_EQ(board.cell(r, c).velocity, 0);
    }
}

TEST_F(BoardRules, AFreshBoardStartsFallingInItsSecondFrame) {
  board.newGame(kClassic);
  std::array<float, 64> start{};
  for (int i = 0; i < 64; ++i) start[i] = board.cells()[i].y;
  // The first frame only sets the acceleration, as the places are still unchanged after it; the
  // second turns it into movement.
  board.update(20);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(board.cells()[i].y, start[i]);
    EXPECT_EQ(board.cells()[i].acceleration, 500);
  }
  board.update(20);
  for (int i = 0; i < 64; ++i) EXPECT_GT(board.cells()[i].y, start[i]);
}

struct ClickCase {
  const char* name;
  std::vector<std::pair<int, int>> clicks;  // cells
  // -1 in both means that no cell is selected.
  int selRow, selCol;                       // selection1 afterwards
  // Only the cells named here are checked, with the state they must have after the last click.
  std::vector<std::tuple<int, int, int>> states;
  bool swap;
};

TEST_F(BoardRules, ClicksSelectDeselectAndStartSwaps) {
  const ClickCase cases[] = {
      {"a click selects", {{2, 2}}, 2, 2, {{2, 2, kCellSelected}}, false},
      {"a second click on the selection leaves it hovered",
       {{2, 2}, {2, 2}},
       -1,
       -1,
       {{2, 2, kCellHover}},
       false},
      {"two steps away moves the selection",
       {{2, 2}, {2, 4}},
       2,
       4,
       {{2, 2, kCellIdle}, {2, 4, kCellSelected}},
       false},
      {"a diagonal moves the selection",
       {{2, 2}, {3, 3}},
       3,
       3,
       {{2, 2, kCellIdle}, {3, 3, kCellSelected}},
       false},
      {"a neighbour starts a swap",
       {{2, 2}, {2, 3}},
       2,
       2,
       {{2, 2, kCellSwapping}, {2, 3, kCellSwapping}},
       true},
      {"clicks during a swap are ignored",
       {{2, 2}, {2, 3}, {5, 5}},
       2,
       2,
       {{5, 5, kCellIdle}},
       true},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh board for each case, so that no selection or running swap is carried over.
    start(baseRows());
    for (auto [r, col] : c.clicks) click(r, col);
    EXPECT_EQ(board.selection1().row, c.selRow);
    EXPECT_EQ(board.selection1().col, c.selCol);
    for (auto [r, col, s] : c.states) EXPECT_EQ(board.cell(r, col).state, s) << r << "," << col;
    EXPECT_EQ(board.swapRunning(), c.swap);
  }
}

TEST_F(BoardRules, ClicksOutsideTheBoardOrOnMovingItemsAreIgnored) {
  // 1.2 px is just over the 1.1 px within which an item counts as settled, so this one must refuse
  // the click.
  start(BoardBuilder(baseRows()).lift(4, 4, 1.2f));
  // The border lines themselves lie outside: 616 is 184 + 8 * 54 and 439 is 7 + 8 * 54. The first
  // pixel that counts is (185, 8), which gives cell (0, 0).
  const std::pair<int, int> ignored[] = {
      {184, 100}, {616, 100}, {300, 7}, {300, 439}, centreOf(4, 4)};
  for (auto [x, y] : ignored) {
    board.onClick(x, y);
    EXPECT_FALSE(board.selection1().holdsCell()) << x << "," << y;
  }
  board.onClick(185, 8);
  EXPECT_EQ(board.selection1().row, 0);
  EXPECT_EQ(board.selection1().col, 0);
}

TEST_F(BoardRules, SwapAnglesFollowTheNeighboursPlace) {
  struct Case {
    const char* name;
    int row, col;
    // Angles are in radians, with y growing downwards: 0 is right of the midpoint, 3.14 left, 1.68
    // below and 4.82 above. The two cells stand half a turn apart, and the direction is -1 for a
    // neighbour to the left or above, 1 for one to the right or below.
    float angle2, angle1, direction;
  } cases[] = {
      {"left", 3, 2, 3.14f, 0, -1},
      {"right", 3, 4, 0, 3.14f, 1},
      {"above", 2, 3, 4.82f, 1.68f, -1},
      {"below", 4, 3, 1.68f, 4.82f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(baseRows());
    click(3, 3);
    click(c.row, c.col);
    ASSERT_TRUE(board.swapRunning());
    EXPECT_FLOAT_EQ(board.selection2().angle, c.angle2);
    EXPECT_FLOAT_EQ(board.selection1().angle, c.angle1);
    EXPECT_EQ(board.swapDirection(), c.direction);
    // The swap turns about the point midway between the two items' drawn corners: for a neighbour
    // on the right, x is (346 + 400) / 2 = 373 and y stays 169.
    const float cx = (184 + 54 * 3 + 184 + 54 * c.col) * 0.5f;
    const float cy = (7 + 54 * 3 + 7 + 54 * c.row) * 0.5f;
    EXPECT_FLOAT_EQ(board.selection1().centreX, cx);
    EXPECT_FLOAT_EQ(board.selection2().centreY, cy);
    // Horizontal neighbours revolve from exactly left and right of the midpoint.
    board.stepSwap(0);
    // Only side by side do the angles give the exact places. 1.68 is a little over a quarter turn,
    // so items above and below start slightly to one side.
    if (c.row == 3) {
      EXPECT_NEAR(board.selection1().x, 184 + 54 * 3, 0.05);
      EXPECT_NEAR(board.selection2().x, 184 + 54 * c.col, 0.05);
    }
  }
}

TEST_F(BoardRules, ARefusedSwapTurnsBackAndLeavesTheBoard) {
  start(kOneMove, kClassic, 0, 40, 0);
  const Rows before = rowsOf(board);
  board.update(10);
  // Exchanging the 'a' at (3, 3) with the 'g' at (3, 4) makes "aaggaceg", which has no run, so the
  // swap must be refused.
  click(3, 3);
  click(3, 4);
  int frames = 0;
  while (board.swapRunning() && frames < 200) {
    board.update(10);
    ++frames;
    EXPECT_FALSE(board.active());
    EXPECT_FALSE(board.isHintAvailable());
    // The items only seem to change places while they turn. The kinds in the grid must stay as
    // they were throughout a refused swap.
    EXPECT_EQ(rowsOf(board), before);
  }
  // Two half turns of 314 ms.
  EXPECT_EQ(frames, 64);
  EXPECT_EQ(board.score(), 40);
  EXPECT_EQ(board.cell(3, 3).state, kCellIdle);
  EXPECT_EQ(board.cell(3, 4).state, kCellIdle);
  EXPECT_FALSE(board.selection1().holdsCell());
  board.update(10);
  // The board becomes active again only in the frame after the swap, so a hint asked for before
  // that would be refused.
  EXPECT_TRUE(board.active());
}

TEST_F(BoardRules, AnAcceptedSwapEatsTheRunsThroughBothCellsInOneResolution) {
  start({"bdfbdfbd", "cegcegce", "dfbdfbdf", "eaahahhg", "fbdfbdfb", "gcegcegc", "bdfbdfbd",
         "cegcegce"},
        kClassic, 3, 0, 0);
  board.update(10);
  // The swap turns "eaahahhg" into "eaaahhhg", which completes three 'a' and three 'h' at the same
  // time.
  click(3, 3);
  click(3, 4);
  int frames = 0;
  while (board.swapRunning() && frames < 200) {
    board.update(10);
    ++frames;
  }
  // An accepted swap makes only the half turn out, so it takes half as many frames as a refused
  // one.
  EXPECT_EQ(frames, 32);
  EXPECT_EQ(board.cell(3, 3).kind, 0);  // 'a' moved in
  // The kinds have changed places but nothing is eaten yet; that happens in the next frame.
  EXPECT_EQ(board.score(), 0);
  board.update(10);
  // Six items at 5 points are 30, and level 3 adds 15, once. Two separate resolutions would add
  // the 15 twice and play the sound twice.
  EXPECT_EQ(board.score(), 6 * 5 + 5 * 3);
  EXPECT_EQ(board.flying().size(), 6u);
  EXPECT_EQ(std::count(host.effects.begin(), host.effects.end(), 1), 1);
}

TEST_F(BoardRules, ARunElsewhereDoesNotValidateASwap) {
  // Nothing is eaten while a level starts.
  start(BoardBuilder({"aaabdfbd", "cegcegce", "dfbdfbdf", "egcegceg", "fbdfbdfb", "gcegcegc",
                      "bdfbdfbd", "cegcegce"})
            .state(kIntro));
  const Rows before = rowsOf(board);
  // Neither cell gets a run from this swap. The three 'a' in row 0 were there before and must not
  // count in its favour.
  click(5, 2);
  click(5, 3);
  runUntil([&] { return !board.swapRunning(); }, 10);
  EXPECT_EQ(rowsOf(board), before);
  // Had the level begun, the run in row 0 could have been eaten and the comparison of the rows
  // would no longer test the swap.
  EXPECT_EQ(board.state(), kIntro);
}

TEST_F(BoardRules, MovesCountTheCellsThatCanCompleteARun) {
  struct Case {
    const char* name;
    Rows board;
    // An 'x' is the item that moves, not the gap it moves into. In "aagaaceg" the items in columns
    // 1 and 3 can each enter the gap in column 2, so both are marked.
    Rows movable;
  } cases[] = {
      {"none on the base board",
       baseRows(),
       {"........", "........", "........", "........", "........", "........", "........",
        "........"}},
      {"K K x K: the one that slides into the gap",
       {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg", "fbdfbdfb", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       {"........", "........", "........", "...x....", "........", "........", "........",
        "........"}},
      {"a gap with K above and below, and the pair's neighbour across",
       {"bdfbdfbd", "cegcegce", "dfadfbdf", "aacegceg", "fbafbdfb", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       {"........", "........", "..x.....", ".x......", "..x.....", "........", "........",
        "........"}},
      {"a column pair and the item below its gap",
       {"bdfbdabd", "cegceace", "dfbdfbdf", "egcegaeg", "fbdfbdfb", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       {"........", "........", "........", ".....x..", "........", "........", "........",
        "........"}},
      {"two pairs around one gap: two cells",
       {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagaaceg", "fbdfbdfb", "gcegcegc", "bdfbdfbd",
        "cegcegce"},
       {"........", "........", "........", ".x.x....", "........", "........", "........",
        "........"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.board);
    const CCellSet expected = cellsMarked(c.movable);
    // The return value tells whether there is a move at all and must agree with the set.
    EXPECT_EQ(board.recomputeMoves(), !expected.empty());
    EXPECT_EQ(board.moves(), expected) << describe(board.moves());
  }
}

TEST_F(BoardRules, AHintCostsProgressAndPointsButNeverBelowZero) {
  struct Case {
    const char* name;
    // A hint costs 100 points and 5000 of the bar, and each stops at 0 by itself: 50 points and a
    // bar of 3000 both become 0. The relaxed mode pays neither, but its cool-down starts all the
    // same.
    int mode, score, bar, wantScore, wantBar;
  } cases[] = {
      {"classic, little of both", kClassic, 50, 3000, 0, 0},
      {"classic, plenty", kClassic, 500, 20000, 400, 15000},
      {"timed", kTimed, 1000, 20000, 900, 15000},
      {"relaxed: free", kRelaxed, 500, 20000, 500, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(kOneMove, c.mode, 0, c.score, c.bar);
    host.dialogShown = true;  // keeps the clock still
    // This frame makes the board active and fills its move set; both are needed before a hint can
    // be given.
    board.update(10);
    host.dialogShown = false;
    ASSERT_TRUE(board.isHintAvailable());
    board.showHint();
    EXPECT_EQ(board.score(), c.wantScore);
    EXPECT_EQ(board.bar(), c.wantBar);
    EXPECT_EQ(board.hintCoolDown(), 10000);
    EXPECT_TRUE(board.cell(3, 3).hintOn);
    EXPECT_FALSE(board.isHintAvailable());
  }
}

TEST_F(BoardRules, HintAvailability) {
  struct Case {
    const char* name;
    int mode, bar;
    // At 0 or below the cool-down is over. In timed play the bar must also be above 10000, so
    // exactly 10000 is not enough.
    float coolDown;
    bool available;
  } cases[] = {
      {"classic with no progress", kClassic, 0, 0, true},
      {"covered with no progress", kCovered, 0, -5, true},
      {"cooling down", kClassic, 0, 1, false},
      {"timed at 10000", kTimed, 10000, 0, false},
      {"timed above 10000", kTimed, 10001, 0, true},
      {"relaxed with no progress", kRelaxed, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(BoardBuilder(kOneMove).mode(c.mode).bar(c.bar).hintCoolDown(c.coolDown));
    host.dialogShown = true;  // the cool-down stands still
    board.update(10);
    EXPECT_EQ(board.isHintAvailable(), c.available);
  }
  start(baseRows());
  board.update(10);
  EXPECT_FALSE(board.isHintAvailable()) << "no move, no hint";
}

TEST_F(BoardRules, AClickOnTheBoardEndsTheHint) {
  start(kOneMove, kClassic, 0, 500, 20000);
  board.update(10);
  board.showHint();
  ASSERT_TRUE(board.cell(3, 3).hintOn);
  click(6, 6);
  EXPECT_FALSE(board.cell(3, 3).hintOn);
  // The click also cancels the cool-down, so the next hint is available at once and not after ten
  // seconds.
  EXPECT_EQ(board.hintCoolDown(), 0);
  EXPECT_TRUE(board.isHintAvailable());
}

TEST_F(BoardRules, NoHintWhileTheBoardIsNotActive) {
  start(kOneMove, kClassic, 0, 500, 20000);
  // Fills the move set by hand, so a missing move cannot be the reason why the hint is refused.
  board.recomputeMoves();
  board.showHint();  // active is set only by a frame
  EXPECT_EQ(board.score(), 500);
  EXPECT_FALSE(board.cell(3, 3).hintOn);
}

TEST_F(BoardRules, ThePointerHighlightsOnlySettledItems) {
  start(kOneMove);
  host.pointer = centreOf(2, 2);
  board.update(10);
  board.update(10);
  EXPECT_EQ(board.cell(2, 2).state, kCellHover);
  host.pointer = centreOf(2, 3);
  board.update(10);
  // Moving on must clear the old highlight as well as set the new one, or two cells would stay
  // lit.
  EXPECT_EQ(board.cell(2, 2).state, kCellIdle);
  EXPECT_EQ(board.cell(2, 3).state, kCellHover);
  // A point off the board clears the highlight and sets no other.
  host.pointer = {10, 10};
  board.update(10);
  EXPECT_EQ(board.cell(2, 3).state, kCellIdle);
  // A falling item is not highlighted.
  start(BoardBuilder(board).lift(5, 5, 20));
  // Lifted by 20 px, the item cannot reach its place in a single 10 ms frame, so it is still
  // falling when the pointer is checked.
  host.pointer = centreOf(5, 5);
  board.update(10);
  EXPECT_EQ(board.cell(5, 5).state, kCellIdle);
}

}  // namespace
}  // namespace boardtest
