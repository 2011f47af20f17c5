// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/bitmap_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font_p.h"
#include "toolkit/display/bitmap_p.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/surface.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/vx_string.h"

#include "tests/toolkit/display/pixel_formats.h"

namespace {

constexpr std::uint8_t kMarker = 1;
constexpr int kHeight = 12;

// An 8-bit strip: marker columns in the top row before each glyph, glyph k painted with index
// k % 200 + 20 below its transparent top row.
VX_StaticImageI* stripImage(const std::vector<int>& widths) {
  int w = 1;
  for (int g : widths) w += g + 1;
  auto* dib = new DIB_Section(w, kHeight, 8);
  // The glyphs the drawing tests look for get colours every surface format tells apart.
  std::uint32_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = 0x808080;
  table[kMarker] = 0xFFFFFF;
  table['A' - 32 + 20] = 0xFF0000;
  table['B' - 32 + 20] = 0x00FF00;
  table['_' - 32 + 20] = 0x0000FF;
  table[(0xEB - 32) % 200 + 20] = 0xFFFF00;  // the e with diaeresis
  table[0x141 % 200 + 20] = 0xFF00FF;        // the L with stroke, glyph 0x141
  dib->setColourTable(table);
  int x = 0;
  for (std::size_t k = 0; k <= widths.size(); ++k) {
    dib->row(0)[x] = kMarker;
    for (int y = 1; y < kHeight; ++y)
      dib->row(y)[x] = kMarker;  // the marker colour below the top row is just a colour
    ++x;
    if (k == widths.size()) break;
    for (int c = 0; c < widths[k]; ++c, ++x)
      for (int y = 1; y < kHeight; ++y) dib->row(y)[x] = static_cast<std::uint8_t>(k % 200 + 20);
  }
  auto* image = new VX_StaticImageI(dib);
  image->setTransparentIndex(0);
  return image;
}

// The game's strips: 256 glyphs for the bytes, then Latin Extended-A to U+017F, which the face
// lacks.
std::vector<int> gameWidths() {
  std::vector<int> widths(0x180, 2);
  widths['A' - 32] = 10;
  widths['B' - 32] = 8;
  widths['_' - 32] = 6;
  widths[0xEB - 32] = 7;
  widths[224] = 3;  // character 0
  widths[255] = 4;  // character 31
  widths[0x141] = 9;
  widths[0x17F] = 0;
  return widths;
}

using pixeltest::Format;

class FontTest : public testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    format_ = GetParam().format;
    device_ = createEmptyDisplayDevice(nullptr, &format_);
    target_ =
        VX_ddSurface::createOffscreen(body(), 640, 480, &format_, false, {}, "target", nullptr);
    image_.reset(stripImage(gameWidths()));
    strip_ =
        std::make_unique<VX_StaticBitmap>(new VX_StaticBitmapI(body(), image_.get(), ""), true);
    font_ = std::make_unique<VX_BitmapFont>(*strip_);
    clear();
  }
  _VX_DisplayDeviceI* body() { return bodyOf<_VX_DisplayDeviceI>(device_); }
  void clear() {
    VX_Rect all{0, 0, 640, 480};
    target_->fillRect(&all, 0);
  }
  // The glyph whose colour is at (x, y): 'A', 'B' or '_' as glyph numbers, -1 for the
  // background, -2 for any other glyph.
  int glyphAt(int x, int y) const {
    const std::uint32_t v = target_->getPixelRaw(x, y);
    if (v == 0) return -1;
    const auto is = [&](std::uint32_t c) {
      return v == VX_MapColorToFormat(
                      format_, {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                static_cast<std::uint8_t>(c >> 16)});
    };
    if (is(0xFF0000)) return 'A' - 32;
    if (is(0x00FF00)) return 'B' - 32;
    if (is(0x0000FF)) return '_' - 32;
    if (is(0xFFFF00)) return 0xEB - 32;
    if (is(0xFF00FF)) return 0x141;
    return -2;
  }
  // Columns [from, to) of row y show glyph k; the columns around them do not.
  void expectRun(int from, int to, int y, int k) const {
    for (int x = from; x < to; ++x) EXPECT_EQ(glyphAt(x, y), k) << "column " << x;
  }

  VX_PixelFormat format_;
  VX_DisplayDevice device_;
  std::unique_ptr<VX_ddSurface> target_;
  std::unique_ptr<VX_StaticImageI> image_;
  std::unique_ptr<VX_StaticBitmap> strip_;
  std::unique_ptr<VX_BitmapFont> font_;
};

TEST(BitmapFontCut, GlyphsBeginAfterEveryMarker) {
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr);
  auto* d = bodyOf<_VX_DisplayDeviceI>(device);
  struct Case {
    const char* name;
    int width;
    std::vector<int> markers;
    std::vector<VX_BitmapFontI::Glyph> glyphs;  // the first glyphs; all later ones have width 0
  };
  std::vector<int> many;
  for (int i = 0; i < 300; ++i) many.push_back(i);
  const Case cases[] = {
      {"ThreeMarkers", 14, {0, 5, 9}, {{1, 4}, {6, 3}, {10, 4}}},
      {"AdjacentMarkers", 6, {0, 1, 4}, {{1, 0}, {2, 2}, {5, 1}}},
      {"MoreThan256Markers", 300, many, {{1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* dib = new DIB_Section(c.width, 5, 8);
    for (int m : c.markers) dib->row(0)[m] = 7;
    for (int x = 0; x < c.width; ++x)
      dib->row(3)[x] = 7;  // the marker value below the top row is ignored
    std::unique_ptr<VX_StaticImageI> image(new VX_StaticImageI(dib));
    VX_StaticBitmapI strip(d, image.get(), "");
    VX_BitmapFontI font(&strip);
    EXPECT_EQ(font.height(), 5);
    for (std::size_t k = 0; k < c.glyphs.size(); ++k) {
      EXPECT_EQ(font.glyph(static_cast<int>(k)).x, c.glyphs[k].x) << k;
      EXPECT_EQ(font.glyph(static_cast<int>(k)).width, c.glyphs[k].width) << k;
    }
    if (c.markers.size() < 256)
      for (std::size_t k = c.markers.size(); k < 256; ++k)
        EXPECT_EQ(font.glyph(static_cast<int>(k)).width, 0) << k;
    else
      EXPECT_EQ(font.glyph(255).x, 256);
  }
}

TEST(BitmapFontCut, TrueColourStripsReadTheirTopRow) {
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr);
  auto* dib = new DIB_Section(8, 3, 24);
  for (int x : {0, 3}) dib->row(0)[3 * x + 2] = 0xFF;  // red markers
  std::unique_ptr<VX_StaticImageI> image(new VX_StaticImageI(dib));
  VX_StaticBitmap strip(new VX_StaticBitmapI(bodyOf<_VX_DisplayDeviceI>(device), image.get(), ""),
                        true);
  VX_BitmapFont font(strip);
  EXPECT_EQ(font.getCharWidth(' '), 2);
  EXPECT_EQ(font.getCharWidth('!'), 4);
  EXPECT_EQ(font.getHeight(), 3);
  VX_StaticBitmap none(nullptr, true);
  VX_BitmapFont noFont(none);
  EXPECT_FALSE(noFont);
  EXPECT_EQ(noFont.measure("abc", 3), 0);
}

TEST_P(FontTest, MeasureAddsSpacingAfterEveryGlyph) {
  font_->setSpacing(-2);
  const struct {
    const char* text;
    int n, width;
  } cases[] = {{"AB", 2, 14}, {"", 0, 0},         {"AB", -1, 0},
               {"AB", 1, 8},  {"\x01", 1, 2 - 2}, {"\x1F", 1, 4 - 2}};
  for (const auto& c : cases)
    EXPECT_EQ(font_->measure(c.text, c.n), c.width) << c.text << " " << c.n;
  const struct {
    const char* name;
    const char* text;
    int n, width;
  } utf8[] = {
      {"UTF-8", "A\xc3\xab", 3, 8 + 5},
      {"a byte that is no UTF-8 reads as its Latin-1 character", "A\xeb", 2, 8 + 5},
      {"a character with no glyph advances by the spacing", "\xe2\x82\xac", 3, -2},
      {"a length ending inside a character", "A\xc3\xab", 2, 8 + 0},
      {"Latin Extended-A beyond the byte glyphs", "A\xc5\x81", 3, 8 + 7},
      {"a code point past the strip", "\xc6\x80", 2, -2},
  };
  for (const auto& c : utf8) EXPECT_EQ(font_->measure(c.text, c.n), c.width) << c.name;
  EXPECT_TRUE(font_->canDraw('A'));
  EXPECT_TRUE(font_->canDraw(0xEB));
  EXPECT_FALSE(font_->canDraw(0x20AC));
  EXPECT_TRUE(font_->canDraw(0x141));
  EXPECT_FALSE(font_->canDraw(0x17F)) << "an empty glyph";
  EXPECT_FALSE(font_->canDraw(31));  // control characters never, whatever glyph 255 holds
  const char zero[] = {0};
  EXPECT_EQ(font_->measure(zero, 1), 1);  // character 0 is glyph 224
  EXPECT_EQ(font_->getCharWidth(0), 3);
  EXPECT_EQ(font_->getCharWidth(31), 4);
  EXPECT_EQ(font_->getCharWidth(0x141), 9);
  EXPECT_EQ(font_->getCharWidth(0x180), 0);
  EXPECT_EQ(font_->getCharWidth(-1), 0);
  EXPECT_EQ(font_->measure(VX_String("AB"), 2), 14);
}

TEST_P(FontTest, WorkedExampleOverlapsByTheSpacing) {
  font_->setSpacing(-2);
  font_->drawClipped(target_.get(), 100, 50, VX_Rect{0, 0, 640, 480}, "AB", 0, 0);
  // B is drawn first at 108..115, then A at 100..109 over its first two columns.
  expectRun(100, 110, 55, 'A' - 32);
  expectRun(110, 116, 55, 'B' - 32);
  EXPECT_EQ(glyphAt(99, 55), -1);
  EXPECT_EQ(glyphAt(116, 55), -1);
  EXPECT_EQ(glyphAt(105, 50), -1);  // the glyphs' top row is transparent
}

TEST_P(FontTest, Utf8TextDrawsTheLatin1AndLatinExtendedAGlyphs) {
  font_->drawClipped(target_.get(), 100, 50, VX_Rect{0, 0, 640, 480},
                     "A\xc5\x81"
                     "B",
                     0, 0);
  expectRun(100, 110, 55, 'A' - 32);
  expectRun(110, 119, 55, 0x141);
  expectRun(119, 127, 55, 'B' - 32);
  EXPECT_EQ(glyphAt(127, 55), -1);

  for (const char* text : {"A\xc3\xab", "A\xeb"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    clear();
    font_->drawClipped(target_.get(), 100, 50, VX_Rect{0, 0, 640, 480}, text, 0, 0);
    expectRun(100, 110, 55, 'A' - 32);
    expectRun(110, 117, 55, 0xEB - 32);
    EXPECT_EQ(glyphAt(117, 55), -1);
  }
}

TEST_P(FontTest, TextWiderThanTheBoxKeepsItsEnd) {
  // Five 10-pixel glyphs in a box from 50 to 80: the end moves to 78 and the first glyphs are
  // cut at 51.
  font_->drawAligned(target_.get(), 50, 0, 30, 20, "AAAAA", 0, 3, 0, 0);
  EXPECT_EQ(glyphAt(50, 5), -1);
  expectRun(51, 78, 5, 'A' - 32);
  EXPECT_EQ(glyphAt(78, 5), -1);
}

TEST_P(FontTest, CursorFollowsTheTextAndIsCutAtTheBox) {
  // The clip's left edge is one pixel inside the box, so a glyph at the box's edge loses its
  // first column.
  font_->drawAligned(target_.get(), 200, 0, 100, 20, "A", 0, 3, 0, 1);
  EXPECT_EQ(glyphAt(200, 5), -1);
  expectRun(201, 210, 5, 'A' - 32);
  expectRun(210, 216, 5, '_' - 32);
  EXPECT_EQ(glyphAt(216, 5), -1);
  // A text that fills its box leaves the cursor its first 2 columns.
  font_->drawAligned(target_.get(), 300, 0, 12, 20, "A", 0, 3, 0, 1);
  expectRun(310, 312, 5, '_' - 32);
  EXPECT_EQ(glyphAt(312, 5), -1);
  font_->drawAligned(target_.get(), 400, 0, 100, 20, "A", 0, 3, 0, 0);
  EXPECT_EQ(glyphAt(410, 5), -1);
}

TEST_P(FontTest, AlignmentInTheBox) {
  const struct {
    const char* name;
    int hAlign, vAlign, left, top;
  } cases[] = {
      {"CentreMiddle", 1, 4, 56, 24}, {"RightBottom", 2, 5, 100, 38}, {"LeftTop", 0, 3, 11, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    font_->drawAligned(target_.get(), 10, 10, 100, 40, "B", c.hAlign, c.vAlign, 0, 0);
    // 'B' is 8 wide; right alignment ends at the box's right edge minus 2; left alignment
    // loses the glyph's first column to the clip.
    const int first = c.hAlign == 0 ? c.left - 1 : c.left;
    expectRun(c.left, first + 8, c.top + 1, 'B' - 32);
    EXPECT_EQ(glyphAt(c.left - 1, c.top + 1), -1);
    EXPECT_EQ(glyphAt(c.left, c.top), -1);
    EXPECT_EQ(glyphAt(c.left, c.top + kHeight), -1);
  }
  // An odd difference rounds towards minus infinity: width 13 and a 10-wide glyph start at +1.
  clear();
  font_->drawAligned(target_.get(), 20, 0, 13, 20, "A", 1, 3, 0, 0);
  expectRun(21, 31, 3, 'A' - 32);
  EXPECT_EQ(glyphAt(20, 3), -1);
}

TEST_P(FontTest, DrawsThroughTheSurfaceTextCall) {
  target_->drawText(0, 100, 200, 30, "AB", font_->surfaceFont(), {}, 0, 0, 3, 0, 0);
  expectRun(1, 10, 105, 'A' - 32);
  expectRun(10, 18, 105, 'B' - 32);
  // A palette the strip does not have draws nothing.
  clear();
  font_->drawAligned(target_.get(), 0, 100, 200, 30, "AB", 0, 3, 1, 0);
  EXPECT_EQ(glyphAt(2, 105), -1);
}

INSTANTIATE_TEST_SUITE_P(Formats, FontTest, testing::ValuesIn(pixeltest::kFormats),
                         pixeltest::formatName);

}  // namespace
