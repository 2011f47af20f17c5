// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/bitmap_font.h"

#include <cstring>
#include <vector>

#include "toolkit/core/utf8.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font_p.h"
#include "toolkit/display/bitmap_p.h"
#include "toolkit/graphics/vx_string.h"

// Cuts a picture strip into glyph rectangles once, at construction, then measures and draws UTF-8
// text by copying those rectangles from the strip. The public font forwards to a body that holds
// the glyph table, the spacing and an unowned pointer to the strip. drawAligned turns an alignment
// into a start position and hands over to drawClipped, which finds the text's end with measure and
// places the glyphs backwards from there. Measuring and drawing must therefore count widths and
// spacing alike. A font without body measures 0 and draws nothing.
VX_BitmapFontI::VX_BitmapFontI(VX_BitmapI* strip) : strip_(strip) {
  if (!strip) return;
  height_ = strip->getHeight();
  const int w = strip->getWidth();
  if (w <= 0) return;
  std::vector<std::uint32_t> top(static_cast<std::size_t>(w), 0);
  // readRow gives nothing for a paletted strip, so its top row is fetched index by index.
  if (strip->isPaletted()) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t index = 0;
      strip->getPixelIndex(x, 0, &index);
      top[static_cast<std::size_t>(x)] = index;
    }
  } else {
    strip->readRow(0, top.data());
  }
  // Column 0 sets the marker value. With M for the marker, a top row M..M.M gives glyph 0 x 1 and
  // width 2, glyph 1 x 4 and width 1, and glyph 2 x 6 and width 0.
  const std::uint32_t marker = top[0];
  int begun = 0;
  for (int x = 0; x < w; ++x) {
    if (top[static_cast<std::size_t>(x)] == marker) {
      // A marker after the last glyph only closes it; going on would write past the end of
      // glyphs_.
      if (begun == kGlyphs) break;
      glyphs_[begun].x = x + 1;
      glyphs_[begun].width = 0;
      ++begun;
    } else if (begun > 0) {
      ++glyphs_[begun - 1].width;
    }
  }
}

namespace {
const VX_BitmapFontI::Glyph kNoGlyph;
}  // namespace

const VX_BitmapFontI::Glyph& VX_BitmapFontI::glyph(int k) const {
  return k >= 0 && k < kGlyphs ? glyphs_[k] : kNoGlyph;
}

const VX_BitmapFontI::Glyph& VX_BitmapFontI::glyphFor(std::uint32_t code) const {
  // Code 65 gives glyph (65 + 224) & 255 = 33, while control code 0 wraps to glyph 224.
  if (code < kByteGlyphs) return glyphs_[glyphIndex(static_cast<unsigned char>(code))];
  return code < kGlyphs ? glyphs_[code] : kNoGlyph;
}

int VX_BitmapFontI::charWidth(int code) const {
  if (code < 0) return 0;
  return glyphFor(static_cast<std::uint32_t>(code)).width;
}

bool VX_BitmapFontI::canDraw(std::uint32_t code) const {
  // Control codes can have a width in the strip, at glyphs 224 to 255, so the width alone does not
  // rule them out.
  return code >= 32 && glyphFor(code).width > 0;
}

int VX_BitmapFontI::measure(const char* text, int n) const {
  if (!text || n <= 0) return 0;
  int total = 0;
  for (int at = 0; at < n;) {
    const VX_Utf8Char c = VX_Utf8Decode(text + at, n - at);
    // Spacing follows the last glyph too: widths 5 and 6 with spacing 1 measure 13.
    total += spacing_ + glyphFor(c.code).width;
    at += c.bytes;
  }
  return total;
}

void VX_BitmapFontI::drawGlyphPart(VX_ddSurface* surface, int dx, int y, int sx, int width,
                                   int palette) const {
  // A width of 0 would mean the whole strip to the bitmap; callers never pass one.
  if (strip_ && width > 0 && height_ > 0)
    strip_->draw(surface, dx, y, sx, 0, width, height_, palette);
}

void VX_BitmapFontI::drawClipped(VX_ddSurface* surface, int x, int y, const VX_Rect& clip,
                                 const char* text, int palette, int cursor) const {
  if (!text) return;
  const int clipLeft = clip.left + 1;
  const int n = static_cast<int>(std::strlen(text));
  int end = x + measure(text, n);
  // Too long for the box: the text keeps its end and loses its beginning.
  if (end + 2 > clip.right) end = clip.right - 2;
  // Overlong text ends two pixels before the right edge, so its cursor is cut to those two pixels.
  if (cursor && end < clip.right) {
    int w = glyphs_[kCursorGlyph].width;
    if (end + w > clip.right) w = clip.right - end;
    if (w > 0) drawGlyphPart(surface, end, y, glyphs_[kCursorGlyph].x, w, palette);
  }
  // Walks from the last character to the first, because the end is the fixed point once the text
  // has been shifted. The steps back must split the text into the same characters as measure does,
  // or unshifted text would not begin at x.
  for (int at = n; at > 0;) {
    at -= VX_Utf8LastBytes(text, at);
    const Glyph& g = glyphFor(VX_Utf8Decode(text + at, n - at).code);
    const int previousEnd = end;
    const int left = end - spacing_ - g.width;
    end = left;
    // end has already moved, so an empty glyph still takes up its spacing, as it does in measure.
    if (g.width == 0 || previousEnd > clip.right) continue;
    if (left < clipLeft) {
      // With clipLeft 1, left -3 and width 5 the offset is 4, so just the glyph's last column is
      // drawn, at 1.
      const int offset = clipLeft - left;
      const int visible = g.width - offset;
      if (visible <= 0) continue;
      drawGlyphPart(surface, left + offset, y, g.x + offset, visible, palette);
    } else {
      drawGlyphPart(surface, left, y, g.x, g.width, palette);
    }
  }
}

void VX_BitmapFontI::drawAligned(VX_ddSurface* surface, int x, int y, int width, int height,
                                 const char* text, int hAlign, int vAlign, int palette,
                                 int cursor) {
  if (!text) return;
  // Taken before alignment moves x and y, so that the clip stays the caller's box. drawClipped
  // uses its left and right edges alone, so a font taller than the box draws beyond it.
  const VX_Rect clip{x, y, x + width, y + height};
  if (!(hAlign == 0 && vAlign == 3)) {
    const int textWidth = measure(text, static_cast<int>(std::strlen(text)));
    // Right-aligned text reaches the box's edge and is then shifted by drawClipped: in a box from
    // 0 to 100, text 40 wide starts at 60, and its end moves from 100 to 98.
    if (hAlign == 2)
      x = x + width - textWidth;
    else if (hAlign == 1)
      x = x + ((width - textWidth) >> 1);
    if (vAlign == 5)
      y = y + height - height_;
    else if (vAlign == 4)
      y = y + ((height - height_) >> 1);
  }
  drawClipped(surface, x, y, clip, text, palette, cursor);
}

VX_Font::VX_Font(VX_FontI* body) : VX_Object(body) {}

VX_BitmapFont::VX_BitmapFont(const VX_Bitmap& strip)
    : VX_Font(strip.bitmapBody() ? new VX_BitmapFontI(strip.bitmapBody()) : nullptr) {}

void VX_BitmapFont::setSpacing(int spacing) {
  if (auto* b = fontBody()) b->setSpacing(spacing);
}
int VX_BitmapFont::getSpacing() const {
  auto* b = fontBody();
  return b ? b->spacing() : 0;
}
int VX_BitmapFont::getHeight() const {
  auto* b = fontBody();
  return b ? b->height() : 0;
}
int VX_BitmapFont::getCharWidth(int code) const {
  auto* b = fontBody();
  return b ? b->charWidth(code) : 0;
}
bool VX_BitmapFont::canDraw(std::uint32_t code) const {
  auto* b = fontBody();
  return b && b->canDraw(code);
}
int VX_BitmapFont::measure(const char* text, int n) const {
  auto* b = fontBody();
  return b ? b->measure(text, n) : 0;
}
int VX_BitmapFont::measure(const VX_String& text, int n) const { return measure(text.data(), n); }
void VX_BitmapFont::drawClipped(VX_ddSurface* surface, int x, int y, const VX_Rect& clip,
                                const char* text, int palette, int cursor) const {
  if (auto* b = fontBody()) b->drawClipped(surface, x, y, clip, text, palette, cursor);
}
void VX_BitmapFont::drawAligned(VX_ddSurface* surface, int x, int y, int width, int height,
                                const char* text, int hAlign, int vAlign, int palette,
                                int cursor) const {
  if (auto* b = fontBody())
    b->drawAligned(surface, x, y, width, height, text, hAlign, vAlign, palette, cursor);
}
void VX_BitmapFont::drawAligned(VX_ddSurface* surface, int x, int y, int width, int height,
                                const VX_String& text, int hAlign, int vAlign, int palette,
                                int cursor) const {
  drawAligned(surface, x, y, width, height, text.data(), hAlign, vAlign, palette, cursor);
}
// The conversion to the second base class may change the address, so it needs the full body type;
// a null body stays null.
VX_SurfaceFont* VX_BitmapFont::surfaceFont() const { return fontBody(); }
VX_BitmapFontI* VX_BitmapFont::fontBody() const { return bodyOf<VX_BitmapFontI>(*this); }
