// SPDX-License-Identifier: GPL-3.0-or-later
// The PCX reader: one plane of 8-bit indices with a 256-colour palette, or three 8-bit planes
// (red, green, blue). Lines are run-length decoded top line first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PcxFile {
 public:
  static constexpr int kHeaderBytes = 128;

  // Reads the file; on any failure width, height and stride stay 0 and there are no pixels.
  explicit PcxFile(const std::string& fileName);
  // Reads the bytes of a PCX file.
  PcxFile(const std::uint8_t* data, std::size_t size);

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  int planes() const { return static_cast<std::int8_t>(header_[65]); }
  int bitsPerPixel() const { return header_[3]; }
  int bytesPerLine() const { return header_[66] | (header_[67] << 8); }
  const std::uint8_t* header() const { return header_; }
  // The decoded lines, line y at y x stride; none when reading failed.
  const std::uint8_t* pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
  const std::uint8_t* line(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
  }
  // 256 entries: blue, green, red, 0.
  const std::uint32_t* palette() const { return palette_; }

 private:
  void parse(const std::uint8_t* data, std::size_t size);

  std::vector<std::uint8_t> pixels_;
  std::uint32_t palette_[256] = {};
  std::uint8_t header_[kHeaderBytes] = {};
  int width_ = 0, height_ = 0, stride_ = 0;
};
