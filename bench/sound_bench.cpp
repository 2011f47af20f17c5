// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of sound as a share of real time: mixing one second of audio with sixteen effects
// and the music stream playing, and decoding one second of music. The baseline is a memcpy
// of one second of output (176400 bytes). "share" is seconds of work per second of audio.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "shell/sound/music_player.h"
#include "toolkit/sound/mixer.h"
#include "toolkit/sound/testing/sound_writers.h"

namespace {

constexpr int kRate = 44100;
constexpr int kPull = 512;  // frames per callback, as an audio device asks

void reportShare(benchmark::State& state, double audioSecondsPerIteration) {
  state.counters["share"] =
      benchmark::Counter(audioSecondsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_Baseline_MemcpyOneSecondOfOutput(benchmark::State& state) {
  std::vector<std::int16_t> from(2 * kRate, 1);
  std::vector<std::int16_t> to(2 * kRate);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * sizeof(std::int16_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  reportShare(state, 1.0);
}
BENCHMARK(BM_Baseline_MemcpyOneSecondOfOutput);

// Sixteen effects in the formats a WAVE may have (looping, so all sixteen play throughout)
// and the music stream.
void BM_MixOneSecond_16EffectsAndMusic(benchmark::State& state) {
  std::shared_ptr<VX_Mixer> mixer = VX_Mixer::create(kRate);
  std::vector<std::unique_ptr<VX_MixBuffer>> buffers;
  struct Kind {
    int channels, rate, bits;
  };
  const Kind kinds[] = {{1, 44100, 16}, {2, 44100, 16}, {1, 22050, 8}, {1, 22050, 16}};
  std::mt19937 random(1);
  for (int i = 0; i < 16; ++i) {
    const Kind& k = kinds[i % 4];
    std::unique_ptr<VX_MixBuffer> buffer;
    mixer->createBuffer(static_cast<std::uint32_t>(k.rate * k.channels * k.bits / 8 / 2),
                        pcmFormat(k.channels, k.rate, k.bits), buffer);
    void* p = nullptr;
    std::uint32_t n = 0;
    buffer->lock(0, buffer->size(), &p, &n, nullptr, nullptr);
    for (std::uint32_t b = 0; b < n; ++b)
      static_cast<std::uint8_t*>(p)[b] = static_cast<std::uint8_t>(random());
    buffer->unlock(p, n, nullptr, 0);
    buffer->setVolume(-600);
    buffer->play(true);
    buffers.push_back(std::move(buffer));
  }
  std::unique_ptr<VX_MixBuffer> stream;
  mixer->createBuffer(CMusicPlayer::kStreamBytes, pcmFormat(2, kRate, 16), stream);
  VX_SoundEvent event;
  stream->setNotifications({{CMusicPlayer::kHalfBytes, &event}, {0, &event}});
  stream->setVolume(-531);
  stream->play(true);

  std::vector<std::int16_t> out(2 * kPull);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kPull) {
      mixer->render(out.data(), std::min(kPull, kRate - done));
    }
    benchmark::DoNotOptimize(out.data());
  }
  reportShare(state, 1.0);
}
BENCHMARK(BM_MixOneSecond_16EffectsAndMusic)->Unit(benchmark::kMicrosecond);

// Music-like content: a chord with a little noise, 10 s of stereo, removed at exit.
struct MusicFile {
  MusicFile() {
    path = std::filesystem::temp_directory_path() /
           ("mealgrid-bench-" + std::to_string(getpid()) + ".ogg");
    std::vector<std::int16_t> samples;
    std::mt19937 random(2);
    std::uniform_real_distribution<double> noise(-500.0, 500.0);
    for (int i = 0; i < 10 * kRate; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double v = 6000 * std::sin(2 * M_PI * 220 * t) + 4000 * std::sin(2 * M_PI * 277.2 * t) +
                       3000 * std::sin(2 * M_PI * 329.6 * t) + noise(random);
      samples.push_back(static_cast<std::int16_t>(v));
      samples.push_back(static_cast<std::int16_t>(v * 0.8));
    }
    sound_testing::writeOggVorbis(path, samples, 2, kRate);
  }
  ~MusicFile() { std::filesystem::remove(path); }
  std::filesystem::path path;
};

const std::filesystem::path& musicFile() {
  static const MusicFile file;
  return file.path;
}

void BM_DecodeOneSecondOfMusic(benchmark::State& state) {
  const std::filesystem::path file = musicFile();
  CMusicPlayer player(nullptr, kRate);
  if (!player.openTrack(file.c_str(), nullptr)) {
    state.SkipWithError("cannot open the music file");
    return;
  }
  // decodeAhead fills one half, 65536 bytes: 65536 / 176400 of a second; the 10 s track
  // holds 26 full halves, so it is opened again (untimed) before it runs out.
  int halves = 0;
  for (auto _ : state) {
    if (++halves == 26) {
      state.PauseTiming();
      player.openTrack(file.c_str(), nullptr);
      halves = 1;
      state.ResumeTiming();
    }
    player.decodeAhead();
    benchmark::ClobberMemory();
  }
  reportShare(state, CMusicPlayer::kHalfBytes / 176400.0);
}
BENCHMARK(BM_DecodeOneSecondOfMusic)->Unit(benchmark::kMicrosecond);

}  // namespace
