#include "shell/window_icon.h"

#include <png.h>

#include <cstring>

namespace {
// An icon larger than this is not one of ours; refuse it rather than allocate for it.
constexpr unsigned kLargestSide = 1024;
}  // namespace

CIconPixels loadIconPixels(const std::string& path) {
  CIconPixels icon;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return icon;
  if (image.width == 0 || image.height == 0 || image.width > kLargestSide || image.height > kLargestSide) {
    png_image_free(&image);
    return icon;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return icon;
  }
  icon.width = static_cast<int>(image.width);
  icon.height = static_cast<int>(image.height);
  icon.rgba = std::move(pixels);
  return icon;
}
