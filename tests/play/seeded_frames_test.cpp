// SPDX-License-Identifier: GPL-3.0-or-later
// Games played on the play screen from a fixed seed, every frame drawn into the window: the
// frames must stay exactly as recorded. Each phase hashes the frames it draws, so a picture that
// moves by a pixel, changes by a shade or comes a frame early or late shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "tests/game/board_fixture.h"
#include "tests/play/game_screen_fixture.h"
#include "ui/dialog_box.h"

namespace {

using boardtest::centreOf;
using boardtest::movesOf;

constexpr unsigned kHintKey = 'H';

class SeededFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_unique<CGameScreen>(*world.settings);
    screen->setSeedClock([this] { return seed; });
    world.window.setScreen(screen.get());
    ASSERT_NE(world.surface(), nullptr);
  }
  // One frame as the main loop draws it: the play screen, then the dialog over it.
  void frame(float dt, bool active = true) {
    screen->update(dt, active);
    screen->drawDialog(dt, active);
    int pitch = 0;
    const std::uint8_t* pixels = world.surface()->lock(&pitch);
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < 480; ++y) {
      const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      // 640 pixels of three bytes: 240 words of eight.
      for (int x = 0; x < 640 * 3; x += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, row + x, sizeof word);
        hash = (hash ^ word) * 1099511628211ULL;
      }
    }
    world.surface()->unlock();
  }
  std::string take() {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    hash = 1469598103934665603ULL;
    return text;
  }
  void pointAt(int row, int col) {
    const auto [x, y] = centreOf(row, col);
    world.moveTo(x, y);
  }

  boardtest::ConfigFolder config;
  playtest::PlayWorld world;
  std::unique_ptr<CGameScreen> screen;
  std::int64_t seed = 4242;
  std::uint64_t hash = 1469598103934665603ULL;
};

TEST_F(SeededFrames, DrawAsRecorded) {
  std::vector<std::string> phases;
  // A classic game: the level falls in, then moves are made by clicks and by drags, the pointer
  // hovers over the board, and a hint is taken.
  screen->newGame(kClassic);
  for (int i = 0; i < 150; ++i) frame(16);
  phases.push_back(take());
  for (int turn = 0; turn < 24; ++turn) {
    const auto moves = movesOf(screen->board());
    if (!moves.empty()) {
      const auto [row, col] = moves[static_cast<std::size_t>(turn) % moves.size()];
      const int toRow = row > 0 ? row - 1 : row + 1;
      const auto [x, y] = centreOf(row, col);
      const auto [tx, ty] = centreOf(toRow, col);
      if (turn % 3 == 0) {
        world.click(x, y);
        frame(16);
        world.click(tx, ty);
      } else if (turn % 3 == 1) {
        world.moveTo(x, y);
        world.press(x, y);
        frame(16);
        world.moveTo((x + tx) / 2, (y + ty) / 2);
        frame(16);
        world.moveTo(tx, ty);
        world.release(tx, ty);
      } else {
        screen->keyDown(kHintKey, false);
        pointAt(turn % 8, (turn * 3) % 8);
      }
    }
    for (int i = 0; i < 40; ++i) frame(turn % 2 ? 16 : 21);
  }
  phases.push_back(take());
  // Paused, then the focus lost and back.
  screen->pause();
  for (int i = 0; i < 3; ++i) frame(16);
  screen->resume();
  frame(16);
  frame(0, false);
  frame(16);
  screen->resume();
  frame(16);
  phases.push_back(take());
  // A timed game left alone runs out of time; the items fly away after the game-over dialog.
  CDialogBox timeOver(200, 150, 240, 180);
  world.shell.dialogs[11] = &timeOver;
  seed = 977;
  screen->newGame(kTimed);
  int frames = 0;
  while (screen->isGameInProgress() && frames < 8000) {
    frame(20);
    ++frames;
  }
  phases.push_back(take() + " after " + std::to_string(frames));
  // The time-over dialog over the ended game, then closed as its button does.
  for (int i = 0; i < 30; ++i) frame(16);
  world.shell.showScreen(-1);
  phases.push_back(take());
  screen->beginGameOverFlyOff();
  for (int i = 0; i < 200; ++i) frame(16);
  phases.push_back(take());
  // A covered game, its first level.
  seed = 31;
  screen->newGame(kCovered);
  for (int i = 0; i < 300; ++i) frame(33);
  phases.push_back(take());

  // Phases 2 and 7 show the eaten lines' points and the chain callouts, phases 2 and 3 the
  // hint's two marks with the arrow between them, phase 4 the Timed bar's flash.
  const std::vector<std::string> recorded = {
      "ff766d913504e948", "69098f6eba3797c6", "a3b5c6aed80ab087", "97f95825be795c03 after 3626",
      "19c20d3be0af881f", "27ae771080123c35", "4ad74e69c4ec10d0",
  };
  EXPECT_EQ(phases, recorded);
}

}  // namespace
