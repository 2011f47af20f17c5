// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/pcx_file.h"

#include <cstring>

#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/stream.h"

PcxFile::PcxFile(const std::string& fileName) {
  std::vector<std::uint8_t> bytes;
  if (readWholeFile(fileName, bytes)) parse(bytes.data(), bytes.size());
}

PcxFile::PcxFile(const std::uint8_t* data, std::size_t size) { parse(data, size); }

void PcxFile::parse(const std::uint8_t* data, std::size_t size) {
  if (!data || size < kHeaderBytes) return;
  std::memcpy(header_, data, kHeaderBytes);
  const int xMin = header_[4] | (header_[5] << 8), yMin = header_[6] | (header_[7] << 8);
  const int xMax = header_[8] | (header_[9] << 8), yMax = header_[10] | (header_[11] << 8);
  const int width = xMax - xMin + 1, height = yMax - yMin + 1;
  const int bits = bitsPerPixel(), planeCount = planes(), bpl = bytesPerLine();
  // Only the two layouts this reader knows are taken. A zero bit or plane count, or lines
  // shorter than the picture, would make the buffer arithmetic below meaningless.
  if (bits != 8 || (planeCount != 1 && planeCount != 3)) return;
  if (width <= 0 || height <= 0 || bpl < width) return;
  const std::int64_t lineLength = static_cast<std::int64_t>(planeCount) * bpl;
  const std::int64_t stride = lineLength + lineLength % 4;
  if (stride * height > DIB_Section::kMaxPixelBytes) return;
  const std::int64_t reserve =
      stride * height + (8 / bits) * static_cast<std::int64_t>(bpl) - width;
  pixels_.assign(static_cast<std::size_t>(reserve), 0);

  std::size_t at = kHeaderBytes;
  const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : (at++, 0); };
  for (int y = 0; y < height; ++y) {
    const std::int64_t base = static_cast<std::int64_t>(y) * stride;
    std::int64_t written = 0;
    while (written < lineLength) {
      if (at >= size) break;  // the file ended: the rest stays 0
      std::uint8_t c = next();
      std::int64_t n = 1;
      if (c >= 0xC0) {
        n = c & 0x3F;
        c = next();
      }
      // A run may pass the end of the line; its extra bytes land behind it (and are
      // overwritten by the next line) or, after the last line, are dropped.
      for (std::int64_t i = 0; i < n; ++i, ++written) {
        const std::int64_t pos = base + written;
        if (pos < reserve) pixels_[static_cast<std::size_t>(pos)] = c;
      }
    }
  }
  if (planeCount == 1) {
    ++at;  // the palette marker byte
    for (std::uint32_t& entry : palette_) {
      const std::uint8_t r = next(), g = next(), b = next();
      entry = static_cast<std::uint32_t>(b) | (static_cast<std::uint32_t>(g) << 8) |
              (static_cast<std::uint32_t>(r) << 16);
    }
  }
  width_ = width;
  height_ = height;
  stride_ = static_cast<int>(stride);
}
