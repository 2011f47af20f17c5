// SPDX-License-Identifier: GPL-3.0-or-later
// Value types shared by every part of the toolkit that draws: pixel formats, rectangles, colours.
#pragma once

#include <cstdint>

// A pixel layout: the bit count and, for 15, 16, 24 and 32 bits, the channel masks.
// For 24 and 32 bits the byte order in memory follows the red mask: red 0xFF0000 means
// blue, green, red in ascending byte order. 8 bits are palette indices and have no masks.
struct VX_PixelFormat {
  int bitCount = 24;
  std::uint32_t redMask = 0xFF0000;
  std::uint32_t greenMask = 0x00FF00;
  std::uint32_t blueMask = 0x0000FF;

  int bytesPerPixel() const { return (bitCount + 7) / 8; }
  bool operator==(const VX_PixelFormat&) const = default;

  static constexpr VX_PixelFormat indexed8() { return {8, 0, 0, 0}; }
  static constexpr VX_PixelFormat rgb555() { return {15, 0x7C00, 0x03E0, 0x001F}; }
  static constexpr VX_PixelFormat rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }
  static constexpr VX_PixelFormat bgr24() { return {24, 0xFF0000, 0x00FF00, 0x0000FF}; }
  static constexpr VX_PixelFormat xrgb32() { return {32, 0xFF0000, 0x00FF00, 0x0000FF}; }
};

// Shift and size of each channel of a 15- or 16-bit format (all zero for other formats).
struct VX_FormatInfo {
  int redShift = 0, redBits = 0;
  int greenShift = 0, greenBits = 0;
  int blueShift = 0, blueBits = 0;
};

// (left, top, right, bottom); right and bottom are exclusive.
struct VX_Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// A colour as three bytes in the order blue, green, red (transparent and text colours).
struct VX_ColorTriple {
  std::uint8_t blue = 0, green = 0, red = 0;
};

// Magenta, the default transparent colour of a window.
inline constexpr VX_ColorTriple kVX_Magenta{255, 0, 255};

// Low and high bound of a source colour key, as native pixel values.
struct VX_ColorKey {
  std::uint32_t low = 0, high = 0;
};

// A block of pixel memory to draw into, as a locked surface hands it to the picture code
// beneath the display: pictures draw into memory without knowing surfaces.
struct VX_PixelView {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;  // bytes per row
  int width = 0, height = 0;
  VX_PixelFormat format;
  explicit operator bool() const { return pixels != nullptr; }
};

// Channel masks of a format as shifts and sizes.
VX_FormatInfo VX_MakeFormatInfo(const VX_PixelFormat& format);
// The native value of a colour in a format: each channel keeps its most significant bits
// (8 bits: 3-3-2 red, green, blue).
std::uint32_t VX_MapColorToFormat(const VX_PixelFormat& format, VX_ColorTriple color);
// The colour of a native value in a format (the inverse of the mapping, low bits replicated).
VX_ColorTriple VX_ColorFromFormat(const VX_PixelFormat& format, std::uint32_t value);

// Blit flag: skip source pixels equal to the source surface's colour key.
inline constexpr std::uint32_t kVX_BltKeySrc = 0x8000;

// Statuses of drawing operations. 0 is success; the toolkit tells apart only lost memory and
// a busy surface, every other failure is just a failure.
inline constexpr int kVX_Ok = 0;
inline constexpr int kVX_Failed = -1;
inline constexpr int kVX_Lost = -2;
inline constexpr int kVX_StillDrawing = -3;
inline constexpr int kVX_InvalidRect = -4;
