// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games played headless from fixed seeds with a fixed policy: the end of each must stay
// exactly as recorded. The rules, the motion, the timing, every draw of the random generator
// (particles and hints included), the scores and the saved bytes all feed into these lines, so
// a change to any of them shows here, whatever else a change is meant to do.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "game/game_board.h"
#include "tests/game/board_fixture.h"

namespace boardtest {
namespace {

bool runAt(const Rows& rows, int row, int col) {
  const char k = static_cast<char>(rows[row][col] | 0x20);
  auto same = [&](int r, int c) {
    return r >= 0 && r < 8 && c >= 0 && c < 8 && static_cast<char>(rows[r][c] | 0x20) == k;
  };
  int left = 0, right = 0, up = 0, down = 0;
  while (same(row, col - left - 1)) ++left;
  while (same(row, col + right + 1)) ++right;
  while (same(row - up - 1, col)) ++up;
  while (same(row + down + 1, col)) ++down;
  return left + right + 1 >= 3 || up + down + 1 >= 3;
}

// The first neighbour (up, down, left, right) whose swap with (row, col) makes a run; (-1, -1)
// when none does.
std::pair<int, int> partnerOf(Rows rows, int row, int col) {
  const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& s : steps) {
    const int r = row + s[0], c = col + s[1];
    if (r < 0 || r > 7 || c < 0 || c > 7) continue;
    std::swap(rows[row][col], rows[r][c]);
    const bool run = runAt(rows, row, col) || runAt(rows, r, c);
    std::swap(rows[row][col], rows[r][c]);
    if (run) return {r, c};
  }
  return {-1, -1};
}

bool atRest(const CGameBoard& board) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (board.cell(r, c).distanceToRest() > 1.1f) return false;
  return true;
}

class SeededGames : public BoardTest {};

TEST_F(SeededGames, EndAsRecorded) {
  struct Case {
    const char* name;
    int mode;
    std::int64_t seed;
    float dt;
    int frames;
    // Every n-th decision takes a hint instead of a move; 0: never; -1: no move either, so that
    // the clock runs out.
    int hintEvery;
    const char* end;
  } cases[] = {
      {"classic, 16 ms, hints", kClassic, 1, 16, 8000, 5,
       "ekakkiigeakeealeeklaegalkllcagkaieggkaiakgakcellceealalgkiaickge score=95 level=2 state=0 "
       "bar=0 moves=5 flying=0 particles=909 saved=a409afe9fdc1d364 sounds=60/2/3 over=0/0"},
      {"classic, 33 ms", kClassic, 1700000000, 33, 5000, 0,
       "abdfkaabkadbkfkbfbblbbalaljbkkjbbdfadjjaaldbjalkbakkjfbfbjkjdfjb score=1755 level=3 "
       "state=0 bar=39000 moves=10 flying=3 particles=531 saved=4664b40fdde3162a sounds=138/5/7 "
       "over=0/0"},
      {"timed, 16 ms, hints", kTimed, 7, 16, 8000, 7,
       "feehflflfkehlchfhacfkaclkckchcfefcakafhlahflfchcelkaflfaahaeecal score=1340 level=4 "
       "state=0 bar=54800 moves=3 flying=6 particles=777 saved=fb23af0f73156453 sounds=207/9/12 "
       "over=0/0"},
      {"timed, 25 ms", kTimed, 99, 25, 8000, 0,
       "eckejjgekceajeagjdagdeakckkdaakdkgkjdakgdccekgcckkgcgjdjdekekkdk score=2520 level=6 "
       "state=0 bar=55321 moves=9 flying=3 particles=351 saved=954a219699d697ff sounds=293/15/19 "
       "over=0/0"},
      {"covered, 16 ms, hints", kCovered, 3, 16, 8000, 4,
       "jdLliadjliedhdieihdaailaihjlheidadeLjhhijllhldjhjjdhaaeheeeljili score=80 level=2 state=1 "
       "bar=0 moves=7 flying=0 particles=0 saved=657611f8a35bd3ce sounds=355/17/22 over=0/0"},
      {"covered, 10 ms", kCovered, 42, 10, 10000, 0,
       "JhhHhjlljJddajllhaddfahhbllbfdhdahljhlbdLffaalabjbaffbbjfafhdhbd score=900 level=2 state=0 "
       "bar=30000 moves=7 flying=3 particles=480 saved=0cd1272c403f243f sounds=402/19/25 over=0/0"},
      {"timed, idle through two games", kTimed, 5, 20, 9000, -1,
       "fekfhfcffkehkchkhacfefklkckcheeffcakackeahflffalelkafllaahaeecal score=75 level=0 state=0 "
       "bar=31712 moves=8 flying=0 particles=0 saved=6f92e69ed02f71cc sounds=407/19/28 over=0/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.time = c.seed;
    board.newGame(c.mode);
    int decisions = 0;
    bool flewOff = false;
    for (int frame = 0; frame < c.frames; ++frame) {
      if (c.hintEvery >= 0 && frame % 12 == 0 && inPlay(board) && !board.swapRunning() &&
          atRest(board)) {
        ++decisions;
        if (c.hintEvery && decisions % c.hintEvery == 0 && board.isHintAvailable()) {
          board.showHint();
        } else if (const auto moves = movesOf(board); !moves.empty()) {
          const auto [row, col] = moves.front();
          const auto [toRow, toCol] = partnerOf(rowsOf(board), row, col);
          if (toRow >= 0) {
            click(row, col);
            click(toRow, toCol);
          }
        }
      }
      if (hasEnded(board)) {
        if (!flewOff) {
          // As the game-over dialog does when it closes; once the items are gone, a new game.
          board.beginGameOverFlyOff();
          flewOff = true;
        } else {
          host.time += 1;
          board.newGame(c.mode);
          flewOff = false;
        }
      }
      board.update(c.dt);
    }
    EXPECT_EQ(summaryOf(board) + " " + eventsSeen(), c.end);
  }
}

}  // namespace
}  // namespace boardtest
