// SPDX-License-Identifier: GPL-3.0-or-later
// Loads and stores of native pixel values of 1 to 4 bytes, little-endian as the formats are.
#pragma once

#include <cstdint>
#include <cstring>

#include "toolkit/core/value_types.h"

namespace vx_pixel {

template <int Bytes>
inline std::uint32_t load(const std::uint8_t* p) {
  if constexpr (Bytes == 1) {
    return p[0];
  } else if constexpr (Bytes == 2) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  } else if constexpr (Bytes == 3) {
    return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
  } else {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
}

template <int Bytes>
inline void store(std::uint8_t* p, std::uint32_t v) {
  if constexpr (Bytes == 1) {
    p[0] = static_cast<std::uint8_t>(v);
  } else if constexpr (Bytes == 2) {
    const auto w = static_cast<std::uint16_t>(v);
    std::memcpy(p, &w, 2);
  } else if constexpr (Bytes == 3) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
  } else {
    std::memcpy(p, &v, 4);
  }
}

inline std::uint32_t load(const std::uint8_t* p, int bytes) {
  switch (bytes) {
    case 1: return load<1>(p);
    case 2: return load<2>(p);
    case 3: return load<3>(p);
    default: return load<4>(p);
  }
}

inline void store(std::uint8_t* p, int bytes, std::uint32_t v) {
  switch (bytes) {
    case 1: store<1>(p, v); break;
    case 2: store<2>(p, v); break;
    case 3: store<3>(p, v); break;
    default: store<4>(p, v); break;
  }
}

// Keyed copies of rows of 3-byte pixels: where a source pixel lies in [low, high] the
// destination stays. copy takes the fastest kernel the processor has; every kernel gives the
// result of the plain one. Rows are read and written within their count of pixels, except for
// the one byte of slack after a source row that the plain kernel's word loads use.
class KeyedRows24 {
 public:
  // Plain C++; sixteen pixels at a time (a single key colour and rows of sixteen or more);
  // the same with byte shuffles and blends; thirty-two at a time in wider vectors. The vector
  // kernels store a group with no key pixel as it is and leave one of key pixels alone, and
  // read the destination only for a group that mixes the two.
  enum class Kernel { Plain, Sse2, Sse41, Avx2 };
  static bool available(Kernel kernel);

  KeyedRows24(std::uint32_t low, std::uint32_t high);
  void copy(std::uint8_t* dst, const std::uint8_t* src, int count) const;
  void copyWith(Kernel kernel, std::uint8_t* dst, const std::uint8_t* src, int count) const;
  // rows rows of count pixels, each pitch bytes after the one before, in one call; the
  // destination row ahead rows on is fetched as each row is copied (none for 0).
  void copyRows(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch, int count,
                int rows, int ahead) const;
  void copyRowsWith(Kernel kernel, std::uint8_t* dst, int dstPitch, const std::uint8_t* src,
                    int srcPitch, int count, int rows, int ahead) const;

 private:
  std::uint32_t low_, high_;
  Kernel best_;
  // The key's bytes for thirty-two pixels, when the key is a single colour.
  alignas(32) std::uint8_t pattern_[96];
};

// A keyed copy of h rows of w pixels of the given size: source pixels inside [low, high] of the
// key leave the destination as it was.
void keyedCopy(int bytes, std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch,
               int w, int h, VX_ColorKey key);

}  // namespace vx_pixel
