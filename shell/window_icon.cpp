// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_icon.h"

#include <png.h>

#include <cstdint>
#include <cstring>

#include "toolkit/core/regular_file.h"

namespace {
// An icon larger than this is not one of ours; refuse it rather than allocate for it.
constexpr unsigned kLargestSide = 1024;
constexpr std::size_t kLargestFile = VX_Bound::kIcon;
}  // namespace

CIconPixels loadIconPixels(const std::string& path) {
  CIconPixels icon;
  std::vector<std::uint8_t> file;
  if (!VX_ReadRegularFile(path.c_str(), kLargestFile, file) || file.empty()) return icon;
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng's simplified reader accepts only a zeroed structure that already carries this version.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return icon;
  if (image.width == 0 || image.height == 0 || image.width > kLargestSide ||
      image.height > kLargestSide) {
    png_image_free(&image);
    return icon;
  }
  // Set after the header read, which puts the file's own format here; PNG_IMAGE_SIZE then counts
  // four bytes a pixel, so 32 by 32 needs 4096.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return icon;
  }
  // The size is filled in only after a full decode, so a failed load returns zero sizes with its
  // empty pixels.
  icon.width = static_cast<int>(image.width);
  icon.height = static_cast<int>(image.height);
  icon.rgba = std::move(pixels);
  return icon;
}
