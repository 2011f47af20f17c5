// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/saved_game.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "game/board_cell.h"

namespace {

// Writes the low byte first by shifting, so the record is the same whatever the machine's byte
// order. get32 is the exact inverse, and the offsets in encodeSavedGame and decodeSavedGame must
// change together.
void put32(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v);
  out[1] = static_cast<std::uint8_t>(v >> 8);
  out[2] = static_cast<std::uint8_t>(v >> 16);
  out[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t get32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
         (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

std::int32_t getInt(const std::uint8_t* in) { return static_cast<std::int32_t>(get32(in)); }

}  // namespace

// The two branches meet: level 29 needs 195000, and level 30 would give 200000 by the formula too.
// The cap also keeps the product from overflowing at high levels.
std::int32_t levelGoalFor(std::int32_t level) { return level < 30 ? 50000 + 5000 * level : 200000; }

std::array<std::uint8_t, kSavedGameSize> encodeSavedGame(const CSavedGame& game) {
  std::array<std::uint8_t, kSavedGameSize> out{};
  for (std::size_t i = 0; i < game.cells.size(); ++i) {
    // A cell takes 8 bytes: four for the kind, one for revealed, and three left zero. The 64 cells
    // fill bytes 0 to 511.
    put32(&out[i * 8], static_cast<std::uint32_t>(game.cells[i].kind + kStoredKindBase));
    out[i * 8 + 4] = game.cells[i].revealed;
  }
  put32(&out[512], static_cast<std::uint32_t>(game.mode));
  put32(&out[516], static_cast<std::uint32_t>(game.state));
  put32(&out[520], static_cast<std::uint32_t>(game.score));
  put32(&out[524], static_cast<std::uint32_t>(game.bar));
  put32(&out[528], std::bit_cast<std::uint32_t>(game.hintCoolDown));
  put32(&out[532], static_cast<std::uint32_t>(game.level));
  return out;
}

std::optional<CSavedGame> decodeSavedGame(const std::uint8_t* data, std::size_t size) {
  if (!data || size != kSavedGameSize) return std::nullopt;
  CSavedGame game;
  for (std::size_t i = 0; i < game.cells.size(); ++i) {
    CSavedGame::Cell& cell = game.cells[i];
    const std::int32_t code = getInt(&data[i * 8]);
    cell.revealed = data[i * 8 + 4];
    // Checked before the base is subtracted, so an accepted kind lies between 0 and kItemKinds -
    // 1.
    if (code < kStoredKindBase || code >= kStoredKindBase + kItemKinds) return std::nullopt;
    cell.kind = code - kStoredKindBase;
    if (cell.revealed > 1) return std::nullopt;
  }
  game.mode = getInt(&data[512]);
  game.state = getInt(&data[516]);
  game.score = getInt(&data[520]);
  game.bar = getInt(&data[524]);
  game.hintCoolDown = std::bit_cast<float>(get32(&data[528]));
  game.level = getInt(&data[532]);
  if (game.mode < 0 || game.mode > 3) return std::nullopt;
  if (game.state < 0 || game.state > 4) return std::nullopt;
  // Must come before the bar check, which passes the level to levelGoalFor: a large negative level
  // would overflow the multiplication there.
  if (game.level < 0 || game.level > kMaxSavedLevel) return std::nullopt;
  if (game.score < 0) return std::nullopt;
  if (game.bar > levelGoalFor(game.level)) return std::nullopt;
  // Any four bytes decode to some float, including NaN and infinity.
  if (!std::isfinite(game.hintCoolDown)) return std::nullopt;
  return game;
}
