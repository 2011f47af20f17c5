// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/dib_section.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/graphics/palette.h"
#include "toolkit/graphics/palette_bitmap.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low byte first, the order BMP fields use, whatever the byte order of the machine
// running the test.
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The cases fill this by position, so the order of the fields matters. A negative height marks
// rows stored top first. Nothing here checks that rows agrees with height.
struct BmpLayout {
  int width = 3, height = 2, bits = 24;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;
  std::vector<Bytes> rows;  // stored order, unpadded
};

Bytes bmp(const BmpLayout& s) {
  // Each stored row is rounded up to a multiple of four bytes: two 24-bit pixels are 48 bits, (48
  // + 31) / 32 = 2, so 8 bytes. A row in the layout must not be longer than this, or the resize
  // below would cut it.
  const int stride = ((s.width * s.bits + 31) / 32) * 4;
  Bytes pixels;
  for (const Bytes& r : s.rows) {
    pixels.insert(pixels.end(), r.begin(), r.end());
    pixels.resize(pixels.size() + static_cast<std::size_t>(stride) - r.size(), 0);
  }
  Bytes info;
  put32(info, 40);
  put32(info, static_cast<std::uint32_t>(s.width));
  put32(info, static_cast<std::uint32_t>(s.height));
  put16(info, 1);
  put16(info, static_cast<std::uint16_t>(s.bits));
  put32(info, s.compression);
  put32(info, static_cast<std::uint32_t>(pixels.size()));
  put32(info, 2835);
  put32(info, 2835);
  put32(info, static_cast<std::uint32_t>(s.palette.size()));
  put32(info, 0);
  // The masks come straight after the 40-byte header and before the colours, which is where the
  // format puts them for compression 3.
  for (std::uint32_t m : s.masks) put32(info, m);
  for (std::uint32_t c : s.palette) put32(info, c);
  Bytes file{'B', 'M'};
  // The 14 bytes of file header, then everything in info. Three colours or three masks give 14 +
  // 40 + 12 = 66.
  const std::uint32_t offset = 14 + static_cast<std::uint32_t>(info.size());
  put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
  put32(file, 0);
  put32(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

TEST(BmpReader, KeepsBitCountColourTableAndRows) {
  struct Case {
    const char* name;
    BmpLayout layout;
    std::uint32_t topLeft, bottomRight;  // 0x00RRGGBB
  };
  // With a positive height the last stored row is the top one, and colour bytes are stored blue
  // first. In TwentyFour the top row therefore begins 7, 8, 9, which reads as 0x090807. In Four
  // the high half of 0x12 is the left pixel, index 1. In One the ninth pixel is the top bit of the
  // second byte.
  const Case cases[] = {
      {"Eight",
       {3, 2, 8, 0, {0x112233, 0x445566, 0x778899}, {}, {{2, 1, 0}, {0, 1, 2}}},
       0x112233,
       0x112233},
      {"TwentyFour",
       {2, 2, 24, 0, {}, {}, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}},
       0x090807,
       0x060504},
      {"ThirtyTwo", {1, 2, 32, 0, {}, {}, {{1, 2, 3, 99}, {4, 5, 6, 99}}}, 0x060504, 0x030201},
      {"SixteenDefault555", {1, 1, 16, 0, {}, {}, {{0x00, 0x7C}}}, 0xFF0000, 0xFF0000},
      {"Sixteen565Fields",
       {1, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {{0xE0, 0x07}}},
       0x00FF00,
       0x00FF00},
      {"Four", {3, 1, 4, 0, {0, 0x0000FF, 0x00FF00}, {}, {{0x12, 0x00}}}, 0x0000FF, 0x000000},
      {"One", {9, 1, 1, 0, {0x000000, 0xFFFFFF}, {}, {{0x80, 0x80}}}, 0xFFFFFF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = bmp(c.layout);
    auto dib = DIB_Section::fromBmpBytes(file.data(), file.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->getBitsPerPixel(), c.layout.bits);
    EXPECT_EQ(dib->getWidth(), c.layout.width);
    EXPECT_EQ(dib->getHeight(), c.layout.height);
    EXPECT_EQ(dib->colourAt(0, 0), c.topLeft);
    EXPECT_EQ(dib->colourAt(c.layout.width - 1, c.layout.height - 1), c.bottomRight);
    for (std::size_t i = 0; i < c.layout.palette.size(); ++i)
      EXPECT_EQ(dib->colourTable()[i], c.layout.palette[i]);
  }
}

TEST(BmpReader, TopDownRowsAndTheOldCoreHeader) {
  BmpLayout layout{2, -2, 8, 0, {0x0000AA, 0x0000BB}, {}, {{0, 0}, {1, 1}}};
  const Bytes file = bmp(layout);
  auto dib = DIB_Section::fromBmpBytes(file.data(), file.size());
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->getHeight(), 2);
  EXPECT_EQ(dib->colourAt(0, 0), 0x0000AAu);  // the first stored row is the top
  // The palette bitmap stores bottom row first, whatever the holder's order.
  std::unique_ptr<PaletteBitmap> pb(dib->makePaletteBitmap());
  EXPECT_EQ(pb->pixelAt(0, 0), 0);
  EXPECT_EQ(pb->pixelAt(0, 1), 1);

  // A file with the 12-byte header, whose width, height, planes and bit count are 16-bit fields.
  // The pixels start after 14 + 12 + 6 bytes, leaving room for just two colours although 8 bits
  // could index 256. Pixel index 1 takes the second entry, 0x40, 0x50, 0x60, blue first, hence
  // 0x605040.
  Bytes core{'B', 'M'};
  put32(core, 0);
  put32(core, 0);
  put32(core, 14 + 12 + 6);
  put32(core, 12);
  put16(core, 1);
  put16(core, 1);
  put16(core, 1);
  put16(core, 8);
  core.insert(core.end(), {0x10, 0x20, 0x30, 0x40, 0x50, 0x60});  // two 3-byte entries
  core.insert(core.end(), {1, 0, 0, 0});
  auto old = DIB_Section::fromBmpBytes(core.data(), core.size());
  ASSERT_TRUE(old);
  EXPECT_EQ(old->colourAt(0, 0), 0x00605040u);
}

// Works on its own copy, so the good file stays intact for the next case. All four bytes from at
// onwards must lie inside the file.
Bytes patched(Bytes b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  return b;
}

TEST(BmpReader, LyingHeadersAreRefused) {
  const Bytes good =
      bmp({4, 4, 8, 0, {1, 2, 3}, {}, {{0, 1, 2, 0}, {0, 1, 2, 0}, {0, 1, 2, 0}, {0, 1, 2, 0}}});
  ASSERT_TRUE(DIB_Section::fromBmpBytes(good.data(), good.size()));
  // The offsets count from the start of the file: 10 is the pixel offset, 14 the info size, 18 the
  // width, 22 the height, 28 the bit count, 30 the compression and 46 the colours used.
  // BitCountSeven writes four bytes over a two-byte field, so its upper half puts zero in the low
  // half of the compression, which was zero already. HeightBeyondTheData claims 400 rows of 4
  // bytes where 16 bytes are stored.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"NotABitmap", patched(good, 0, 0x4D42 ^ 0xFFFF)},
      {"HeightBeyondTheData", patched(good, 22, 400)},
      {"WidthHuge", patched(good, 18, 0x7FFFFFFF)},
      {"NegativeWidth", patched(good, 18, 0xFFFFFFF0)},
      {"ZeroHeight", patched(good, 22, 0)},
      {"PixelOffsetPastTheEnd", patched(good, 10, 0xFFFFFF00)},
      {"InfoSizeBeyondTheFile", patched(good, 14, 0x10000)},
      {"InfoSizeOdd", patched(good, 14, 20)},
      {"BitCountSeven", patched(good, 28, (7u) | (0u << 16))},
      {"RunLengthEncoded", patched(good, 30, 1)},
      {"ColoursUsedHuge", patched(good, 46, 0xFFFFFFFF)},
      {"Truncated", Bytes(good.begin(), good.end() - 5)},
      {"HeaderOnly", Bytes(good.begin(), good.begin() + 20)},
  };
  for (const auto& c : cases) {
    auto dib = DIB_Section::fromBmpBytes(c.bytes.data(), c.bytes.size());
    if (std::string(c.name) == "ColoursUsedHuge") {
      // Only the entries an 8-bit index can reach and the file holds are read.
      ASSERT_TRUE(dib) << c.name;
      continue;
    }
    EXPECT_FALSE(dib) << c.name;
  }
  // A constructor can't return null as fromBmpBytes does, so a file that can't be opened shows as
  // an object with no bitmap and zero width.
  DIB_Section missing(std::string("/nonexistent/picture.bmp"));
  EXPECT_FALSE(missing.hasBitmap());
  EXPECT_EQ(missing.getWidth(), 0);
}

TEST(DibSection, PaletteFromColourTableOnlyForEightBits) {
  DIB_Section eight(2, 2, 8), deep(2, 2, 24);
  std::uint32_t table[256] = {};
  table[0] = 0x123456;
  // Sets a single entry; the last entry of the palette is checked below to be zero.
  eight.setColourTable(table, 1);
  std::unique_ptr<VX_PaletteI> palette(eight.paletteFromColourTable());
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->table()[0], 0x123456u);
  EXPECT_EQ(palette->table()[255], 0u);
  EXPECT_EQ(deep.paletteFromColourTable(), nullptr);
  EXPECT_FALSE(DIB_Section(0, 2, 8).hasBitmap());
  EXPECT_FALSE(DIB_Section(2, 2, 7).hasBitmap());
  // 30000 x 30000 x 4 is 3,600,000,000 bytes, more than a signed 32-bit size can hold, so the size
  // has to be refused rather than wrap.
  EXPECT_FALSE(DIB_Section(30000, 30000, 32).hasBitmap());
}

}  // namespace
