// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one random generator: 15-bit results (0 to 32767), seeded with the time in seconds
// when a level is set up or a saved game is loaded. A choice among n is next() % n.
#pragma once

#include <cstdint>

class CGameRandom {
 public:
  static constexpr int kMax = 32767;

  void seed(std::uint32_t value) { state_ = value; }
  int next() {
    // A 32-bit linear congruential step; the high bits are the well-mixed ones.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
  }
  // Two draws, the first minus the second, scaled: the sideways drift of flying things.
  float drift() {
    const int a = next() % 100;
    const int b = next() % 100;
    return static_cast<float>((a - b) * 0.00666667);
  }

 private:
  std::uint32_t state_ = 1;
};
