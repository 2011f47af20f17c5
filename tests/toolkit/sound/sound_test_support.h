// SPDX-License-Identifier: GPL-3.0-or-later
// What the sound tests share: a headless platform with the sound engine on it, and measures of
// pulled stereo samples.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "toolkit/sound/engine.h"

namespace sound_test {

using Samples = std::vector<std::int16_t>;

// A headless platform made current, with the process-wide sound engine on its audio device.
class HeadlessSound {
 public:
  HeadlessSound() : platform_(platform::createHeadlessPlatform()) {
    platform::setCurrent(platform_.get());
    engine_ = createSoundEngine(nullptr, 2, 44100, 16);
  }
  ~HeadlessSound() {
    engine_.reset();
    platform::setCurrent(nullptr);
  }
  HeadlessSound(const HeadlessSound&) = delete;
  HeadlessSound& operator=(const HeadlessSound&) = delete;

  VX_dsEngine* engine() const { return engine_.get(); }
  platform::HeadlessPlatform& platform() { return *platform_; }
  Samples pull(int frames) { return platform_->pullAudio(frames); }

 private:
  std::unique_ptr<platform::HeadlessPlatform> platform_;
  std::unique_ptr<VX_dsEngine> engine_;
};

// Frames [from, to) of one channel (0 left, 1 right) of interleaved stereo samples.
inline std::vector<int> channel(const Samples& s, std::size_t from, std::size_t to, int ch) {
  std::vector<int> out;
  to = std::min(to, s.size() / 2);
  for (std::size_t i = from; i < to; ++i) out.push_back(s[2 * i + static_cast<std::size_t>(ch)]);
  return out;
}

inline int peak(const Samples& s, std::size_t from, std::size_t to, int ch = 0) {
  int best = 0;
  for (int v : channel(s, from, to, ch)) best = std::max(best, std::abs(v));
  return best;
}

inline double rms(const Samples& s, std::size_t from, std::size_t to, int ch = 0) {
  const std::vector<int> values = channel(s, from, to, ch);
  if (values.empty()) return 0.0;
  double sum = 0.0;
  for (int v : values) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(values.size()));
}

// Sign changes from negative to non-negative: the cycles of a tone.
inline int risingCrossings(const Samples& s, std::size_t from, std::size_t to, int ch = 0) {
  const std::vector<int> values = channel(s, from, to, ch);
  int count = 0;
  for (std::size_t i = 1; i < values.size(); ++i) count += values[i - 1] < 0 && values[i] >= 0;
  return count;
}

// The last frame of the left channel whose magnitude exceeds threshold, or -1.
inline long lastLoudFrame(const Samples& s, int threshold) {
  for (std::size_t i = s.size() / 2; i-- > 0;) {
    if (std::abs(s[2 * i]) > threshold) return static_cast<long>(i);
  }
  return -1;
}

// A fresh folder under the system's temporary folder.
inline std::filesystem::path makeTempFolder(const std::string& name) {
  std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  const char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

}  // namespace sound_test
