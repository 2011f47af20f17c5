// SPDX-License-Identifier: GPL-3.0-or-later
// Relaxed, the mode without a clock or an end: a board without a move is dealt again, visibly,
// into one with a move and no line, and a long game only ever goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "game/game_board.h"
#include "tests/game/board_fixture.h"

namespace boardtest {
namespace {

bool hasLine(const Rows& rows) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      if (c <= 5 && rows[r][c] == rows[r][c + 1] && rows[r][c] == rows[r][c + 2]) return true;
      if (r <= 5 && rows[r][c] == rows[r + 1][c] && rows[r][c] == rows[r + 2][c]) return true;
    }
  return false;
}

std::string sorted(const Rows& rows) {
  std::string all;
  for (const std::string& row : rows) all += row;
  std::sort(all.begin(), all.end());
  return all;
}

template <class Event>
int count(const CBoardEvents& events) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [](const CBoardEvent& e) {
    return std::holds_alternative<Event>(e);
  }));
}

bool atRest(const CGameBoard& board) {
  for (const CBoardCell& c : board.cells())
    if (c.distanceToRest() > 1.1f || c.x != static_cast<float>(c.targetX)) return false;
  return true;
}

class Relaxed : public BoardTest {};

TEST_F(Relaxed, ABoardWithoutAMoveEndsOtherModesButIsDealtAgainInRelaxed) {
  for (int mode : {kClassic, kCovered, kRelaxed}) {
    SCOPED_TRACE(mode);
    host.screens.clear();
    start(baseRows(), mode, 3, 700, 12000);
    const CBoardEvents events = board.update(16);
    const bool relaxed = mode == kRelaxed;
    EXPECT_EQ(count<CGameOver>(events), relaxed ? 0 : 1);
    EXPECT_EQ(count<CBoardReshuffled>(events), relaxed ? 1 : 0);
    EXPECT_EQ(board.state(), relaxed ? kPlaying : kEnded);
  }
}

TEST_F(Relaxed, AReshuffleKeepsTheItemsScoresNothingAndLeavesAMoveWithoutALine) {
  for (std::int64_t seed : {1, 2, 3, 1700000000}) {
    SCOPED_TRACE(seed);
    host.time = seed;
    const Rows before = baseRows();
    start(before, kRelaxed, 3, 700, 12000);
    board.update(16);
    ASSERT_TRUE(board.reshuffling());
    const Rows dealt = rowsOf(board);
    EXPECT_NE(dealt, before);
    EXPECT_EQ(sorted(dealt), sorted(before)) << "the same items";
    EXPECT_FALSE(hasLine(dealt));
    EXPECT_FALSE(board.moves().empty());
    // The items fly to their places: on the way some stand elsewhere, and a click does nothing.
    board.update(CGameBoard::kReshuffleMs / 2);
    EXPECT_FALSE(atRest(board));
    click(0, 0);
    EXPECT_FALSE(board.selection1().holdsCell());
    int eaten = 0;
    for (int frame = 0; frame < 200; ++frame) eaten += count<CItemsEaten>(board.update(16));
    EXPECT_FALSE(board.reshuffling());
    EXPECT_TRUE(atRest(board));
    EXPECT_EQ(eaten, 0);
    EXPECT_EQ(board.score(), 700);
    EXPECT_EQ(board.bar(), 12000);
    EXPECT_EQ(rowsOf(board), dealt);
  }
}

// A long game from the mode's start, played by a policy that takes the first move of the move
// set and sometimes waits: it must never end, and levels go on past the tenth.
TEST_F(Relaxed, ALongSeededGameNeverEndsAndPassesLevelTen) {
  host.time = 20240601;
  board.setReducedMotion(true);  // the same game, without keeping the particles
  CBoardEvents all;
  int reshuffles = 0, overs = 0, levels = 0, frames = 0;
  board.newGame(kRelaxed);
  // 60 minutes of play at 16 ms a frame at most.
  for (; frames < 225000 && board.level() <= 10; ++frames) {
    if (frames % 10 == 0 && inPlay(board) && !board.swapRunning() && !board.reshuffling() &&
        !board.moveUnsettled() && !board.moves().empty()) {
      // The last move of the set, so that the boards run down to no move now and then.
      const int cell = board.moves().nth(board.moves().size() - 1);
      const int partner = board.swapPartner(cell / 8, cell % 8);
      if (partner >= 0) {
        click(cell / 8, cell % 8);
        click(partner / 8, partner % 8);
      }
    }
    const CBoardEvents events = board.update(16);
    reshuffles += count<CBoardReshuffled>(events);
    overs += count<CGameOver>(events);
    levels += count<CNextLevelBegins>(events);
    ASSERT_NE(board.state(), kEnded) << "frame " << frames;
  }
  EXPECT_EQ(overs, 0);
  EXPECT_GT(board.level(), 10) << "after " << frames << " frames";
  EXPECT_EQ(levels, board.level());
  EXPECT_GT(reshuffles, 0) << "no board ran out of moves";
  std::printf("relaxed run: level %d after %d frames (%.0f s of play), %d reshuffles\n",
              board.level() + 1, frames, frames * 0.016, reshuffles);
}

TEST_F(Relaxed, ASavedRelaxedGameIsContinuedAsRelaxed) {
  start(overlay({{3, 0, 'a'}, {3, 1, 'a'}, {3, 3, 'a'}}), kRelaxed, 4, 900, 3000);
  const auto bytes = encodeSavedGame(board.toSavedGame());
  const auto decoded = decodeSavedGame(bytes.data(), bytes.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->mode, kRelaxed);
  TestBoard again(host);
  again.restoreGame(*decoded);
  EXPECT_EQ(again.mode(), kRelaxed);
  EXPECT_EQ(again.level(), 4);
  EXPECT_EQ(again.score(), 900);
  EXPECT_EQ(rowsOf(again), rowsOf(board));
}

}  // namespace
}  // namespace boardtest
