// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/pcx_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/graphics/dib_section.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds small PCX files in memory byte by byte, reads them with PcxFile and turns the result into
// a DIB_Section to compare pixels and colours. A file is put together in the order header, coded
// lines, palette, since the later helpers append at the end. A header that cannot be used gives
// width 0, null pixels and a DIB without a bitmap, while missing pixel data leaves zeros.
Bytes header(int w, int h, int planes, int bpl, int bits = 8) {
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = static_cast<std::uint8_t>(bits);
  b[8] = static_cast<std::uint8_t>(w - 1);
  b[9] = static_cast<std::uint8_t>((w - 1) >> 8);
  b[10] = static_cast<std::uint8_t>(h - 1);
  b[11] = static_cast<std::uint8_t>((h - 1) >> 8);
  b[65] = static_cast<std::uint8_t>(planes);
  b[66] = static_cast<std::uint8_t>(bpl);
  return b;
}

// Raw bytes of one line, each below 0xC0 so they stand for themselves.
void literal(Bytes& b, std::initializer_list<std::uint8_t> bytes) { b.insert(b.end(), bytes); }

void palette(Bytes& b) {
  b.push_back(0x0C);
  for (int i = 0; i < 256; ++i) {
    b.push_back(static_cast<std::uint8_t>(i));        // red
    b.push_back(static_cast<std::uint8_t>(255 - i));  // green
    b.push_back(static_cast<std::uint8_t>(i / 2));    // blue
  }
}

TEST(PcxFile, OnePlaneLinesAndPaletteBecomeAnEightBitDib) {
  // Width 5 and 6 bytes per line: stride 8.
  Bytes b = header(5, 2, 1, 6);
  literal(b, {1, 2, 3, 4, 5, 0});
  b.insert(b.end(), {0xC3, 7});  // a run of three 7s
  literal(b, {8, 9, 10});
  palette(b);
  PcxFile pcx(b.data(), b.size());
  ASSERT_EQ(pcx.width(), 5);
  ASSERT_EQ(pcx.height(), 2);
  EXPECT_EQ(pcx.stride(), 8);
  // Entry 3 was written as red 3, green 255 - 3 = 252 and blue 3 / 2 = 1; red sits in the highest
  // of the three bytes.
  EXPECT_EQ(pcx.palette()[3], 0x00030000u | (252u << 8) | 1u);
  DIB_Section dib(pcx);
  ASSERT_TRUE(dib.hasBitmap());
  EXPECT_EQ(dib.getBitsPerPixel(), 8);
  EXPECT_EQ(dib.header().xPelsPerMeter, 11813);
  // Memory row 0 is the bottom line; each takes the first 5 bytes of its line.
  const std::uint8_t* bottom = dib.bits();
  const std::uint8_t* top = dib.bits() + dib.stride();
  // The second line decodes to 7, 7, 7, 8, 9, 10; the 10 lies past the width and is dropped, then
  // zeros fill the stride.
  EXPECT_EQ(Bytes(bottom, bottom + 8), (Bytes{7, 7, 7, 8, 9, 0, 0, 0}));
  EXPECT_EQ(Bytes(top, top + 8), (Bytes{1, 2, 3, 4, 5, 0, 0, 0}));
  EXPECT_EQ(dib.colourTable()[255], pcx.palette()[255]);
}

TEST(PcxFile, ThreePlanesInterleaveAsBlueGreenRed) {
  // Width 3 with 4 bytes per plane: green from byte 4 + x, blue from 8 + x.
  Bytes b = header(3, 1, 3, 4);
  literal(b, {10, 11, 12, 0, 20, 21, 22, 0, 30, 31, 32, 0});
  PcxFile pcx(b.data(), b.size());
  ASSERT_EQ(pcx.width(), 3);
  DIB_Section dib(pcx);
  ASSERT_EQ(dib.getBitsPerPixel(), 24);
  // Pixel 0 takes blue 30, green 20 and red 10; nine bytes of pixels are padded to a stride of 12.
  EXPECT_EQ(Bytes(dib.bits(), dib.bits() + 12),
            (Bytes{30, 20, 10, 31, 21, 11, 32, 22, 12, 0, 0, 0}));
}

TEST(PcxFile, RunCrossingTheLastLineStillFindsThePalette) {
  Bytes b = header(4, 1, 1, 4);
  literal(b, {1, 2});
  // 0xC9 - 0xC0 = 9: two 5s finish the line and the other seven must not be taken for palette
  // bytes.
  b.insert(b.end(), {0xC9, 5});  // nine 5s: seven past the line's end
  palette(b);
  PcxFile pcx(b.data(), b.size());
  ASSERT_EQ(pcx.width(), 4);
  EXPECT_EQ(Bytes(pcx.line(0), pcx.line(0) + 4), (Bytes{1, 2, 5, 5}));
  EXPECT_EQ(pcx.palette()[1], (1u << 16) | (254u << 8) | 0u);
}

struct Broken {
  const char* name;
  Bytes bytes;
};

Bytes with(Bytes b, std::size_t at, std::uint8_t v) {
  b[at] = v;
  return b;
}

TEST(PcxFile, DamagedHeadersReadAsNothing) {
  // No pixel data follows this header, but missing pixels alone are no reason for refusal, as the
  // truncated case below shows.
  const Bytes good = header(4, 2, 1, 4);
  const Broken cases[] = {
      {"Empty", {}},
      {"ShortHeader", Bytes(good.begin(), good.begin() + 100)},
      {"ZeroBitsPerPixel", with(good, 3, 0)},
      {"ZeroPlanes", with(good, 65, 0)},
      {"NegativePlanes", with(good, 65, 0xFF)},
      {"TwoPlanes", with(good, 65, 2)},
      {"LinesShorterThanThePicture", with(good, 66, 2)},
      {"MaxBeforeMin", with(with(good, 4, 9), 5, 0)},
  };
  // In the last case the smallest x is 9 and the largest 3, a width of 3 - 9 + 1 = -5.
  for (const Broken& c : cases) {
    PcxFile pcx(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(pcx.width(), 0) << c.name;
    EXPECT_EQ(pcx.pixels(), nullptr) << c.name;
    DIB_Section dib(pcx);
    EXPECT_FALSE(dib.hasBitmap()) << c.name;
  }
  PcxFile missing(std::string("/nonexistent/file.pcx"));
  EXPECT_EQ(missing.width(), 0);
}

TEST(PcxFile, TruncatedDataLeavesTheRestZero) {
  Bytes b = header(4, 3, 1, 4);
  literal(b, {1, 2, 3, 4, 5});
  PcxFile pcx(b.data(), b.size());
  ASSERT_EQ(pcx.width(), 4);
  EXPECT_EQ(pcx.line(1)[0], 5);
  EXPECT_EQ(pcx.line(2)[3], 0);
  EXPECT_EQ(pcx.palette()[0], 0u);
}

}  // namespace
