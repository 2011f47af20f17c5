// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text through FreeType faces drawn with cairo, and the look of each kind of text.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mealgrid::assets {

class Font {
 public:
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  bool ok() const { return face_ != nullptr; }
  cairo_font_face_t* face() const { return face_; }
  // The face has a glyph of its own for the code point (else cairo would draw its empty box).
  bool hasGlyph(std::uint32_t code) const;

 private:
  void* ftFace_ = nullptr;
  cairo_font_face_t* face_ = nullptr;
};

// How a text looks: face, size, fill, and a rim around the letters (a dark outline on dark
// ground, a halo of the card colour on light card so that cutting the alpha leaves no fringe).
struct TextStyle {
  const Font* font = nullptr;
  double size = 16;
  std::uint32_t fill = 0x3a2212;
  std::uint32_t rim = 0xf7ecd2;
  double rimWidth = 2;
  double lineGap = 1.15;  // line height as a multiple of the size
};

// What a text that cannot be made to fit needed: the size of its letters' ink at the smallest
// size it may take, beside the box it had.
struct TextOverflow {
  std::string text;
  double size = 0;
  double neededWidth = 0, neededHeight = 0;
  double boxWidth = 0, boxHeight = 0;
};

// The smallest size a text of this style is drawn at when it does not fit its box: three
// quarters of the style's size, but never below 12 pixels, where the faces stop being readable.
double floorSize(const TextStyle& s);

double textWidth(cairo_t* cr, const TextStyle& s, const std::string& text);
// Draws one line with its baseline at `baseline`; align 0 left of x, 1 centred on x, 2 right of x.
void drawTextLine(cairo_t* cr, const TextStyle& s, const std::string& text, double x,
                  double baseline, int align);
// Draws lines split at '|' centred vertically in the box; align as above within the box. Text
// whose letters would leave the box is drawn smaller, down to floorSize; when not even that
// fits, nothing is drawn, the result is false and `overflow` (when given) says what it needed.
bool drawTextBox(cairo_t* cr, const TextStyle& s, const std::string& text, double x, double y,
                 double w, double h, int align, TextOverflow* overflow = nullptr);

// The lines of a text: split at '|', then each broken at blanks so that none is wider than
// `width` where a blank allows it (a single word wider than that stays whole).
std::vector<std::string> wrapLines(cairo_t* cr, const TextStyle& s, const std::string& text,
                                   double width);
// Draws the text at the style's size from the top of the box, wrapped at blanks to the box's
// width ('|' still breaks a line), aligned across as drawTextBox does. When the wrapped lines leave
// the box, nothing is drawn, the result is false and `overflow` says what they needed at that size.
bool drawWrappedTextBox(cairo_t* cr, const TextStyle& s, const std::string& text, double x,
                        double y, double w, double h, int align, TextOverflow* overflow = nullptr);

}  // namespace mealgrid::assets
