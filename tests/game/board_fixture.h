// SPDX-License-Identifier: GPL-3.0-or-later
// A board with no window, sound or toolkit: an environment that records what the board reports,
// boards written as eight text rows and built through the board's own set-up, and a settings
// folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "game/board_environment.h"
#include "game/game_board.h"
#include "tests/platform/config_folder.h"

namespace boardtest {

// The board's environment with the sizes the real pictures have, and a clock the test sets.
class FakeHost : public CBoardEnvironment {
 public:
  FakeHost() {
    for (int image = 119; image <= 139; ++image) sizes[image] = {54, 54};
    sizes[90] = {200, 60};
    sizes[91] = {240, 80};
  }
  bool itemSize(int kind, int& width, int& height) const override {
    return size(119 + kind, width, height);
  }
  bool bannerSize(CBannerKind banner, int& width, int& height) const override {
    return size(banner == CBannerKind::LevelStart ? 90 : 91, width, height);
  }
  std::int64_t timeSeconds() const override { return time; }

  // Picture sizes by the picture numbers the play screen shows them with.
  std::map<int, std::pair<int, int>> sizes;
  std::int64_t time = 1700000000;
  // What the board reported: sounds as the shell's effect numbers (1 eaten, 2 level complete,
  // 3 level begins), and the dialogs a game over opens (10 no moves, 11 time up) or 0 when the
  // fly-away ended.
  std::vector<int> effects;
  std::vector<int> screens;
  // A dialog lies over the board; with dialogOnShow a game over's dialog covers it.
  bool dialogShown = false;
  bool dialogOnShow = false;
  std::pair<int, int> pointer{-1, -1};

 private:
  bool size(int image, int& width, int& height) const {
    auto it = sizes.find(image);
    if (it == sizes.end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
  }
};

inline constexpr CBoardGeometry kGeometry{184, 7, 640.0f};

// The board as the play screen places it, its reports written into the host: a step takes the
// host's pointer and dialog.
class TestBoard : public CGameBoard {
 public:
  explicit TestBoard(FakeHost& host) : CGameBoard(host, kGeometry), host_(host) {}

  CBoardEvents update(float dt) {
    CBoardInput input;
    input.covered = host_.dialogShown;
    input.pointer = {host_.pointer.first, host_.pointer.second};
    return record(CGameBoard::update(dt, input));
  }
  CBoardEvents newGame(int mode) { return record(CGameBoard::newGame(mode)); }
  CBoardEvents restartGame() { return record(CGameBoard::restartGame()); }
  CBoardEvents restoreGame(const CSavedGame& saved) {
    return record(CGameBoard::restoreGame(saved));
  }
  // What direct operations reported since the last step.
  CBoardEvents flush() { return record(takeEvents()); }

  CBoardEvents record(CBoardEvents events) {
    for (const CBoardEvent& e : events) {
      if (const auto* sound = std::get_if<CBoardSound>(&e)) {
        host_.effects.push_back(*sound == CBoardSound::ItemsEaten      ? 1
                                : *sound == CBoardSound::LevelComplete ? 2
                                                                       : 3);
      } else if (const auto* over = std::get_if<CGameOver>(&e)) {
        host_.screens.push_back(over->reason == CGameOverReason::NoMoves ? 10 : 11);
        if (host_.dialogOnShow) host_.dialogShown = true;
      } else if (std::holds_alternative<CFlyOffEnded>(e)) {
        host_.screens.push_back(0);
        if (host_.dialogOnShow) host_.dialogShown = true;
      }
    }
    return events;
  }

 private:
  FakeHost& host_;
};

// Eight rows of eight letters: 'a' to 'l' are the kinds 0 to 11, upper case the same kind
// hidden under a cover.
using Rows = std::vector<std::string>;

inline CSavedGame savedFromRows(const Rows& rows, int mode = kClassic, int level = 0, int score = 0,
                                int bar = 0) {
  CSavedGame saved;
  EXPECT_EQ(rows.size(), 8u);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(rows[r].size(), 8u) << "row " << r;
    for (int c = 0; c < 8; ++c) {
      const char ch = rows[r][c];
      const bool hidden = ch >= 'A' && ch <= 'L';
      saved.cells[r * 8 + c].kind = hidden ? ch - 'A' : ch - 'a';
      saved.cells[r * 8 + c].revealed = hidden ? 0 : 1;
    }
  }
  saved.mode = mode;
  saved.state = kPlaying;
  saved.level = level;
  saved.score = score;
  saved.bar = bar;
  return saved;
}

inline Rows rowsOf(const CGameBoard& board) {
  Rows rows(8, std::string(8, '?'));
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const CBoardCell& cell = board.cell(r, c);
      const char base = cell.revealed ? 'a' : 'A';
      rows[r][c] = static_cast<char>(base + cell.kind);
    }
  return rows;
}

// One line that tells a played game's end apart from any other: the items per cell (as rowsOf
// writes them, one row after another), then score, level, state, bar, moves, flying items,
// particles, and an FNV-1a hash of the saved game's bytes.
inline std::string summaryOf(const CGameBoard& board) {
  std::string out;
  for (const std::string& row : rowsOf(board)) out += row;
  const auto bytes = encodeSavedGame(board.toSavedGame());
  std::uint64_t hash = 1469598103934665603ULL;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ULL;
  char tail[160];
  std::snprintf(tail, sizeof tail,
                " score=%d level=%d state=%d bar=%d moves=%d flying=%zu "
                "particles=%zu saved=%016llx",
                static_cast<int>(board.score()), static_cast<int>(board.level()),
                static_cast<int>(board.state()), static_cast<int>(board.bar()),
                board.moves().size(), board.flying().size(), board.particles().particles.size(),
                static_cast<unsigned long long>(hash));
  return out + tail;
}

// The cells of the move set, in ascending order.
inline std::vector<std::pair<int, int>> movesOf(const CGameBoard& board) {
  std::vector<std::pair<int, int>> out;
  board.moves().forEach([&](int r, int c) { out.push_back({r, c}); });
  return out;
}

inline bool inPlay(const CGameBoard& board) { return board.state() == kPlaying; }
inline bool hasEnded(const CGameBoard& board) { return board.state() == kEnded; }

// Cells marked with `mark` in eight rows, as a set.
inline CCellSet cellsMarked(const Rows& rows, char mark = 'x') {
  CCellSet set;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (rows[r][c] == mark) set.insert(r, c);
  return set;
}

inline std::string describe(const CCellSet& set) {
  std::string out;
  set.forEach(
      [&](int r, int c) { out += "(" + std::to_string(r) + "," + std::to_string(c) + ")"; });
  return out.empty() ? "{}" : out;
}

// Eight rows without a run of three and without a move: each row repeats three different kinds,
// each column runs through six. Tests write their items over it.
inline Rows baseRows() {
  return {"bdfbdfbd", "cegcegce", "dfbdfbdf", "egcegceg",
          "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};
}

// The base rows with (row, col, letter) written over them.
inline Rows overlay(std::initializer_list<std::tuple<int, int, char>> items) {
  Rows rows = baseRows();
  for (const auto& [r, c, ch] : items) rows[r][c] = ch;
  return rows;
}

// The frame position of a cell's centre, for clicks.
inline std::pair<int, int> centreOf(int row, int col) {
  return {184 + 54 * col + 27, 7 + 54 * row + 27};
}

using platformtest::ConfigFolder;

// A board built for a test: eight rows of items and the game around them, put on a board at
// once through the board's own set-up (nothing is written into it).
class BoardBuilder {
 public:
  explicit BoardBuilder(const Rows& rows) { setup_.game = savedFromRows(rows); }
  // The position the board holds now, to change before putting it back.
  explicit BoardBuilder(const CGameBoard& board) { setup_.game = board.toSavedGame(); }
  BoardBuilder& mode(int m) { return set(setup_.game.mode, m); }
  BoardBuilder& level(int l) { return set(setup_.game.level, l); }
  BoardBuilder& score(int s) { return set(setup_.game.score, s); }
  BoardBuilder& bar(int b) { return set(setup_.game.bar, b); }
  BoardBuilder& hintCoolDown(float ms) { return set(setup_.game.hintCoolDown, ms); }
  // The state to stand in after the restore (see CBoardSetup::state).
  BoardBuilder& state(int s) {
    setup_.state = s;
    return *this;
  }
  // The item of the cell still this far above its place.
  BoardBuilder& lift(int row, int col, float by) { return set(setup_.lift[row * 8 + col], by); }
  BoardBuilder& flying(const CFlyingItem& item) {
    setup_.flying.push_back(item);
    return *this;
  }
  BoardBuilder& particle(const CParticle& p) {
    setup_.particles.push_back(p);
    return *this;
  }
  BoardBuilder& mascotChews() { return set(setup_.mascotChews, true); }
  const CBoardSetup& setup() const { return setup_; }
  void putOn(CGameBoard& board) const { board.setUp(setup_); }

 private:
  template <class T, class V>
  BoardBuilder& set(T& field, V value) {
    field = static_cast<T>(value);
    return *this;
  }
  CBoardSetup setup_;
};

class BoardTest : public ::testing::Test {
 protected:
  // A board holding the rows, in play, its items at rest, nothing in the air.
  void start(const Rows& rows, int mode = kClassic, int level = 0, int score = 0, int bar = 0) {
    start(BoardBuilder(rows).mode(mode).level(level).score(score).bar(bar));
  }
  void start(const BoardBuilder& built) {
    built.putOn(board);
    host.effects.clear();
  }
  // Runs frames of dt ms until done() or the frame limit; returns the frames run.
  template <class Done>
  int runUntil(Done done, float dt = 16, int limit = 100000) {
    int frames = 0;
    while (!done() && frames < limit) {
      board.update(dt);
      ++frames;
    }
    return frames;
  }
  void click(int row, int col) {
    const auto [x, y] = centreOf(row, col);
    board.onClick(x, y);
  }
  // How often the board asked for each sound (items eaten, level complete, level begins) and
  // ended a game for lack of moves and for lack of time, since the fixture was made.
  std::string eventsSeen() const {
    int sounds[4] = {}, overs[2] = {};
    for (int effect : host.effects)
      if (effect >= 1 && effect <= 3) ++sounds[effect];
    for (int screen : host.screens)
      if (screen == 10 || screen == 11) ++overs[screen - 10];
    return "sounds=" + std::to_string(sounds[1]) + "/" + std::to_string(sounds[2]) + "/" +
           std::to_string(sounds[3]) + " over=" + std::to_string(overs[0]) + "/" +
           std::to_string(overs[1]);
  }

  ConfigFolder config;
  FakeHost host;
  TestBoard board{host};
};

}  // namespace boardtest
