// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds every picture of the archive from the sources in assets/.

#include <string>
#include <vector>

#include "tools/archive/picture_io.h"
#include "tools/assetbuild/faces.h"

namespace mealgrid::assets {

constexpr int kPictureCount = 210;

class Catalogue;

struct PictureSet {
  std::vector<archive::Picture> pictures;  // kPictureCount entries, unused ids empty
  std::vector<int> worded;                 // ids of the pictures that hold words, ascending
  std::string iconSvg;                     // the picture the window icon is made from
};

// Returns false and sets `error` when a source is missing or malformed, or when a text does not
// fit its picture even at the smallest size (the error names the id, the text and the space
// it needed). With a catalogue only the pictures that hold words are drawn, in its language.
// The list's faces are found by family and style (`font NAME FAMILY:style=STYLE`) unless `faces`
// names their files.
bool buildPictures(const std::string& assetDir, PictureSet& out, std::string& error,
                   const Catalogue* catalogue = nullptr, const FaceFiles& faces = {});
// The icon as one SVG document: the framed tile with the source picture nested in it, so that the
// scalable desktop icon, the window icon and every fixed size are one drawing. Empty when the
// source cannot be read or is not an SVG.
std::string iconDocument(const std::string& svgPath);
// The picture list's icon source (its "icon FILE" line), as a path.
bool findIconSource(const std::string& assetDir, std::string& svgPath, std::string& error);
// Draws an icon document (size x size, with alpha) into a PNG file.
bool writeIcon(const std::string& document, int size, const std::string& pngPath);

}  // namespace mealgrid::assets
