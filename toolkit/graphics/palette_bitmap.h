// SPDX-License-Identifier: GPL-3.0-or-later
// An 8-bit picture drawn straight into surface memory through a table of 256 native pixel
// values, so one copy of the indices shows in any palette. Rows are stored bottom row first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/value_types.h"

class PaletteBitmap {
 public:
  PaletteBitmap(std::unique_ptr<std::uint8_t[]> pixels, int stride, int width, int height);
  virtual ~PaletteBitmap() = default;

  // Stores the flag and index and recomputes the per-row opaque spans for the index.
  void setTransparency(bool on, std::uint8_t index);
  std::uint8_t pixelAt(int x, int y) const;

  void draw(int sx, int sy, int width, int height, const VX_PixelView& target, int dx, int dy,
            const std::uint32_t* table) const;
  void drawTiled(int sx, int sy, int tileWidth, int tileHeight, const VX_PixelView& target, int x,
                 int y, int areaWidth, int areaHeight, const std::uint32_t* table) const;

  // The same drawing into locked memory (address, bytes per row, bits per pixel, size in
  // pixels). Besides the fixed screen rectangle, drawing never passes the memory's own size.
  void drawToMemory(int sx, int sy, int width, int height, std::uint8_t* memory, int pitch,
                    int bitCount, int memoryWidth, int memoryHeight, int dx, int dy,
                    const std::uint32_t* table) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  bool isTransparent() const { return transparent_; }
  std::uint8_t transparentIndex() const { return transparentIndex_; }
  // The opaque span of row y (from the top); none until transparency is set.
  const std::uint16_t* firstOpaque() const { return first_.empty() ? nullptr : first_.data(); }
  const std::uint16_t* lastOpaque() const { return last_.empty() ? nullptr : last_.data(); }

  // The fixed screen rectangle drawing is clipped to.
  static constexpr int kClipWidth = 640;
  static constexpr int kClipHeight = 480;

 private:
  std::unique_ptr<std::uint8_t[]> pixels_;
  int stride_;
  int width_, height_;
  std::vector<std::uint16_t> first_, last_;
  bool transparent_ = false;
  std::uint8_t transparentIndex_ = 0;
};
