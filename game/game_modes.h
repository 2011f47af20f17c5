// SPDX-License-Identifier: GPL-3.0-or-later
// The game's modes in the order the player meets them, each with the word its stored values are
// named by. Everything kept or shown per mode (the records tables, the statistics, the tabs)
// follows this list, so a new mode is one line here plus its pictures.
#pragma once

#include <array>
#include <cstdint>

#include "game/game_board.h"

struct CModeInfo {
  CGameMode mode;
  // In the names of the mode's stored values ("Records Classic"); never changes once shipped.
  const char* storedWord;
};

inline constexpr std::array kModes = {
    CModeInfo{kClassic, "Classic"},
    CModeInfo{kTimed, "Timed"},
    CModeInfo{kCovered, "Covered"},
    CModeInfo{kRelaxed, "Relaxed"},
};
inline constexpr int kModeCount = static_cast<int>(kModes.size());
static_assert(kModeCount == kGameModes, "every mode of the board is in the list");

// The modes are numbered 0 to kModeCount - 1 in the list's order.
constexpr bool modesNumberedInOrder() {
  for (int i = 0; i < kModeCount; ++i)
    if (kModes[static_cast<std::size_t>(i)].mode != i) return false;
  return true;
}
static_assert(modesNumberedInOrder());

constexpr bool isMode(std::int32_t mode) { return mode >= 0 && mode < kModeCount; }
