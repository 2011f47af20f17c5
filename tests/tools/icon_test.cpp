// SPDX-License-Identifier: GPL-3.0-or-later
// The icon document: the source picture nested in the framed tile, drawn at any size.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "tools/assetbuild/drawing.h"
#include "tools/assetbuild/pictures.h"

using namespace mealgrid::assets;

namespace {

// Unpremultiplied 0xAARRGGBB of one pixel of a PNG file; 0 when it cannot be read.
std::uint32_t pixelOf(const std::string& png, int x, int y, int& width) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  width = 0;
  std::uint32_t argb = 0;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    width = cairo_image_surface_get_width(s);
    argb = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                   y * cairo_image_surface_get_stride(s) + x * 4);
  }
  cairo_surface_destroy(s);
  const std::uint32_t a = argb >> 24;
  if (a == 0) return 0;
  auto channel = [a](std::uint32_t v) { return (v * 255 + a / 2) / a; };
  return (a << 24) | (channel((argb >> 16) & 255) << 16) | (channel((argb >> 8) & 255) << 8) |
         channel(argb & 255);
}

TEST(IconDocument, NestsTheSourceToFillTheClothAtEverySize) {
  struct Case {
    const char* name;
    const char* source;  // a red square filling its own drawing
  };
  const Case cases[] = {
      {"with a view box",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="54" height="54" viewBox="0 0 54 54"><rect width="54" height="54" fill="#ff0000"/></svg>)"},
      {"without a view box, its drawing size scaled",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff0000"/></svg>)"},
      {"a place of its own given up",
       R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" x="20" y="20" width="8" height="8" viewBox="0 0 8 8"><rect width="8" height="8" fill="#ff0000"/></svg>)"},
  };
  const std::string svg = ::testing::TempDir() + "/icon-source.svg";
  const std::string png = ::testing::TempDir() + "/icon.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(svg, std::ios::binary) << c.source;
    const std::string document = iconDocument(svg);
    ASSERT_FALSE(document.empty());
    for (int size : {16, 64, 256}) {
      SCOPED_TRACE(size);
      ASSERT_TRUE(writeIcon(document, size, png));
      int width = 0;
      const auto at = [&](double x, double y) {
        return pixelOf(png, int(x * size / 64), int(y * size / 64), width);
      };
      EXPECT_EQ(at(0, 0), 0u) << "the corners stay clear";
      EXPECT_EQ(width, size);
      // The wood rim is under two pixels wide at 16 px, all blended with the outline there.
      if (size >= 64) {
        EXPECT_EQ(at(4.5, 32), 0xFF000000u | kWood);
      }
      // The source fills the cloth from corner to corner.
      EXPECT_EQ(at(12, 12), 0xFFFF0000u);
      EXPECT_EQ(at(51, 51), 0xFFFF0000u);
    }
  }
}

TEST(IconDocument, IsEmptyForASourceThatIsNoPicture) {
  const std::string path = ::testing::TempDir() + "/icon-bad.svg";
  std::ofstream(path, std::ios::binary) << "hello, not a drawing";
  EXPECT_TRUE(iconDocument(path).empty());
  EXPECT_TRUE(iconDocument(path + ".missing").empty());
  EXPECT_FALSE(writeIcon("", 16, ::testing::TempDir() + "/icon-none.png"));
}

}  // namespace
