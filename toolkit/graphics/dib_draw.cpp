// Copying a DIB holder's pixels into a surface, converted to the surface's pixel format.
#include <algorithm>
#include <cstring>

#include "toolkit/display/surface.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/palette_bitmap.h"

void DIB_Section::drawToSurface(VX_ddSurface* surface, int x, int y) const {
  if (!hasBitmap_ || !surface || !surface->hasMemory()) return;
  // Surface memory is never lost here, so there is nothing to restore first.
  int pitch = 0;
  std::uint8_t* memory = surface->lock(&pitch);
  if (!memory) return;
  const int w = std::min(getWidth(), surface->width());
  const int h = std::min(getHeight(), surface->height());
  const VX_PixelFormat& format = surface->format();
  const int size = format.bytesPerPixel();
  for (int row = 0; row < h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= surface->height()) continue;
    std::uint8_t* out = memory + static_cast<std::ptrdiff_t>(ty) * pitch;
    const int from = std::max(0, -x), to = std::min(w, surface->width() - x);
    if (from >= to) continue;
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
      for (int b = 0; b < size; ++b) p[b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
  }
  surface->unlock();
}

void PaletteBitmap::draw(int sx, int sy, int width, int height, VX_ddSurface* surface, int dx, int dy,
                         const std::uint32_t* table) const {
  if (width == 0 || height == 0 || !surface) return;
  int pitch = 0;
  std::uint8_t* memory = surface->lock(&pitch);
  if (!memory) return;
  drawToMemory(sx, sy, width, height, memory, pitch, surface->bitCount(), surface->width(), surface->height(),
               dx, dy, table);
  surface->unlock();
}

void PaletteBitmap::drawTiled(int sx, int sy, int tileWidth, int tileHeight, VX_ddSurface* surface, int x,
                              int y, int areaWidth, int areaHeight, const std::uint32_t* table) const {
  // A tile of no (or negative) size would never advance.
  if (tileWidth <= 0 || tileHeight <= 0) return;
  for (std::int64_t ty = y; ty < static_cast<std::int64_t>(y) + areaHeight; ty += tileHeight)
    for (std::int64_t tx = x; tx < static_cast<std::int64_t>(x) + areaWidth; tx += tileWidth)
      draw(sx, sy, tileWidth, tileHeight, surface, static_cast<int>(tx), static_cast<int>(ty), table);
}
