// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game, the "Data" value of the settings store: 536 bytes, little-endian.
//   0   64 x 8  cells in row-major order: 32-bit kind code (119 to 130, the item's kind plus
//               119), 8-bit revealed flag, three bytes written as 0 and ignored when read
//   512 4       mode       516 4  state      520 4  score
//   524 4       bar        528 4  32-bit float hint cool-down       532 4  level
// A cleared saved game is four zero bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

inline constexpr std::size_t kSavedGameSize = 536;
inline constexpr std::size_t kClearedSavedGameSize = 4;
// The stored code of item kind 0; kind k is stored as this + k.
inline constexpr std::int32_t kStoredKindBase = 119;
// Levels beyond this no game reaches; the bound keeps the level's arithmetic
// (5 x level points, level + 1 shown) inside 32 bits for any stored value.
inline constexpr std::int32_t kMaxSavedLevel = 99999999;

struct CSavedGame {
  struct Cell {
    std::int32_t kind = 0;  // 0 to 11
    std::uint8_t revealed = 1;
  };
  std::array<Cell, 64> cells{};
  std::int32_t mode = 0;
  std::int32_t state = 0;
  std::int32_t score = 0;
  std::int32_t bar = 0;
  float hintCoolDown = 0;
  std::int32_t level = 0;
};

std::array<std::uint8_t, kSavedGameSize> encodeSavedGame(const CSavedGame& game);

// The saved game held by the bytes, or none when they are not a game this program could have
// written: a wrong size, a kind code outside 119 to 130, a revealed flag other than 0 or 1, a mode
// outside 0 to 3 (Classic, Timed, Covered, Relaxed), a state outside 0 to 4, a level outside 0 to
// kMaxSavedLevel, a negative score, a bar above the level's goal, or a hint cool-down that is not a
// finite number.
std::optional<CSavedGame> decodeSavedGame(const std::uint8_t* data, std::size_t size);

// 50000 + 5000 x level below level 30, then 200000.
std::int32_t levelGoalFor(std::int32_t level);
