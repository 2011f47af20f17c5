// Cost of showing a frame, per display format, against a plain copy of the same bytes.
// The SDL present sleeps until the next refresh tick, so its CPU time is the figure that
// counts (the real time includes the pacing). Without DISPLAY the dummy video driver is used.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

platform::PixelFormat formatFor(int bits) { return {bits, 0, 0, 0}; }
int bytesFor(int bits) { return (bits + 7) / 8; }

void BM_CopyFrame(benchmark::State& state) {
  const std::size_t size = 640u * 480u * static_cast<std::size_t>(bytesFor(static_cast<int>(state.range(0))));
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
    while (system->pollMessage(m)) {
    }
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

}  // namespace
