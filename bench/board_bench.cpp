// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the board's step and its drawing in the middle of a cascade (items eaten,
// columns falling, sprites and particles in the air), against a copy of one 640 x 480 x 3
// frame in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/game_board.h"
#include "game/saved_game.h"
#include "play/board_painter.h"
#include "play/board_pictures.h"
#include "play/board_view.h"

namespace {

class BenchHost : public CBoardEnvironment {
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

// Draws nothing; it only keeps the calls from being optimised away.
class NullPainter : public CBoardPainter {
 public:
  void drawImage(CPicture image, int, int) override { sum += static_cast<int>(image); }
  void drawImagePart(CPicture, int, int, int, int, int width, int) override { sum += width; }
  void blendSquare(int x, int, int, std::uint32_t, float) override { sum += x; }
  void drawLabelText(CBoardLabel, const char*) override {}
  void drawText(const char*, int x, int, float, float, int) override { sum += x; }
  void tintRect(int x, int, int, int, std::uint32_t, float) override { sum += x; }
  bool imageSize(CPicture image, int& width, int& height) const override {
    width = image == kBarPicture ? 432 : 54;
    height = 54;
    return true;
  }
  long sum = 0;
};

// Three runs of three in different columns and rows: eating them drops whole columns.
CSavedGame cascadeBoard() {
  const char* rows[8] = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aaaegceg",
                         "fbdfbhhh", "gcegcegc", "bdfbdfbd", "iiicegce"};
  CSavedGame game;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) game.cells[r * 8 + c].kind = rows[r][c] - 'a';
  game.level = 3;
  game.score = 100;
  return game;
}

void BM_UpdateFrameDuringCascade(benchmark::State& state) {
  BenchHost host;
  NullPainter painter;
  CGameBoard board(host, kBoardPlacement);
  CBoardView view(painter);
  CBoardSetup start;
  start.game = cascadeBoard();
  std::size_t particles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    board.setUp(start);
    for (int i = 0; i < 12; ++i) board.update(16);
    particles = board.particles().particles.size();
    state.ResumeTiming();
    benchmark::DoNotOptimize(board.update(16));
    view.draw(board);
    benchmark::DoNotOptimize(board.cells());
  }
  benchmark::DoNotOptimize(painter.sum);
  state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_UpdateFrameDuringCascade);

void BM_BaselineFrameCopy(benchmark::State& state) {
  std::vector<unsigned char> from(640 * 480 * 3, 7), to(640 * 480 * 3);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(from.size()));
}
BENCHMARK(BM_BaselineFrameCopy);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
