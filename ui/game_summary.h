// SPDX-License-Identifier: GPL-3.0-or-later
// What the last finished game of the run came to, for the dialogs that show it: the summary
// after the game-over banner and the records, which highlight its entry once. The session
// writes it at game over; none before the first game of the run has ended.
#pragma once

#include <cstdint>

struct CGameSummary {
  int mode = 0;
  std::int32_t score = 0;
  std::int32_t level = 1;  // reached, as shown (from 1)
  // The index the game took in its mode's table, -1 for none.
  int place = -1;
  // The mode's best score once the game was entered (its own score when the table could not
  // hold it, and it was better).
  std::int32_t best = 0;
  // The entry is still to be highlighted by the next records show.
  bool highlightPending = false;
};

void setGameSummary(const CGameSummary& summary);
// None before a game of this run has ended.
CGameSummary* gameSummary();
// Forgets the last game (a new run in tests).
void clearGameSummary();
