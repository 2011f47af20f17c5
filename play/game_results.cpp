// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/game_results.h"

#include <algorithm>

#include "game/game_modes.h"

// Enters a finished game in the table of all modes, then in its own mode's table, and fills the
// summary as it goes. The first table is saved whether or not the game entered it, the second only
// when the game won a place.
CGameSummary enterGameResult(store::CSettings& settings, const CGameResult& result,
                             const std::function<void(const store::Outcome&)>& report,
                             bool& enteredAllModes) {
  CPlayerName name;
  report(settings.readPlayerName(name));

  CRecordTable all;
  report(settings.loadRecords(all));
  enteredAllModes = all.addRecord(result.score, name);
  report(settings.saveRecords(all));

  CGameSummary summary;
  summary.mode = result.mode;
  summary.score = result.score;
  summary.level = result.level;
  summary.best = result.score;
  // The mode indexes kModes below, so one out of range must stop here.
  if (!isMode(result.mode)) return summary;
  const char* word = kModes[static_cast<std::size_t>(result.mode)].storedWord;
  CModeRecordTable table;
  const store::Outcome read = settings.loadModeRecords(word, table);
  report(read);
  if (read.kind == store::Outcome::Kind::Unreadable) return summary;
  summary.place = table.addRecord(result.score, result.level, result.date, name);
  summary.best = std::max(table.best(), result.score);
  // A negative place means the game did not enter. The highlight waits on a save that really
  // wrote.
  if (summary.place >= 0) {
    const store::Outcome written = settings.saveModeRecords(word, table);
    report(written);
    summary.highlightPending = written.written();
  }
  return summary;
}
