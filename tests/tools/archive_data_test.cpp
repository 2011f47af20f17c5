// SPDX-License-Identifier: GPL-3.0-or-later
// The built picture archive, read back through the toolkit's reader: the ids the game uses,
// the sizes its layout relies on, the font strips, compression and clean colour keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tools/archive/picture_io.h"

using mealgrid::archive::EntryInfo;
using mealgrid::archive::Picture;

namespace {

// Without the environment variable the path is relative to the working directory, so the test then
// has to run from the folder that holds res.
std::string dataPath(const std::string& name) {
  const char* dir = std::getenv("MEALGRID_DATA_DIR");
  return std::string(dir ? dir : ".") + "/res/" + name;
}

// Reads the archive once for the whole suite. The tests share the static lists and must only read
// them.
class BuiltArchive : public ::testing::Test {
 protected:
  // The result is just stored here. SetUp then checks it before each test, so a missing archive
  // fails every test without running its body on empty lists.
  static void SetUpTestSuite() {
    loaded = mealgrid::archive::readArchive(dataPath("images.dat"), pictures, info);
  }
  void SetUp() override { ASSERT_TRUE(loaded) << "res/images.dat is missing from the build tree"; }
  // The checked access throws on an id beyond the list, so a wrong id shows up as a failed test.
  static const Picture& at(int id) { return pictures.at(std::size_t(id)); }

  static bool loaded;
  // The two lists run in parallel: the same id finds a picture here and its entry's details in
  // info.
  static std::vector<Picture> pictures;
  static std::vector<EntryInfo> info;
};
bool BuiltArchive::loaded = false;
std::vector<Picture> BuiltArchive::pictures;
std::vector<EntryInfo> BuiltArchive::info;

// The ids the game draws; every other id stays empty.
std::set<int> usedIds() {
  std::set<int> ids;
  for (int id = 0; id <= 16; ++id) ids.insert(id);
  for (int id : {20, 21, 22, 23, 24, 25,  28,  29,  30,  31,  34,  36,  37,  43,  44,  45, 46,
                 47, 48, 49, 50, 51, 52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62, 65,
                 66, 67, 68, 69, 70, 71,  72,  75,  76,  77,  78,  79,  80,  81,  84,  85, 86,
                 88, 89, 90, 91, 92, 109, 110, 111, 112, 113, 114, 115, 116, 118, 150, 151})
    ids.insert(id);
  for (int id = 119; id <= 147; ++id) ids.insert(id);
  // The notices' caption and their Copy address button, the options' smooth edges.
  for (int id = 105; id <= 108; ++id) ids.insert(id);
  // The mode choice, the paused board and the mode's name on the panel.
  for (int id = 152; id <= 171; ++id) ids.insert(id);
  // Relaxed in the mode choice and on the panel, and the reduced-motion caption.
  for (int id = 93; id <= 98; ++id) ids.insert(id);
  // What a finished game gives back: the summary, the records' tabs and the statistics.
  for (int id :
       {17, 18, 19, 26, 27, 32, 33, 35, 38, 39, 41, 42, 63, 64, 73, 74, 82, 83, 87, 117, 148, 149})
    ids.insert(id);
  for (int id = 99; id <= 104; ++id) ids.insert(id);
  for (int id = 172; id <= 174; ++id) ids.insert(id);
  // The name entry's letter keys and the help page's two keys lines.
  for (int id = 200; id <= 209; ++id) ids.insert(id);
  return ids;
}

// Tells whether a pixel is part of the hole. Paletted pictures compare the palette index; the
// others rebuild 0x00RRGGBB from bytes stored blue, green, red, so 10 20 30 in hex becomes
// 0x302010. Rows follow each other without padding. The position is not checked, so callers must
// stay inside the picture.
bool isKey(const Picture& p, int x, int y) {
  if (!p.transparent) return false;
  if (p.bits == 8) return p.pixels[std::size_t(y) * p.width + x] == p.transparentIndex;
  const std::uint8_t* s = &p.pixels[(std::size_t(y) * p.width + x) * 3];
  return ((std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0]) ==
         (p.colourKey & 0xFFFFFF);
}

TEST_F(BuiltArchive, HoldsExactlyTheIdsTheGameUses) {
  ASSERT_EQ(pictures.size(), 210u);
  const std::set<int> used = usedIds();
  for (int id = 0; id < int(pictures.size()); ++id) {
    SCOPED_TRACE("id " + std::to_string(id));
    if (used.count(id)) {
      EXPECT_FALSE(at(id).empty()) << "a picture the game draws is missing";
      EXPECT_FALSE(info[id].animated);
    } else {
      EXPECT_EQ(info[id].dataOffset, 0u) << "an unused id holds a picture";
    }
  }
}

TEST_F(BuiltArchive, SizesTheLayoutReliesOn) {
  struct Case {
    const char* name;
    int first, last;
    int width, height;  // exact; 0 leaves it free
    int maxWidth, maxHeight;
  };
  // The ids run from first to last, both included, and a 0 in any size column switches that check
  // off. Some sizes depend on each other: the 224 wide track less the 24 wide knob leaves the 200
  // slider steps, so change those two together.
  const Case cases[] = {
      {"food items", 119, 130, 54, 54, 0, 0},
      {"cover", 131, 131, 54, 54, 0, 0},
      {"hover, selection and hint overlays", 132, 139, 54, 54, 0, 0},
      {"slider knob", 69, 70, 24, 0, 0, 0},
      {"slider track and fill, 200 steps", 71, 72, 224, 0, 0, 0},
      {"board background", 118, 118, 470, 480, 0, 0},
      {"main menu buttons", 9, 16, 0, 0, 150, 38},
      {"main menu exit", 20, 21, 0, 0, 150, 38},
      {"main menu continue", 49, 51, 0, 0, 150, 38},
      {"options buttons", 22, 25, 0, 0, 152, 40},
      {"yes and no", 45, 48, 0, 0, 120, 40},
      {"panel buttons", 52, 57, 0, 0, 142, 38},
      {"score box", 111, 111, 0, 0, 146, 480},
      {"name field", 116, 116, 0, 0, 254, 100},
      {"banners fit over the board", 90, 91, 0, 0, 432, 111},
      {"mode buttons", 152, 160, 0, 0, 150, 38},
      {"back", 161, 162, 0, 0, 120, 40},
      {"mode dialog's words fit its card", 163, 166, 0, 0, 300, 40},
      {"paused caption over the board", 167, 168, 0, 0, 432, 111},
      {"mode names fit under the mascot", 169, 171, 0, 0, 130, 26},
  };
  for (const Case& c : cases)
    for (int id = c.first; id <= c.last; ++id) {
      SCOPED_TRACE(std::string(c.name) + ", id " + std::to_string(id));
      const Picture& p = at(id);
      if (p.empty()) continue;  // reported by HoldsExactlyTheIdsTheGameUses
      if (c.width) {
        EXPECT_EQ(p.width, c.width);
      }
      if (c.height) {
        EXPECT_EQ(p.height, c.height);
      }
      if (c.maxWidth) {
        EXPECT_LE(p.width, c.maxWidth);
      }
      if (c.maxHeight) {
        EXPECT_LE(p.height, c.maxHeight);
      }
    }
  // The mascot is cut into four frames of 130 x 170 from one row.
  EXPECT_GE(at(151).width, 520);
  // At least 4 x 130 = 520 across and one full frame in height.
  EXPECT_GE(at(151).height, 170);
  // The level and moves numbers are right-aligned in 100 x 28 boxes at (38, 290) and (38, 318).
  EXPECT_GE(at(150).width, 102);
  // The boxes lie one straight below the other, 290 + 28 = 318, so the frame must hold two rows of
  // 28.
  EXPECT_GE(at(150).height, 56);
}

TEST_F(BuiltArchive, StatesOfOneControlShareOneSize) {
  // A control takes the size of its current picture: its looks must not jump.
  const std::vector<std::vector<int>> groups = {{9, 10},
                                                {11, 12},
                                                {13, 14},
                                                {15, 16},
                                                {20, 21},
                                                {22, 23},
                                                {24, 25},
                                                {28, 29},
                                                {30, 31, 34},
                                                {36, 37},
                                                {43, 44},
                                                {45, 46},
                                                {47, 48},
                                                {49, 50, 51},
                                                {52, 53},
                                                {54, 55},
                                                {56, 57},
                                                {58, 59, 60},
                                                {61, 62},
                                                {65, 66, 67, 68},
                                                {69, 70},
                                                {71, 72},
                                                {132, 133, 134},
                                                {136, 137, 138, 139},
                                                {140, 141, 142, 143},
                                                {144, 145, 146, 147},
                                                {152, 153, 154},
                                                {155, 156, 157},
                                                {158, 159, 160},
                                                {161, 162},
                                                {169, 170, 171}};
  // Each picture is measured against the first of its group, which is enough to make all of them
  // equal. The pair named in a failure therefore always includes that first id.
  for (const auto& g : groups)
    for (int id : g) {
      SCOPED_TRACE("id " + std::to_string(id) + " beside " + std::to_string(g[0]));
      EXPECT_EQ(at(id).width, at(g[0]).width);
      EXPECT_EQ(at(id).height, at(g[0]).height);
    }
}

// The strip's glyphs as the font cuts them from the top row (a marker before every glyph): the
// x of each and its width.
std::vector<std::pair<int, int>> cutGlyphs(const Picture& p) {
  const std::uint8_t marker = p.pixels[0];
  std::vector<std::pair<int, int>> glyphs;
  for (int x = 0; x < p.width; ++x) {
    if (p.pixels[std::size_t(x)] == marker)
      glyphs.emplace_back(x + 1, 0);
    else if (!glyphs.empty())
      ++glyphs.back().second;
  }
  return glyphs;
}

int inkOf(const Picture& p, std::pair<int, int> glyph) {
  int ink = 0;
  for (int x = glyph.first; x < glyph.first + glyph.second; ++x)
    for (int y = 1; y < p.height; ++y) ink += !isKey(p, x, y);
  return ink;
}

TEST_F(BuiltArchive, NameStripsHoldLatinExtendedALettersAfterEmptyControlGlyphs) {
  // Letters of Polish, Czech, Slovak, Hungarian and Croatian names, all of which Comic Neue
  // draws; the long s it lacks stays empty rather than a box.
  const std::u32string drawn =
      U"\u0104\u0105\u0106\u0107\u010C\u010D\u010E\u010F\u0118\u0119"
      U"\u011A\u011B\u0141\u0142\u0143\u0144\u0147\u0148\u0150\u0151"
      U"\u0158\u0159\u015A\u015B\u0160\u0161\u0164\u0165\u016E\u016F"
      U"\u0170\u0171\u0179\u017A\u017B\u017C\u017D\u017E\u0111\u0131"
      U"\u015E\u015F\u0101\u0163";
  for (int id : {113, 114}) {
    SCOPED_TRACE("strip " + std::to_string(id));
    const Picture& p = at(id);
    const std::vector<std::pair<int, int>> glyphs = cutGlyphs(p);
    ASSERT_EQ(glyphs.size(), 0x180u) << "256 byte glyphs, then U+0100 to U+017F";
    for (int k = 224; k < 256; ++k)
      EXPECT_EQ(glyphs[std::size_t(k)].second, 0) << "control " << k - 224;
    for (char32_t c : drawn) {
      SCOPED_TRACE("U+" + std::to_string(unsigned(c)));
      EXPECT_GT(inkOf(p, glyphs[c]), 20);
    }
    EXPECT_EQ(glyphs[0x17F].second, 0) << "a letter the face lacks has no glyph";
  }
}

TEST_F(BuiltArchive, FontStripsCutIntoGlyphsForEveryPrintableCharacter) {
  struct Case {
    const char* name;
    int id;
    int maxHeight;
  };
  const Case cases[] = {
      {"numbers and names", 113, 28}, {"third font", 114, 28}, {"score", 115, 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture& p = at(c.id);
    ASSERT_EQ(p.bits, 8) << "strips are paletted";
    ASSERT_TRUE(p.transparent);
    EXPECT_LE(p.height, c.maxHeight);
    EXPECT_FALSE(p.palettes.empty());
    const std::uint8_t marker = p.pixels[0];
    const std::vector<std::pair<int, int>> glyphs = cutGlyphs(p);
    ASSERT_GE(glyphs.size(), 95u) << "characters 32 to 126";
    for (int ch = 32; ch <= 126; ++ch) {
      SCOPED_TRACE(std::string("character '") + char(ch) + "'");
      const auto [gx, gw] = glyphs[std::size_t(ch - 32)];
      EXPECT_GT(gw, 0);
      int ink = 0;
      for (int x = gx; x < gx + gw; ++x) {
        EXPECT_TRUE(isKey(p, x, 0)) << "row 0 of a glyph is drawn";
        for (int y = 0; y < p.height; ++y) ink += !isKey(p, x, y);
      }
      if (ch == ' ')
        EXPECT_EQ(ink, 0);
      else
        EXPECT_GT(ink, 0) << "the glyph is blank";
    }
    // The marker appears nowhere but the top row's markers, so no glyph is cut short.
    EXPECT_NE(marker, p.transparentIndex);
  }
  // The underscore is the text cursor: it must show clearly.
  const Picture& field = at(113);
  std::vector<int> starts;
  for (int x = 0; x < field.width; ++x)
    if (field.pixels[std::size_t(x)] == field.pixels[0]) starts.push_back(x);
  int ink = 0;
  for (int x = starts[63] + 1; x < starts[64]; ++x)
    for (int y = 0; y < field.height; ++y) ink += !isKey(field, x, y);
  EXPECT_GE(ink, 12);
}

TEST_F(BuiltArchive, EveryEntryIsCompressedUnlessThatMakesItLarger) {
  int compressed = 0;
  for (int id = 0; id < int(pictures.size()); ++id) {
    const Picture& p = at(id);
    if (p.empty()) continue;
    SCOPED_TRACE("id " + std::to_string(id));
    VX_MemoryStream packed, plain;
    std::unique_ptr<VX_StaticImageI>(mealgrid::archive::toImage(p, true))->write(packed);
    std::unique_ptr<VX_StaticImageI>(mealgrid::archive::toImage(p, false))->write(plain);
    EXPECT_EQ(info[id].compressionId, packed.size() < plain.size() ? 1u : 0u);
    compressed += info[id].compressionId == 1;
  }
  EXPECT_GT(compressed, 0);
}

TEST_F(BuiltArchive, ColourKeyedPicturesHaveNoKeyColouredFringe) {
  // A soft edge cut badly leaves pixels that are half key colour: pink-purple next to the hole.
  for (int id = 0; id < int(pictures.size()); ++id) {
    const Picture& p = at(id);
    if (p.empty() || p.bits != 24 || !p.transparent) continue;
    SCOPED_TRACE("id " + std::to_string(id));
    int fringe = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (isKey(p, x, y)) continue;
        const std::uint8_t* s = &p.pixels[(std::size_t(y) * p.width + x) * 3];
        const int r = s[2], g = s[1], b = s[0];
        fringe += r > 150 && b > 150 && g + 90 < std::min(r, b);
      }
    EXPECT_EQ(fringe, 0);
  }
}

TEST_F(BuiltArchive, KeyedPicturesMeetTheKeyWithADarkOutline) {
  // Cut at one half, an edge shows whatever colour it was drawn with: only a dark outline reads
  // cleanly on every ground. (Captions are left out: they sit on the card, rimmed in its colour.)
  struct Case {
    const char* name;
    int first, last;
  };
  const Case cases[] = {
      {"dialog corners", 0, 3},
      // 33 and 39 are captions: the summary's title and the records' column headers.
      {"menu and dialog buttons", 9, 32},
      {"menu and dialog buttons", 34, 38},
      {"menu and dialog buttons", 40, 62},
      {"check boxes and slider", 65, 72},
      {"the menu's title", 86, 86},
      {"banners", 90, 91},
      {"slates and bar", 111, 112},
      {"name field", 116, 116},
      {"foods and cover", 119, 131},
      {"overlays", 132, 139},
      {"help animations", 140, 147},
      {"level frame", 150, 150},
      {"mascot", 151, 151},
  };
  for (const Case& c : cases)
    for (int id = c.first; id <= c.last; ++id) {
      const Picture& p = at(id);
      if (p.empty() || p.bits != 24 || !p.transparent) continue;
      SCOPED_TRACE(std::string(c.name) + ", id " + std::to_string(id));
      int edge = 0, dark = 0;
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
          if (isKey(p, x, y)) continue;
          const bool touches = (x > 0 && isKey(p, x - 1, y)) || (y > 0 && isKey(p, x, y - 1)) ||
                               (x + 1 < p.width && isKey(p, x + 1, y)) ||
                               (y + 1 < p.height && isKey(p, x, y + 1));
          if (!touches) continue;
          const std::uint8_t* s = &p.pixels[(std::size_t(y) * p.width + x) * 3];
          ++edge;
          dark += 0.2126 * s[2] + 0.7152 * s[1] + 0.0722 * s[0] < 90;
        }
      if (edge > 0) {
        EXPECT_GE(dark, edge * 85 / 100) << dark << " of " << edge << " edge pixels are dark";
      }
    }
}

// Mean colour of a food's drawn pixels, as seen with full colour vision or by a deuteranope.
struct Colour {
  // Amounts of light after linear(), where 1 is full strength, not the stored 0 to 255 values.
  double r, g, b;
};

// Turns a stored sRGB value into an amount of light, so that averages and the colour vision matrix
// work on real light. Values up to 10 take the straight line; above that the power curve applies,
// and 128 becomes about 0.22, not one half.
double linear(double v) {
  v /= 255;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Colour meanColour(const Picture& p, bool deuteranope) {
  Colour sum{0, 0, 0};
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (isKey(p, x, y)) continue;
      const std::uint8_t* s = &p.pixels[(std::size_t(y) * p.width + x) * 3];
      double r = linear(s[2]), g = linear(s[1]), b = linear(s[0]);
      if (deuteranope) {
        // Each row of factors adds up to 1 within rounding, so greys pass through unchanged and
        // only differences of hue shrink.
        const double r2 = 0.367322 * r + 0.860646 * g - 0.227968 * b;
        const double g2 = 0.280085 * r + 0.672501 * g + 0.047413 * b;
        const double b2 = -0.011820 * r + 0.042940 * g + 0.968881 * b;
        // The new values wait in r2, g2 and b2 until here because every row needs all three old
        // ones.
        r = r2, g = g2, b = b2;
      }
      sum.r += r, sum.g += g, sum.b += b;
      ++n;
    }
  // A picture with no drawn pixel would give 0 / 0, which is not a number; the comparisons in the
  // test below then fail.
  return {sum.r / n, sum.g / n, sum.b / n};
}

// Straight-line distance in linear light: 0 for equal colours, about 1.73 from black to white.
double distance(const Colour& a, const Colour& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

// How far apart two foods look without colour: the mean difference of their grey levels (as
// the eye grades them, 0 to 1), each laid on the board's cloth, so both the outline and the marks
// inside count.
double lightnessDifference(const Picture& a, const Picture& b) {
  // The cloth's brightness comes to about 0.27 on the scale from 0 to 1.
  const double cloth = (0.2126 * 0x2c + 0.7152 * 0x4a + 0.0722 * 0x60) / 255;
  auto lightness = [cloth](const Picture& p, int x, int y) {
    // Holes take the cloth's value. Where both foods have a hole the difference is 0, and where
    // just one is drawn it counts by how far it stands out from the cloth.
    if (isKey(p, x, y)) return cloth;
    const std::uint8_t* s = &p.pixels[(std::size_t(y) * p.width + x) * 3];
    return (0.2126 * s[2] + 0.7152 * s[1] + 0.0722 * s[0]) / 255;
  };
  double sum = 0;
  for (int y = 0; y < 54; ++y)
    for (int x = 0; x < 54; ++x) sum += std::abs(lightness(a, x, y) - lightness(b, x, y));
  // Divides by the whole cell of 2916 pixels, drawn or not. Both pictures must be 54 x 54, since
  // the loops do not look at their sizes.
  return sum / (54 * 54);
}

TEST_F(BuiltArchive, TwelveFoodsDifferInShapeAndInColourAlsoForDeuteranopes) {
  // Starting b after a takes every pair once: 12 x 11 / 2 = 66 pairs.
  for (int a = 119; a <= 130; ++a)
    for (int b = a + 1; b <= 130; ++b) {
      SCOPED_TRACE("foods " + std::to_string(a) + " and " + std::to_string(b));
      // A mean of 0.05 over 2916 pixels is a total of about 146, as much as 146 pixels changing
      // from black to white.
      EXPECT_GT(lightnessDifference(at(a), at(b)), 0.05) << "shapes too alike in black and white";
      const double seen = distance(meanColour(at(a), false), meanColour(at(b), false));
      const double deut = distance(meanColour(at(a), true), meanColour(at(b), true));
      EXPECT_GT(seen, 0.04) << "colours too alike";
      EXPECT_GT(deut, 0.04) << "colours too alike for a deuteranope";
    }
  for (int id = 119; id <= 130; ++id) {
    SCOPED_TRACE("food " + std::to_string(id));
    int drawn = 0;
    for (int y = 0; y < 54; ++y)
      for (int x = 0; x < 54; ++x) drawn += !isKey(at(id), x, y);
    // More than a quarter of the cell, 2916 / 4 = 729 pixels, has to be drawn.
    EXPECT_GT(drawn, 54 * 54 / 4) << "too small in its cell";
  }
}

}  // namespace
