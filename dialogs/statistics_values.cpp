// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/statistics_values.h"

#include <cinttypes>
#include <cstdio>

#include "dialogs/records_tabs.h"
#include "dialogs/shell_host.h"
#include "store/settings.h"

namespace {

// Turns play counts into the strings of the statistics page, and loads or clears them through the
// host's settings. storedStatistics loads, statisticsOfTab picks one tab's numbers and
// statisticsTexts formats them; the outcome of a load or save goes to the host.
std::string count(std::uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRIu64, value);
  return text;
}

std::string count(std::int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  return text;
}

}  // namespace

std::string playedTime(std::uint64_t milliseconds) {
  const std::uint64_t seconds = milliseconds / 1000;
  char text[40];
  // Hours are not wrapped, so long play only widens the first field: 3725999 ms gives 3725 s and
  // "1:02:05", the part second dropped.
  std::snprintf(text, sizeof text, "%" PRIu64 ":%02u:%02u", seconds / 3600,
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  return text;
}

CStatisticsTexts statisticsTexts(const CModeStatistics& n) {
  return {count(n.gamesPlayed),
          playedTime(n.playedMs),
          count(n.bestScore),
          count(n.averageScore()),
          n.highestLevel > 0 ? count(n.highestLevel) : std::string("-"),
          count(n.itemsEaten),
          count(n.hintsTaken),
          count(n.longestChain),
          count(n.bestMove)};
}

CModeStatistics statisticsOfTab(const CStatistics& statistics, int tab) {
  return tab == kAllModesTab ? statistics.total() : statistics.ofMode(tab);
}

CStatistics storedStatistics(CShellHost& host) {
  CStatistics statistics;
  host.reportStored(host.settings().loadStatistics(statistics));
  return statistics;
}

void resetStatistics(CShellHost& host) {
  // A fresh, empty object overwrites the stored one; the screen is shown even if the save failed.
  host.reportStored(host.settings().saveStatistics(CStatistics{}));
  host.showScreen(CScreenId::Statistics);
}
