// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "toolkit/core/object.h"
#include "toolkit/display/surface.h"

class VX_BitmapI;

class VX_FontI : public VX_Implementation {};

class VX_BitmapFontI : public VX_FontI, public VX_SurfaceFont {
 public:
  struct Glyph {
    std::int32_t x = 0;
    std::int32_t width = 0;
  };
  // Glyphs 0 to 255 stand for the bytes (glyphIndex); from 256 on glyph k shows the code point
  // k, which takes the strip to the end of Latin Extended-A.
  static constexpr int kByteGlyphs = 256;
  static constexpr int kGlyphs = 0x180;
  // The underscore, which is also the text cursor.
  static constexpr int kCursorGlyph = 63;

  // Cuts the glyphs from the strip's top row. The strip is not owned.
  explicit VX_BitmapFontI(VX_BitmapI* strip);

  static int glyphIndex(unsigned char code) { return (code + 224) & 0xFF; }
  // The glyph of a code point: codes 0 to 255 have one each through glyphIndex, codes 256 to
  // 383 the glyph of their own number, any other code the empty glyph.
  const Glyph& glyphFor(std::uint32_t code) const;
  // Glyph k of the strip; the empty glyph beyond the last.
  const Glyph& glyph(int k) const;
  int height() const { return height_; }
  int spacing() const { return spacing_; }
  void setSpacing(int spacing) { spacing_ = spacing; }

  int charWidth(int code) const;
  // The code point has a glyph that shows something (characters below 32 never do).
  bool canDraw(std::uint32_t code) const;
  // Texts are UTF-8; n counts bytes.
  int measure(const char* text, int n) const;
  void drawClipped(VX_ddSurface* surface, int x, int y, const VX_Rect& clip, const char* text,
                   int palette, int cursor) const;
  void drawAligned(VX_ddSurface* surface, int x, int y, int width, int height, const char* text,
                   int hAlign, int vAlign, int palette, int cursor) override;

 private:
  void drawGlyphPart(VX_ddSurface* surface, int dx, int y, int sx, int width, int palette) const;

  VX_BitmapI* strip_;
  int spacing_ = 0;
  Glyph glyphs_[kGlyphs];
  int height_ = 0;
};
