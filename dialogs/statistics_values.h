// SPDX-License-Identifier: GPL-3.0-or-later
// What the statistics page shows for a tab (a mode, or all modes together), and the reset.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct CModeStatistics;
struct CStatistics;
class CShellHost;

// In the order of the page's captions: games played, time played, best score, average score,
// highest level, items eaten, hints taken, longest chain, best single move.
inline constexpr int kStatisticsLines = 9;
using CStatisticsTexts = std::array<std::string, kStatisticsLines>;

CStatisticsTexts statisticsTexts(const CModeStatistics& numbers);
// The numbers of a tab: a mode's, or (tab kAllModesTab) every mode's together.
CModeStatistics statisticsOfTab(const CStatistics& statistics, int tab);
// Hours, minutes and seconds of play as "h:mm:ss".
std::string playedTime(std::uint64_t milliseconds);

// Reads the stored statistics (nothing counted when there are none usable).
CStatistics storedStatistics(CShellHost& host);
// Clears the stored statistics: the reset confirmation's Yes.
void resetStatistics(CShellHost& host);
