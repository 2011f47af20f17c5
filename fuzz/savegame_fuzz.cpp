// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game's bytes from the settings store are outside input: any value must either be
// refused or continue as a game that plays on without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/game_board.h"
#include "game/saved_game.h"
#include "play/board_painter.h"
#include "play/board_pictures.h"
#include "play/board_view.h"

namespace {

class QuietHost : public CBoardEnvironment {
 public:
  bool itemSize(int, int& width, int& height) const override {
    width = height = 54;
    return true;
  }
  bool bannerSize(CBannerKind, int& width, int& height) const override {
    width = 200;
    height = 60;
    return true;
  }
  std::int64_t timeSeconds() const override { return 1700000000; }
};

class CountingPainter : public CBoardPainter {
 public:
  void drawImage(CPicture, int, int) override { ++calls; }
  void drawImagePart(CPicture, int, int, int, int, int width, int) override {
    if (width < 0 || width > 432) std::abort();
    ++calls;
  }
  void blendSquare(int x, int y, int side, std::uint32_t, float) override {
    if (x < 0 || y < 0 || x + side > 640 || y + side > 480) std::abort();
  }
  void drawLabelText(CBoardLabel, const char*) override {}
  void drawText(const char*, int, int, float scale, float opacity, int) override {
    if (!(scale > 0) || !(opacity >= 0)) std::abort();
  }
  // The layer's painter clips a tint to the frame; the view may ask for one near an edge.
  void tintRect(int, int, int width, int height, std::uint32_t, float) override {
    if (width < 0 || height < 0) std::abort();
  }
  bool imageSize(CPicture image, int& width, int& height) const override {
    width = image == kBarPicture ? 432 : 54;
    height = 54;
    return true;
  }
  long calls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto game = decodeSavedGame(data, size);
  if (!game) return 0;

  // What was accepted writes back as the same bytes, but for the three unused bytes of a cell.
  auto again = encodeSavedGame(*game);
  for (std::size_t i = 0; i < kSavedGameSize; ++i) {
    const bool padding = i < 512 && i % 8 >= 5;
    if (!padding && again[i] != data[i]) std::abort();
  }

  QuietHost host;
  CountingPainter painter;
  CBoardView view(painter);
  CGameBoard board(host, kBoardPlacement);
  board.restoreGame(*game);
  if (board.levelGoal() <= 0) std::abort();
  for (int frame = 0; frame < 12 && board.state() != kEnded; ++frame) {
    board.onClick(184 + 54 * (frame % 8) + 27, 7 + 54 * ((frame * 3) % 8) + 27);
    board.update(static_cast<float>(1 + data[frame] % 50));
    if (board.score() < 0 || board.bar() > board.levelGoal()) std::abort();
    view.draw(board);
  }
  return 0;
}
