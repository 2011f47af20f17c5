// SPDX-License-Identifier: GPL-3.0-or-later
// A finished game entered where it is kept: the table of all modes ("Records Info", as it has
// always been written), the table of its own mode and the summary the dialogs show.
#pragma once

#include <cstdint>
#include <functional>

#include "store/settings.h"
#include "ui/game_summary.h"

struct CGameResult {
  int mode = 0;
  std::int32_t score = 0;
  std::int32_t level = 1;  // reached, as shown
  std::int64_t date = 0;   // seconds since 1970
};

// Reads and writes the stored values, handing each outcome to report; returns the summary and
// whether the game entered the table of all modes. A mode's table that could not be read is not
// written (the store keeps it), and the summary then counts the game against nothing stored.
CGameSummary enterGameResult(store::CSettings& settings, const CGameResult& result,
                             const std::function<void(const store::Outcome&)>& report,
                             bool& enteredAllModes);
