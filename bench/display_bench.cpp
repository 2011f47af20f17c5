// SPDX-License-Identifier: GPL-3.0-or-later
// Frame work of the display runtime, per display format, against a plain memcpy of one 640 x 480
// frame in that format measured in the same run ("memcpy_frames" = cost / memcpy cost).
// BM_SdlPresent measures the real present through the SDL backend; it needs a display
// (DISPLAY=:55 under Xvfb) and is skipped without one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "toolkit/display/application.h"
#include "toolkit/display/application_p.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/pixel_access_p.h"
#include "toolkit/display/screen.h"
#include "toolkit/display/surface.h"

namespace {

using Clock = std::chrono::steady_clock;

VX_PixelFormat formatOf(int bits) {
  switch (bits) {
    case 16: return VX_PixelFormat::rgb565();
    case 32: return VX_PixelFormat::xrgb32();
    default: return VX_PixelFormat::bgr24();
  }
}

// Nanoseconds of one frame-sized memcpy in the format, the median of many.
double memcpyNs(int bits) {
  static std::map<int, double> cache;
  if (auto it = cache.find(bits); it != cache.end()) return it->second;
  const std::size_t bytes = 640u * 480u * static_cast<std::size_t>(formatOf(bits).bytesPerPixel());
  std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
  std::vector<double> samples;
  for (int i = 0; i < 400; ++i) {
    const auto start = Clock::now();
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
    samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    a[i % bytes] ^= 1;
  }
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return cache[bits] = samples[samples.size() / 2];
}

// A headless program with the game's set-up: device, window, two-layer screen, mixing surface.
struct Frame {
  explicit Frame(int bits) {
    headless = platform::createHeadlessPlatform();
    platform::setCurrent(headless.get());
    VX_SetDefaultDisplayFormat(formatOf(bits));
    app = createApplication();
    device = createDisplayDevice(app, 640, 480, window);
    app.setDisplayDevice(device);
    screen = std::make_unique<VX_Screen>(window);
    screen->addLayer(1);
    window.setScreen(screen.get());
    mixing = window.getMixingSurface();
    auto* body = bodyOf<_VX_DisplayDeviceI>(device);
    VX_Rect all{0, 0, 640, 480};
    mixing->fillRect(&all, body->mapColor({40, 120, 200}));
    sprite = VX_ddSurface::createKeyedCopy(mixing, kVX_Magenta, 54, 54);
    for (int y = 0; y < 54; ++y) {
      for (int x = 0; x < 54; ++x) {
        const bool hole = (x - 27) * (x - 27) + (y - 27) * (y - 27) > 27 * 27;
        sprite->setPixelColor(x, y,
                              hole ? kVX_Magenta
                                   : VX_ColorTriple{static_cast<std::uint8_t>(x * 4),
                                                    static_cast<std::uint8_t>(y * 4), 90});
      }
    }
    // A button face: wide runs of opaque pixels, the key only at its four rounded corners.
    button = VX_ddSurface::createKeyedCopy(mixing, kVX_Magenta, 150, 38);
    for (int y = 0; y < 38; ++y) {
      for (int x = 0; x < 150; ++x) {
        const int cx = std::clamp(x, 10, 139), cy = std::clamp(y, 10, 27);
        const bool corner = (x - cx) * (x - cx) + (y - cy) * (y - cy) > 10 * 10;
        button->setPixelColor(x, y,
                              corner ? kVX_Magenta
                                     : VX_ColorTriple{static_cast<std::uint8_t>(x), 140,
                                                      static_cast<std::uint8_t>(y * 6)});
      }
    }
    tile = VX_ddSurface::createCopiedSurface(mixing, 64, 64, false, {});
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        tile->setPixelColor(
            x, y, {static_cast<std::uint8_t>(x * 3), 70, static_cast<std::uint8_t>(y * 3)});
      }
    }
  }
  ~Frame() {
    screen.reset();
    window = VX_Window();
    device = VX_DisplayDevice();
    app = VX_Application();
    platform::setCurrent(nullptr);
    VX_SetDefaultDisplayFormat(VX_PixelFormat::bgr24());
  }

  void darken() { mixing->shadeRect(0, 0, 640, 480, 80, 2); }
  void blend() {
    for (int i = 0; i < 1500; ++i) {
      mixing->blendSquare((i * 37) % 636, (i * 53) % 476, 0x0040C0FF, 2, 0.5f);
    }
  }
  void keyedBlits() {
    for (int i = 0; i < 64; ++i) {
      mixing->blt(sprite.get(), 40 + (i % 8) * 64, 20 + (i / 8) * 56, 0, 0, 54, 54, 1);
    }
  }
  // The same 64 copies where the board puts its items: 54 pixels apart from (184, 7), so that
  // the rows start at eight different places within the cache lines.
  void keyedBoard() {
    for (int i = 0; i < 64; ++i) {
      mixing->blt(sprite.get(), 184 + (i % 8) * 54, 7 + (i / 8) * 54, 0, 0, 54, 54, 1);
    }
  }
  // A menu's eight buttons.
  void keyedButtons() {
    for (int i = 0; i < 8; ++i) {
      mixing->blt(button.get(), 100 + (i % 2) * 250, 40 + (i / 2) * 100, 0, 0, 150, 38, 1);
    }
  }
  void tiledFill() { mixing->bltTiled(tile.get(), 0, 0, 640, 480, 0, 0, 64, 64, 0); }
  void present() { bodyOf<_VX_ApplicationI>(app)->presentFrame(); }
  // The play screen's panel: 170 x 480 of 8 x 8 tiles.
  void panelFill() { mixing->bltTiled(tile.get(), 0, 0, 170, 480, 0, 0, 8, 8, 0); }
  // A frame in play: one item's square changes, then the frame is presented.
  void presentOneSquare() {
    mixing->blt(sprite.get(), 40 + (++step % 8) * 64, 20, 0, 0, 54, 54, 1);
    present();
  }
  int step = 0;

  std::unique_ptr<platform::HeadlessPlatform> headless;
  VX_Application app;
  VX_DisplayDevice device;
  VX_Window window;
  std::unique_ptr<VX_Screen> screen;
  VX_ddSurface* mixing = nullptr;
  std::unique_ptr<VX_ddSurface> sprite, button, tile;
};

// Runs pass once per iteration and reports the time of one as a multiple of the baseline.
template <class Pass>
void timeAgainst(benchmark::State& state, double baseline, Pass pass) {
  const auto start = Clock::now();
  for (auto _ : state) {
    pass();
    benchmark::ClobberMemory();
  }
  const double perIteration =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
      static_cast<double>(state.iterations());
  state.counters["memcpy_frames"] = perIteration / baseline;
}

template <class Work>
void runFrameWork(benchmark::State& state, Work work) {
  const int bits = static_cast<int>(state.range(0));
  const double baseline = memcpyNs(bits);
  Frame frame(bits);
  timeAgainst(state, baseline, [&] { work(frame); });
  state.counters["memcpy_ns"] = baseline;
}

void BM_MemcpyFrame(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const std::size_t bytes = 640u * 480u * static_cast<std::size_t>(formatOf(bits).bytesPerPixel());
  std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_DarkenFrame(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) { f.darken(); });
}
void BM_Blend1500Squares(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) { f.blend(); });
}
void BM_KeyedBlits64(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) { f.keyedBlits(); });
}
void BM_KeyedBlitsBoard(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) { f.keyedBoard(); });
}
void BM_KeyedBlitsButtons(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) { f.keyedButtons(); });
}
void BM_TiledFillFrame(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) { f.tiledFill(); });
}
void BM_PresentHeadless(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) { f.present(); });
}
void BM_TiledFillPanel(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) { f.panelFill(); });
}
void BM_PresentOneSquareChanged(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) { f.presentOneSquare(); });
}
void BM_WholeFrame(benchmark::State& s) {
  runFrameWork(s, [](Frame& f) {
    f.tiledFill();
    f.keyedBlits();
    f.blend();
    f.darken();
    f.present();
  });
}

BENCHMARK(BM_MemcpyFrame)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_DarkenFrame)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Blend1500Squares)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_KeyedBlits64)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_KeyedBlitsBoard)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_KeyedBlitsButtons)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_TiledFillFrame)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_PresentHeadless)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_TiledFillPanel)->Arg(24);
BENCHMARK(BM_PresentOneSquareChanged)->Arg(24);
BENCHMARK(BM_WholeFrame)->Arg(16)->Arg(24)->Arg(32);

// The keyed row kernel the argument names (0 plain, 1 sixteen pixels at a time, 2 with shuffles
// and blends, 3 thirty-two at a time), or none when the processor lacks it (the run is skipped).
std::optional<vx_pixel::KeyedRows24::Kernel> kernelOrSkip(benchmark::State& state) {
  const auto kernel = static_cast<vx_pixel::KeyedRows24::Kernel>(state.range(0));
  if (vx_pixel::KeyedRows24::available(kernel)) return kernel;
  state.SkipWithError("kernel not available here");
  for (auto _ : state) {}
  return std::nullopt;
}

// The 64 keyed sprite copies of a frame at 24 bits through each keyed row kernel the processor
// has (arg: 0 plain, 1 sixteen pixels at a time, 2 with shuffles and blends, 3 thirty-two at a
// time), a sprite's rows in one call as a blit makes it, but with no blit around them and no
// rows fetched ahead.
void BM_KeyedRows24Kernel(benchmark::State& state) {
  const auto kernel = kernelOrSkip(state);
  if (!kernel) return;
  const double baseline = memcpyNs(24);
  Frame frame(24);
  int dstPitch = 0, srcPitch = 0;
  std::uint8_t* dst = frame.mixing->lock(&dstPitch);
  const std::uint8_t* src = frame.sprite->lock(&srcPitch);
  const std::uint32_t key = frame.sprite->getColorKey();
  const vx_pixel::KeyedRows24 rows(key, key);
  timeAgainst(state, baseline, [&] {
    for (int i = 0; i < 64; ++i) {
      std::uint8_t* d = dst + (20 + (i / 8) * 56) * dstPitch + (40 + (i % 8) * 64) * 3;
      rows.copyRowsWith(*kernel, d, dstPitch, src, srcPitch, 54, 54, 0);
    }
  });
}
BENCHMARK(BM_KeyedRows24Kernel)->DenseRange(0, 3);

// In the game neither the frame nor the pictures are still in the L2 when the sprites are drawn.
// These cold variants draw each pass into the next of eight frames from the next of eight copies
// of the 64 sprites: about 12 MB in all, in the last-level cache at best.
constexpr int kColdSets = 8;

// BM_KeyedRows24Kernel so, with the same arguments.
void BM_KeyedRows24KernelCold(benchmark::State& state) {
  const auto kernel = kernelOrSkip(state);
  if (!kernel) return;
  const double baseline = memcpyNs(24);
  Frame frame(24);
  int dstPitch = 0, srcPitch = 0;
  const std::uint8_t* dst = frame.mixing->lock(&dstPitch);
  const std::uint8_t* src = frame.sprite->lock(&srcPitch);
  const std::uint32_t key = frame.sprite->getColorKey();
  const vx_pixel::KeyedRows24 rows(key, key);
  const std::size_t frameBytes = static_cast<std::size_t>(dstPitch) * 480;
  std::vector<std::uint8_t> frames(frameBytes * kColdSets);
  for (int f = 0; f < kColdSets; ++f) std::memcpy(&frames[f * frameBytes], dst, frameBytes);
  // With the one byte of slack a surface has after its last row.
  const std::size_t spriteBytes = static_cast<std::size_t>(srcPitch) * 54;
  std::vector<std::uint8_t> sprites(spriteBytes * 64 * kColdSets + 1);
  for (int i = 0; i < 64 * kColdSets; ++i) {
    for (int y = 0; y < 54; ++y) {
      std::memcpy(&sprites[i * spriteBytes + y * srcPitch], src + y * srcPitch, 54 * 3);
    }
  }
  int pass = 0;
  timeAgainst(state, baseline, [&] {
    const int set = pass++ % kColdSets;
    for (int i = 0; i < 64; ++i) {
      std::uint8_t* d =
          &frames[set * frameBytes] + (20 + (i / 8) * 56) * dstPitch + (40 + (i % 8) * 64) * 3;
      const std::uint8_t* s = &sprites[(set * 64 + i) * spriteBytes];
      rows.copyRowsWith(*kernel, d, dstPitch, s, srcPitch, 54, 54, 0);
    }
  });
}
BENCHMARK(BM_KeyedRows24KernelCold)->DenseRange(0, 3);

// BM_KeyedBlits64 so: the whole blit, with its rows fetched ahead.
void BM_KeyedBlits64Cold(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const double baseline = memcpyNs(bits);
  Frame frame(bits);
  std::vector<std::unique_ptr<VX_ddSurface>> frames, sprites;
  for (int f = 0; f < kColdSets; ++f) {
    frames.push_back(VX_ddSurface::createCopiedSurface(frame.mixing, 640, 480, false, {}));
    frames.back()->blt(frame.mixing, 0, 0, 0, 0, 640, 480, 0);
  }
  for (int i = 0; i < 64 * kColdSets; ++i) {
    sprites.push_back(VX_ddSurface::createKeyedCopy(frame.mixing, kVX_Magenta, 54, 54));
    sprites.back()->blt(frame.sprite.get(), 0, 0, 0, 0, 54, 54, 0);
  }
  int pass = 0;
  timeAgainst(state, baseline, [&] {
    const int set = pass++ % kColdSets;
    for (int i = 0; i < 64; ++i) {
      frames[set]->blt(sprites[set * 64 + i].get(), 40 + (i % 8) * 64, 20 + (i / 8) * 56, 0, 0, 54,
                       54, 1);
    }
  });
  state.counters["memcpy_ns"] = baseline;
}
BENCHMARK(BM_KeyedBlits64Cold)->Arg(16)->Arg(24)->Arg(32);

// The present of a real window: 640 x 480 frames (args: bits, scaled). Scaled shows the frame
// full screen, stretched to the display with its aspect kept. Each present waits out one
// refresh period first, so that the backend's pacing never sleeps inside the timed call.
void BM_SdlPresent(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const bool scaled = state.range(1) != 0;
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display (DISPLAY unset)");
    for (auto _ : state) {}
    return;
  }
  auto sdl = platform::createPlatform(platform::Backend::Sdl);
  auto window = sdl ? sdl->createWindow("display bench", false) : nullptr;
  if (!window) {
    state.SkipWithError("no SDL window");
    for (auto _ : state) {}
    return;
  }
  if (scaled) window->setFullScreen(true);
  const VX_PixelFormat vx = formatOf(bits);
  const platform::PixelFormat format{vx.bitCount, vx.redMask, vx.greenMask, vx.blueMask};
  const int pitch = 640 * vx.bytesPerPixel();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * 480);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  platform::Message message;
  for (int i = 0; i < 40; ++i) {  // settle: map the window, let the backend probe its vsync
    while (sdl->pollMessage(message)) {}
    pixels[i] ^= 0xFF;
    window->present(pixels.data(), pitch, format);
  }
  std::vector<double> samples;
  int frame = 0;
  for (auto _ : state) {
    while (sdl->pollMessage(message)) {}
    std::this_thread::sleep_for(std::chrono::milliseconds(18));
    pixels[(frame++ * 4099) % pixels.size()] ^= 0xFF;  // never the same frame twice
    const auto start = Clock::now();
    window->present(pixels.data(), pitch, format);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    samples.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  std::sort(samples.begin(), samples.end());
  state.counters["median_ms"] = samples[samples.size() / 2];
  state.counters["memcpy_frames"] = samples[samples.size() / 2] * 1e6 / memcpyNs(bits);
}

BENCHMARK(BM_SdlPresent)
    ->ArgsProduct({{16, 24, 32}, {0, 1}})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
