// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back presented frames: any of the display formats to 0x00RRGGBB, and a picture file
// of the result for a person to look at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The masks a format really uses: the given ones, or the usual ones where they are zero
// (5-5-5, 5-6-5, 8-8-8). False for an unknown depth.
bool effectiveMasks(const PixelFormat& format, std::uint32_t& red, std::uint32_t& green,
                    std::uint32_t& blue);
int bytesPerPixel(const PixelFormat& format);

// Converts rows of one format to 0x00RRGGBB; the 15- and 16-bit look-up table is made once, so a
// converter kept across frames costs nothing to set up.
class RgbConverter {
 public:
  explicit RgbConverter(const PixelFormat& format);
  bool valid() const { return bytes_ != 0; }
  const PixelFormat& format() const { return format_; }
  void convertRow(const std::uint8_t* source, int count, std::uint32_t* out) const;

 private:
  PixelFormat format_;
  int bytes_ = 0;
  bool plain32_ = false;
  std::uint32_t masks_[3] = {};
  std::vector<std::uint32_t> table_;
};

// Converts width x height pixels, rows pitch bytes apart, into out (width * height entries).
bool convertToRgb(const void* pixels, int pitch, const PixelFormat& format, int width, int height,
                  std::uint32_t* out);

// Copies rows of rowBytes each between pictures whose rows are the given pitches apart.
void copyRows(void* target, std::ptrdiff_t targetPitch, const void* source,
              std::ptrdiff_t sourcePitch, std::size_t rowBytes, int rows);

// Writes 0x00RRGGBB pixels as a PPM picture for a ".ppm" name, else as a PNG.
bool writePicture(const std::filesystem::path& file, const std::uint32_t* pixels, int width,
                  int height);

}  // namespace platform
