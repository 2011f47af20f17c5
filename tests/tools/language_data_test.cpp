// SPDX-License-Identifier: GPL-3.0-or-later
// The languages' pictures: every built overlay holds the pictures with words that differ from the
// English ones, at the English picture's size; a text too long for its picture is drawn smaller
// down to a floor, else the build stops naming it; the help page's texts are wrapped and never
// drawn smaller; the compiled catalogues read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "toolkit/graphics/image.h"
#include "toolkit/graphics/overlay_file.h"
#include "tools/archive/picture_io.h"
#include "tools/assetbuild/catalogue.h"
#include "tools/assetbuild/pictures.h"
#include "tools/assetbuild/raster.h"
#include "tools/assetbuild/text.h"

using mealgrid::archive::Picture;
using namespace mealgrid::assets;

namespace {

// Joins a name onto the directory in MEALGRID_DATA_DIR, or onto the current directory when that
// variable is unset, so the tests read the data of the build that runs them.
std::string built(const std::string& name) {
  const char* dir = std::getenv("MEALGRID_DATA_DIR");
  return std::string(dir ? dir : ".") + "/" + name;
}

// Takes the language codes from the .po file names, so pt_BR.po gives "pt_BR". A directory is
// listed in no set order, hence the sort: the languages are then tested in the same order on every
// machine.
std::vector<std::string> catalogueCodes() {
  std::vector<std::string> codes;
  for (const auto& file : std::filesystem::directory_iterator(MEALGRID_ASSET_DIR "/po"))
    if (file.path().extension() == ".po") codes.push_back(file.path().stem().string());
  std::sort(codes.begin(), codes.end());
  return codes;
}

TEST(LanguageData, EveryOverlayHoldsTheWordedPicturesThatDifferAtTheEnglishSize) {
  PictureSet english;
  std::string error;
  ASSERT_TRUE(buildPictures(MEALGRID_ASSET_DIR, english, error)) << error;
  // A set, because membership is asked for each id of each overlay below.
  const std::set<int> worded(english.worded.begin(), english.worded.end());
  // Buttons in all their looks, captions, the about and help pages, banners, the level frame;
  // never a food, a font strip or the board.
  for (int id : {9, 10, 34, 58, 59, 60, 75, 80, 85, 90, 109, 110, 150})
    EXPECT_TRUE(worded.count(id)) << id;
  for (int id : {8, 113, 118, 119, 151}) EXPECT_FALSE(worded.count(id)) << id;

  // The list that follows is a minimum: a further catalogue does not fail it, and the loop below
  // tests that language as well.
  const std::vector<std::string> codes = catalogueCodes();
  for (const char* code :
       {"cs", "da", "de", "es", "fi", "fr", "hu", "it", "nb", "nl", "pl", "pt", "pt_BR", "sv"})
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    // The overlay as the game reads it, laid over the built archive.
    std::vector<Picture> overlay(english.pictures.size());
    {
      // The streams, the table and the directory live only in this block; what is kept of them is
      // the pictures taken into the overlay vector.
      VX_FileStream file(built("res/images.dat"), "rb");
      std::unique_ptr<VX_ImageTable> table = createImageTable(&file);
      ASSERT_TRUE(table);
      table->loadAll();
      // With everything loaded the table no longer needs the file, so it is detached from the
      // stream before the overlay is read against it.
      table->attachStream(nullptr);
      std::vector<std::uint8_t> archive;
      ASSERT_EQ(VX_ReadOverlayFile(built("res/lang/" + code + ".dat"), *table, archive),
                VX_OverlayRead::Read);
      // The stream reads straight from the archive vector, so that vector must neither change nor
      // go away while the directory is in use.
      VX_MemoryStream stream(archive.data(), archive.size());
      VX_ImageDir dir(stream);
      EXPECT_EQ(std::size_t(dir.count()), english.pictures.size());
      // Both limits are needed: the count check above only records a failure and carries on, so a
      // longer directory would otherwise write past the overlay vector. An id with no entry, or
      // with a data offset of 0, has no picture and is passed over.
      for (int id = 0; id < dir.count() && std::size_t(id) < overlay.size(); ++id)
        if (dir.entryAt(id) && dir.entryAt(id)->dataOffset() != 0)
          mealgrid::archive::fromImage(dir.imageAt(id), overlay[std::size_t(id)]);
      dir.attachStream(nullptr);
    }
    // It holds the worded pictures that differ from the English ones, and no other.
    int translated = 0;
    for (std::size_t id = 0; id < overlay.size(); ++id) {
      // A missing picture is no failure by itself; too many of them are caught by the count after
      // the loop.
      if (overlay[id].empty()) continue;
      EXPECT_TRUE(worded.count(int(id))) << "id " << id;
      const Picture& mine = overlay[id];
      const Picture& base = english.pictures[id];
      EXPECT_EQ(mine.width, base.width) << "id " << id;
      EXPECT_EQ(mine.height, base.height) << "id " << id;
      EXPECT_EQ(mine.transparent, base.transparent) << "id " << id;
      EXPECT_NE(mine.pixels, base.pixels) << "id " << id << " is the English one";
      // The count must exceed three quarters of the worded pictures in whole numbers: with 50 of
      // them, 50 * 3 / 4 is 37, so at least 38 must be translated.
      ++translated;
    }
    // A few words ("OK", "Menu") may read the same; most do not.
    EXPECT_GT(translated, int(worded.size()) * 3 / 4);
  }
}

// The columns of a canvas that hold ink.
std::pair<int, int> inkColumns(Canvas& c) {
  // Cairo may still hold back drawing, so the surface is flushed before its pixels are read
  // directly.
  cairo_surface_flush(c.surface());
  // These starting values are what an empty canvas returns, the canvas width and -1; callers test
  // for -1 to show that nothing was drawn.
  int left = c.width(), right = -1;
  // The top byte of a pixel is its opacity. Only pixels at least half opaque count, so faint
  // smoothed edges do not widen the result.
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if ((c.at(x, y) >> 24) >= 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right};
}

TEST(LanguageData, ATextTooWideIsDrawnSmallerDownToTheFloorAndOtherwiseNotAtAll) {
  Font face("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf");
  ASSERT_TRUE(face.ok());
  TextStyle style;
  style.font = &face;
  style.size = 20;
  // Without a rim the ink is that of the letters alone and can be compared with the measured text
  // width.
  style.rimWidth = 0;
  const std::string text = "Ein ziemlich langer Satz";
  // Nothing is drawn here; the canvas only supplies a context to measure with.
  Canvas probe(8, 8);
  const double full = textWidth(probe.cr(), style, text);
  ASSERT_GT(full, 100);
  // The floor is three quarters of the style's size: 20 gives 15.
  EXPECT_DOUBLE_EQ(floorSize(style), 15);

  struct Case {
    const char* name;
    double boxWidth;
    bool drawn;
    double minInk, maxInk;  // the ink's width, in pixels
  };
  // The widths are shares of the full width, so they follow the font. At 0.9 the text needs about
  // size 18 and at 0.76 about 15.2, both above the floor of 15; at 0.7 it would need 14, so it is
  // refused.
  const Case cases[] = {
      {"room to spare: the style's size", full + 20, true, full - 4, full + 2},
      {"a little too wide: smaller, filling the box", full * 0.9, true, full * 0.9 - 8, full * 0.9},
      {"just fits at the floor", full * 0.76, true, full * 0.76 - 8, full * 0.76},
      {"too wide even at the floor", full * 0.7, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box starts at column 20 and the canvas leaves about as much free on its right, so ink
    // that strays out of the box shows up in the columns instead of being cut off.
    const int width = int(c.boxWidth) + 40;
    Canvas canvas(width, 40);
    TextOverflow overflow;
    const bool drawn = drawTextBox(canvas.cr(), style, text, 20, 0, c.boxWidth, 40, 1, &overflow);
    EXPECT_EQ(drawn, c.drawn);
    const auto [left, right] = inkColumns(canvas);
    if (c.drawn) {
      EXPECT_GE(right - left + 1, c.minInk);
      EXPECT_LE(right - left + 1, c.maxInk + 1);
      EXPECT_GE(left, 19);
      EXPECT_LE(right, 20 + c.boxWidth + 1);
    } else {
      EXPECT_EQ(right, -1) << "nothing is drawn";
      EXPECT_EQ(overflow.text, text);
      // The overflow reports the floor size, the last one allowed, not the style's 20.
      EXPECT_DOUBLE_EQ(overflow.size, 15);
      EXPECT_GT(overflow.neededWidth, c.boxWidth);
      EXPECT_DOUBLE_EQ(overflow.boxWidth, c.boxWidth);
    }
  }
}

TEST(LanguageData, TheBuildStopsOnATranslationThatCannotFitNamingTheIdTheTextAndTheSpace) {
  Catalogue longer;
  longer.add("Yes", "Ja, ganz bestimmt und ohne jeden Zweifel");
  PictureSet set;
  std::string error;
  EXPECT_FALSE(buildPictures(MEALGRID_ASSET_DIR, set, error, &longer));
  // The button's picture is 120 x 38, as checked further down, but its text has only 106 x 33 of
  // that, and the message must give the smaller space.
  EXPECT_NE(error.find("id 45"), std::string::npos) << error;
  EXPECT_NE(error.find("\"Ja, ganz bestimmt und ohne jeden Zweifel\""), std::string::npos) << error;
  EXPECT_NE(error.find("needs "), std::string::npos) << error;
  EXPECT_NE(error.find("the space is 106 x 33"), std::string::npos) << error;

  // A little too long is drawn smaller, in a picture of the English size.
  Catalogue slightly;
  slightly.add("Yes", "Jawohl, los!");
  // The same set and error are used again after the failed build, so this also shows that a
  // failure leaves nothing behind that spoils the next build.
  ASSERT_TRUE(buildPictures(MEALGRID_ASSET_DIR, set, error, &slightly)) << error;
  EXPECT_EQ(set.pictures[45].width, 120);
  EXPECT_EQ(set.pictures[45].height, 38);
  EXPECT_TRUE(set.pictures[119].empty()) << "a language draws only pictures with words";
}

TEST(LanguageData, WrappedTextsBreakAtBlanksAndStayAtTheirSize) {
  Font face("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf");
  ASSERT_TRUE(face.ok());
  TextStyle style;
  style.font = &face;
  style.size = 16;
  style.rimWidth = 0;
  Canvas probe(8, 8);
  // Rooms are measured with the same face and size as the wrapping, so the expected breaks do not
  // hang on fixed pixel numbers.
  auto width = [&](const char* text) { return textWidth(probe.cr(), style, text); };

  struct Case {
    const char* name;
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  // The blank or bar at a break is dropped from both lines. In the French case "faites-le glisser"
  // would fit, but the blank before the colon is no place to break, so "glisser" moves down
  // together with its colon.
  const Case cases[] = {
      {"fits on one line", "Fill the bar", width("Fill the bar") + 1, {"Fill the bar"}},
      {"breaks at the last blank that fits",
       "Fill the bar to finish",
       width("Fill the bar") + 1,
       {"Fill the bar", "to finish"}},
      {"a bar breaks a line whatever the room", "Classic|Timed", 400, {"Classic", "Timed"}},
      {"a word wider than the room stays whole", "Bar Nachbarfeld", 20, {"Bar", "Nachbarfeld"}},
      {"a French stop mark stays on its word's line",
       "faites-le glisser : ils",
       width("faites-le glisser") + 1,
       {"faites-le", "glisser : ils"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapLines(probe.cr(), style, c.text, c.width), c.lines);
  }

  // Drawn wrapped, the letters keep their size: the two lines' ink is as wide as the wider
  // line's at the style's size. A box too low for the lines draws nothing and says so.
  const std::string text = "Lines of three or more are eaten.";
  // Room for the first four words and 2 pixels more, so "more" has to start the second line.
  const double room = width("Lines of three or") + 2;
  Canvas canvas(int(room) + 40, 80);
  TextOverflow overflow;
  ASSERT_TRUE(drawWrappedTextBox(canvas.cr(), style, text, 20, 0, room, 80, 0, &overflow));
  const auto [left, right] = inkColumns(canvas);
  // Ink is a little narrower than the measured width, which includes the space at the sides of the
  // letters; hence the 4 pixels of tolerance.
  EXPECT_GE(right - left + 1, width("Lines of three or") - 4);
  EXPECT_LE(right, 20 + room + 1);
  // 24 pixels are too low for two lines of size 16, while the width is the one that worked above.
  Canvas low(int(room) + 40, 24);
  EXPECT_FALSE(drawWrappedTextBox(low.cr(), style, text, 20, 0, room, 24, 0, &overflow));
  EXPECT_EQ(inkColumns(low).second, -1) << "nothing is drawn";
  EXPECT_DOUBLE_EQ(overflow.size, 16) << "never smaller";
  EXPECT_GT(overflow.neededHeight, 24);
}

TEST(LanguageData, AHelpTextThatWouldNeedShrinkingStopsTheBuildNamingPictureLanguageAndText) {
  struct Case {
    const char* name;
    const char* original;
    const char* translation;
    const char* picture;  // as the message names it
    bool builds;
  };
  // The last case has no picture name, since its build succeeds and the loop goes on before the
  // name is used.
  const Case cases[] = {
      {"too long for its block of the page",
       "Lines of three or more are eaten. Longer lines score more!",
       "Reihen aus drei oder mehr gleichen Speisen werden sofort gegessen, und je länger die "
       "Reihe ist, desto mehr Punkte gibt es dafür am Ende jeder Runde!",
       "HelpHowToPlay (id 109)", false},
      {"a caption beside the box that would need a second line", "Don't show this again",
       "Diese Seite beim nächsten Spielbeginn nicht mehr anzeigen", "DontShowAgainCaption (id 79)",
       false},
      {"longer than the English but wrapped into its room", "Fill the bar to finish the level.",
       "Füll den Balken ganz, dann ist das Level geschafft.", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Catalogue catalogue;
    // A catalogue filled by hand has no file header to take its language from, so it is set here
    // for the message to name.
    catalogue.setLanguage("de");
    catalogue.add(c.original, c.translation);
    PictureSet set;
    std::string error;
    EXPECT_EQ(buildPictures(MEALGRID_ASSET_DIR, set, error, &catalogue), c.builds) << error;
    if (c.builds) continue;
    EXPECT_NE(error.find(std::string(c.picture) + ", de: \"" + c.translation + "\""),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("never drawn smaller"), std::string::npos) << error;
  }
}

TEST(LanguageData, CompiledCataloguesReadBackAndDamagedOnesAreRefused) {
  Catalogue german;
  std::string error;
  const std::string path = built("locale/de/LC_MESSAGES/mealgrid.mo");
  ASSERT_TRUE(german.read(path, error)) << error;
  EXPECT_EQ(german.translatePictureText("Help"), "Hilfe");
  // The bar that marks a line break is part of the text looked up and comes back in the
  // translation.
  EXPECT_EQ(german.translatePictureText("Thank you for playing!|Enjoy your meal."),
            "Danke fürs Spielen!|Guten Appetit!");
  // A text without a translation comes back unchanged, so its picture keeps the English words.
  EXPECT_EQ(german.translatePictureText("Not in any catalogue"), "Not in any catalogue");
  EXPECT_EQ(german.language(), "de") << "from the header, for the builder's messages";

  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The process id keeps test programs running at the same time from writing to one another's
  // file.
  const std::string damaged =
      ::testing::TempDir() + "/damaged-" + std::to_string(::getpid()) + ".mo";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // A .mo file starts with a header of 28 bytes, so 40 bytes keep the header whole and cut what
  // follows it. The text case is a .po source, which lacks the binary format's opening mark.
  const Case cases[] = {{"empty", ""},
                        {"not a catalogue", "msgid \"Help\"\nmsgstr \"Hilfe\"\n"},
                        {"cut in its tables", bytes.substr(0, 40)},
                        {"cut in its texts", bytes.substr(0, bytes.size() / 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The unnamed stream is closed at the end of this statement, so all the bytes are in the file
    // before it is read.
    std::ofstream(damaged, std::ios::binary) << c.bytes;
    Catalogue catalogue;
    EXPECT_FALSE(catalogue.read(damaged, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
