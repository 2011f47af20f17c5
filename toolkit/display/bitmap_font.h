// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap fonts cut from a picture strip: a marker pixel in the top row before every glyph,
// glyph k showing character 32 + k (the Latin-1 character of that code up to 255; glyphs 224
// to 255 the controls 0 to 31), and from glyph 256 on the code point k (Latin Extended-A, to
// U+017F), so a strip of Latin-1 alone draws exactly as it did. Texts are
// UTF-8, read character by character through the one decoding of toolkit/core/utf8.h, and
// lengths count bytes. Glyphs are drawn through the strip bitmap with a palette index, so one
// strip serves several text colours.
#pragma once

#include <cstdint>

#include "toolkit/core/object.h"
#include "toolkit/core/value_types.h"

class VX_Bitmap;
class VX_ddSurface;
class VX_SurfaceFont;
class VX_String;
class VX_FontI;
class VX_BitmapFontI;

class VX_Font : public VX_Object {
 protected:
  explicit VX_Font(VX_FontI* body);
};

class VX_BitmapFont : public VX_Font {
 public:
  // A strip handle without body gives a font without body. The strip must outlive the font.
  explicit VX_BitmapFont(const VX_Bitmap& strip);

  // Added after every glyph; may be negative (glyphs then overlap).
  void setSpacing(int spacing);
  int getSpacing() const;
  int getHeight() const;
  int getCharWidth(int code) const;
  // The font has a visible glyph for the code point.
  bool canDraw(std::uint32_t code) const;
  int measure(const char* text, int n) const;
  int measure(const VX_String& text, int n) const;
  // Draws the text with its left edge at x, clipped horizontally to the clip rectangle.
  void drawClipped(VX_ddSurface* surface, int x, int y, const VX_Rect& clip, const char* text,
                   int palette, int cursor) const;
  // hAlign 0 left, 1 centre, 2 right; vAlign 3 top, 4 centre, 5 bottom.
  void drawAligned(VX_ddSurface* surface, int x, int y, int width, int height, const char* text,
                   int hAlign, int vAlign, int palette, int cursor) const;
  void drawAligned(VX_ddSurface* surface, int x, int y, int width, int height,
                   const VX_String& text, int hAlign, int vAlign, int palette, int cursor) const;

  // The form a surface's drawText takes (none without body).
  VX_SurfaceFont* surfaceFont() const;
  VX_BitmapFontI* fontBody() const;
};
