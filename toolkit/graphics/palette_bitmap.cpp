// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/palette_bitmap.h"

#include <algorithm>

// Draws an 8-bit picture into 8-, 16-, 24- or 32-bit memory, turning each index into a native
// pixel value through the caller's table. Callers count rows from the top, while row y lies at
// (height - 1 - y) * stride, so with 3 rows the top one starts at 2 * stride. drawToMemory clips
// once against memory and picture, then drawRows copies without further bounds checks.
// setTransparency prepares the per-row spans that drawRows uses to pass over transparent edges.
// The constructor takes ownership of the pixels, which must hold stride * height bytes.
PaletteBitmap::PaletteBitmap(std::unique_ptr<std::uint8_t[]> pixels, int stride, int width,
                             int height)
    : pixels_(std::move(pixels)), stride_(stride), width_(width), height_(height) {}

void PaletteBitmap::setTransparency(bool on, std::uint8_t index) {
  transparent_ = on;
  transparentIndex_ = index;
  first_.assign(static_cast<std::size_t>(std::max(height_, 0)), 0);
  last_.assign(first_.size(), 0);
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = pixels_.get() + static_cast<std::size_t>(height_ - 1 - y) *
                                                  static_cast<std::size_t>(stride_);
    int first = -1, last = -1;
    for (int x = 0; x < width_; ++x) {
      if (row[x] == index) continue;
      if (first < 0) first = x;
      last = x;
    }
    // With index 0 transparent, the row 0 0 5 0 7 0 gets the span 2 to 4, both ends included. A
    // row without opaque pixels keeps 0 to 0, so its one visited pixel is still compared with the
    // key.
    if (first >= 0) {
      first_[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(first);
      last_[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(last);
    }
  }
}

std::uint8_t PaletteBitmap::pixelAt(int x, int y) const {
  // Outside the picture the answer is 0, the same as for a pixel of index 0.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(height_ - y - 1) * static_cast<std::size_t>(stride_) +
                 static_cast<std::size_t>(x)];
}

namespace {

int pixelSize(int bitCount) {
  switch (bitCount) {
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 1;
  }
}

template <int Size>
inline void put(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  // Bytes go low first on any host, and sizes below 4 drop the high ones, so a 24-bit pixel never
  // touches its neighbour.
  if constexpr (Size > 1) at[1] = static_cast<std::uint8_t>(v >> 8);
  if constexpr (Size > 2) at[2] = static_cast<std::uint8_t>(v >> 16);
  if constexpr (Size > 3) at[3] = static_cast<std::uint8_t>(v >> 24);
}

template <int Size>
void drawRows(const std::uint8_t* pixels, int stride, int height, int c0, int n, int r0, int rows,
              std::uint8_t* dst, int pitch, const std::uint32_t* table, bool transparent,
              std::uint8_t key, const std::uint16_t* first, const std::uint16_t* last) {
  for (int i = 0; i < rows; ++i, dst += pitch) {
    const int imageRow = r0 + i;
    const std::uint8_t* src =
        pixels + static_cast<std::size_t>(height - 1 - imageRow) * static_cast<std::size_t>(stride);
    if (!transparent) {
      for (int j = 0; j < n; ++j) put<Size>(dst + j * Size, table[src[c0 + j]]);
      continue;
    }
    int a = c0, b = c0 + n - 1;
    if (Size > 1 && first) {
      // Only the opaque span of the row is visited.
      a = std::max<int>(a, first[imageRow]);
      b = std::min<int>(b, last[imageRow]);
    }
    for (int c = a; c <= b; ++c) {
      const std::uint8_t index = src[c];
      // Offsets count from c0, not a, so a narrowed span keeps its place: with c0 = 10, column 12
      // lands 2 pixels in.
      if (index != key) put<Size>(dst + (c - c0) * Size, table[index]);
    }
  }
}

}  // namespace

void PaletteBitmap::drawToMemory(int sx, int sy, int w, int h, std::uint8_t* memory, int pitch,
                                 int bitCount, int memoryWidth, int memoryHeight, int dx, int dy,
                                 const std::uint32_t* table) const {
  if (w <= 0 || h <= 0 || !memory || !table || !pixels_) return;
  // Clip to the fixed screen rectangle, and to smaller memory.
  const int clipWidth = std::min(kClipWidth, memoryWidth),
            clipHeight = std::min(kClipHeight, memoryHeight);
  if (dx >= clipWidth || dy >= clipHeight) return;
  if (static_cast<std::int64_t>(dx) + w - 1 < 0 || static_cast<std::int64_t>(dy) + h - 1 < 0)
    return;
  // For dx = -5 and w = 20, 5 columns are skipped: drawing starts at x 0 with 15 columns from
  // source column sx + 5.
  const int skipX = dx < 0 ? -dx : 0, skipY = dy < 0 ? -dy : 0;
  int x0 = dx + skipX, y0 = dy + skipY;
  int n = w - skipX, rows = h - skipY;
  if (static_cast<std::int64_t>(x0) + n > clipWidth) n = clipWidth - x0;
  if (static_cast<std::int64_t>(y0) + rows > clipHeight) rows = clipHeight - y0;
  // The source rectangle is not trusted to lie inside the stored pixels.
  std::int64_t c0 = static_cast<std::int64_t>(sx) + skipX,
               r0 = static_cast<std::int64_t>(sy) + skipY;
  // A negative source start moves the destination too: sx = -3, dx = 10, w = 8 leaves 5 columns
  // from source column 0, drawn at x 13.
  if (c0 < 0) {
    if (-c0 >= n) return;
    x0 += static_cast<int>(-c0);
    n += static_cast<int>(c0);
    c0 = 0;
  }
  if (r0 < 0) {
    if (-r0 >= rows) return;
    y0 += static_cast<int>(-r0);
    rows += static_cast<int>(r0);
    r0 = 0;
  }
  // A start past the picture's right or bottom edge makes n or rows zero or negative, which the
  // test below catches.
  if (c0 + n > width_) n = static_cast<int>(width_ - c0);
  if (r0 + rows > height_) rows = static_cast<int>(height_ - r0);
  if (n <= 0 || rows <= 0) return;

  const int size = pixelSize(bitCount);
  std::uint8_t* dst =
      memory + static_cast<std::ptrdiff_t>(y0) * pitch + static_cast<std::ptrdiff_t>(x0) * size;
  const auto* first = firstOpaque();
  const auto* last = lastOpaque();
  const int c = static_cast<int>(c0), r = static_cast<int>(r0);
  switch (size) {
    case 2:
      drawRows<2>(pixels_.get(), stride_, height_, c, n, r, rows, dst, pitch, table, transparent_,
                  transparentIndex_, first, last);
      break;
    case 3:
      drawRows<3>(pixels_.get(), stride_, height_, c, n, r, rows, dst, pitch, table, transparent_,
                  transparentIndex_, first, last);
      break;
    case 4:
      drawRows<4>(pixels_.get(), stride_, height_, c, n, r, rows, dst, pitch, table, transparent_,
                  transparentIndex_, first, last);
      break;
    default:
      drawRows<1>(pixels_.get(), stride_, height_, c, n, r, rows, dst, pitch, table, transparent_,
                  transparentIndex_, nullptr, nullptr);
      break;
  }
}
