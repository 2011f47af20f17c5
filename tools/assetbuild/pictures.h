#pragma once
// Builds every picture of the archive from the sources in assets/.

#include <string>
#include <vector>

#include "tools/archive/picture_io.h"

namespace mealgrid::assets {

constexpr int kPictureCount = 172;

struct PictureSet {
  std::vector<archive::Picture> pictures;  // kPictureCount entries, unused ids empty
  std::string iconSvg;                     // the picture the window icon is made from
};

// Returns false and sets `error` when a source is missing or malformed.
bool buildPictures(const std::string& assetDir, PictureSet& out, std::string& error);
// Draws the window icon (size x size, with alpha) into a PNG file.
bool writeIcon(const std::string& svgPath, int size, const std::string& pngPath);

}  // namespace mealgrid::assets
