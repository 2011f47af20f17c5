// SPDX-License-Identifier: GPL-3.0-or-later
// One whole frame at its heaviest: the left panel, 64 items in the air, 1500 particles, both
// banners and a dialog with its controls over the darkened board, presented through the
// headless platform. Reported as a multiple of one memcpy of the frame, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "game/game_board.h"
#include "play/game_screen.h"
#include "play/game_session.h"
#include "tests/play/game_screen_fixture.h"
#include "ui/dialog_box.h"

namespace {

constexpr std::size_t kFrameBytes = 640 * 480 * 3;

// Seconds per memcpy of one 24-bit frame: the best of several batches, as the frame loops are
// timed warm too.
double memcpySeconds() {
  std::vector<unsigned char> from(kFrameBytes, 7), to(kFrameBytes, 0);
  constexpr int kReps = 200;
  double best = 1e9;
  for (int batch = 0; batch < 8; ++batch) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kReps; ++i) {
      std::memcpy(to.data(), from.data(), from.size());
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    best = std::min(
        best,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kReps);
  }
  return best;
}

class OptionsLike : public CDialogBox {
 public:
  OptionsLike() : CDialogBox(170, 80, 300, 260) {
    addButton(20, 20, CPicture{20}, CPicture{21}, nullptr);
    addButton(80, 20, CPicture{22}, CPicture{23}, nullptr);
    addCheckBox(20, 60, CPicture{26}, CPicture{27}, CPicture{28}, CPicture{29}, nullptr);
    addAdjustBar(20, 100, CPicture{40}, CPicture{41}, CPicture{42}, CPicture{43}, false, nullptr,
                 nullptr)
        ->setValue(60);
    addAdjustBar(20, 140, CPicture{40}, CPicture{41}, CPicture{42}, CPicture{43}, false, nullptr,
                 nullptr)
        ->setValue(30);
    addEditBox(20, 190, CPicture{44}, CFontRole::Text, -1, nullptr)->setText("12345");
  }
};

void heavyBoard(CGameBoard& board) {
  const char* rows[8] = {"ddfbdfbd", "cedcegce", "dfbdfbdf", "egcegceg",
                         "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};
  CBoardSetup setup;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) setup.game.cells[r * 8 + c].kind = rows[r][c] - 'a';
  setup.game.level = 3;
  setup.game.score = 12345;
  setup.game.bar = 4000;
  // Every item in the air.
  setup.lift.fill(150);
  for (int i = 0; i < 1500; ++i) {
    CParticle p;
    p.x = static_cast<float>(184 + (i * 37) % 430);
    p.y = static_cast<float>(10 + (i * 53) % 440);
    p.life = 0.3f + static_cast<float>(i % 7) * 0.1f;
    p.size = 2;
    p.colour = 0x32E2F5;
    setup.particles.push_back(p);
  }
  board.setUp(setup);
  board.showBanner(CBannerKind::LevelStart, 0, 1e9f);
  board.showBanner(CBannerKind::LevelComplete, 1, 1e9f);
}

void BM_HeaviestFrame(benchmark::State& state) {
  playtest::PlayWorld world;
  CGameScreen screen(*world.settings);
  world.window.setScreen(&screen);
  OptionsLike dialog;
  world.shell.dialogs[1] = &dialog;
  heavyBoard(screen.session().board());
  world.shell.showScreen(1);
  _VX_ApplicationI* app = world.appBody();

  const auto start = std::chrono::steady_clock::now();
  std::int64_t frames = 0;
  for (auto _ : state) {
    // While the dialog is shown the board stands still, so every frame is as heavy as the first.
    screen.update(16, true);
    screen.drawDialog(16, true);
    app->presentFrame();
    ++frames;
  }
  const double perFrame =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(frames);
  state.counters["memcpy_frames"] = perFrame / memcpySeconds();
  state.counters["particles"] = static_cast<double>(screen.board().particles().particles.size());
}
BENCHMARK(BM_HeaviestFrame)->Unit(benchmark::kMicrosecond);

// The darkening behind a dialog on its own, the largest single step of the frame above.
void BM_DarkenFrame(benchmark::State& state) {
  playtest::PlayWorld world;
  CGameScreen screen(*world.settings);
  world.window.setScreen(&screen);
  VX_ddSurface* surface = world.surface();
  const auto start = std::chrono::steady_clock::now();
  std::int64_t frames = 0;
  for (auto _ : state) {
    surface->shadeRect(0, 0, 640, 480, 80, 2);
    benchmark::ClobberMemory();
    ++frames;
  }
  const double perFrame =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(frames);
  state.counters["memcpy_frames"] = perFrame / memcpySeconds();
}
BENCHMARK(BM_DarkenFrame)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<unsigned char> from(kFrameBytes, 7), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
