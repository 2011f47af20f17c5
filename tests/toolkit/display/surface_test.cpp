// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/pixel_access_p.h"

namespace {

// One display format under test, and the parameter type of SurfaceTest. The name becomes the
// suffix of the generated test names, so it must be unique and hold only letters, digits or
// underscores.
struct FormatCase {
  const char* name;
  VX_PixelFormat format;
};

// GoogleTest finds this overload by argument-dependent lookup. Without it a failing parameterised
// test would print the raw bytes of the struct instead of the format's name.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The two entries with written-out masks keep red in the lowest byte and blue in the third, the
// reverse of bgr24() and xrgb32(), so code that assumes a fixed channel order fails on one of each
// pair.
const FormatCase kFormats[] = {
    {"Indexed8", VX_PixelFormat::indexed8()},       {"Rgb555", VX_PixelFormat::rgb555()},
    {"Rgb565", VX_PixelFormat::rgb565()},           {"Bgr24", VX_PixelFormat::bgr24()},
    {"Rgb24", {24, 0x0000FF, 0x00FF00, 0xFF0000}},  {"Xrgb32", VX_PixelFormat::xrgb32()},
    {"Xbgr32", {32, 0x0000FF, 0x00FF00, 0xFF0000}},
};

// The triple is ordered blue, green, red, which is why red stands last here. The mapping tests
// below show the same order: {0, 0, 255} gives 0xF800 in 5-6-5.
constexpr VX_ColorTriple kRed{0, 0, 255};
constexpr VX_ColorTriple kGreen{0, 255, 0};
constexpr VX_ColorTriple kBlue{255, 0, 0};
constexpr VX_ColorTriple kGrey{128, 128, 128};

class SurfaceTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  // Every test gets a fresh device, so a test that calls setDisplayFormat cannot affect the next
  // one. A failed assertion here keeps the test body from running.
  void SetUp() override {
    device_ = createEmptyDisplayDevice(nullptr, &GetParam().format);
    ASSERT_TRUE(device_);
  }

  _VX_DisplayDeviceI* device() { return bodyOf<_VX_DisplayDeviceI>(device_); }

  // Makes a surface in the display's format. The key is a native pixel value, not a colour triple,
  // and it fills both members of the key pair, so exactly one value counts as key. EXPECT is used
  // because ASSERT cannot stand in a function that returns a value.
  std::unique_ptr<VX_ddSurface> make(int w, int h, bool keyed = false, std::uint32_t key = 0) {
    auto s = VX_ddSurface::createOffscreen(device(), w, h, nullptr, keyed, {key, key}, "test",
                                           device()->primary());
    EXPECT_TRUE(s);
    return s;
  }

  // Maps through the device's current format. Once a test has called setDisplayFormat the same
  // colour gives another value, so tests that change the format use VX_MapColorToFormat with an
  // explicit format instead.
  std::uint32_t native(VX_ColorTriple c) { return device()->mapColor(c); }

  // The native values of a whole surface, row by row.
  static std::vector<std::uint32_t> pixels(const VX_ddSurface& s) {
    // Going through readRow leaves out the padding at the end of each row, so the result has
    // exactly width times height entries and surfaces with different pitches can be compared.
    std::vector<std::uint32_t> out;
    std::vector<std::uint32_t> row(s.width());
    for (int y = 0; y < s.height(); ++y) {
      s.readRow(y, row.data());
      out.insert(out.end(), row.begin(), row.end());
    }
    return out;
  }

  // Surfaces are locals of the test bodies and are gone before the fixture destroys this member,
  // so the device outlives them.
  VX_DisplayDevice device_;
};

TEST_P(SurfaceTest, SurfacesTakeTheDisplayFormat) {
  auto s = make(5, 3);
  EXPECT_EQ(s->format(), GetParam().format);
  EXPECT_EQ(s->width(), 5);
  EXPECT_EQ(s->height(), 3);
  // Five pixels take 5, 10 or 15 bytes in the formats of one to three bytes per pixel, none of
  // them a multiple of four, so there the pitch check holds only if rows are really padded.
  EXPECT_GE(s->pitch(), 5 * s->bytesPerPixel());
  EXPECT_EQ(s->pitch() % 4, 0);
}

TEST_P(SurfaceTest, KeyedAndPlainBlits) {
  const std::uint32_t key = native(kVX_Magenta);
  const std::uint32_t a = native(kRed), b = native(kGreen), back = native(kBlue);
  struct Case {
    const char* name;
    int keyed;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"plain copies every pixel", 0, {key, a, key, b}},
      {"keyed skips key pixels", 1, {back, a, back, b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source has a key in both cases and only the blit's flag differs, so the plain case shows
    // that a surface's key has no effect unless the blit asks for it.
    auto src = make(4, 1, true, key);
    src->setPixelRaw(0, 0, key);
    src->setPixelRaw(1, 0, a);
    src->setPixelRaw(2, 0, key);
    src->setPixelRaw(3, 0, b);
    // The target is larger than the copied row: 4 x 1 pixels at (1, 1) land in columns 1 to 4 of
    // row 1. Columns 0 and 5 and the whole of row 0 must keep the background.
    auto dst = make(6, 2);
    VX_Rect all{0, 0, 6, 2};
    dst->fillRect(&all, back);
    EXPECT_EQ(dst->blt(src.get(), 1, 1, 0, 0, 4, 1, c.keyed), 0);
    std::vector<std::uint32_t> row(6);
    dst->readRow(1, row.data());
    EXPECT_EQ(row[0], back);
    EXPECT_EQ(std::vector<std::uint32_t>(row.begin() + 1, row.begin() + 5), c.expected);
    EXPECT_EQ(row[5], back);
    dst->readRow(0, row.data());
    EXPECT_EQ(row, std::vector<std::uint32_t>(6, back));
  }
}

TEST_P(SurfaceTest, KeyedBlitOfWideRowsMatchesAPixelByPixelCopy) {
  // Wide enough for the vector paths, with key pixels alone, in runs and across their groups.
  // Rows: scattered keys and runs; no key at all; only keys; scattered again.
  const int w = 77, h = 4;
  const std::uint32_t key = native(kVX_Magenta);
  // All bits of one pixel. The 32-bit case is apart because shifting a 32-bit value by 32 is
  // undefined; two bytes per pixel give (1 << 16) - 1 = 0xFFFF. The one-pixel surface is made only
  // to ask for its pixel size.
  const std::uint32_t mask = GetParam().format.bitCount == 32
                                 ? 0xFFFFFFFFu
                                 : (1u << (8 * make(1, 1)->bytesPerPixel())) - 1;
  auto src = make(w, h, true, key);
  auto dst = make(w + 5, h);
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    // A linear congruential generator with a fixed seed, so each run sees the same pixels. The low
    // bits of such a generator repeat after short periods, which matters for the modulo below, so
    // they are shifted out.
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  // The expected target is built alongside the real one. It is 82 pixels wide and the source goes
  // in at column 3, so source column x belongs at x + 3, and columns 0 to 2, 80 and 81 keep their
  // background.
  std::vector<std::uint32_t> expected(static_cast<std::size_t>(w + 5) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w + 5; ++x) {
      const std::uint32_t back = next() & mask;
      dst->setPixelRaw(x, y, back);
      expected[y * (w + 5) + x] = back;
    }
    for (int x = 0; x < w; ++x) {
      // About a third of the pixels are keys by chance. The run from 20 to 36 crosses column 32,
      // and the pair 47 and 48 sits on both sides of a multiple of 16, so key runs meet group
      // borders in different ways.
      const bool scattered = (next() % 3 == 0) || (x >= 20 && x < 37) || x == 47 || x == 48;
      const bool isKey = y == 1 ? false : y == 2 ? true : scattered;
      const std::uint32_t v = isKey ? key : next() & mask;
      src->setPixelRaw(x, y, v);
      // Tests the value and not isKey, because a random pixel can happen to equal the key, which
      // is likely with 8-bit pixels, and the blit must then skip it too.
      if (v != key) expected[y * (w + 5) + x + 3] = v;
    }
  }
  ASSERT_EQ(dst->blt(src.get(), 3, 0, 0, 0, w, h, 1), 0);
  EXPECT_EQ(pixels(*dst), expected);
}

TEST_P(SurfaceTest, KeyedCopyOfTheWindowColourLeavesTheDestinationVisible) {
  // The key is given here as a colour, and setPixelColor below also takes a colour. Both have to
  // map to the same native value in every format, or the first pixel would be drawn instead of
  // skipped.
  auto src = VX_ddSurface::createKeyedCopy(device()->primary(), kVX_Magenta, 2, 1);
  ASSERT_TRUE(src);
  src->setPixelColor(0, 0, kVX_Magenta);
  src->setPixelColor(1, 0, kRed);
  auto dst = make(2, 1);
  VX_Rect all{0, 0, 2, 1};
  dst->fillRect(&all, native(kGreen));
  dst->blt(src.get(), 0, 0, 0, 0, 2, 1, 1);
  EXPECT_EQ(dst->getPixelRaw(0, 0), native(kGreen));
  EXPECT_EQ(dst->getPixelRaw(1, 0), native(kRed));
}

TEST_P(SurfaceTest, RefusedBlitsDrawNothing) {
  auto src = make(4, 4);
  // The source is red and the target blue, so even one pixel drawn by a refused blit shows up.
  VX_Rect srcAll{0, 0, 4, 4};
  src->fillRect(&srcAll, native(kRed));
  auto dst = make(4, 4);
  struct Case {
    const char* name;
    int dx, dy, sx, sy, w, h, keyed;
    bool fails;
  };
  // A rectangle that does not fit is refused whole, not cut: a width of 3 at column 2 ends at 5 on
  // a surface 4 wide. The negative size starts at (2, 2), so its origin is valid and only the sign
  // is wrong. An empty size counts as success.
  const Case cases[] = {
      {"zero width succeeds and draws nothing", 0, 0, 0, 0, 0, 3, 0, false},
      {"zero height succeeds and draws nothing", 0, 0, 0, 0, 3, 0, 0, false},
      {"destination past the right edge", 2, 0, 0, 0, 3, 1, 0, true},
      {"source past the bottom", 0, 0, 0, 2, 1, 3, 0, true},
      {"negative origin", -1, 0, 0, 0, 2, 1, 0, true},
      {"inverted size", 2, 2, 2, 2, -1, -1, 0, true},
      {"keyed from a surface without a key", 0, 0, 0, 0, 2, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VX_Rect all{0, 0, 4, 4};
    // Painted again for each case, so a stray pixel from one case is not blamed on the next.
    dst->fillRect(&all, native(kBlue));
    const int result = dst->blt(src.get(), c.dx, c.dy, c.sx, c.sy, c.w, c.h, c.keyed);
    EXPECT_EQ(result != 0, c.fails);
    EXPECT_EQ(pixels(*dst), std::vector<std::uint32_t>(16, native(kBlue)));
  }
}

TEST_P(SurfaceTest, OverlappingCopyWithinOneSurface) {
  auto s = make(5, 1);
  for (int x = 0; x < 5; ++x)
    s->setPixelRaw(x, 0, native({static_cast<std::uint8_t>(x * 60), 0, 0}));
  // Source and target are the same surface, so the old row has to be saved before the blit changes
  // it.
  const auto before = pixels(*s);
  // Moves pixels 0 to 3 one place to the right. A simple copy from left to right would read pixels
  // it had just written and spread pixel 0 over the whole row.
  s->blt(s.get(), 1, 0, 0, 0, 4, 1, 0);
  const auto after = pixels(*s);
  EXPECT_EQ(after[0], before[0]);
  for (int x = 1; x < 5; ++x) EXPECT_EQ(after[x], before[x - 1]) << x;
}

TEST_P(SurfaceTest, TiledCoverCutsTheLastColumnAndRow) {
  auto tile = make(64, 64);
  const std::uint32_t colors[] = {native(kRed), native(kGreen), native(kBlue), native(kGrey)};
  // Each tile pixel tells where in the tile it lies: quadrant colours plus one marked pixel.
  for (int y = 0; y < 64; ++y) {
    // The two comparisons form an index from 0 to 3: red top left, green top right, blue bottom
    // left and grey bottom right. A tile started at the wrong offset therefore changes colour at
    // the wrong place.
    for (int x = 0; x < 64; ++x) tile->setPixelRaw(x, y, colors[(x >= 32) + 2 * (y >= 32)]);
  }
  // The area below is 100 wide, which is one full tile of 64 and a cut one of 36, so tile column
  // 35 is the last that shows in the second tile. A cut one pixel too narrow would lose this mark.
  tile->setPixelRaw(35, 0, native(kVX_Magenta));
  auto dst = make(120, 70);
  const std::uint32_t back = native({10, 200, 30});
  VX_Rect all{0, 0, 120, 70};
  dst->fillRect(&all, back);
  // Covers columns 10 to 109 and rows 5 to 54. The height of 50 is less than one tile, so the only
  // row of tiles is cut as well.
  EXPECT_EQ(dst->bltTiled(tile.get(), 10, 5, 100, 50, 0, 0, 64, 64, 0), 0);
  std::vector<std::uint32_t> row(120);
  for (int y = 0; y < 70; ++y) {
    dst->readRow(y, row.data());
    for (int x = 0; x < 120; ++x) {
      const bool inside = x >= 10 && x < 110 && y >= 5 && y < 55;
      // Tiling starts at the corner of the area, not of the surface, so the tile coordinate is the
      // distance from (10, 5) modulo 64. At x = 109 that is 99 % 64 = 35, the marked column.
      const std::uint32_t want = inside ? tile->getPixelRaw((x - 10) % 64, (y - 5) % 64) : back;
      ASSERT_EQ(row[x], want) << "at " << x << "," << y;
    }
  }
  // The second column is 36 wide: its copy of the marked pixel at 35 is its last one.
  EXPECT_EQ(dst->getPixelRaw(10 + 64 + 35, 5), native(kVX_Magenta));
}

// A tiling must leave exactly what one blit per tile leaves, whether it copies rows below its
// first band (opaque, wholly inside) or blits every tile (keyed, or reaching outside).
TEST_P(SurfaceTest, TiledCoverEqualsOneBlitPerTile) {
  struct Case {
    const char* name;
    int x, y, width, height, sx, sy, tileWidth, tileHeight, keyed;
  };
  // The first case cuts in both directions: 100 is 12 tiles of 8 and 4 more, 61 is 7 tiles and 5
  // more. The corner case ends exactly at 120 x 70 and so is still inside. With source x 28 a full
  // tile would end at 36 in a bitmap 32 wide and is refused, but the last column is only 4 wide,
  // ends at 32 and is drawn.
  const Case cases[] = {
      {"small tiles over a tall area", 3, 2, 100, 61, 0, 0, 8, 8, 0},
      {"tiles cut both ways, from inside the tile bitmap", 0, 0, 97, 70, 5, 3, 7, 5, 0},
      {"the area reaching the surface's corner", 20, 10, 100, 60, 0, 0, 16, 16, 0},
      {"a tile wider than the area", 4, 4, 10, 50, 0, 0, 30, 6, 0},
      {"one row of tiles", 4, 4, 50, 6, 0, 0, 8, 6, 0},
      {"keyed", 1, 1, 90, 60, 0, 0, 9, 7, 1},
      {"reaching past the bottom", 0, 30, 60, 50, 0, 0, 8, 8, 0},
      {"the tile reaching past its bitmap", 0, 0, 60, 50, 28, 0, 8, 8, 0},
  };
  std::mt19937 random(3);
  // Every fifth diagonal holds the key colour. The opaque cases must copy those pixels and the
  // keyed one must skip them. A random colour that also maps to the key does no harm, since both
  // results come from the same tile.
  auto tile = make(32, 24, true, native(kVX_Magenta));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x)
      tile->setPixelRaw(x, y,
                        (x + y) % 5 == 0 ? native(kVX_Magenta)
                                         : native({static_cast<std::uint8_t>(random()),
                                                   static_cast<std::uint8_t>(random()),
                                                   static_cast<std::uint8_t>(random())}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two targets with the same background. The background changes with x and y, so a pixel that
    // is skipped, moved or taken from the wrong row differs from its neighbours.
    auto fast = make(120, 70), plain = make(120, 70);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 120; ++x) {
        const std::uint32_t v =
            native({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 77});
        fast->setPixelRaw(x, y, v);
        plain->setPixelRaw(x, y, v);
      }
    const int status = fast->bltTiled(tile.get(), c.x, c.y, c.width, c.height, c.sx, c.sy,
                                      c.tileWidth, c.tileHeight, c.keyed);
    // Keeps the last failure, and later successes do not clear it. bltTiled has to report the same
    // value: tiles that fit are drawn even when others are refused, and the call as a whole still
    // fails.
    int plainStatus = 0;
    for (int ty = 0; ty < c.height; ty += c.tileHeight)
      for (int tx = 0; tx < c.width; tx += c.tileWidth) {
        // The reference: one blit per tile, with the last column and row cut to what is left. For
        // a width of 100 and tiles of 8, the tile at tx = 96 is 4 wide.
        const int result = plain->blt(tile.get(), c.x + tx, c.y + ty, c.sx, c.sy,
                                      std::min(c.tileWidth, c.width - tx),
                                      std::min(c.tileHeight, c.height - ty), c.keyed);
        if (result != 0) plainStatus = result;
      }
    EXPECT_EQ(status, plainStatus);
    EXPECT_EQ(pixels(*fast), pixels(*plain));
  }
}

TEST_P(SurfaceTest, TiledWithZeroTileDoesNothing) {
  auto tile = make(4, 4);
  auto dst = make(8, 8);
  VX_Rect all{0, 0, 8, 8};
  dst->fillRect(&all, native(kBlue));
  // The tile width is 0, and a loop stepping by it would never advance. The call must return
  // success at once and draw nothing.
  EXPECT_EQ(dst->bltTiled(tile.get(), 0, 0, 8, 8, 0, 0, 0, 4, 0), 0);
  EXPECT_EQ(pixels(*dst), std::vector<std::uint32_t>(64, native(kBlue)));
}

TEST_P(SurfaceTest, ScaledBlitsPickTheNearestSourcePixel) {
  const std::uint32_t r = native(kRed), g = native(kGreen), b = native(kBlue), k = native(kGrey);
  struct Case {
    const char* name;
    int sw, sh, dw, dh;
    std::vector<std::uint32_t> source, expected;
  };
  // Positions round down: halving four columns to two takes source columns 0 and 2 of row 0, which
  // gives r and b. Doubling repeats each pixel and each row.
  const Case cases[] = {
      {"double", 2, 2, 4, 4, {r, g, b, k}, {r, r, g, g, r, r, g, g, b, b, k, k, b, b, k, k}},
      {"halve", 4, 2, 2, 1, {r, g, b, k, g, g, g, g}, {r, b}},
      {"stretch one axis", 2, 1, 4, 2, {r, g}, {r, r, g, g, r, r, g, g}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto src = make(c.sw, c.sh);
    for (int i = 0; i < c.sw * c.sh; ++i) src->setPixelRaw(i % c.sw, i / c.sw, c.source[i]);
    auto dst = make(c.dw, c.dh);
    EXPECT_EQ(dst->bltScaled(src.get(), 0, 0, c.dw, c.dh, 0, 0, c.sw, c.sh), 0);
    EXPECT_EQ(pixels(*dst), c.expected);
  }
}

TEST_P(SurfaceTest, FillsCoverExactlyTheirRectangle) {
  auto s = make(6, 4);
  struct Case {
    const char* name;
    VX_Rect rect;
    bool fails;
    int filled;
  };
  // Right and bottom are exclusive, so {1, 1, 4, 3} covers 3 x 2 = 6 pixels. Unlike a zero-sized
  // blit, an empty rectangle counts as a failure, and one that passes the edge is refused whole
  // instead of being cut.
  const Case cases[] = {
      {"inner rectangle", {1, 1, 4, 3}, false, 6},
      {"whole surface", {0, 0, 6, 4}, false, 24},
      {"past the edge", {4, 0, 7, 2}, true, 0},
      {"inverted", {3, 3, 1, 1}, true, 0},
      {"empty", {2, 2, 2, 3}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VX_Rect all{0, 0, 6, 4};
    s->fillRect(&all, native(kBlue));
    EXPECT_EQ(s->fillRect(&c.rect, native(kRed)) != 0, c.fails);
    int filled = 0;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        // For the case past the edge this is also true for columns 4 and 5, where the colour is
        // not checked one by one. The count of red pixels after the loops covers them.
        const bool inRect =
            x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
        const std::uint32_t v = s->getPixelRaw(x, y);
        if (v == native(kRed)) ++filled;
        if (!inRect) {
          EXPECT_EQ(v, native(kBlue)) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(filled, c.filled);
  }
  EXPECT_EQ(s->fillRect(nullptr, native(kRed)), 0);  // aborted, not a failure
}

TEST_P(SurfaceTest, FillSurfaceUsesTheDeviceMapping) {
  auto s = make(3, 2);
  // Takes a colour triple and maps it itself, whereas fillRect expects a value that is already
  // native.
  EXPECT_EQ(s->fillSurface(kGrey), 0);
  EXPECT_EQ(pixels(*s), std::vector<std::uint32_t>(6, native(kGrey)));
}

TEST_P(SurfaceTest, ReadRowWidensEveryPixelToFourBytes) {
  auto s = make(3, 2);
  const int bytes = s->bytesPerPixel();
  // Twelve bytes serve three pixels of up to four bytes; smaller formats use only the beginning.
  const std::uint8_t raw[] = {0x81, 0x42, 0x23, 0x14, 0x95, 0x36,
                              0x57, 0x68, 0x79, 0x8A, 0x9B, 0xAC};
  // Row 1 is written through its raw address, so the test also depends on row() and readRow
  // agreeing about the pitch.
  std::memcpy(s->row(1), raw, 3 * bytes);
  // Filled with a pattern beforehand, so that upper bytes which readRow leaves alone instead of
  // clearing show up.
  std::vector<std::uint32_t> row(3, 0xDEADBEEF);
  s->readRow(1, row.data());
  for (int x = 0; x < 3; ++x) {
    // Builds the value with the lowest byte first. With three bytes per pixel the first pixel 81
    // 42 23 becomes 0x234281; with four bytes the fourth one is kept, which gives 0x14234281.
    std::uint32_t want = 0;
    for (int i = 0; i < bytes; ++i)
      want |= static_cast<std::uint32_t>(raw[x * bytes + i]) << (8 * i);
    EXPECT_EQ(row[x], want) << x;
  }
}

TEST_P(SurfaceTest, ColourKeyAccessorAnswersZeroWithoutKey) {
  auto keyed = make(1, 1, true, native(kGreen));
  auto plain = make(1, 1);
  EXPECT_EQ(keyed->getColorKey(), native(kGreen));
  EXPECT_EQ(plain->getColorKey(), 0u);
}

TEST_P(SurfaceTest, DrawTextHandsTheWorkToTheFont) {
  // A font that draws nothing and only records its arguments. The text is copied into a string, so
  // the check does not depend on how long the caller's pointer stays valid.
  struct Recorder : VX_SurfaceFont {
    void drawAligned(VX_ddSurface* s, int x, int y, int w, int h, const char* t, int ha, int va,
                     int palette, int cursor) override {
      surface = s;
      args = {x, y, w, h, ha, va, palette, cursor};
      text = t;
    }
    VX_ddSurface* surface = nullptr;
    std::vector<int> args;
    std::string text;
  } font;
  auto s = make(20, 10);
  VX_Rect all{0, 0, 20, 10};
  s->fillRect(&all, native(kBlue));
  // The box of 30 x 40 is larger than the surface and must still reach the font uncut. The last
  // four numbers arrive as horizontal alignment, vertical alignment, palette and cursor. The two
  // colour arguments have no counterpart in drawAligned.
  s->drawText(1, 2, 30, 40, "Hi", &font, kRed, native(kRed), 1, 4, 3, 1);
  EXPECT_EQ(font.surface, s.get());
  EXPECT_EQ(font.args, (std::vector<int>{1, 2, 30, 40, 1, 4, 3, 1}));
  EXPECT_EQ(font.text, "Hi");
  // The colours are the font's business: nothing was drawn by the surface itself.
  EXPECT_EQ(pixels(*s), std::vector<std::uint32_t>(200, native(kBlue)));
}

TEST_P(SurfaceTest, FallbackTextDrawsInTheColourWhereAligned) {
  auto s = make(40, 20);
  VX_Rect all{0, 0, 40, 20};
  struct Case {
    const char* name;
    int hAlign, vAlign;
    int firstColumn, firstRow;  // of the drawn box of the single character
  };
  // One character cell is 6 x 8; its box starts one pixel in.
  const Case cases[] = {
      {"left top", 0, 3, 1, 1},
      {"right bottom", 2, 5, 40 - 6 + 1, 20 - 8 + 1},
      {"centre", 1, 4, 17 + 1, 6 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->fillRect(&all, native(kBlue));
    // Without a font the surface draws the text itself. The native colour argument is 0 here, so
    // the red checked below can only come from the colour triple.
    s->drawText(0, 0, 40, 20, "A", nullptr, kRed, 0, c.hAlign, c.vAlign, 0, 0);
    EXPECT_EQ(s->getPixelRaw(c.firstColumn, c.firstRow), native(kRed));
    // The pixels just left of and above the corner must still be background, so the box starts
    // exactly there and not earlier.
    EXPECT_EQ(s->getPixelRaw(c.firstColumn - 1, c.firstRow), native(kBlue));
    EXPECT_EQ(s->getPixelRaw(c.firstColumn, c.firstRow - 1), native(kBlue));
  }
}

TEST_P(SurfaceTest, ADisplayFormatChangeRecreatesSurfacesAtTheirNextBlit) {
  auto src = make(2, 2);
  auto dst = make(2, 2);
  VX_Rect all{0, 0, 2, 2};
  src->fillRect(&all, native(kRed));
  dst->fillRect(&all, native(kRed));
  // Picks a format that differs from the one under test in every case, since switching to the same
  // format would prove nothing.
  const VX_PixelFormat other =
      GetParam().format.bitCount == 16 ? VX_PixelFormat::xrgb32() : VX_PixelFormat::rgb565();
  device()->setDisplayFormat(other);
  EXPECT_EQ(device()->primary()->format(), other);  // the primary follows at once
  EXPECT_EQ(dst->format(), GetParam().format);      // the others at their next blit
  // A blit of a single pixel is enough to make both surfaces follow the display, the source as
  // well as the target.
  dst->blt(src.get(), 0, 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(dst->format(), other);
  EXPECT_EQ(src->format(), other);
  // Both came back empty: the copied pixel is the cleared source's.
  EXPECT_EQ(pixels(*dst), std::vector<std::uint32_t>(4, 0));
}

TEST_P(SurfaceTest, RecreatedSurfacesTakeTheirNewKey) {
  // The two surfaces get their keys in different ways: this one from a colour, the next from a
  // native value in the old format.
  auto keyedCopy = VX_ddSurface::createKeyedCopy(device()->primary(), kVX_Magenta, 2, 2);
  auto stored = make(2, 2, true, native(kRed));
  const VX_PixelFormat other =
      GetParam().format.bitCount == 16 ? VX_PixelFormat::xrgb32() : VX_PixelFormat::rgb565();
  device()->setDisplayFormat(other);
  // Sets the key for the next creation only. The check that follows shows that the present key
  // stays red in the old format until recreate() runs.
  stored->setCreationColorKey(
      {VX_MapColorToFormat(other, kGreen), VX_MapColorToFormat(other, kGreen)});
  EXPECT_EQ(stored->getColorKey(), VX_MapColorToFormat(GetParam().format, kRed));
  ASSERT_EQ(keyedCopy->recreate(), kVX_Ok);
  ASSERT_EQ(stored->recreate(), kVX_Ok);
  // A key made from a colour is mapped again in the new format; a stored key is taken as given.
  EXPECT_EQ(keyedCopy->getColorKey(), VX_MapColorToFormat(other, kVX_Magenta));
  EXPECT_EQ(stored->getColorKey(), VX_MapColorToFormat(other, kGreen));
}

TEST_P(SurfaceTest, SurfacesWithAFormatOfTheirOwnKeepIt) {
  // A format that differs from the display's in every case, so a surface that followed the display
  // would be noticed.
  const VX_PixelFormat own =
      GetParam().format.bitCount == 8 ? VX_PixelFormat::bgr24() : VX_PixelFormat::indexed8();
  auto s = VX_ddSurface::createOffscreen(device(), 2, 2, &own, false, {}, "own", nullptr);
  ASSERT_TRUE(s);
  device()->setDisplayFormat(VX_PixelFormat::rgb555());
  auto other = VX_ddSurface::createOffscreen(device(), 2, 2, &own, false, {}, "own2", nullptr);
  // A blit is the moment when surfaces in the display's format are recreated, so it is the place
  // to show that this one is not. Both surfaces share the same format of their own, so their pixel
  // sizes agree.
  s->blt(other.get(), 0, 0, 0, 0, 1, 1, 0);
  EXPECT_EQ(s->format(), own);
}

TEST_P(SurfaceTest, BlitsBetweenDifferentPixelSizesAreRefused) {
  // Chosen so that the number of bytes per pixel differs: 2 against 4 on a 32-bit display, 4
  // against 1 to 3 on the others.
  const VX_PixelFormat own =
      GetParam().format.bitCount == 32 ? VX_PixelFormat::rgb565() : VX_PixelFormat::xrgb32();
  auto other = VX_ddSurface::createOffscreen(device(), 2, 2, &own, false, {}, "own", nullptr);
  auto dst = make(2, 2);
  VX_Rect all{0, 0, 2, 2};
  dst->fillRect(&all, native(kRed));
  EXPECT_NE(dst->blt(other.get(), 0, 0, 0, 0, 2, 2, 0), 0);
  EXPECT_EQ(pixels(*dst), std::vector<std::uint32_t>(4, native(kRed)));
}

TEST_P(SurfaceTest, AFlippingPrimaryShowsWhatWasDrawnIntoItsBackSurface) {
  // Asks for a primary with one back buffer. Drawing goes to the back surface, and the primary
  // shows it only after flip().
  VX_SurfaceDescription description;
  description.kind = VX_SurfaceDescription::Kind::ComplexPrimary;
  description.backBufferCount = 1;
  auto primary = VX_ddSurface::create(device(), description, "complexPrimary");
  ASSERT_TRUE(primary);
  EXPECT_NE(primary->hasBackBuffer(), 0);
  EXPECT_EQ(primary->width(), device()->width());
  auto back = VX_ddSurface::getBackSurface(primary.get());
  ASSERT_TRUE(back);
  EXPECT_STREQ(back->name(), "backSurface");
  // Covers columns 3 and 4 and rows 4 and 5. The checks use the first pixel (3, 4) and the last
  // one (4, 5).
  VX_Rect spot{3, 4, 5, 6};
  back->fillRect(&spot, native(kGreen));
  // Nothing is visible before the flip. The primary still holds the zeros it was created with, so
  // the fill went to other memory.
  EXPECT_EQ(primary->getPixelRaw(3, 4), 0u);
  EXPECT_EQ(primary->flip(), 0);
  EXPECT_EQ(primary->getPixelRaw(3, 4), native(kGreen));
  back->fillRect(&spot, native(kRed));  // the wrapper still reaches the back buffer
  EXPECT_EQ(primary->flip(), 0);
  EXPECT_EQ(primary->getPixelRaw(4, 5), native(kRed));
  back.reset();  // borrowed memory: the primary's stays valid
  EXPECT_EQ(primary->getPixelRaw(4, 5), native(kRed));

  auto single = make(2, 2);
  // A surface without a back buffer has nothing to flip to, so flip() reports a failure and
  // getBackSurface answers null.
  EXPECT_NE(single->flip(), 0);
  EXPECT_EQ(VX_ddSurface::getBackSurface(single.get()), nullptr);
}

// Runs every SurfaceTest once per entry of kFormats. The lambda replaces the default numeric
// suffix, which gives names such as Formats/SurfaceTest.KeyedAndPlainBlits/Indexed8.
INSTANTIATE_TEST_SUITE_P(Formats, SurfaceTest, ::testing::ValuesIn(kFormats),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Channel values of one pixel, in the format's own channel widths.
struct Channels {
  unsigned red, green, blue;
};

// Masks each channel out and shifts it down by the mask's trailing zeros; a red mask of 0xF800
// means a shift by 11. The format must have three masks other than zero, because __builtin_ctz is
// undefined for 0.
Channels channelsOf(const VX_ddSurface& s, int x, int y) {
  const std::uint32_t v = s.getPixelRaw(x, y);
  auto take = [v](std::uint32_t mask) {
    return static_cast<unsigned>((v & mask) >> __builtin_ctz(mask));
  };
  return {take(s.format().redMask), take(s.format().greenMask), take(s.format().blueMask)};
}

// The inverse of channelsOf. It does not limit its input, so a value too wide for its channel
// would run into the next one. In 5-6-5, {31, 63, 10} packs to 0xFFEA.
std::uint32_t packChannels(const VX_PixelFormat& f, Channels c) {
  return (c.red << __builtin_ctz(f.redMask)) | (c.green << __builtin_ctz(f.greenMask)) |
         (c.blue << __builtin_ctz(f.blueMask));
}

class EffectsTest : public ::testing::Test {
 protected:
  // Makes a 640 x 480 surface of one colour on a new device. The size matters: the limits of
  // blendSquare tested below lie at 640 and 480. device_ then holds the device of the latest call,
  // and a test can make further surfaces on it.
  std::unique_ptr<VX_ddSurface> frame(const VX_PixelFormat& format, Channels fill) {
    device_ = createEmptyDisplayDevice(nullptr, &format);
    auto* d = bodyOf<_VX_DisplayDeviceI>(device_);
    auto s = VX_ddSurface::createOffscreen(d, 640, 480, nullptr, false, {}, "frame", d->primary());
    VX_Rect all{0, 0, 640, 480};
    s->fillRect(&all, packChannels(format, fill));
    return s;
  }
  VX_DisplayDevice device_;
};

TEST_F(EffectsTest, ShadeRectByFormat) {
  struct Case {
    const char* name;
    VX_PixelFormat format;
    Channels before;
    int level, mode;
    Channels after;
  };
  // The step is level / 10. Mode 1 gives v + v * step / 10 and mode 2 gives 5 * v / step, in
  // integers and limited to the channel's maximum. Level 80 darkens 200 to 1000 / 8 = 125. Below
  // step 5 mode 2 brightens: at step 2 a 5-bit 20 becomes 50 and is held at 31. Step 0, other
  // modes and the 5-5-5 and 32-bit formats leave the pixels as they are.
  const Case cases[] = {
      {"24 darken level 80", VX_PixelFormat::bgr24(), {200, 100, 31}, 80, 2, {125, 62, 19}},
      {"24 darken level 120", VX_PixelFormat::bgr24(), {255, 12, 1}, 120, 2, {106, 5, 0}},
      {"24 brighten level 50", VX_PixelFormat::bgr24(), {200, 100, 31}, 50, 1, {255, 150, 46}},
      {"24 red-first order", {24, 0xFF, 0xFF00, 0xFF0000}, {200, 100, 31}, 80, 2, {125, 62, 19}},
      {"565 darken level 80", VX_PixelFormat::rgb565(), {31, 63, 10}, 80, 2, {19, 39, 6}},
      {"565 brighten level 30", VX_PixelFormat::rgb565(), {20, 50, 3}, 30, 1, {26, 63, 3}},
      {"565 darken below step 5 stays within the channel",
       VX_PixelFormat::rgb565(),
       {20, 50, 3},
       20,
       2,
       {31, 63, 7}},
      {"24 darken below step 5 saturates",
       VX_PixelFormat::bgr24(),
       {100, 40, 0},
       20,
       2,
       {250, 100, 0}},
      {"level 5 is step 0", VX_PixelFormat::bgr24(), {200, 100, 31}, 5, 2, {200, 100, 31}},
      {"unknown mode", VX_PixelFormat::bgr24(), {200, 100, 31}, 80, 3, {200, 100, 31}},
      {"555 unchanged", VX_PixelFormat::rgb555(), {31, 20, 10}, 80, 2, {31, 20, 10}},
      {"32 unchanged", VX_PixelFormat::xrgb32(), {200, 100, 31}, 80, 2, {200, 100, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = frame(c.format, c.before);
    // Covers columns 10 to 39 and rows 20 to 24. The samples are the first and last pixel inside,
    // then the first one to the right of it and the first one below.
    s->shadeRect(10, 20, 30, 5, c.level, c.mode);
    const Channels got = channelsOf(*s, 10, 20), last = channelsOf(*s, 39, 24);
    EXPECT_EQ(got.red, c.after.red);
    EXPECT_EQ(got.green, c.after.green);
    EXPECT_EQ(got.blue, c.after.blue);
    EXPECT_EQ(last.red, c.after.red);
    const Channels outside = channelsOf(*s, 40, 20), below = channelsOf(*s, 10, 25);
    EXPECT_EQ(outside.red, c.before.red);
    EXPECT_EQ(below.green, c.before.green);
  }
}

TEST_F(EffectsTest, ShadeLevelsAboveTheLimitActAsStep99) {
  for (const VX_PixelFormat& format : {VX_PixelFormat::bgr24(), VX_PixelFormat::rgb565()}) {
    SCOPED_TRACE(format.bitCount);
    // The values fit the 5-bit channels as well as the 8-bit ones, so the same triple serves both
    // formats.
    auto a = frame(format, {30, 40, 28});
    auto b = frame(format, {30, 40, 28});
    a->shadeRect(0, 0, 640, 480, 1200, 1);
    b->shadeRect(0, 0, 640, 480, 990, 1);
    EXPECT_EQ(a->getPixelRaw(5, 5), b->getPixelRaw(5, 5));
    // Without this, two calls that both did nothing would also pass as equal.
    EXPECT_NE(a->getPixelRaw(5, 5), packChannels(format, {30, 40, 28}));
  }
}

TEST_F(EffectsTest, DarkeningMatchesTheTableForEveryByteAndStep) {
  auto s = frame(VX_PixelFormat::bgr24(), {0, 0, 0});
  // Starts at 5, the lowest step at which 5 * v / step cannot exceed 255, so the darkening formula
  // below needs no upper limit.
  for (int step = 5; step <= 99; step += 7) {
    for (int mode = 1; mode <= 2; ++mode) {
      // Every byte value is written straight into the row, again for each pass because the
      // previous one changed them. Shading treats all three channels alike, so a byte's place
      // within its pixel does not matter.
      for (int v = 0; v < 256; ++v) s->row(0)[v] = static_cast<std::uint8_t>(v);
      // 86 pixels are 258 bytes, the smallest whole number of pixels that covers all 256 values.
      // The added 9 must vanish in the division by 10 and leave the step unchanged.
      s->shadeRect(0, 0, 86, 1, step * 10 + 9, mode);
      for (int v = 0; v < 256; ++v) {
        const int want = mode == 1 ? std::min(v + v * step / 10, 255) : 5 * v / step;
        ASSERT_EQ(s->row(0)[v], want) << "step " << step << " mode " << mode << " v " << v;
      }
    }
  }
}

TEST_F(EffectsTest, BlendSquareLimitsAndAlpha) {
  struct Case {
    const char* name;
    VX_PixelFormat format;
    int x, y, size;
    float alpha;
    std::uint32_t color;  // 0x00BBGGRR
    Channels before, after;
  };
  // Alpha is the weight of the new colour. In the half case 0x64 is red 100: red goes from 0 to
  // 50, green from 200 to 100 and blue from 50 to 25. In the 16-bit formats the colour is first
  // reduced to the channel widths. A square is dropped whole if it starts left of 0 or if its
  // position plus size reaches 640 or 480.
  const Case cases[] = {
      {"24 alpha 1 paints",
       VX_PixelFormat::bgr24(),
       100,
       100,
       4,
       1.0f,
       0x0030A0FF,
       {0, 0, 0},
       {255, 160, 48}},
      {"24 alpha 0 keeps",
       VX_PixelFormat::bgr24(),
       100,
       100,
       4,
       0.0f,
       0x0030A0FF,
       {10, 20, 30},
       {10, 20, 30}},
      {"24 half",
       VX_PixelFormat::bgr24(),
       100,
       100,
       4,
       0.5f,
       0x00000064,
       {0, 200, 50},
       {50, 100, 25}},
      {"32 alpha 1 paints",
       VX_PixelFormat::xrgb32(),
       0,
       0,
       2,
       1.0f,
       0x00112233,
       {0, 0, 0},
       {0x33, 0x22, 0x11}},
      {"565 alpha 1 reduces the colour",
       VX_PixelFormat::rgb565(),
       5,
       5,
       3,
       1.0f,
       0x00F8FCF8,
       {0, 0, 0},
       {31, 63, 31}},
      {"565 half", VX_PixelFormat::rgb565(), 5, 5, 3, 0.5f, 0x00000000, {30, 60, 20}, {15, 30, 10}},
      {"555 alpha 1", VX_PixelFormat::rgb555(), 5, 5, 3, 1.0f, 0x00FFFFFF, {0, 0, 0}, {31, 31, 31}},
      {"right limit 630 + 10",
       VX_PixelFormat::bgr24(),
       630,
       10,
       10,
       1.0f,
       0x00FFFFFF,
       {1, 2, 3},
       {1, 2, 3}},
      {"bottom limit 470 + 10",
       VX_PixelFormat::bgr24(),
       10,
       470,
       10,
       1.0f,
       0x00FFFFFF,
       {1, 2, 3},
       {1, 2, 3}},
      {"negative x", VX_PixelFormat::bgr24(), -1, 10, 4, 1.0f, 0x00FFFFFF, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = frame(c.format, c.before);
    s->blendSquare(c.x, c.y, c.color, c.size, c.alpha);
    // With a negative x the square would still cover column 0 if it were cut instead of dropped,
    // so that is the column to look at.
    const int px = std::max(c.x, 0), py = c.y;
    const Channels first = channelsOf(*s, px, py);
    const Channels last =
        channelsOf(*s, std::min(px + c.size - 1, 639), std::min(py + c.size - 1, 479));
    for (const Channels& got : {first, last}) {
      EXPECT_EQ(got.red, c.after.red);
      EXPECT_EQ(got.green, c.after.green);
      EXPECT_EQ(got.blue, c.after.blue);
    }
    // Only squares that leave a column to their right inside the frame have such a pixel to check.
    if (c.x >= 0 && c.x + c.size < 640) {
      EXPECT_EQ(channelsOf(*s, c.x + c.size, c.y).red, c.before.red);  // just right of it
    }
  }
}

TEST_F(EffectsTest, EffectsNeverWritePastTheSurface) {
  auto s = frame(VX_PixelFormat::bgr24(), {100, 100, 100});
  s->shadeRect(630, 470, 20, 20, 80, 2);  // reaches past the corner: cut to the surface
  // 5 * 100 / 8 = 62: the part inside the surface is shaded although the rectangle runs 10 pixels
  // past both edges.
  EXPECT_EQ(channelsOf(*s, 639, 479).red, 62u);
  EXPECT_EQ(channelsOf(*s, 629, 479).red, 100u);
  auto* d = bodyOf<_VX_DisplayDeviceI>(device_);
  auto small =
      VX_ddSurface::createOffscreen(d, 100, 100, nullptr, false, {}, "small", d->primary());
  VX_Rect all{0, 0, 100, 100};
  small->fillRect(&all, 0);
  // 90 + 20 = 110 lies below 640 and 480 but outside this 100 x 100 surface. Unlike shadeRect,
  // which cuts its rectangle, blendSquare then draws nothing at all.
  small->blendSquare(90, 90, 0x00FFFFFF, 20, 1.0f);  // inside the frame limits, not the surface
  EXPECT_EQ(small->getPixelRaw(95, 95), 0u);
  // 80 + 20 = 100 ends exactly at the surface's edge and is drawn. A square may touch the edge of
  // a smaller surface, though it may not touch the 640 and 480 limits.
  small->blendSquare(80, 80, 0x00FFFFFF, 20, 1.0f);
  EXPECT_EQ(small->getPixelRaw(99, 99), 0xFFFFFFu);
}

TEST_F(EffectsTest, BlendSquareJustInsideTheLimitDraws) {
  auto s = frame(VX_PixelFormat::bgr24(), {0, 0, 0});
  // 629 + 10 = 639 and 469 + 10 = 479 are the largest sums still accepted, so the last pixel
  // painted is (638, 478).
  s->blendSquare(629, 469, 0x00FFFFFF, 10, 1.0f);
  EXPECT_EQ(channelsOf(*s, 638, 478).red, 255u);
}

TEST_F(EffectsTest, BlendSquareKeepsTheFourthByte) {
  auto s = frame(VX_PixelFormat::xrgb32(), {0, 0, 0});
  s->setPixelRaw(3, 3, 0xAB000000);
  s->blendSquare(3, 3, 0x00FFFFFF, 1, 1.0f);
  EXPECT_EQ(s->getPixelRaw(3, 3), 0xABFFFFFFu);
}

TEST(ColorMappingTest, NativeValuesKeepTheTopBitsOfEachChannel) {
  struct Case {
    const char* name;
    VX_PixelFormat format;
    VX_ColorTriple color;
    std::uint32_t expected;
  };
  // Channels are cut, not rounded: 7 >> 3 and 3 >> 2 are both 0. In the mixed 5-6-5 case red 0x42
  // >> 3 = 8, green 0x84 >> 2 = 33 and blue 0x10 >> 3 = 2, which give 0x4000 + 0x0420 + 0x0002 =
  // 0x4422.
  const Case cases[] = {
      {"565 red", VX_PixelFormat::rgb565(), {0, 0, 255}, 0xF800},
      {"565 green", VX_PixelFormat::rgb565(), {0, 255, 0}, 0x07E0},
      {"565 blue", VX_PixelFormat::rgb565(), {255, 0, 0}, 0x001F},
      {"565 low bits dropped", VX_PixelFormat::rgb565(), {7, 3, 7}, 0x0000},
      {"565 mixed", VX_PixelFormat::rgb565(), {0x10, 0x84, 0x42}, 0x4422},
      {"555 white", VX_PixelFormat::rgb555(), {255, 255, 255}, 0x7FFF},
      {"32 red", VX_PixelFormat::xrgb32(), {0, 0, 255}, 0xFF0000},
      {"32 mixed", VX_PixelFormat::xrgb32(), {0x56, 0x34, 0x12}, 0x123456},
      {"24 magenta", VX_PixelFormat::bgr24(), {255, 0, 255}, 0xFF00FF},
      {"24 red-first order", {24, 0xFF, 0xFF00, 0xFF0000}, {0x56, 0x34, 0x12}, 0x563412},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VX_DisplayDevice device = createEmptyDisplayDevice(nullptr, &c.format);
    EXPECT_EQ(device.mapColor(c.color), c.expected);
  }
}

TEST(ColorMappingTest, PaletteAndColourTable) {
  const VX_PixelFormat f565 = VX_PixelFormat::rgb565();
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr, &f565);
  // 256 entries of four bytes each, in the order blue, green, red and one byte that has no effect.
  std::vector<std::uint8_t> entries(1024, 0);
  entries[4 * 1 + 2] = 255;    // entry 1 red
  entries[4 * 255 + 0] = 255;  // entry 255 blue
  entries[4 * 255 + 3] = 77;   // the fourth byte is ignored
  // Starts at 1 and not 0, so the zero expected for entry 0 proves that it was written.
  std::vector<std::uint32_t> out(256, 1);
  device.mapPalette(entries.data(), out.data());
  EXPECT_EQ(out[0], 0u);
  EXPECT_EQ(out[1], 0xF800u);
  EXPECT_EQ(out[255], 0x001Fu);

  // Colour tables are mapped only on an 8-bit display.
  std::vector<std::uint32_t> untouched(256, 7);
  device.mapDibColorTable(entries.data(), 256, untouched.data());
  EXPECT_EQ(untouched, std::vector<std::uint32_t>(256, 7));
  const VX_PixelFormat f8 = VX_PixelFormat::indexed8();
  VX_DisplayDevice eight = createEmptyDisplayDevice(nullptr, &f8);
  // Only two entries are asked for, so entry 2 must keep its 7. Full red becomes 0xE0, the top
  // three bits of an 8-bit pixel.
  eight.mapDibColorTable(entries.data(), 2, untouched.data());
  EXPECT_EQ(untouched[1], 0xE0u);
  EXPECT_EQ(untouched[2], 7u);
}

// Every keyed 24-bit row kernel the processor has against the plain one, on random rows:
// widths around the sixteen-pixel groups, keys alone and in runs, and near-keys that differ
// from the key in one byte, so that a partial match of a pixel's bytes must not count.
TEST(KeyedRows24, EveryKernelMatchesThePlainOne) {
  using Kernel = vx_pixel::KeyedRows24::Kernel;
  std::mt19937 rng(24);
  int compared = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    const int count = 1 + static_cast<int>(rng() % (trial % 4 == 0 ? 200 : 70));
    const std::uint32_t low = rng() & 0xFFFFFF;
    // Every eighth trial uses a key range of up to four values, cut at the largest 24-bit value.
    // The others have a single key.
    const std::uint32_t high =
        trial % 8 == 0 ? std::min<std::uint32_t>(0xFFFFFF, low + rng() % 4) : low;
    const vx_pixel::KeyedRows24 rows(low, high);
    // Compared with a pick from 0 to 3 below: 0 gives no deliberate keys, 2 about half, 4 only
    // keys. The near-key branches are reached only with a share of 0 or 1.
    const int keyShare = static_cast<int>(rng() % 5);  // of four: none to all
    // Exactly sized, with the one byte of slack a surface row has, so that the address
    // sanitizer sees any other byte outside.
    std::vector<std::uint8_t> src(static_cast<std::size_t>(count) * 3 + 1);
    for (int x = 0; x < count; ++x) {
      std::uint32_t v = rng() & 0xFFFFFF;
      const int pick = static_cast<int>(rng() % 4);
      if (pick < keyShare)
        v = low + rng() % (high - low + 1);
      else if (pick == 0)
        v = low ^ (0xFFu << (8 * (rng() % 3)));  // one byte off the key
      else if (pick == 1)
        v = low ^ (1u << (rng() % 24));
      for (int b = 0; b < 3; ++b)
        src[static_cast<std::size_t>(x) * 3 + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    src.back() = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> before(static_cast<std::size_t>(count) * 3);
    for (auto& b : before) b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> want = before;
    // The plain kernel supplies the reference for all the others, and is itself checked against
    // hand-written bytes after the loop.
    rows.copyWith(Kernel::Plain, want.data(), src.data(), count);
    for (const Kernel kernel : {Kernel::Sse2, Kernel::Sse41, Kernel::Avx2}) {
      if (!vx_pixel::KeyedRows24::available(kernel)) continue;
      std::vector<std::uint8_t> got = before;
      rows.copyWith(kernel, got.data(), src.data(), count);
      ASSERT_EQ(got, want) << "kernel " << static_cast<int>(kernel) << " trial " << trial
                           << " count " << count;
      ++compared;
    }
    std::vector<std::uint8_t> best = before;
    // copy() chooses the kernel itself, and its choice must not change the result.
    rows.copy(best.data(), src.data(), count);
    ASSERT_EQ(best, want) << "trial " << trial;
  }
  // The plain kernel itself against the definition, on one row with every kind of pixel.
  const vx_pixel::KeyedRows24 rows(0xFF00FF, 0xFF00FF);
  // Four pixels, lowest byte first, and one byte of slack. The third, FF 00 FE, differs from the
  // key only in its last byte and so must be copied, while the first and last are keys and leave
  // the 9s standing.
  const std::uint8_t src[] = {0xFF, 0x00, 0xFF, 1, 2, 3, 0xFF, 0x00, 0xFE, 0xFF, 0x00, 0xFF, 0};
  std::uint8_t dst[12] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  rows.copyWith(Kernel::Plain, dst, src, 4);
  EXPECT_EQ(std::vector<std::uint8_t>(dst, dst + 12),
            (std::vector<std::uint8_t>{9, 9, 9, 1, 2, 3, 0xFF, 0x00, 0xFE, 9, 9, 9}));
  if (vx_pixel::KeyedRows24::available(Kernel::Sse2)) {
    // Makes sure the loop did not skip every vector kernel and pass without comparing anything.
    EXPECT_GT(compared, 0);
  }
}

// The vector kernels store a group with no key byte without reading the destination and leave
// a group of key pixels alone; only mixed groups are blended. Rows built of runs, on blocks of
// rows copied in one call with gaps between them that must stay as they were: for widths on
// and either side of the group sizes, rows of one kind, a lone pixel of the other kind at every
// place, key runs of every length from either end, and near-keys (one byte off the key) alone
// and among keys, which share bytes with the key and so must be told apart pixel by pixel.
TEST(KeyedRows24, KernelsMatchThePlainOneOnRunsOfKeyAndNot) {
  using Kernel = vx_pixel::KeyedRows24::Kernel;
  constexpr std::uint32_t kKey = 0xFF00FF;
  const vx_pixel::KeyedRows24 rows(kKey, kKey);
  // No byte of these equals the key's byte at its place.
  auto other = [](int x) { return 0x204060u + static_cast<std::uint32_t>(x % 64); };
  // Flips the lowest bit of one byte, a different byte from pixel to pixel, so the other two still
  // match the key.
  auto nearKey = [](int x) { return kKey ^ (0x01u << (8 * (x % 3))); };
  std::mt19937 rng(3);
  for (const int count : {15, 16, 17, 31, 32, 33, 47, 48, 49, 54, 63, 64, 65, 95, 96, 97}) {
    std::vector<std::vector<std::uint32_t>> patterns;
    auto add = [&](auto pixel) {
      std::vector<std::uint32_t> r(static_cast<std::size_t>(count));
      for (int x = 0; x < count; ++x) r[static_cast<std::size_t>(x)] = pixel(x);
      patterns.push_back(std::move(r));
    };
    add(other);
    add([](int) { return kKey; });
    add(nearKey);
    // Adds five rows for each place p, after the three uniform ones. Pattern row 3 + 5 * p + k is
    // thus the k-th line below, which helps to decode the row number in a failure message: row 19
    // is p = 3, k = 1, a lone other pixel among keys.
    for (int p = 0; p < count; ++p) {
      add([&](int x) { return x == p ? kKey : other(x); });
      add([&](int x) { return x == p ? other(x) : kKey; });
      add([&](int x) { return x == p ? nearKey(x) : kKey; });
      add([&](int x) { return x < p ? kKey : other(x); });
      add([&](int x) { return x < p ? other(x) : kKey; });
    }
    // Each row with gaps after it in both blocks, and the one byte of slack after the source.
    const int n = static_cast<int>(patterns.size());
    const int rowBytes = count * 3, srcPitch = rowBytes + 7, dstPitch = rowBytes + 5;
    // The last row has no gap behind it, so the blocks end right after its pixels, apart from the
    // source's slack byte, and an access beyond that leaves the allocation.
    std::vector<std::uint8_t> src(static_cast<std::size_t>((n - 1) * srcPitch + rowBytes + 1));
    std::vector<std::uint8_t> before(static_cast<std::size_t>((n - 1) * dstPitch + rowBytes));
    for (auto& b : src) b = static_cast<std::uint8_t>(rng());
    for (auto& b : before) b = static_cast<std::uint8_t>(rng());
    // Starts as a copy of the old target, so the random bytes in the gaps are part of what is
    // compared.
    std::vector<std::uint8_t> want = before;
    for (int y = 0; y < n; ++y) {
      std::uint8_t* row = src.data() + y * srcPitch;
      for (int x = 0; x < count; ++x) {
        const std::uint32_t v = patterns[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        for (int b = 0; b < 3; ++b) row[x * 3 + b] = static_cast<std::uint8_t>(v >> (8 * b));
      }
      rows.copyWith(Kernel::Plain, want.data() + y * dstPitch, row, count);
    }
    // Plain is included because copyRowsWith does its own stepping from row to row, while the
    // reference was made one row at a time.
    for (const Kernel kernel : {Kernel::Plain, Kernel::Sse2, Kernel::Sse41, Kernel::Avx2}) {
      if (!vx_pixel::KeyedRows24::available(kernel)) continue;
      std::vector<std::uint8_t> got = before;
      rows.copyRowsWith(kernel, got.data(), dstPitch, src.data(), srcPitch, count, n, 3);
      // Finds the first differing byte. Divided by the target pitch, its offset gives the pattern
      // row for the message.
      const auto bad = std::mismatch(got.begin(), got.end(), want.begin());
      ASSERT_TRUE(bad.first == got.end())
          << "kernel " << static_cast<int>(kernel) << " count " << count << " pattern row "
          << (bad.first - got.begin()) / dstPitch;
    }
  }
}

}  // namespace
