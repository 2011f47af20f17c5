// SPDX-License-Identifier: GPL-3.0-or-later
// Copying pictures into pixel memory, converted to the memory's pixel format.
#include <algorithm>
#include <cstring>

#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/palette_bitmap.h"

// Clips on its own: rows outside the target are skipped and columns are cut to from..to, so x and
// y may be negative. With x = -3 the first column drawn is 3, which lands on target column 0.
void DIB_Section::drawToSurface(const VX_PixelView& target, int x, int y) const {
  if (!hasBitmap_ || !target) return;
  std::uint8_t* memory = target.pixels;
  const int pitch = target.pitch;
  const int w = std::min(getWidth(), target.width);
  const int h = std::min(getHeight(), target.height);
  const VX_PixelFormat& format = target.format;
  const int size = format.bytesPerPixel();
  for (int row = 0; row < h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= target.height) continue;
    std::uint8_t* out = memory + static_cast<std::ptrdiff_t>(ty) * pitch;
    const int from = std::max(0, -x), to = std::min(w, target.width - x);
    if (from >= to) continue;
    // Both sides hold blue, green, red bytes here, so the visible span is copied unconverted.
    // this->row is the method; plain row is the loop counter.
    if (header_.bitCount == 24 && format.bitCount == 24 && format.redMask == 0xFF0000) {
      std::memcpy(out + static_cast<std::ptrdiff_t>(x + from) * 3, this->row(row) + from * 3,
                  static_cast<std::size_t>(to - from) * 3);
      continue;
    }
    for (int col = from; col < to; ++col) {
      const std::uint32_t c = colourAt(col, row);
      const VX_ColorTriple triple{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                  static_cast<std::uint8_t>(c >> 16)};
      const std::uint32_t v = VX_MapColorToFormat(format, triple);
      std::uint8_t* p = out + static_cast<std::ptrdiff_t>(x + col) * size;
      // Low byte first, whatever the machine's own order: a 16-bit pixel 0x7C1F is stored as 1F
      // 7C.
      for (int b = 0; b < size; ++b) p[b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
  }
}

void PaletteBitmap::draw(int sx, int sy, int width, int height, const VX_PixelView& target, int dx,
                         int dy, const std::uint32_t* table) const {
  if (width == 0 || height == 0 || !target) return;
  drawToMemory(sx, sy, width, height, target.pixels, target.pitch, target.format.bitCount,
               target.width, target.height, dx, dy, table);
}

void PaletteBitmap::drawTiled(int sx, int sy, int tileWidth, int tileHeight,
                              const VX_PixelView& target, int x, int y, int areaWidth,
                              int areaHeight, const std::uint32_t* table) const {
  // A tile of no (or negative) size would never advance.
  if (tileWidth <= 0 || tileHeight <= 0) return;
  // 64-bit counters keep y + areaHeight and the last step from overflowing an int. With x = 10,
  // areaWidth = 100 and tileWidth = 32, tiles start at 10, 42, 74 and 106, each drawn at full
  // size; an area of zero or less draws nothing.
  for (std::int64_t ty = y; ty < static_cast<std::int64_t>(y) + areaHeight; ty += tileHeight)
    for (std::int64_t tx = x; tx < static_cast<std::int64_t>(x) + areaWidth; tx += tileWidth)
      draw(sx, sy, tileWidth, tileHeight, target, static_cast<int>(tx), static_cast<int>(ty),
           table);
}
