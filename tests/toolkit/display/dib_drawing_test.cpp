// SPDX-License-Identifier: GPL-3.0-or-later
// A DIB holder's pixels copied into a surface of every display format.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/surface.h"
#include "toolkit/graphics/dib_section.h"

#include "tests/toolkit/display/pixel_formats.h"

namespace {

using pixeltest::Format;

// Paints a diagonal pattern of five colours into a DIB_Section at 8, 16, 24 and 32 bits, draws it
// into one offscreen surface of the parameter's format, and compares the raw pixels with
// VX_MapColorToFormat of the same colours. Writing and checking both pick the colour by (x + y) %
// 5, so a change to one loop needs the same change in the other. The surface is refilled with a
// marker before each draw, which keeps one depth's result from passing for the next.
class DrawToSurface : public testing::TestWithParam<Format> {};

TEST_P(DrawToSurface, ConvertsEveryHolderFormat) {
  const VX_PixelFormat f = GetParam().format;
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr, &f);
  auto surface = VX_ddSurface::createOffscreen(bodyOf<_VX_DisplayDeviceI>(device), 4, 3, &f, false,
                                               {}, "t", nullptr);
  ASSERT_TRUE(surface);
  // Colours that survive every format's channel widths exactly.
  const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
  for (int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    DIB_Section dib(5, 2, bits);  // wider than the surface: cut at its edge
    if (bits == 8) {
      std::uint32_t table[256] = {};
      for (int i = 0; i < 5; ++i) table[i] = colours[i];
      dib.setColourTable(table);
    }
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x) {
        const std::uint32_t c = colours[(x + y) % 5];
        // The product is taken before the division, so the byte offset is exact: column 3 at 24
        // bits starts at byte 9.
        std::uint8_t* p = dib.row(y) + x * bits / 8;
        const std::uint8_t r = static_cast<std::uint8_t>(c >> 16),
                           g = static_cast<std::uint8_t>(c >> 8), b = static_cast<std::uint8_t>(c);
        if (bits == 8) *p = static_cast<std::uint8_t>((x + y) % 5);
        if (bits == 16) {
          // Five bits a channel with red on top, stored low byte first: pure red gives 31 << 10 =
          // 0x7C00, written as 00 7C.
          const std::uint16_t v =
              static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
          p[0] = static_cast<std::uint8_t>(v);
          p[1] = static_cast<std::uint8_t>(v >> 8);
        }
        if (bits >= 24) {
          p[0] = b;
          p[1] = g;
          p[2] = r;
        }
      }
    for (int y = 0; y < 3; ++y)
      std::memset(surface->row(y), 0x5A, static_cast<std::size_t>(surface->pitch()));
    dib.drawToSurface(surface->pixelView(), 0, 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        // The holder has two rows and the surface three, so row 2 must keep its 0x5A fill; black
        // there would mean the draw cleared more than it copied.
        if (y == 2) {
          EXPECT_NE(surface->getPixelRaw(x, y), VX_MapColorToFormat(f, {0, 0, 0}))
              << "row below the picture";
          continue;
        }
        const std::uint32_t c = colours[(x + y) % 5];
        // The triple is filled from the low byte up: blue first, red last.
        const VX_ColorTriple t{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c >> 16)};
        EXPECT_EQ(surface->getPixelRaw(x, y), VX_MapColorToFormat(f, t)) << x << "," << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, DrawToSurface, testing::ValuesIn(pixeltest::kFormats),
                         pixeltest::formatName);

}  // namespace
