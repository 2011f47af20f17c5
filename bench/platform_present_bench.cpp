// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of showing a frame, per display format, against a plain copy of the same bytes.
// The SDL present sleeps until the next refresh tick, so its CPU time is the figure that
// counts (the real time includes the pacing). Without DISPLAY the dummy video driver is used.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/edge_scale.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/window_picture.h"

namespace {

platform::PixelFormat formatFor(int bits) { return {bits, 0, 0, 0}; }
int bytesFor(int bits) { return (bits + 7) / 8; }

void BM_CopyFrame(benchmark::State& state) {
  const std::size_t size =
      640u * 480u * static_cast<std::size_t>(bytesFor(static_cast<int>(state.range(0))));
  std::vector<std::uint8_t> from(size, 1), to(size);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::DoNotOptimize(to.data());
    from[0]++;
  }
}
BENCHMARK(BM_CopyFrame)->Arg(16)->Arg(24)->Arg(32);

void sdlPresent(benchmark::State& state, bool fullScreen, bool changing) {
  if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto system = platform::createPlatform(platform::Backend::Sdl);
  auto window = system->createWindow("bench", fullScreen);
  if (!window) {
    state.SkipWithError("no window");
    return;
  }
  const int bits = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> frame(640u * 480u * static_cast<std::size_t>(bytesFor(bits)), 0x40);
  platform::Message m;
  for (auto _ : state) {
    if (changing) frame[frame.size() / 2]++;
    window->present(frame.data(), 640 * bytesFor(bits), formatFor(bits));
    while (system->pollMessage(m)) {}
  }
}

void BM_SdlPresent(benchmark::State& state) { sdlPresent(state, false, true); }
void BM_SdlPresentUnchanged(benchmark::State& state) { sdlPresent(state, false, false); }
void BM_SdlPresentFullScreen(benchmark::State& state) { sdlPresent(state, true, true); }
BENCHMARK(BM_SdlPresent)->Arg(15)->Arg(16)->Arg(24)->Arg(32)->Iterations(120);
BENCHMARK(BM_SdlPresentUnchanged)->Arg(24)->Iterations(120);
BENCHMARK(BM_SdlPresentFullScreen)->Arg(16)->Arg(24)->Arg(32)->Iterations(120);

void BM_HeadlessPresentAndReadBack(benchmark::State& state) {
  auto system = platform::createHeadlessPlatform();
  auto window = system->createWindow("bench", false);
  const int bits = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> frame(640u * 480u * static_cast<std::size_t>(bytesFor(bits)), 0x40);
  for (auto _ : state) {
    frame[0]++;
    window->present(frame.data(), 640 * bytesFor(bits), formatFor(bits));
    benchmark::DoNotOptimize(system->lastFrame().data());
  }
}
BENCHMARK(BM_HeadlessPresentAndReadBack)->Arg(16)->Arg(24)->Arg(32);

// The pixel-repetition kernel against its plain loop, one frame row at 2x and 3x: the baseline
// is the plain loop of the same run.
void repeatRow(benchmark::State& state, bool vector) {
  const int factor = static_cast<int>(state.range(0));
  std::vector<std::uint32_t> row(640, 0x123456), out(640u * static_cast<std::size_t>(factor));
  for (auto _ : state) {
    if (vector) {
      platform::repeatPixels(row.data(), 640, factor, out.data());
    } else {
      platform::repeatPixelsPlain(row.data(), 640, factor, out.data());
    }
    benchmark::DoNotOptimize(out.data());
    row[0]++;
  }
}
void BM_RepeatPixels(benchmark::State& state) { repeatRow(state, true); }
void BM_RepeatPixelsPlain(benchmark::State& state) { repeatRow(state, false); }
BENCHMARK(BM_RepeatPixels)->Arg(2)->Arg(3);
BENCHMARK(BM_RepeatPixelsPlain)->Arg(2)->Arg(3);

// One frame row of 3-byte pixels converted and repeated at 2x and 3x: the fused kernel against
// its plain loop, and against converting then repeating with the 32-bit kernel; the baseline is a
// memcpy of the bytes the row writes.
void repeatBgrRow(benchmark::State& state, int kind) {
  const int factor = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> row(640 * 3, 0x56);
  std::vector<std::uint32_t> converted(640), out(640u * static_cast<std::size_t>(factor)),
      copy(out.size());
  const platform::RgbConverter converter({24, 0, 0, 0});
  for (auto _ : state) {
    switch (kind) {
      case 0: platform::repeatBgrPixels(row.data(), 640, factor, out.data()); break;
      case 1: platform::repeatBgrPixelsPlain(row.data(), 640, factor, out.data()); break;
      case 2:
        converter.convertRow(row.data(), 640, converted.data());
        platform::repeatPixels(converted.data(), 640, factor, out.data());
        break;
      default: std::memcpy(out.data(), copy.data(), out.size() * 4); break;
    }
    benchmark::DoNotOptimize(out.data());
    row[0]++;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(out.size()) * 4);
}
void BM_RepeatBgrPixels(benchmark::State& state) { repeatBgrRow(state, 0); }
void BM_RepeatBgrPixelsPlain(benchmark::State& state) { repeatBgrRow(state, 1); }
void BM_ConvertThenRepeatPixels(benchmark::State& state) { repeatBgrRow(state, 2); }
void BM_MemcpyRepeatedRow(benchmark::State& state) { repeatBgrRow(state, 3); }
BENCHMARK(BM_RepeatBgrPixels)->Arg(2)->Arg(3);
BENCHMARK(BM_RepeatBgrPixelsPlain)->Arg(2)->Arg(3);
BENCHMARK(BM_ConvertThenRepeatPixels)->Arg(2)->Arg(3);
BENCHMARK(BM_MemcpyRepeatedRow)->Arg(2)->Arg(3);

// Presenting into a full-screen window picture: a frame unchanged (the change finder alone),
// one tile changed, and every pixel changed, against the memcpy of a frame above.
void presentInto(benchmark::State& state, int changedPixels) {
  const int width = static_cast<int>(state.range(0)), height = width * 1024 / 1280;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
  std::vector<std::uint8_t> frame(640u * 480u * 3u, 0x40);
  platform::FramePresenter presenter;
  const platform::WindowPixels view{picture.data(), width * 4, width, height};
  presenter.present(frame.data(), 640 * 3, {24, 0, 0, 0}, view);
  for (auto _ : state) {
    for (int i = 0; i < changedPixels; ++i) frame[static_cast<std::size_t>(i) * 3]++;
    benchmark::DoNotOptimize(presenter.present(frame.data(), 640 * 3, {24, 0, 0, 0}, view).size());
  }
}
void BM_PresentUnchanged(benchmark::State& state) { presentInto(state, 0); }
void BM_PresentOneTile(benchmark::State& state) { presentInto(state, 1); }
void BM_PresentEverything(benchmark::State& state) { presentInto(state, 640 * 480); }
BENCHMARK(BM_PresentUnchanged)->Arg(1280)->Arg(1920);
BENCHMARK(BM_PresentOneTile)->Arg(1280)->Arg(1920);
BENCHMARK(BM_PresentEverything)->Arg(1280)->Arg(1920);

// One changed tile (32 x 16 frame pixels, the middle of a frame of few colours) drawn into a
// window at 2x and 3x: by the scaler with smooth edges off (pixel repetition, the baseline of the
// same run) and on (the edge-directed upscale of the tile and the ring of pixels around it), and
// the upscale of that grown tile by each kernel alone.
enum class TileWay { Repeat, Smooth, Plain, Lanes4, Lanes8 };
void tileInto(benchmark::State& state, TileWay way) {
  const int factor = static_cast<int>(state.range(0));
  const int width = 640 * factor, height = 480 * factor;
  std::vector<std::uint32_t> frame(640u * 480u), picture(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = (i * 2654435761u >> 28) % 3 * 0x505050;
  const platform::WindowPixels view{picture.data(), width * 4, width, height};
  platform::FrameScaler scaler;
  scaler.setSmoothEdges(way != TileWay::Repeat);
  const platform::PixelRect tile{320, 240, 32, 16}, grown{319, 239, 34, 18};
  const platform::EdgeKernel kernel = way == TileWay::Lanes8   ? platform::EdgeKernel::Lanes8
                                      : way == TileWay::Lanes4 ? platform::EdgeKernel::Lanes4
                                                               : platform::EdgeKernel::Plain;
  if ((way == TileWay::Lanes4 || way == TileWay::Lanes8) && !platform::hasEdgeKernel(kernel)) {
    state.SkipWithError("kernel not on this processor");
    return;
  }
  for (auto _ : state) {
    if (way == TileWay::Repeat || way == TileWay::Smooth) {
      benchmark::DoNotOptimize(scaler.draw(frame.data(), tile, view));
    } else {
      for (int y = grown.y; y < grown.y + grown.h; ++y) {
        std::uint32_t* out[3] = {};
        for (int k = 0; k < factor; ++k)
          out[k] =
              picture.data() + static_cast<std::size_t>(factor * y + k) * width + factor * grown.x;
        const std::uint32_t* row = frame.data() + static_cast<std::size_t>(y) * 640;
        platform::scaleEdgesWith(kernel, {row - 640, row, row + 640, 640}, grown.x,
                                 grown.x + grown.w, factor, out);
      }
    }
    benchmark::DoNotOptimize(picture.data());
    frame[240 * 640 + 330] ^= 0x505050;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
void BM_TileRepeated(benchmark::State& state) { tileInto(state, TileWay::Repeat); }
void BM_TileSmoothEdges(benchmark::State& state) { tileInto(state, TileWay::Smooth); }
void BM_TileEdgesPlain(benchmark::State& state) { tileInto(state, TileWay::Plain); }
void BM_TileEdges4Lanes(benchmark::State& state) { tileInto(state, TileWay::Lanes4); }
void BM_TileEdges8Lanes(benchmark::State& state) { tileInto(state, TileWay::Lanes8); }
BENCHMARK(BM_TileRepeated)->Arg(2)->Arg(3);
BENCHMARK(BM_TileSmoothEdges)->Arg(2)->Arg(3);
BENCHMARK(BM_TileEdgesPlain)->Arg(2)->Arg(3);
BENCHMARK(BM_TileEdges4Lanes)->Arg(2)->Arg(3);
BENCHMARK(BM_TileEdges8Lanes)->Arg(2)->Arg(3);

}  // namespace
