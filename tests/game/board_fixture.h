// A board with no window, sound or toolkit: a host that records what the board asks of the
// program, a painter that records what it draws, boards written as eight text rows, and a
// settings folder of the test's own.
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
#include <vector>

#include "game/board_host.h"
#include "game/game_board.h"
#include "tests/platform/config_folder.h"

namespace boardtest {

class FakeHost : public CBoardHost {
 public:
  FakeHost() {
    for (int image = 119; image <= 139; ++image) sizes[image] = {54, 54};
    sizes[90] = {200, 60};
    sizes[91] = {240, 80};
    sizes[112] = {432, 16};
    sizes[118] = {470, 480};
    sizes[150] = {100, 56};
  }
  void playEffect(int effect) override { effects.push_back(effect); }
  void showScreen(int index) override {
    screens.push_back(index);
    if (dialogOnShow) dialogShown = index >= 0;
  }
  bool isDialogShown() const override { return dialogShown; }
  void pointerPosition(int& x, int& y) const override {
    x = pointer.first;
    y = pointer.second;
  }
  bool imageSize(int image, int& width, int& height) const override {
    auto it = sizes.find(image);
    if (it == sizes.end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
  }
  void setLabelText(CBoardLabel label, const char* text) override { labels[label] = text; }
  void showMascotFrame(int frame) override { mascotFrames.push_back(frame); }
  std::int64_t timeSeconds() const override { return time; }

  std::vector<int> effects;
  std::vector<int> screens;
  bool dialogShown = false;
  bool dialogOnShow = false;
  std::pair<int, int> pointer{-1, -1};
  std::map<int, std::pair<int, int>> sizes;
  std::map<CBoardLabel, std::string> labels;
  std::vector<int> mascotFrames;
  std::int64_t time = 1700000000;
};

struct DrawCall {
  enum Kind { Image, Part, Square, Label } kind;
  int image = -1;
  int x = 0, y = 0;
  int width = 0, height = 0;
  std::uint32_t colour = 0;
  float intensity = 0;
  std::string text;
};

class RecordingPainter : public CBoardPainter {
 public:
  void drawImage(int image, int x, int y) override {
    calls.push_back({DrawCall::Image, image, x, y, 0, 0, 0, 0, {}});
  }
  void drawImagePart(int image, int x, int y, int srcX, int srcY, int width, int height) override {
    EXPECT_EQ(srcX, 0);
    EXPECT_EQ(srcY, 0);
    calls.push_back({DrawCall::Part, image, x, y, width, height, 0, 0, {}});
  }
  void blendSquare(int x, int y, int side, std::uint32_t colour, float intensity) override {
    calls.push_back({DrawCall::Square, -1, x, y, side, side, colour, intensity, {}});
  }
  void drawLabelText(CBoardLabel label, const char* text) override {
    calls.push_back({DrawCall::Label, static_cast<int>(label), 0, 0, 0, 0, 0, 0, text});
  }
  // Images drawn with their top-left corner at (x, y), in drawing order.
  std::vector<int> imagesAt(int x, int y) const {
    std::vector<int> out;
    for (const DrawCall& c : calls)
      if (c.kind == DrawCall::Image && c.x == x && c.y == y) out.push_back(c.image);
    return out;
  }
  int count(DrawCall::Kind kind, int image = -2) const {
    int n = 0;
    for (const DrawCall& c : calls) n += c.kind == kind && (image == -2 || c.image == image);
    return n;
  }
  std::vector<DrawCall> calls;
};

// Eight rows of eight letters: 'a' to 'l' are the kinds 0 to 11 (images 119 to 130), upper
// case the same kind hidden under a cover.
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
      saved.cells[r * 8 + c].kind = 119 + (hidden ? ch - 'A' : ch - 'a');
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
      rows[r][c] = static_cast<char>(base + cell.kind - 119);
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
                static_cast<int>(board.score), static_cast<int>(board.level),
                static_cast<int>(board.state), static_cast<int>(board.bar), board.moves.size(),
                board.flying.size(), board.particles.particles.size(),
                static_cast<unsigned long long>(hash));
  return out + tail;
}

// The cells of the move set, in ascending order.
inline std::vector<std::pair<int, int>> movesOf(const CGameBoard& board) {
  std::vector<std::pair<int, int>> out;
  board.moves.forEach([&](int r, int c) { out.push_back({r, c}); });
  return out;
}

inline bool inPlay(const CGameBoard& board) { return board.state == kPlaying; }
inline bool hasEnded(const CGameBoard& board) { return board.state == kEnded; }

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

class BoardTest : public ::testing::Test {
 protected:
  // A board holding the rows, in play, its items at rest.
  void start(const Rows& rows, int mode = kClassic, int level = 0, int score = 0, int bar = 0) {
    board.restoreGame(savedFromRows(rows, mode, level, score, bar));
    // Sprites and particles outlive a game; cases that share the board start without them.
    board.flying.clear();
    board.particles.clear();
    board.mascotTrigger = 0;
    host.effects.clear();
  }
  // Runs frames of dt ms until done() or the frame limit; returns the frames run.
  template <class Done>
  int runUntil(Done done, float dt = 16, int limit = 100000) {
    int frames = 0;
    while (!done() && frames < limit) {
      painter.calls.clear();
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
  RecordingPainter painter;
  CGameBoard board{host, &painter};
};

}  // namespace boardtest
