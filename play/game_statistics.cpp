// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/game_statistics.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

// Adds up what happens in play, by mode, until takeInto moves the counts into the given statistics
// and starts afresh. begin picks the mode that later calls add to, so it must come before a game's
// first event. A move's points gather in moveScore_ over several eatings, until a settled move, a
// level change or the game's end resets them.
void CStatisticsCounter::begin(int mode) {
  mode_ = std::max(mode, 0);
  endMove();
}

void CStatisticsCounter::count(const CBoardEvent& event) {
  std::visit(
      [this](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, CItemsEaten>) {
          CModeStatistics& m = counted_.mode(mode_);
          m.itemsEaten += static_cast<std::uint64_t>(e.cells.size());
          m.longestChain = std::max<std::int64_t>(m.longestChain, e.chain);
          moveScore_ += e.points;
          // Eatings of 30, 60 and 90 points in one move bring moveScore_ to 30, 90 and 180, so
          // bestMove ends at 180 or more.
          m.bestMove = std::max(m.bestMove, moveScore_);
        } else if constexpr (std::is_same_v<T, CMoveSettled> || std::is_same_v<T, CLevelComplete> ||
                             std::is_same_v<T, CNextLevelBegins> || std::is_same_v<T, CGameOver>) {
          endMove();
        }
      },
      event);
}

void CStatisticsCounter::played(float ms) {
  if (ms <= 0) return;
  playedMs_ += ms;
  // Two frames of 16.7 ms: the first adds 16 and leaves 0.7, the second makes 17.4, adds 17 and
  // leaves 0.4.
  const double whole = std::floor(playedMs_);
  if (whole < 1) return;
  counted_.mode(mode_).playedMs += static_cast<std::uint64_t>(whole);
  playedMs_ -= whole;
}

void CStatisticsCounter::levelReached(std::int32_t level) {
  CModeStatistics& m = counted_.mode(mode_);
  m.highestLevel = std::max<std::int64_t>(m.highestLevel, level);
}

void CStatisticsCounter::gameOver(std::int32_t score, std::int32_t level) {
  CModeStatistics& m = counted_.mode(mode_);
  m.gamesPlayed += 1;
  // A negative score adds 0; cast to unsigned as it is, it would become a huge number.
  m.totalScore += static_cast<std::uint64_t>(std::max(score, 0));
  m.bestScore = std::max<std::int64_t>(m.bestScore, score);
  m.highestLevel = std::max<std::int64_t>(m.highestLevel, level);
  endMove();
}

void CStatisticsCounter::takeInto(CStatistics& statistics) {
  for (std::size_t i = 0; i < counted_.modes.size(); ++i)
    statistics.mode(static_cast<int>(i)).add(counted_.modes[i]);
  counted_ = CStatistics{};
}
