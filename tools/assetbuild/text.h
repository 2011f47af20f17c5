#pragma once
// Text through FreeType faces drawn with cairo, and the look of each kind of text.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace mealgrid::assets {

class Font {
 public:
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  bool ok() const { return face_ != nullptr; }
  cairo_font_face_t* face() const { return face_; }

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

double textWidth(cairo_t* cr, const TextStyle& s, const std::string& text);
// Draws one line with its baseline at `baseline`; align 0 left of x, 1 centred on x, 2 right of x.
void drawTextLine(cairo_t* cr, const TextStyle& s, const std::string& text, double x,
                  double baseline, int align);
// Draws lines split at '|' centred vertically in the box; align as above within the box.
void drawTextBox(cairo_t* cr, const TextStyle& s, const std::string& text, double x, double y,
                 double w, double h, int align);

}  // namespace mealgrid::assets
