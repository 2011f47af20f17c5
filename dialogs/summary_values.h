// SPDX-License-Identifier: GPL-3.0-or-later
// What the game-over summary shows of the last finished game, and where its buttons lead.
#pragma once

#include <string>

#include "ui/game_summary.h"
#include "ui/picture_ids.h"

class CShellHost;

struct CSummaryTexts {
  CPicture modeTag = CPicture::None;
  // "New record!" for the first place, "Top 12!" for another place, else the line that says
  // the game took none.
  CPicture placeLine = CPicture::NoPlaceLine;
  std::string score, level, place, best;  // the place a dash when none was taken
};

CSummaryTexts summaryTexts(const CGameSummary& summary);

// Play again: a new game of the same mode through the new-game sequence (the name entry and
// the help page when they are due).
void playAgain(CShellHost& host, const CGameSummary& summary);
