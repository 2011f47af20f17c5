// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics as the board's events tell them: what a session counts between two writes of
// the stored "Statistics", by mode. Nothing here looks at the screen or the board's cells; the
// board's reports and the session's own acts (a hint given, a frame of play) are all it sees.
#pragma once

#include <cstdint>

#include "game/board_events.h"
#include "store/settings.h"

class CStatisticsCounter {
 public:
  // What follows counts for this mode (a new game, a restart, a continued game).
  void begin(int mode);
  void count(const CBoardEvent& event);
  void hintTaken() { counted_.mode(mode_).hintsTaken += 1; }
  // Milliseconds of play.
  void played(float ms);
  // A level was reached (as shown, from 1), whether or not the game is finished later.
  void levelReached(std::int32_t level);
  // The game ended with this score at this level (as shown, from 1).
  void gameOver(std::int32_t score, std::int32_t level);

  // Something was counted since the last take.
  bool pending() const { return !counted_.modes.empty(); }
  // Adds what was counted into the statistics, and starts again from nothing.
  void takeInto(CStatistics& statistics);

 private:
  // The moves' points are summed from the first eating after a rest to the next rest.
  void endMove() { moveScore_ = 0; }

  CStatistics counted_;
  int mode_ = 0;
  std::int64_t moveScore_ = 0;
  double playedMs_ = 0;  // kept apart so that fractions of a millisecond add up
};
