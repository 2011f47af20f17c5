#include "tools/assetbuild/text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "tools/assetbuild/raster.h"

namespace mealgrid::assets {

namespace {

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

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

Font::Font(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(library(), path.c_str(), 0, &face) != 0) return;
  ftFace_ = face;
  face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
}

Font::~Font() {
  if (face_) cairo_font_face_destroy(face_);
  if (ftFace_) FT_Done_Face(static_cast<FT_Face>(ftFace_));
}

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
  cairo_new_path(cr);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text.c_str());
  if (s.rimWidth > 0) {
    setColour(cr, s.rim);
    cairo_set_line_width(cr, 2 * s.rimWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setColour(cr, s.fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawTextBox(cairo_t* cr, const TextStyle& s, const std::string& text, double x, double y,
                 double w, double h, int align) {
  useStyle(cr, s);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const std::vector<std::string> lines = splitLines(text);
  const double lineHeight = s.size * s.lineGap;
  const double inkHeight =
      fe.ascent * 0.78 + lineHeight * double(lines.size() - 1);  // cap height approx.
  double baseline = y + (h - inkHeight) / 2 + fe.ascent * 0.78;
  const double ax = align == 0 ? x : align == 1 ? x + w / 2 : x + w;
  for (const std::string& line : lines) {
    drawTextLine(cr, s, line, ax, baseline, align);
    baseline += lineHeight;
  }
}

}  // namespace mealgrid::assets
