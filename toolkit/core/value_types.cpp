// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/core/value_types.h"

#include <algorithm>
#include <bit>

// Converts between three-byte colours and native pixel values, deriving each channel's shift and
// width from its mask. Mapping into a format drops low bits and mapping back refills them by
// replication, so a round trip can alter a colour.
VX_FormatInfo VX_MakeFormatInfo(const VX_PixelFormat& format) {
  VX_FormatInfo info;
  if (format.bitCount != 15 && format.bitCount != 16) return info;
  auto channel = [](std::uint32_t mask, int& shift, int& bits) {
    // countr_zero gives 32 for a zero mask, so an absent channel gets shift 0 instead.
    shift = mask ? std::countr_zero(mask) : 0;
    bits = std::popcount(mask);
  };
  channel(format.redMask, info.redShift, info.redBits);
  channel(format.greenMask, info.greenShift, info.greenBits);
  channel(format.blueMask, info.blueShift, info.blueBits);
  return info;
}

namespace {

std::uint32_t placeChannel(std::uint8_t value, std::uint32_t mask) {
  if (!mask) return 0;
  const int bits = std::min(std::popcount(mask), 8);
  const int shift = std::countr_zero(mask);
  // In 5-6-5, red 255 becomes 255 >> 3 = 31, then 31 << 11 = 0xF800.
  return (static_cast<std::uint32_t>(value) >> (8 - bits)) << shift;
}

std::uint8_t takeChannel(std::uint32_t value, std::uint32_t mask) {
  if (!mask) return 0;
  const int bits = std::min(std::popcount(mask), 8);
  const int shift = std::countr_zero(mask);
  std::uint32_t v = (value & mask) >> shift;
  // Left-aligns the channel in a byte: a five-bit 16 becomes 0x80, which the loop turns into 0x84.
  v <<= (8 - bits);
  // Replicate the top bits into the low ones so that full channels read back as 255.
  for (int have = bits; have < 8; have += bits) v |= v >> bits;
  return static_cast<std::uint8_t>(v);
}

}  // namespace

std::uint32_t VX_MapColorToFormat(const VX_PixelFormat& format, VX_ColorTriple color) {
  if (format.bitCount == 8) {
    // The format's masks are not consulted here; magenta gives 0xE0 | 0x03 = 0xE3.
    return (color.red & 0xE0u) | ((color.green & 0xE0u) >> 3) | (color.blue >> 6);
  }
  return placeChannel(color.red, format.redMask) | placeChannel(color.green, format.greenMask) |
         placeChannel(color.blue, format.blueMask);
}

VX_ColorTriple VX_ColorFromFormat(const VX_PixelFormat& format, std::uint32_t value) {
  if (format.bitCount == 8) {
    return {takeChannel(value, 0x03), takeChannel(value, 0x1C), takeChannel(value, 0xE0)};
  }
  // Blue comes first to match the member order of VX_ColorTriple.
  return {takeChannel(value, format.blueMask), takeChannel(value, format.greenMask),
          takeChannel(value, format.redMask)};
}
