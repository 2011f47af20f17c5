// SPDX-License-Identifier: GPL-3.0-or-later
// What a step of the board, or a game operation, reports to its owner: in the order it
// happened, so that the owner can act in that order (a save before a game over clears it).
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "game/cell_set.h"
#include "game/saved_game.h"

// The sounds the board asks for.
enum class CBoardSound { ItemsEaten, LevelComplete, LevelBegins };

// One line of three or more among those eaten at once: its centre in the board's coordinates
// and its share of the points (the points of its items not counted with an earlier line; the
// first line also carries the step's own points).
struct CEatenLine {
  int x = 0, y = 0;
  std::int32_t points = 0;
};

// Runs of three or more were eaten, all at once.
struct CItemsEaten {
  CCellSet cells;
  CCellSet uncovered;  // the cells among them whose item lay under a cover
  std::int32_t points = 0;
  // The lines, rows before columns; their points add up to points.
  std::vector<CEatenLine> lines;
  // The cascade count of the current move: 1 for what the swap lined up, 2 for what fell into
  // line after it, and so on. Runs that form as a level falls in count from its start.
  int chain = 0;
};

// The board came to rest after a move. game: what to keep of it, none when there is nothing
// worth keeping (no points yet).
struct CMoveSettled {
  std::optional<CSavedGame> game;
};

// The bar is full: the items fly away and the completion banner drops in.
struct CLevelComplete {};

// The next level has been set up after a completed one. game: as CMoveSettled.
struct CNextLevelBegins {
  std::optional<CSavedGame> game;
};

enum class CGameOverReason { NoMoves, TimeUp };

// The game has ended; the board now stands still until its items are thrown off.
struct CGameOver {
  CGameOverReason reason = CGameOverReason::NoMoves;
  std::int32_t score = 0;
};

// The items thrown off after a game over have all left the view.
struct CFlyOffEnded {};

// A Relaxed board without a move was dealt again; its items fly to their new places.
struct CBoardReshuffled {};

using CBoardEvent = std::variant<CBoardSound, CItemsEaten, CMoveSettled, CLevelComplete,
                                 CNextLevelBegins, CGameOver, CFlyOffEnded, CBoardReshuffled>;
using CBoardEvents = std::vector<CBoardEvent>;
