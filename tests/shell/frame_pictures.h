// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a presented frame shows one picture of an archive file rather than another (a
// language's overlay picture against the English one) where the program draws it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/overlay_file.h"
#include "toolkit/graphics/stream.h"

namespace framePictures {

// One picture of an archive file as 0x00RRGGBB pixels; kKey marks the transparent ones.
inline constexpr std::uint32_t kKey = 0xFF000000u;
struct CPixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
};

// A language's overlay (res/lang/CODE.dat) is read laid over the archive of the same folder.
inline CPixels readPicture(const std::string& archivePath, int id) {
  CPixels out;
  std::filesystem::path path(archivePath);
  const bool overlay = path.parent_path().filename() == "lang";
  VX_FileStream file(
      overlay ? (path.parent_path().parent_path() / "images.dat").string() : archivePath, "rb");
  if (!file.isOpen()) return out;
  std::unique_ptr<VX_ImageTable> table = createImageTable(&file);
  std::vector<std::uint8_t> overlayArchive;
  VX_MemoryStream overlayStream;
  if (table && overlay) {
    table->loadAll();
    table->attachStream(nullptr);
    if (VX_ReadOverlayFile(archivePath, *table, overlayArchive) != VX_OverlayRead::Read) return out;
    overlayStream = VX_MemoryStream(overlayArchive.data(), overlayArchive.size());
    table = createImageTable(&overlayStream);
  }
  VX_Image* image = table ? table->getImage(id) : nullptr;
  const auto* body = image ? dynamic_cast<const VX_StaticImageI*>(image->imageBody()) : nullptr;
  if (body && body->dib() && body->dib()->hasBitmap()) {
    std::uint32_t key = 0;
    body->getColourKey(&key);
    // The key is held as blue, green, red bytes.
    key = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    out.width = body->dib()->getWidth();
    out.height = body->dib()->getHeight();
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const std::uint32_t c = body->dib()->colourAt(x, y);
        out.rgb.push_back(body->isTransparent() && c == key ? kKey : c);
      }
  }
  table.reset();
  file.close();
  return out;
}

// Of the pixels where the two pictures differ, how many the frame shows as `drawn`'s, and
// how many there are.
inline std::pair<int, int> showsPicture(const std::vector<std::uint32_t>& frame,
                                        const CPixels& drawn, const CPixels& other, int x0,
                                        int y0) {
  int shown = 0, differing = 0;
  if (frame.size() != 640u * 480u || drawn.width != other.width || drawn.height != other.height)
    return {0, 0};
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      const std::uint32_t mine = drawn.rgb[std::size_t(y) * drawn.width + x];
      if (mine == kKey || mine == other.rgb[std::size_t(y) * other.width + x]) continue;
      ++differing;
      if ((frame[std::size_t(y0 + y) * 640 + x0 + x] & 0xFFFFFF) == mine) ++shown;
    }
  return {shown, differing};
}

// Expects the frame to show the first picture, not the second, at (x, y).
inline void expectShown(const std::vector<std::uint32_t>& frame, const CPixels& drawn,
                        const CPixels& other, int x, int y, const std::string& what) {
  const auto [shown, differing] = showsPicture(frame, drawn, other, x, y);
  EXPECT_GT(differing, 50) << what << ": the two pictures hardly differ";
  EXPECT_GE(shown, differing * 98 / 100) << what << ": " << shown << " of " << differing;
}

// A file of the data folder the program reads.
inline std::string dataFile(const std::string& name) {
  return (std::filesystem::path(std::getenv("MEALGRID_DATA_DIR")) / name).string();
}

}  // namespace framePictures
