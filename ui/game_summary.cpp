// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game_summary.h"

#include <optional>

namespace {

// Keeps one copy of the summary; gameSummary points into it, so clearing ends that pointer's use.
std::optional<CGameSummary> theSummary;

}  // namespace

void setGameSummary(const CGameSummary& summary) { theSummary = summary; }

CGameSummary* gameSummary() { return theSummary ? &*theSummary : nullptr; }

void clearGameSummary() { theSummary.reset(); }
