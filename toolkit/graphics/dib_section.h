// SPDX-License-Identifier: GPL-3.0-or-later
// The holder of one picture's pixels: a device-independent bitmap with its 40-byte header,
// its colour table (up to 8 bits per pixel) or channel masks, and zero-filled pixel memory of
// |height| rows padded to 4 bytes, the bottom row first when the height is positive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/value_types.h"

class VX_Stream;
class VX_Compression;
class VX_PaletteI;
class PcxFile;
class PaletteBitmap;

// The fields of the Windows bitmap information header, in file order.
struct VX_DibHeader {
  std::uint32_t size = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 0;
  std::uint32_t compression = 0;  // 0 plain, 3 bit fields
  std::uint32_t sizeImage = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t clrUsed = 0;
  std::uint32_t clrImportant = 0;

  static constexpr int kBytes = 40;
  void read(VX_Stream& stream);
  void write(VX_Stream& stream) const;
  void parse(const std::uint8_t* bytes);  // 40 bytes
};

class DIB_Section {
 public:
  // Pictures larger than this are refused: far above anything the game shows (640 x 480 at
  // 32 bits is 1.2 MB), and it keeps a damaged header from asking for gigabytes.
  static constexpr std::int64_t kMaxPixelBytes = 16 * 1024 * 1024;
  static constexpr std::uint32_t kRecordMagic = 0x39041125;

  DIB_Section() = default;
  // A zero-filled picture (bit count 1, 4, 8, 16, 24 or 32); no bitmap when the size is bad.
  DIB_Section(int width, int height, int bitCount);
  // Loads a Windows bitmap file; no bitmap when it cannot be read.
  explicit DIB_Section(const std::string& bmpFileName);
  // Reads a DIB record; with a compression method its pixels are stored packed.
  DIB_Section(VX_Stream& stream, VX_Compression* compression);
  explicit DIB_Section(const PcxFile& pcx);

  // Parses the bytes of a Windows bitmap file.
  static std::unique_ptr<DIB_Section> fromBmpBytes(const std::uint8_t* data, std::size_t size);

  bool hasBitmap() const { return hasBitmap_; }
  int getWidth() const { return hasBitmap_ ? header_.width : 0; }
  int getHeight() const;  // |height|
  int getBitsPerPixel() const { return hasBitmap_ ? header_.bitCount : 0; }
  const VX_DibHeader& header() const { return header_; }

  // Bytes per stored row and the pixel memory (|height| x stride bytes). A picture read with a
  // compression method keeps its packed bytes and expands them on the first access of its
  // pixels; writing access makes the expanded pixels the only copy.
  int stride() const { return stride_; }
  std::uint8_t* bits() { return writablePixels(); }
  const std::uint8_t* bits() const { return pixels(); }
  std::size_t imageBytes() const { return pixelBytes_; }
  // Whether the pixels are expanded in memory now.
  bool pixelsExpanded() const { return !pixels_.empty() || pixelBytes_ == 0; }
  // Frees the expanded pixels of a picture that still has its packed bytes and was not written
  // since; the next access expands them again. For pictures already copied where they are drawn.
  void releaseExpandedPixels() const;
  // Row y counted from the top of the picture, whatever the storage order.
  std::uint8_t* row(int y);
  const std::uint8_t* row(int y) const;

  // 256 entries (blue, green, red, 0); entries the bitmap has no colour for are 0.
  const std::uint32_t* colourTable() const { return colours_; }
  void setColourTable(const std::uint32_t* table, int count = 256);
  // Red, green and blue masks of 16- and 32-bit pixels.
  const std::uint32_t* masks() const { return masks_; }
  void setMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

  // Copies the picture, converted to the target's format, with its top-left corner at (x, y).
  void drawToSurface(const VX_PixelView& target, int x, int y) const;
  // An 8-bit copy of the pixels for drawing through a lookup table (none without a bitmap).
  PaletteBitmap* makePaletteBitmap() const;
  // A palette interning the colour table; none unless the bit count is 8.
  VX_PaletteI* paletteFromColourTable() const;
  void write(VX_Stream& stream, VX_Compression* compression) const;

  // The colour of pixel (x, y from the top) as 0x00RRGGBB, whatever the bit count.
  std::uint32_t colourAt(int x, int y) const;

 private:
  bool create(const VX_DibHeader& header, bool allocate = true);
  void readPixels(VX_Stream& stream, VX_Compression* compression, std::int32_t rows,
                  std::int32_t stride);
  // Expands the packed bytes into the pixel memory.
  void expand() const;
  const std::uint8_t* pixels() const;
  std::uint8_t* writablePixels();

  VX_DibHeader header_;
  bool hasBitmap_ = false;
  int stride_ = 0;
  std::size_t pixelBytes_ = 0;
  // Expanded on demand from packed_ (the pixel section of the record as read), zero-filled when
  // there is nothing packed. A copy of the picture shares the packed bytes, which never change.
  mutable std::vector<std::uint8_t> pixels_;
  struct Packed;
  std::shared_ptr<const Packed> packed_;
  std::uint32_t colours_[256] = {};
  std::uint32_t masks_[3] = {};
};
