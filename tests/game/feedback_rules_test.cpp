// SPDX-License-Identifier: GPL-3.0-or-later
// What the board reports for the player's feedback and what reduced motion changes: the eaten
// lines with their centres and points, the hint's two cells, and particles that are never kept
// while the game goes on exactly as with them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/game_board.h"
#include "tests/game/board_fixture.h"

namespace boardtest {
namespace {

// Every CItemsEaten among the events.
std::vector<CItemsEaten> eatenIn(const CBoardEvents& events) {
  std::vector<CItemsEaten> out;
  // get_if gives null for another kind of event, so those are passed over; the result keeps the
  // order of the events and is empty if nothing was eaten.
  for (const CBoardEvent& e : events)
    if (const auto* eaten = std::get_if<CItemsEaten>(&e)) out.push_back(*eaten);
  return out;
}

// Letters are compared as they are, so a hidden 'A' would not match a shown 'a'. That is enough
// here, because the boards passed in are classic ones with their items revealed.
bool runThrough(const Rows& rows, int row, int col) {
  const char k = rows[row][col];
  auto same = [&](int r, int c) { return r >= 0 && r < 8 && c >= 0 && c < 8 && rows[r][c] == k; };
  int left = 0, right = 0, up = 0, down = 0;
  while (same(row, col - left - 1)) ++left;
  while (same(row, col + right + 1)) ++right;
  while (same(row - up - 1, col)) ++up;
  while (same(row + down + 1, col)) ++down;
  return left + right + 1 >= 3 || up + down + 1 >= 3;
}

class FeedbackRules : public BoardTest {
 protected:
  // A seeded game played on a board of its own by one policy for 6000 frames of 16 ms (new games
  // after each end): the first move of the move set swapped with its partner, every fifth
  // decision a hint. Its summary without the particle count, and the sounds and game overs seen.
  std::string played(int mode, std::int64_t seed, bool reduced, int& particlesSeen);
};

TEST_F(FeedbackRules, EachEatenLineReportsItsCentreAndItsPoints) {
  // The centre of a line in pixels: columns 0 to 2 of row 3 have the middle cell (3, 1), so x is
  // 184 + 54 + 27 = 265 and y is 7 + 162 + 27 = 196.
  struct Line {
    int x, y, points;
  };
  struct Case {
    const char* name;
    Rows rows;
    int level;
    // The order counts, since lines are compared one by one: rows come before columns. An item is
    // worth 5 points and the level adds 5 times its number, once, to the first line: 15 + 10 = 25
    // at level 2. In the T the column gets 10, its shared item being paid for in the row.
    std::vector<Line> lines;
  } cases[] = {
      {"a row of three", overlay({{3, 0, 'a'}, {3, 1, 'a'}, {3, 2, 'a'}}), 0, {{265, 196, 15}}},
      {"the level's points go with the first line",
       overlay({{3, 0, 'a'}, {3, 1, 'a'}, {3, 2, 'a'}}),
       2,
       {{265, 196, 25}}},
      {"a row and a column apart, rows first",
       overlay({{0, 5, 'a'},
                {1, 5, 'a'},
                {2, 5, 'a'},
                {6, 1, 'h'},
                {6, 2, 'h'},
                {6, 3, 'h'},
                {6, 4, 'h'}}),
       0,
       {{346, 358, 20}, {481, 88, 15}}},
      {"a T: the shared item counts once",
       overlay({{2, 2, 'a'}, {2, 3, 'a'}, {2, 4, 'a'}, {3, 3, 'a'}, {4, 3, 'a'}}),
       0,
       {{373, 142, 15}, {373, 196, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.rows, kClassic, c.level);
    const int before = board.score();
    const std::vector<CItemsEaten> eaten = eatenIn(board.update(16));
    // Two lines eaten in the same frame still arrive as one event.
    ASSERT_EQ(eaten.size(), 1u);
    ASSERT_EQ(eaten[0].lines.size(), c.lines.size());
    int sum = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(eaten[0].lines[i].x, c.lines[i].x);
      EXPECT_EQ(eaten[0].lines[i].y, c.lines[i].y);
      EXPECT_EQ(eaten[0].lines[i].points, c.lines[i].points);
      sum += eaten[0].lines[i].points;
    }
    // The lines must share out the event's total with nothing lost or paid twice, and the score
    // must rise by the same amount.
    EXPECT_EQ(sum, eaten[0].points);
    EXPECT_EQ(board.score() - before, sum);
  }
}

TEST_F(FeedbackRules, TheHintMarksExactlyTheTwoItemsOfAMove) {
  // Fresh boards from many seeds: whichever cell the hint draws, its partner completes a line.
  int hints = 0;
  for (std::int64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    host.time = seed;
    board.newGame(kClassic);
    runUntil([&] { return inPlay(board) && board.moves().size() > 0 && board.active(); });
    // Play can begin while items are still falling, so this waits until the whole board is within
    // 1.1 px of rest.
    runUntil([&] {
      for (const CBoardCell& c : board.cells())
        if (c.distanceToRest() > 1.1f) return false;
      return true;
    });
    board.update(16);
    // A seed that offers no hint at this moment is skipped; the count at the end makes sure that
    // few are.
    if (!board.isHintAvailable()) continue;
    board.showHint();
    ++hints;
    const auto [first, partner] = board.hint();
    ASSERT_GE(first, 0);
    ASSERT_GE(partner, 0);
    EXPECT_TRUE(board.moves().contains(first / 8, first % 8)) << "the item to move";
    std::vector<int> marked;
    for (int i = 0; i < 64; ++i)
      if (board.cells()[i].hintOn) marked.push_back(i);
    // The marks were collected in ascending order, while the hint names the moving item first, so
    // the pair is sorted before comparing.
    EXPECT_EQ(marked, (std::vector<int>{std::min(first, partner), std::max(first, partner)}));
    const int dr = std::abs(first / 8 - partner / 8), dc = std::abs(first % 8 - partner % 8);
    // A sum of 1 rules out both a diagonal, which gives 2, and the same cell twice, which gives 0.
    EXPECT_EQ(dr + dc, 1) << "neighbours";
    Rows rows = rowsOf(board);
    std::swap(rows[first / 8][first % 8], rows[partner / 8][partner % 8]);
    // The run is sought at the partner's place, since that is where the hinted item lands.
    EXPECT_TRUE(runThrough(rows, partner / 8, partner % 8)) << "the swap makes a line";
  }
  EXPECT_GT(hints, 30);
}

TEST_F(FeedbackRules, AHintInRelaxedIsFreeAndAClickEndsBothMarks) {
  start(overlay({{3, 0, 'a'}, {3, 1, 'a'}, {3, 3, 'a'}}), kRelaxed, 0, 500, 20000);
  host.dialogShown = true;
  // One frame is needed for the board to become active, without which no hint is given.
  board.update(10);
  host.dialogShown = false;
  ASSERT_TRUE(board.isHintAvailable());
  board.showHint();
  EXPECT_EQ(board.score(), 500);
  EXPECT_EQ(board.bar(), 20000);
  // Flat indexes: the item at (3, 3) is 27 and moves left into the gap at (3, 2), which is 26. The
  // pair is -1, -1 when no hint is shown.
  EXPECT_EQ(board.hint(), (std::pair<int, int>{3 * 8 + 3, 3 * 8 + 2}));
  click(6, 6);
  EXPECT_EQ(board.hint(), (std::pair<int, int>{-1, -1}));
  EXPECT_FALSE(board.cell(3, 3).hintOn);
  EXPECT_FALSE(board.cell(3, 2).hintOn);
}

std::string FeedbackRules::played(int mode, std::int64_t seed, bool reduced, int& particlesSeen) {
  // The host is shared by successive runs, so its records are emptied first; otherwise the second
  // text would also hold the first run's events.
  host.effects.clear();
  host.screens.clear();
  host.time = seed;
  TestBoard game(host);
  game.setReducedMotion(reduced);
  game.newGame(mode);
  int decisions = 0;
  bool flewOff = false;
  particlesSeen = 0;
  for (int frame = 0; frame < 6000; ++frame) {
    if (frame % 12 == 0 && inPlay(game) && !game.swapRunning() && !game.moveUnsettled()) {
      // The counter moves only when the board can take a decision. If the fifth finds no hint
      // available, it falls through to a normal move.
      if (++decisions % 5 == 0 && game.isHintAvailable()) {
        game.showHint();
      } else if (!game.moves().empty()) {
        const int cell = game.moves().nth(0);
        const int partner = game.swapPartner(cell / 8, cell % 8);
        if (partner >= 0) {
          const auto [x, y] = centreOf(cell / 8, cell % 8);
          const auto [px, py] = centreOf(partner / 8, partner % 8);
          game.onClick(x, y);
          game.onClick(px, py);
        }
      }
    }
    if (hasEnded(game)) {
      // An ended game takes two visits: the first starts the fly-off, the next deals again. The
      // time goes on by one so that the new game gets another seed, the same in both runs.
      if (!flewOff) {
        game.beginGameOverFlyOff();
        flewOff = true;
      } else {
        host.time += 1;
        game.newGame(mode);
        flewOff = false;
      }
    }
    game.update(16);
    // Added up over the frames, so a single particle kept in one frame is enough to make the sum
    // differ from 0.
    particlesSeen += static_cast<int>(game.particles().particles.size());
  }
  std::string summary = summaryOf(game);
  // Cuts the particle count out of the text, from the space before it to the space after, as it is
  // the one figure meant to differ. summaryOf must contain it, since erase throws when given a
  // position that was not found.
  const auto at = summary.find(" particles=");
  summary.erase(at, summary.find(' ', at + 1) - at);
  return summary + " " + eventsSeen();
}

TEST_F(FeedbackRules, ReducedMotionMakesNoParticleAndChangesNoGame) {
  for (int mode : {kClassic, kTimed, kCovered, kRelaxed}) {
    SCOPED_TRACE(mode);
    int withParticles = 0, without = 0;
    const std::string full = played(mode, 100 + mode, false, withParticles);
    const std::string reduced = played(mode, 100 + mode, true, without);
    EXPECT_EQ(reduced, full);
    // Shows that this game does make particles, so that the 0 below means something.
    EXPECT_GT(withParticles, 0);
    EXPECT_EQ(without, 0) << "no particle is ever kept";
  }
}

}  // namespace
}  // namespace boardtest
