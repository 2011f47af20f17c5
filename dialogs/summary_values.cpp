// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/summary_values.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/records_tabs.h"
#include "dialogs/shell_host.h"

// Turns a game's summary into the pictures and strings of the game-over page, and starts another
// game from it. place counts from 0: 0 gives the new-record line and "1.", 4 the top-twelve line
// and "5.", -1 the no-place line and "-".
CSummaryTexts summaryTexts(const CGameSummary& summary) {
  CSummaryTexts texts;
  if (isMode(summary.mode)) texts.modeTag = kModeTabPictures[summary.mode].tag;
  texts.placeLine = summary.place == 0  ? CPicture::NewRecordLine
                    : summary.place > 0 ? CPicture::TopTwelveLine
                                        : CPicture::NoPlaceLine;
  texts.score = std::to_string(summary.score);
  texts.level = std::to_string(summary.level);
  texts.place = summary.place >= 0 ? std::to_string(summary.place + 1) + "." : "-";
  texts.best = std::to_string(summary.best);
  return texts;
}

void playAgain(CShellHost& host, const CGameSummary& summary) {
  // As from the menu: the sequence starts from its first stage.
  newGameState().newGameStage = 0;
  // A mode that isMode rejects falls back to mode 0.
  runNewGameSequence(host, isMode(summary.mode) ? summary.mode : 0);
}
