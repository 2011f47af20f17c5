// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "tools/assetbuild/raster.h"

namespace mealgrid::assets {

namespace {

// Measures text in FreeType faces and draws it into boxes through cairo. Text is split into lines,
// a layout pass places them and unites the extents of their ink, and only if that ink fits does a
// second pass with the same layout draw them. Plain boxes may shrink the letters step by step,
// while wrapped text keeps its size. A style only points to its font, which must live as long as
// the style is used, and the faces share one library set up on first use.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// Starts with one empty line, so empty text yields one line and "a||b" three, the middle one
// blank.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '|')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

void useStyle(cairo_t* cr, const TextStyle& s) {
  cairo_set_font_face(cr, s.font->face());
  cairo_set_font_size(cr, s.size);
}

}  // namespace

// A file that cannot be opened leaves both members null, which ok() and hasGlyph() report as
// false.
Font::Font(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(library(), path.c_str(), 0, &face) != 0) return;
  ftFace_ = face;
  face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
}

// The cairo face does not own the FreeType face it wraps, so both are released here, the wrapper
// first.
Font::~Font() {
  if (face_) cairo_font_face_destroy(face_);
  if (ftFace_) FT_Done_Face(static_cast<FT_Face>(ftFace_));
}

bool Font::hasGlyph(std::uint32_t code) const {
  return ftFace_ && FT_Get_Char_Index(static_cast<FT_Face>(ftFace_), code) != 0;
}

// Returns the advance, which counts side bearings and blanks, not the width of the ink. The
// style's font stays set on `cr`.
double textWidth(cairo_t* cr, const TextStyle& s, const std::string& text) {
  useStyle(cr, s);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.x_advance;
}

void drawTextLine(cairo_t* cr, const TextStyle& s, const std::string& text, double x,
                  double baseline, int align) {
  const double w = textWidth(cr, s, text);
  if (align == 1) x -= w / 2;
  if (align == 2) x -= w;
  cairo_save(cr);
  useStyle(cr, s);
  // cairo_save does not cover the current path, so leftovers would otherwise be stroked and filled
  // along with the letters.
  cairo_new_path(cr);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text.c_str());
  if (s.rimWidth > 0) {
    setColour(cr, s.rim);
    // A stroke straddles the outline, so a rim of 2 needs a line of 4; the fill drawn afterwards
    // covers the inner half.
    cairo_set_line_width(cr, 2 * s.rimWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setColour(cr, s.fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {

// Bounds of the drawn letters in canvas coordinates; `any` stays false when no line leaves a mark.
struct Ink {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
};

// Lays the lines out as drawTextBox draws them: the block of capitals centred in the box, one
// baseline per line. Calls `line` with each line, its anchor x and its baseline; returns the
// union of the letters' ink.
template <class LineFn>
Ink layOut(cairo_t* cr, const TextStyle& s, const std::vector<std::string>& lines, double x,
           double y, double w, double h, int align, LineFn line) {
  useStyle(cr, s);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double lineHeight = s.size * s.lineGap;
  const double capHeight = fe.ascent * 0.78;  // cap height approx.
  // From the top of the first line's capitals to the last baseline. With ascent 16, size 16 and
  // gap 1.15, two lines take 12.48 + 18.4 = 30.88; in a box 60 high the baselines fall at 27.04
  // and 45.44, leaving 14.56 above and below.
  const double inkHeight = capHeight + lineHeight * double(lines.size() - 1);
  double baseline = y + (h - inkHeight) / 2 + capHeight;
  const double ax = align == 0 ? x : align == 1 ? x + w / 2 : x + w;
  Ink ink;
  for (const std::string& text : lines) {
    // Set again for each line because the callback may have changed the font.
    useStyle(cr, s);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // A blank line adds no ink but still moves the baseline on.
    if (ext.width > 0 && ext.height > 0) {
      // Must match the shift in drawTextLine, or the ink measured would not be the ink drawn.
      const double left = ax - (align == 1 ? ext.x_advance / 2 : align == 2 ? ext.x_advance : 0);
      const Ink here{left + ext.x_bearing, baseline + ext.y_bearing,
                     left + ext.x_bearing + ext.width, baseline + ext.y_bearing + ext.height, true};
      if (!ink.any) {
        ink = here;
      } else {
        ink.left = std::min(ink.left, here.left);
        ink.top = std::min(ink.top, here.top);
        ink.right = std::max(ink.right, here.right);
        ink.bottom = std::max(ink.bottom, here.bottom);
      }
    }
    line(text, ax, baseline);
    baseline += lineHeight;
  }
  return ink;
}

}  // namespace

// Size 40 may shrink to 30 and size 14 to 12, while a style of 12 or less keeps its own size.
double floorSize(const TextStyle& s) {
  return s.size <= 12 ? s.size : std::max(12.0, s.size * 0.75);
}

namespace {

// A pixel of slack: the faces' extents come rounded to whole pixels.
constexpr double kSlack = 1;

// Text without ink fits any box. Only the letters are measured, not the rim around them.
bool inkFits(const Ink& ink, double x, double y, double w, double h) {
  return !ink.any || (ink.left >= x - kSlack && ink.right <= x + w + kSlack &&
                      ink.top >= y - kSlack && ink.bottom <= y + h + kSlack);
}

void drawLines(cairo_t* cr, const TextStyle& s, const std::vector<std::string>& lines, double x,
               double y, double w, double h, int align) {
  layOut(cr, s, lines, x, y, w, h, align, [&](const std::string& line, double ax, double baseline) {
    drawTextLine(cr, s, line, ax, baseline, align);
  });
}

}  // namespace

bool drawTextBox(cairo_t* cr, const TextStyle& s, const std::string& text, double x, double y,
                 double w, double h, int align, TextOverflow* overflow) {
  const std::vector<std::string> lines = splitLines(text);
  auto fits = [&](const Ink& ink) { return inkFits(ink, x, y, w, h); };
  auto nothing = [](const std::string&, double, double) {};
  TextStyle sized = s;
  const double smallest = floorSize(s);
  Ink ink = layOut(cr, sized, lines, x, y, w, h, align, nothing);
  // Each step needs a new layout, since the size moves the baselines as well as the widths. The
  // loop stops before passing the floor: 16.5 has a floor of 12.375 and ends at 12.5, the size
  // reported on overflow.
  while (!fits(ink) && sized.size - 0.25 >= smallest - 1e-9) {
    sized.size -= 0.25;
    ink = layOut(cr, sized, lines, x, y, w, h, align, nothing);
  }
  if (!fits(ink)) {
    if (overflow) *overflow = {text, sized.size, ink.right - ink.left, ink.bottom - ink.top, w, h};
    return false;
  }
  drawLines(cr, sized, lines, x, y, w, h, align);
  return true;
}

std::vector<std::string> wrapLines(cairo_t* cr, const TextStyle& s, const std::string& text,
                                   double width) {
  std::vector<std::string> out;
  for (const std::string& line : splitLines(text)) {
    // The pieces a line may break between: words, with a stop mark set off by a blank (French
    // "voisin :") kept on its word's line.
    std::vector<std::string> words;
    // The <= lets an empty line yield one empty word, so it survives as a blank line.
    for (std::size_t at = 0; at <= line.size();) {
      std::size_t blank = line.find(' ', at);
      if (blank == std::string::npos) blank = line.size();
      const std::string word = line.substr(at, blank - at);
      const bool mark = !word.empty() && std::string(":;!?").find(word[0]) != std::string::npos;
      if (mark && !words.empty())
        words.back() += " " + word;
      else
        words.push_back(word);
      at = blank + 1;
    }
    std::string current;
    for (const std::string& word : words) {
      const std::string longer = current.empty() ? word : current + " " + word;
      // The first word is taken whatever its width; without the empty test an overlong one would
      // push a blank line ahead of itself.
      if (!current.empty() && textWidth(cr, s, longer) > width) {
        out.push_back(current);
        current = word;
      } else {
        current = longer;
      }
    }
    out.push_back(current);
  }
  return out;
}

bool drawWrappedTextBox(cairo_t* cr, const TextStyle& s, const std::string& text, double x,
                        double y, double w, double h, int align, TextOverflow* overflow) {
  const std::vector<std::string> lines = wrapLines(cr, s, text, w);
  // From the top of the box: the lines laid out in their own height, so that a box tall enough
  // for a longer translation leaves its room below the words.
  const double natural = s.size * s.lineGap * double(lines.size());
  const Ink ink =
      layOut(cr, s, lines, x, y, w, natural, align, [](const std::string&, double, double) {});
  // Tested against the real height h, not the natural height used for the layout.
  if (!inkFits(ink, x, y, w, h)) {
    if (overflow) *overflow = {text, s.size, ink.right - ink.left, ink.bottom - ink.top, w, h};
    return false;
  }
  drawLines(cr, s, lines, x, y, w, natural, align);
  return true;
}

}  // namespace mealgrid::assets
