// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/palette_bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/surface.h"

#include "tests/toolkit/display/pixel_formats.h"

namespace {

// Draws 8-bit indexed bitmaps through a colour table into surfaces of each display format and
// checks which pixels change and to what value. The fixture fills its surface with the byte 0x5A,
// a test draws, and each pixel is then compared either with this fill value or with the table
// entry of the expected index. Both expectations are cut to the surface's pixel size by lowBytes,
// so the same test serves one to four bytes a pixel. Calling clear() between draws keeps earlier
// pixels out of later checks.
constexpr std::uint32_t kUntouched = 0x5A5A5A5A;

using pixeltest::Format;

// Keeps the low bytes of a value, as storing it in a narrower pixel does: for 2 bytes the mask is
// (1 << 16) - 1 = 0xFFFF. Four bytes return early because shifting a 32-bit value by 32 is
// undefined.
std::uint32_t lowBytes(std::uint32_t v, int bytes) {
  return bytes >= 4 ? v : v & ((1u << (8 * bytes)) - 1);
}

// Index at (x, y) from the top: x + 1 + 40 * y, never 0.
std::unique_ptr<PaletteBitmap> numbered(int w, int h) {
  // Rounds the row length up to a multiple of four bytes: 30 becomes 33 & ~3 = 32.
  const int stride = (w + 3) & ~3;
  std::unique_ptr<std::uint8_t[]> px(new std::uint8_t[static_cast<std::size_t>(stride * h)]());
  // Rows are stored bottom up, so with h = 4 the top row goes into stored row 3. The index must
  // fit a byte and differ between rows: at 30 x 4 the largest is 29 + 1 + 120 = 150, and a width
  // above 40 would repeat indices.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<std::size_t>((h - 1 - y) * stride + x)] =
          static_cast<std::uint8_t>(x + 1 + 40 * y);
  return std::make_unique<PaletteBitmap>(std::move(px), stride, w, h);
}

// Every index maps to a value whose bytes all differ from the fill pattern.
std::vector<std::uint32_t> table() {
  std::vector<std::uint32_t> t(256);
  // Index 9 gives 0x03030909. The low byte is the index itself, so entries stay distinct even when
  // cut to one byte.
  for (int i = 0; i < 256; ++i)
    t[static_cast<std::size_t>(i)] = 0x01000000u * static_cast<std::uint32_t>(i % 7 + 1) +
                                     0x00030000u + static_cast<std::uint32_t>(i) * 0x101u;
  return t;
}

class PaletteBitmapDraw : public testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    // The device and the surface get the same format, the one the test instance runs with.
    device_ = createEmptyDisplayDevice(nullptr, &GetParam().format);
    surface_ = VX_ddSurface::createOffscreen(bodyOf<_VX_DisplayDeviceI>(device_), 640, 480,
                                             &GetParam().format, false, {}, "target", nullptr);
    ASSERT_TRUE(surface_);
    clear();
  }
  // Fills whole rows by pitch, so a pixel of any width reads back as the low bytes of kUntouched.
  void clear() {
    for (int y = 0; y < surface_->height(); ++y)
      std::memset(surface_->row(y), 0x5A, static_cast<std::size_t>(surface_->pitch()));
  }
  std::uint32_t at(int x, int y) const { return surface_->getPixelRaw(x, y); }
  std::uint32_t untouched() const { return lowBytes(kUntouched, surface_->bytesPerPixel()); }
  // The table holds raw pixel values, not colours, so the expected pixel is the entry itself cut
  // to the pixel size, with no conversion.
  std::uint32_t drawn(std::uint8_t index) const {
    return lowBytes(table_[index], surface_->bytesPerPixel());
  }

  VX_DisplayDevice device_;
  std::unique_ptr<VX_ddSurface> surface_;
  std::vector<std::uint32_t> table_ = table();
};

struct Placement {
  const char* name;
  // Passed to draw() in this order: the source rectangle in the image, then the place on the
  // surface for its top left corner.
  int sx, sy, w, h, dx, dy;
  int firstColumn, columns;     // destination columns drawn
  int firstRow, rows;           // destination rows drawn
  int sourceColumn, sourceRow;  // image position drawn at (firstColumn, firstRow)
};

// The expected part is worked out by hand. LeftCut puts 30 columns at -10, so 20 remain and start
// at image column 10. SourceBeforeTheBitmap asks for 10 columns from -3: three do not exist, and
// the other seven keep their places, starting at 53.
const Placement kPlacements[] = {
    {"Inside", 0, 0, 30, 4, 5, 2, 5, 30, 2, 4, 0, 0},
    {"LeftCut", 0, 0, 30, 4, -10, 0, 0, 20, 0, 4, 10, 0},
    {"RightCut", 0, 0, 30, 4, 630, 0, 630, 10, 0, 4, 0, 0},
    {"PastRight", 0, 0, 30, 4, 640, 0, 0, 0, 0, 0, 0, 0},
    {"AboveTop", 0, 0, 30, 4, 0, -4, 0, 0, 0, 0, 0, 0},
    {"TopCut", 0, 0, 30, 4, 3, -2, 3, 30, 0, 2, 0, 2},
    {"BottomCut", 0, 0, 30, 4, 3, 478, 3, 30, 478, 2, 0, 0},
    {"OneColumn", 7, 1, 1, 2, 100, 100, 100, 1, 100, 2, 7, 1},
    {"SourcePastTheBitmap", 25, 0, 30, 4, 0, 0, 0, 5, 0, 4, 25, 0},
    {"SourceBeforeTheBitmap", -3, 0, 10, 4, 50, 0, 53, 7, 0, 4, 0, 0},
};

TEST_P(PaletteBitmapDraw, ClipsToTheScreenAndTheStoredPixels) {
  auto bitmap = numbered(30, 4);
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    clear();
    bitmap->draw(p.sx, p.sy, p.w, p.h, surface_->pixelView(), p.dx, p.dy, table_.data());
    int drawnCount = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= p.firstColumn && x < p.firstColumn + p.columns &&
                            y >= p.firstRow && y < p.firstRow + p.rows;
        if (!inside) {
          // Reports a stray pixel and carries on, so one run lists all of them for a placement.
          if (at(x, y) != untouched()) ADD_FAILURE() << "wrote outside at " << x << "," << y;
          continue;
        }
        ++drawnCount;
        const int sx = p.sourceColumn + (x - p.firstColumn), sy = p.sourceRow + (y - p.firstRow);
        ASSERT_EQ(at(x, y), drawn(bitmap->pixelAt(sx, sy))) << x << "," << y;
      }
    }
    // Guards the table as well: an expected area reaching past 640 x 480 would count fewer pixels
    // than columns * rows.
    EXPECT_EQ(drawnCount, p.columns * p.rows);
  }
}

TEST_P(PaletteBitmapDraw, SkipsTransparentPixelsWithAndWithoutSpans) {
  // Rows from the top: opaque only at column 5; fully transparent; opaque only at column 0;
  // opaque at 2..4 with a transparent hole at 3.
  const int w = 8, h = 4, stride = 8;
  std::unique_ptr<std::uint8_t[]> px(new std::uint8_t[stride * h]());
  auto set = [&](int x, int y, std::uint8_t v) {
    px[static_cast<std::size_t>((h - 1 - y) * stride + x)] = v;
  };
  set(5, 0, 9);
  set(0, 2, 9);
  set(2, 3, 7);
  set(4, 3, 8);
  PaletteBitmap bitmap(std::move(px), stride, w, h);
  // Index 0 becomes transparent; the first and last opaque column of each row can be read after
  // this call.
  bitmap.setTransparency(true, 0);
  // Rows 1 and 2 both report 0 to 0, though row 1 has nothing opaque and row 2 has one pixel. A
  // span therefore only narrows the search, and each index inside it must still be tested, as for
  // the hole at column 3 of row 3.
  const struct { int row, first, last; } spans[] = {{0, 5, 5}, {1, 0, 0}, {2, 0, 0}, {3, 2, 4}};
  for (const auto& s : spans) {
    EXPECT_EQ(bitmap.firstOpaque()[s.row], s.first) << "row " << s.row;
    EXPECT_EQ(bitmap.lastOpaque()[s.row], s.last) << "row " << s.row;
  }
  bitmap.draw(0, 0, w, h, surface_->pixelView(), 0, 10, table_.data());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t index = bitmap.pixelAt(x, y);
      EXPECT_EQ(at(x, 10 + y), index ? drawn(index) : untouched()) << x << "," << y;
    }
  // Drawn from a later source column, the span still places pixels by their own column.
  clear();
  // Source column 3 lands on 100 and is the hole; column 4, index 8, lands on 100 + 4 - 3 = 101.
  // Column 2 is opaque but lies before the source area, so 99 stays untouched.
  bitmap.draw(3, 3, 5, 1, surface_->pixelView(), 100, 0, table_.data());
  EXPECT_EQ(at(100, 0), untouched());
  EXPECT_EQ(at(101, 0), drawn(8));
  EXPECT_EQ(at(99, 0), untouched());
  // Transparency off draws the transparent index too.
  clear();
  bitmap.setTransparency(false, 0);
  // Row 1 holds nothing but index 0, so all eight pixels must now show entry 0.
  bitmap.draw(0, 1, w, 1, surface_->pixelView(), 0, 0, table_.data());
  for (int x = 0; x < w; ++x) EXPECT_EQ(at(x, 0), drawn(0));
}

TEST_P(PaletteBitmapDraw, TilesOverhangTheAreaButNotTheScreen) {
  auto bitmap = numbered(30, 4);
  bitmap->drawTiled(0, 0, 30, 4, surface_->pixelView(), 10, 0, 100, 6, table_.data());
  // Four tiles a row (the last overhanging by 20) and two rows (the second overhanging by 2).
  for (int x = 10; x < 130; ++x) {
    EXPECT_EQ(at(x, 0), drawn(bitmap->pixelAt((x - 10) % 30, 0))) << x;
    EXPECT_EQ(at(x, 7), drawn(bitmap->pixelAt((x - 10) % 30, 3))) << x;
  }
  EXPECT_EQ(at(130, 0), untouched());
  EXPECT_EQ(at(9, 0), untouched());
  EXPECT_EQ(at(10, 8), untouched());
  clear();
  bitmap->drawTiled(0, 0, 30, 4, surface_->pixelView(), 620, 476, 100, 100, table_.data());
  // The corner lies 639 - 620 = 19 columns and 479 - 476 = 3 rows into the first tile; the rest of
  // that tile and its neighbours fall off the surface.
  EXPECT_EQ(at(639, 479), drawn(bitmap->pixelAt(19, 3)));
  bitmap->drawTiled(0, 0, 0, 4, surface_->pixelView(), 0, 0, 100, 100,
                    table_.data());  // no tile size: nothing
  EXPECT_EQ(at(0, 0), untouched());
}

TEST_P(PaletteBitmapDraw, NeverPassesASurfaceSmallerThanTheScreen) {
  auto small = VX_ddSurface::createOffscreen(bodyOf<_VX_DisplayDeviceI>(device_), 20, 3,
                                             &GetParam().format, false, {}, "small", nullptr);
  ASSERT_TRUE(small);
  auto bitmap = numbered(30, 4);
  // Under the address sanitizer any write past the 20 x 3 memory would stop the test.
  bitmap->draw(0, 0, 30, 4, small->pixelView(), 5, 1, table_.data());
  // Drawn at (5, 1), the image reaches the last surface pixel (19, 2) with column 19 - 5 = 14 and
  // row 2 - 1 = 1.
  EXPECT_EQ(small->getPixelRaw(19, 2), drawn(bitmap->pixelAt(14, 1)));
  bitmap->drawTiled(0, 0, 7, 2, small->pixelView(), 0, 0, 640, 480, table_.data());
  // With 7 x 2 tiles, column 8 is the second column of the second tile and row 2 the first row of
  // the next one.
  EXPECT_EQ(small->getPixelRaw(8, 2), drawn(bitmap->pixelAt(1, 0)));
}

// Runs each test of the fixture once per entry of kFormats, with the format's name at the end of
// the test name.
INSTANTIATE_TEST_SUITE_P(Formats, PaletteBitmapDraw, testing::ValuesIn(pixeltest::kFormats),
                         pixeltest::formatName);

}  // namespace
