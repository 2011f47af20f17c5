// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/drawing.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tools/assetbuild/svg.h"

namespace mealgrid::assets {

namespace {

// Moves each channel the fraction f of its way to 255: 0xe0 with 0.25 gives 224 + 7.75, rounded to
// 232. f must stay within 0 to 1, or a channel would spill into the next one.
std::uint32_t lighten(std::uint32_t rgb, double f) {
  auto ch = [&](int shift) {
    const double v = (rgb >> shift) & 0xFF;
    return std::uint32_t(std::lround(v + (255 - v) * f)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

// Leaves the gradient as the context's source; the caller fills afterwards. y0 and y1 are canvas
// coordinates, not relative to the shape, and beyond them the end colours continue.
void verticalGradient(cairo_t* cr, double y0, double y1, std::uint32_t top, std::uint32_t bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  auto stop = [p](double at, std::uint32_t rgb) {
    cairo_pattern_add_color_stop_rgb(p, at, ((rgb >> 16) & 0xFF) / 255.0,
                                     ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  };
  stop(0, top);
  stop(1, bottom);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this one can be dropped straight away.
  cairo_pattern_destroy(p);
}

// Uses up the current path, and leaves its colour, line width and round joins set on the context
// for whatever is drawn next.
void strokeOutline(cairo_t* cr, double width = 2) {
  setColour(cr, kOutline);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A small light bulb, the hint button's sign.
void drawBulb(cairo_t* cr, double cx, double cy, bool lit) {
  // Clears any current point, from which cairo_arc would otherwise draw a connecting line.
  cairo_new_path(cr);
  // Angles grow clockwise on screen because y points down, so the arc passes over the top and
  // leaves the glass open below for the neck.
  cairo_arc(cr, cx, cy - 3, 8, M_PI * 0.8, M_PI * 2.2);
  cairo_line_to(cr, cx + 4, cy + 8);
  cairo_line_to(cr, cx - 4, cy + 8);
  cairo_close_path(cr);
  setColour(cr, lit ? 0xfff1a0 : 0xe8e2d6);
  cairo_fill_preserve(cr);
  strokeOutline(cr);
  cairo_rectangle(cr, cx - 4, cy + 8, 8, 5);
  setColour(cr, 0xb8b0a4);
  cairo_fill_preserve(cr);
  strokeOutline(cr, 1.6);
  if (lit) {
    setColour(cr, 0xffffff);
    cairo_arc(cr, cx - 3, cy - 6, 2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// A small fixed generator so the wood grain comes out the same on every build.
struct Grain {
  std::uint32_t state = 12345;
  double next() {
    state = state * 1103515245u + 12345u;
    // Takes 16 bits from the middle of the state, as the lowest bits of such a generator repeat
    // after short cycles. The result runs from 0 to 1 inclusive; the unsigned state wraps by
    // definition.
    return ((state >> 8) & 0xFFFF) / 65535.0;
  }
};

void woodGrain(cairo_t* cr, int w, int h) {
  setColour(cr, kWood);
  cairo_paint(cr);
  Grain g;
  // Each line takes five numbers from g in a fixed order: height, wave size, tone, opacity, width.
  // Adding, removing or swapping a call changes the grain of every line after it. A height of 480
  // gives 160 lines.
  for (int i = 0; i < h / 3; ++i) {
    const double y = g.next() * h;
    const double amp = 1 + g.next() * 2;
    cairo_move_to(cr, 0, y);
    for (int x = 0; x <= w; x += 20) cairo_line_to(cr, x, y + amp * std::sin(x / 37.0 + i));
    // Drawn in a statement of its own because the order in which call arguments are evaluated is
    // not fixed, and the order of the g.next() calls must be.
    const bool dark = g.next() < 0.6;
    setColour(cr, dark ? kWoodDark : kWoodLight, 0.18 + 0.2 * g.next());
    cairo_set_line_width(cr, 0.8 + g.next() * 1.5);
    cairo_stroke(cr);
  }
}

// A dark slate in a wooden rim, behind the score, the level and moves numbers and the name.
void slate(cairo_t* cr, double w, double h, double radius) {
  // The rim is filled whole and the dark well painted over its middle; the outline comes last so
  // that neither covers it. The well's corners are 3 tighter than the rim's, so radius should be
  // more than 3.
  roundedRect(cr, 1, 1, w - 2, h - 2, radius);
  verticalGradient(cr, 0, h, kWoodLight, kWood);
  cairo_fill(cr);
  roundedRect(cr, 4.5, 4.5, w - 9, h - 9, radius - 3);
  verticalGradient(cr, 4, h - 4, 0x2a1a10, 0x4a2e1c);
  cairo_fill_preserve(cr);
  setColour(cr, kWoodDark);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  roundedRect(cr, 1, 1, w - 2, h - 2, radius);
  strokeOutline(cr, 2);
}

void star(cairo_t* cr, double cx, double cy, double r, std::uint32_t fill) {
  cairo_new_path(cr);
  // Eight corners, alternately at r and at 0.32 r, starting straight up, make a star with four
  // points.
  for (int k = 0; k < 8; ++k) {
    const double a = k * M_PI / 4 - M_PI / 2;
    const double rr = k % 2 ? r * 0.32 : r;
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  strokeOutline(cr, 1.5);
}

void miniCloth(cairo_t* cr, int cols, int rows, double cell, double x0, double y0) {
  roundedRect(cr, x0 - 2, y0 - 2, cols * cell + 4, rows * cell + 4, 6);
  setColour(cr, 0x2a1408);
  cairo_fill(cr);
  // The clip rounds the outer corners of the square cells. It can only be undone by the restore
  // below; without that, later drawing would be cut to the cloth.
  cairo_save(cr);
  roundedRect(cr, x0, y0, cols * cell, rows * cell, 4);
  cairo_clip(cr);
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < cols; ++col) {
      cairo_rectangle(cr, x0 + col * cell, y0 + r * cell, cell, cell);
      setColour(cr, (r + col) % 2 ? kCloth2 : kCloth1);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

// The gold frame around a run of three cells in the help animations.
void goldRing(cairo_t* cr, double x0, double y0, double cell) {
  roundedRect(cr, x0 + 1.5, y0 + 1.5, 3 * cell - 3, cell - 3, 7);
  setColour(cr, kOutline);
  cairo_set_line_width(cr, 5);
  // The same path is stroked twice, 5 wide in dark and 2.5 in gold, which leaves a dark edge of
  // 1.25 on both sides of the gold.
  cairo_stroke_preserve(cr);
  setColour(cr, kGold);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

}  // namespace

// An unknown name returns false and leaves c as it was.
bool buttonColours(const std::string& name, ButtonColours& c) {
  static const std::map<std::string, ButtonColours> table = {
      {"orange", {0xf6a04d, 0xe07a2a, 0xa9541a}}, {"green", {0x86c95a, 0x52a034, 0x3a7624}},
      {"red", {0xee6f58, 0xcc4436, 0x942b22}},    {"blue", {0x6ab2e2, 0x3a85c2, 0x285f8c}},
      {"grey", {0xd3cabd, 0xb7ad9e, 0x8f8576}},
  };
  const auto it = table.find(name);
  if (it == table.end()) return false;
  c = it->second;
  return true;
}

namespace {

constexpr double kButtonShadeDepth = 4;

// A button's body without its label: the shade that gives it thickness, the gradient, the gloss,
// the hover's rim of light and the outline.
void drawButtonBody(cairo_t* cr, int w, int h, const ButtonColours& base, ButtonLook look) {
  ButtonColours col = base;
  if (look == ButtonLook::Hover)
    col = {lighten(base.top, 0.25), lighten(base.bottom, 0.2), base.shade};
  if (look == ButtonLook::Disabled) buttonColours("grey", col);
  const double r = std::min(12.0, h / 2.0 - 1);
  const double lift = look == ButtonLook::Hover ? 1 : 0;  // the hover look rises a little
  const double shadeDepth = kButtonShadeDepth;
  // shade under the body gives it thickness
  roundedRect(cr, 1, 1, w - 2, h - 2, r);
  setColour(cr, col.shade);
  cairo_fill(cr);
  roundedRect(cr, 1, 1, w - 2, h - 2 - shadeDepth + (lift ? -1 : 0) + 1, r);
  verticalGradient(cr, 1, h - shadeDepth, col.top, col.bottom);
  cairo_fill(cr);
  // gloss on the upper half
  roundedRect(cr, 5, 3, w - 10, (h - shadeDepth) * 0.42, r * 0.7);
  cairo_set_source_rgba(cr, 1, 1, 1, look == ButtonLook::Hover ? 0.38 : 0.26);
  cairo_fill(cr);
  if (look == ButtonLook::Hover) {
    roundedRect(cr, 3, 3, w - 6, h - 6 - shadeDepth + 1, r - 2);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  roundedRect(cr, 1, 1, w - 2, h - 2, r);
  strokeOutline(cr, 2);
}

}  // namespace

Picture drawButton(int w, int h, const ButtonColours& base, ButtonLook look,
                   const std::string& label, const TextStyle& text, const TextStyle& offText,
                   bool bulb, TextOverflow* overflow) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  drawButtonBody(cr, w, h, base, look);
  const double lift = look == ButtonLook::Hover ? 1 : 0;
  const double shadeDepth = kButtonShadeDepth;
  const TextStyle& style = look == ButtonLook::Disabled ? offText : text;
  // The label keeps clear of the rounded outline (and of the bulb).
  double textX = 7, textW = w - 14;
  if (bulb) {
    drawBulb(cr, 22, (h - shadeDepth) / 2.0 + 1 - lift, look != ButtonLook::Disabled);
    textX = 31.5;
    textW = w - 37;
  }
  if (!drawTextBox(cr, style, label, textX, 1 - lift, textW, h - shadeDepth - 1, 1, overflow))
    return Picture{};
  return keyedPicture(c);
}

Picture drawKeyCap(int w, int h, const ButtonColours& base, ButtonLook look, KeySymbol symbol,
                   const TextStyle& text) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  drawButtonBody(cr, w, h, base, look);
  const double lift = look == ButtonLook::Hover ? 1 : 0;
  const double cx = w / 2.0, cy = (h - kButtonShadeDepth) / 2.0 + 0.5 - lift;
  cairo_new_path(cr);
  if (symbol == KeySymbol::Erase) {
    // A tag pointing left with a cross in it, the usual sign of taking back a letter.
    const double half = 7, left = cx - 13, tip = cx - 6, right = cx + 12;
    cairo_move_to(cr, left, cy);
    cairo_line_to(cr, tip, cy - half);
    cairo_line_to(cr, right, cy - half);
    cairo_line_to(cr, right, cy + half);
    cairo_line_to(cr, tip, cy + half);
    cairo_close_path(cr);
    const double x0 = cx - 1, x1 = cx + 7, y0 = cy - 4, y1 = cy + 4;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_move_to(cr, x1, y0);
    cairo_line_to(cr, x0, y1);
  } else if (symbol == KeySymbol::Space) {
    // The open bracket under a line that stands for the blank.
    const double half = 18, top = cy - 3, bottom = cy + 4;
    cairo_move_to(cr, cx - half, top);
    cairo_line_to(cr, cx - half, bottom);
    cairo_line_to(cr, cx + half, bottom);
    cairo_line_to(cr, cx + half, top);
  }
  if (symbol != KeySymbol::None) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, text.rim);
    cairo_set_line_width(cr, 2.2 + 2 * text.rimWidth);
    cairo_stroke_preserve(cr);
    setColour(cr, text.fill);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  }
  return keyedPicture(c);
}

// The dialog frame: one sample dialog drawn whole and cut into corners and edge tiles, so the
// pieces meet without seams whatever the dialog's size.
void drawDialogFrame(std::vector<Picture>& out) {
  // out must already hold at least nine entries, as they are assigned by index. The curves end
  // within 21 pixels of the sample's edge, so the cuts at 32 go through straight lines and an edge
  // piece joins its corner.
  const int s = 128, piece = 32;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  const double rim = 11;
  roundedRect(cr, 1, 1, s - 2, s - 2, 16);
  verticalGradient(cr, 0, s, kWoodLight, kWood);
  cairo_fill(cr);
  // a lighter bevel on the rim
  roundedRect(cr, 3.5, 3.5, s - 7, s - 7, 13);
  setColour(cr, 0xd9a56c, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  roundedRect(cr, rim, rim, s - 2 * rim, s - 2 * rim, 6);
  setColour(cr, kCream);
  cairo_fill_preserve(cr);
  setColour(cr, kWoodDark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // stitched line inside the card
  roundedRect(cr, rim + 6, rim + 6, s - 2 * rim - 12, s - 2 * rim - 12, 4);
  setColour(cr, 0xe0c79a);
  cairo_set_line_width(cr, 1.2);
  const double dash[] = {4, 3};
  cairo_set_dash(cr, dash, 0, 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  roundedRect(cr, 1, 1, s - 2, s - 2, 16);
  strokeOutline(cr, 2);
  const Picture whole = keyedPicture(c);
  auto cut = [&whole](int x, int y, int w, int h) {
    // Starting from a copy keeps the colour key and the other fields of the whole picture; only
    // size and pixels are replaced. Three bytes a pixel match the 24-bit result this relies on.
    Picture p = whole;
    p.width = w;
    p.height = h;
    p.pixels.assign(std::size_t(w) * h * 3, 0);
    for (int yy = 0; yy < h; ++yy)
      std::copy_n(&whole.pixels[(std::size_t(y + yy) * whole.width + x) * 3], std::size_t(w) * 3,
                  &p.pixels[std::size_t(yy) * w * 3]);
    return p;
  };
  // Corners go clockwise from the top left into 0 to 3, edges clockwise from the top into 4 to 7.
  // drawDialog in the contact sheets places the pieces by these same indices.
  out[0] = cut(0, 0, piece, piece);
  out[1] = cut(s - piece, 0, piece, piece);
  out[2] = cut(s - piece, s - piece, piece, piece);
  out[3] = cut(0, s - piece, piece, piece);
  out[4] = cut(piece, 0, 2 * piece, piece);
  out[5] = cut(s - piece, piece, piece, 2 * piece);
  out[6] = cut(piece, s - piece, 2 * piece, piece);
  out[7] = cut(0, piece, piece, 2 * piece);
  Canvas fill(64, 64);
  setColour(fill.cr(), kCream);
  cairo_paint(fill.cr());
  out[8] = opaquePicture(fill);
}

Picture drawCheckBox(bool checked, bool hover) {
  Canvas c(28, 28);
  cairo_t* cr = c.cr();
  // The hover look adds an orange plate 26 wide behind the box of 22, so the box itself stays in
  // the same place in both looks.
  if (hover) {
    roundedRect(cr, 1, 1, 26, 26, 8);
    setColour(cr, 0xf6a04d);
    cairo_fill_preserve(cr);
    strokeOutline(cr, 2);
  }
  roundedRect(cr, 3, 3, 22, 22, 5);
  verticalGradient(cr, 3, 25, hover ? 0xffffff : 0xfff8ea, hover ? 0xfbeacb : 0xefdcb4);
  cairo_fill_preserve(cr);
  strokeOutline(cr, 2);
  if (checked) {
    cairo_move_to(cr, 8, 14);
    cairo_line_to(cr, 12.5, 19);
    cairo_line_to(cr, 21, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 6);
    // The tick is stroked 6 wide in dark and again 3.2 wide in green, which leaves a rim of 1.4
    // around it.
    cairo_stroke_preserve(cr);
    setColour(cr, 0x4e9e32);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
  }
  return keyedPicture(c);
}

Picture drawSliderTrack(bool filled) {
  // Both looks share canvas, shape and outline, so a piece cut from the left of the filled track
  // lies exactly over the empty one and the slider value is just the width of the cut.
  Canvas c(224, 24);
  cairo_t* cr = c.cr();
  roundedRect(cr, 1, 7, 222, 10, 5);
  if (filled)
    verticalGradient(cr, 7, 17, 0xf8b060, 0xd86f22);
  else
    verticalGradient(cr, 7, 17, 0x5a3618, 0x8e5a2e);
  cairo_fill_preserve(cr);
  strokeOutline(cr, 2);
  if (filled) {
    roundedRect(cr, 4, 9, 216, 3, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
  }
  return keyedPicture(c);
}

Picture drawKnob(bool hover) {
  Canvas c(24, 24);
  cairo_t* cr = c.cr();
  cairo_arc(cr, 12, 12, 10.5, 0, 2 * M_PI);
  // The inner circle sits up and left of the knob's centre, which puts the highlight there and
  // makes the disc look round.
  cairo_pattern_t* p = cairo_pattern_create_radial(9, 8, 1, 12, 12, 11);
  const std::uint32_t in = hover ? 0xffffff : 0xfff8ea, outC = hover ? 0xf6a04d : 0xd9b98a;
  cairo_pattern_add_color_stop_rgb(p, 0, ((in >> 16) & 255) / 255.0, ((in >> 8) & 255) / 255.0,
                                   (in & 255) / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, ((outC >> 16) & 255) / 255.0, ((outC >> 8) & 255) / 255.0,
                                   (outC & 255) / 255.0);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_fill_preserve(cr);
  strokeOutline(cr, 2);
  cairo_arc(cr, 12, 12, 3, 0, 2 * M_PI);
  setColour(cr, kWoodDark);
  cairo_fill(cr);
  return keyedPicture(c);
}

Picture drawScoreBox() {
  Canvas c(146, 44);
  slate(c.cr(), 146, 44, 10);
  return keyedPicture(c);
}

Picture drawProgressBar() {
  Canvas c(432, 28);
  cairo_t* cr = c.cr();
  roundedRect(cr, 1, 1, 430, 26, 12);
  // The gradient spans the whole bar, so a bar cut to its progress starts in green and shows
  // yellow and gold only as it gets longer. The width of 432 equals eight cells of 54.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 432, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0x52 / 255.0, 0xa0 / 255.0, 0x34 / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 0.6, 0xb5 / 255.0, 0xd0 / 255.0, 0x3a / 255.0);
  cairo_pattern_add_color_stop_rgb(p, 1, 0xf6 / 255.0, 0xc4 / 255.0, 0x3d / 255.0);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_fill(cr);
  roundedRect(cr, 6, 4, 420, 7, 3.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  roundedRect(cr, 1, 1, 430, 26, 12);
  strokeOutline(cr, 2);
  return keyedPicture(c);
}

Picture drawBoard() {
  Canvas c(470, 480);
  cairo_t* cr = c.cr();
  woodGrain(cr, 470, 480);
  // the cloth tray holding the 8 x 8 cells at (14, 7)
  roundedRect(cr, 9, 2, 442, 442, 8);
  setColour(cr, 0x2a1408);
  cairo_fill(cr);
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 8; ++col) {
      cairo_rectangle(cr, 14 + col * 54, 7 + r * 54, 54, 54);
      setColour(cr, (r + col) % 2 ? kCloth2 : kCloth1);
      cairo_fill(cr);
    }
  // faint woven lines through the middle of every cell
  for (int k = 0; k < 8; ++k) {
    const double m = 7 + k * 54 + 27;
    // The sixteen strips are gathered into one path and filled once, so the crossings get the same
    // faint white as the rest; separate fills would make them brighter.
    cairo_rectangle(cr, 14, m - 1, 432, 2);
    cairo_rectangle(cr, 14 + k * 54 + 27 - 1, 7, 2, 432);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.035);
  cairo_fill(cr);
  roundedRect(cr, 9, 2, 442, 442, 8);
  setColour(cr, 0xc08850, 0.7);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // trough for the progress bar at (14, 447)
  roundedRect(cr, 11, 445, 438, 32, 14);
  setColour(cr, 0x2a1408);
  cairo_fill(cr);
  roundedRect(cr, 13, 447, 434, 28, 12);
  verticalGradient(cr, 447, 475, 0x1e120a, 0x3b2418);
  cairo_fill(cr);
  return opaquePicture(c);
}

Picture drawLevelFrame(const TextStyle& caption, const std::string& level, const std::string& moves,
                       TextOverflow* overflow) {
  Canvas c(106, 60);
  cairo_t* cr = c.cr();
  slate(cr, 106, 60, 9);
  // Divides the slate at half height, one row for each caption. The captions end at x = 59, which
  // leaves the right part free for the numbers.
  cairo_move_to(cr, 8, 30);
  cairo_line_to(cr, 98, 30);
  setColour(cr, 0x6e4a30);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The numbers are drawn right-aligned over the right half; the captions keep to the left.
  if (!drawTextBox(cr, caption, level, 9, 2, 50, 28, 0, overflow)) return Picture{};
  if (!drawTextBox(cr, caption, moves, 9, 30, 50, 28, 0, overflow)) return Picture{};
  return keyedPicture(c);
}

Picture drawNameField() {
  Canvas c(254, 38);
  slate(c.cr(), 254, 38, 9);
  return keyedPicture(c);
}

Picture drawSlateCaption(int w, int h, const TextStyle& style, const std::string& text,
                         TextOverflow* overflow) {
  Canvas c(w, h);
  // Limits the corners on low captions: h = 14 gives a radius of 6, and from 18 upwards it stays
  // at 8.
  slate(c.cr(), w, h, std::min(8.0, h / 2.0 - 1));
  if (!drawTextBox(c.cr(), style, text, 4, 0, w - 8, h, 1, overflow)) return Picture{};
  return keyedPicture(c);
}

Picture drawBanner(const TextStyle& style, const std::string& text, TextOverflow* overflow) {
  const int w = 420, h = 86;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // ribbon tails behind the band
  for (int side = 0; side < 2; ++side) {
    // One set of offsets serves both tails, with dir mirroring the right one: the left runs from 2
    // to 54, the right from 418 to 366. The band starts at 30 and covers the inner ends, so the
    // tails have to be drawn before it.
    const double x0 = side ? w - 2 : 2, dir = side ? -1 : 1;
    cairo_move_to(cr, x0, 26);
    cairo_line_to(cr, x0 + dir * 52, 26);
    cairo_line_to(cr, x0 + dir * 52, 76);
    cairo_line_to(cr, x0, 76);
    cairo_line_to(cr, x0 + dir * 16, 51);
    cairo_close_path(cr);
    setColour(cr, 0x9c2e24);
    cairo_fill_preserve(cr);
    strokeOutline(cr, 2);
  }
  roundedRect(cr, 30, 6, w - 60, 62, 16);
  verticalGradient(cr, 6, 68, 0xef6a4a, 0xc43a26);
  cairo_fill(cr);
  roundedRect(cr, 38, 10, w - 76, 20, 10);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
  roundedRect(cr, 30, 6, w - 60, 62, 16);
  strokeOutline(cr, 2.5);
  // The words stay inside the band, clear of its rounded ends and the two stars.
  if (!drawTextBox(cr, style, text, 48, 6, w - 96, 62, 1, overflow)) return Picture{};
  // The stars come after the band's outline because they sit across its upper left and lower right
  // corners.
  star(cr, 46, 12, 9, kGold);
  star(cr, w - 46, 62, 9, kGold);
  return keyedPicture(c);
}

Picture drawTitle(const Sources& src, const TextStyle& style, const std::string& word, int w, int h,
                  TextOverflow* overflow) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // Under the word, a strip of the board's cloth with five foods on it: the grid of the name.
  constexpr int kCells = 5;
  const double cell = 24, clothTop = h - cell - 3;
  const double clothLeft = std::round((w - kCells * cell) / 2);
  miniCloth(cr, kCells, 1, cell, clothLeft, clothTop);
  const int foods[kCells] = {119, 126, 122, 128, 129};  // apple, cupcake, carrot, doughnut, pear
  for (int k = 0; k < kCells; ++k)
    if (!renderFood(src, foods[k], c, clothLeft + k * cell + 1, clothTop + 1, cell - 2))
      return Picture{};
  // The word: a warm gradient from butter to tomato in a thick dark outline, lit from the top
  // left like the foods, over a soft drop to the card.
  const double size = style.size;
  cairo_set_font_face(cr, style.font->face());
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, word.c_str(), &ext);
  const double room = clothTop - 4;
  const double rim = style.rimWidth;
  if (ext.width + 2 * rim + 4 > w || ext.height + 2 * rim + 3 > room) {
    if (overflow)
      *overflow = {word, size, ext.width + 2 * rim, ext.height + 2 * rim, double(w), room};
    return Picture{};
  }
  const double x = (w - ext.width) / 2 - ext.x_bearing;
  const double baseline = std::round((room - ext.height) / 2 - ext.y_bearing) - 1;
  auto wordPath = [&](double dx, double dy) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + dx, baseline + dy);
    cairo_text_path(cr, word.c_str());
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  wordPath(0, 2.5);
  setColour(cr, 0x5a2e12);
  cairo_set_line_width(cr, 2 * rim);
  cairo_stroke(cr);
  wordPath(0, 0);
  setColour(cr, kOutline);
  cairo_set_line_width(cr, 2 * rim);
  cairo_stroke_preserve(cr);
  verticalGradient(cr, baseline + ext.y_bearing, baseline, style.fill, 0xd9482b);
  cairo_fill_preserve(cr);
  // The highlight: the top third of the letters, lighter.
  cairo_save(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, baseline + ext.y_bearing + ext.height * 0.36);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
  cairo_fill(cr);
  cairo_restore(cr);
  return keyedPicture(c);
}

Picture drawHover(int frame) {
  Canvas c(54, 54);
  cairo_t* cr = c.cr();
  static const double widths[] = {2.5, 3.5, 4.5};
  static const std::uint32_t colours[] = {0xfff3c4, 0xffe89a, 0xffdc70};
  // frame indexes the tables unchecked and must be 0 to 2.
  const double w = widths[frame];
  // Moves the path inwards as the line gets wider. The dark stroke reaches (w + 3) / 2 from the
  // path, so its outer edge stays at 0.5 in all frames: with w = 2.5, 3.25 - 2.75.
  const double inset = 1 + w / 2 + 1;
  roundedRect(cr, inset, inset, 54 - 2 * inset, 54 - 2 * inset, 10);
  setColour(cr, kOutline);
  cairo_set_line_width(cr, w + 3);
  cairo_stroke_preserve(cr);
  setColour(cr, colours[frame]);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
  return keyedPicture(c);
}

Picture drawSelection() {
  Canvas c(54, 54);
  cairo_t* cr = c.cr();
  roundedRect(cr, 4.5, 4.5, 45, 45, 10);
  setColour(cr, kOutline);
  cairo_set_line_width(cr, 8);
  // Three strokes on one path, each narrower than the last, build dark rim, gold band and light
  // core. The widest reaches 4 outwards from 4.5 and so stays inside the cell.
  cairo_stroke_preserve(cr);
  setColour(cr, kGold);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  setColour(cr, 0xfff6c8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int k = 0; k < 4; ++k) {
    // The low bit of k picks left or right and the high bit top or bottom, which visits the four
    // corners.
    const double x = k % 2 ? 48 : 6, y = k / 2 ? 48 : 6;
    cairo_arc(cr, x, y, 4.5, 0, 2 * M_PI);
    setColour(cr, 0xfff6c8);
    cairo_fill_preserve(cr);
    strokeOutline(cr, 1.5);
  }
  return keyedPicture(c);
}

// The hint: a bright outline round the cell that pulses as the frames swing from 0 to 3 and back,
// white-hot inside cyan, a colour nothing else on the board has, over a dark rim for contrast.
Picture drawHint(int frame) {
  Canvas c(54, 54);
  cairo_t* cr = c.cr();
  static const double widths[] = {3.5, 4.5, 5.5, 7};
  static const std::uint32_t glows[] = {0x1fb8e0, 0x2fd0f4, 0x5ee6ff, 0x9ef2ff};
  // frame must be 0 to 3, the size of both tables.
  const double w = widths[frame];
  // The outer edge stays 1 pixel inside the cell in all frames, so the pulse grows inwards only: w
  // = 3.5 gives an inset of 4.25 and w = 7 one of 6.
  const double inset = 1 + (w + 3) / 2;
  roundedRect(cr, inset, inset, 54 - 2 * inset, 54 - 2 * inset, 11);
  setColour(cr, kOutline);
  cairo_set_line_width(cr, w + 3);
  cairo_stroke_preserve(cr);
  setColour(cr, glows[frame]);
  cairo_set_line_width(cr, w);
  cairo_stroke_preserve(cr);
  setColour(cr, 0xffffff);
  cairo_set_line_width(cr, w / 3);
  cairo_stroke(cr);
  return keyedPicture(c);
}

bool renderFood(const Sources& src, int id, Canvas& c, double x, double y, double size) {
  const auto it = src.foods.find(id);
  // An id without an entry in src.foods returns false before any file is looked at; otherwise the
  // result is that of renderSvg.
  return it != src.foods.end() &&
         renderSvg(src.dir + "/pictures/" + it->second, c, x, y, size, size);
}

// Help animation A: a swap completes a row of three grapes.
Picture drawHelpSwap(const Sources& src, int frame) {
  const double cell = 34, x0 = 4, y0 = 4;
  Canvas c(110, 76);
  miniCloth(c.cr(), 3, 2, cell, x0, y0);
  const int grapes = 121, apple = 119, pear = 129, cookie = 130;
  const int layout[2][3] = {{grapes, grapes, apple}, {pear, cookie, grapes}};
  // Frames 0 to 3 cover the swap from start to finish. frame 3 must give exactly 1, so that the
  // grapes from the lower row stand in line when the ring is drawn.
  const double t = frame / 3.0;
  for (int r = 0; r < 2; ++r)
    for (int col = 0; col < 3; ++col) {
      double y = y0 + r * cell;
      // Only the third column moves: the apple goes down and the grapes go up by the same part of
      // a cell.
      if (col == 2) y += (r == 0 ? 1 : -1) * t * cell;
      renderFood(src, layout[r][col], c, x0 + col * cell + 1, y + 1, cell - 2);
    }
  cairo_t* cr = c.cr();
  if (frame == 3) {
    goldRing(cr, x0, y0, cell);
  } else {
    // the pointer on the apple
    const double px = x0 + 2 * cell + 22, py = y0 + cell * (0.55 + t) - 4;
    cairo_move_to(cr, px, py);
    cairo_line_to(cr, px, py + 16);
    cairo_line_to(cr, px + 4, py + 12);
    cairo_line_to(cr, px + 8, py + 19);
    cairo_line_to(cr, px + 11, py + 17);
    cairo_line_to(cr, px + 7, py + 11);
    cairo_line_to(cr, px + 12, py + 10);
    cairo_close_path(cr);
    setColour(cr, 0xffffff);
    cairo_fill_preserve(cr);
    strokeOutline(cr, 1.6);
  }
  return keyedPicture(c);
}

// Help animation B: three cookies in a line are eaten.
Picture drawHelpEat(const Sources& src, int frame) {
  const double cell = 34, x0 = 4, y0 = 4;
  Canvas c(110, 42);
  miniCloth(c.cr(), 3, 1, cell, x0, y0);
  cairo_t* cr = c.cr();
  // Indexed by frame: two frames at full size, the second with the ring, then shrinking, then
  // gone.
  static const double scales[] = {1.0, 1.0, 0.6, 0.0};
  for (int col = 0; col < 3; ++col) {
    const double s = (cell - 2) * scales[frame];
    // The offset (cell - s) / 2 keeps a shrinking cookie centred: at 0.6 it is 19.2 wide and
    // starts 7.4 into the cell. Frame 3 has size 0 and skips the rendering.
    if (s > 0) renderFood(src, 130, c, x0 + col * cell + (cell - s) / 2, y0 + (cell - s) / 2, s);
  }
  if (frame == 1) {
    goldRing(cr, x0, y0, cell);
  }
  if (frame >= 2)
    for (int col = 0; col < 3; ++col) {
      // Between frames 2 and 3 the stars move from 8 to 12 off the cell's centre and grow, so they
      // seem to fly apart.
      const double cx = x0 + col * cell + cell / 2, spread = frame == 2 ? 8 : 12;
      star(cr, cx - spread, y0 + 9, frame == 2 ? 4 : 5.5, 0xffe14d);
      star(cr, cx + spread, y0 + cell - 9, frame == 2 ? 4 : 5.5, 0xffffff);
    }
  return keyedPicture(c);
}

namespace {

// The characters of a font strip, glyph k showing character 32 + k up to 255: printable ASCII,
// then the empty glyphs of DEL and the C1 controls, then the printable Latin-1 letters and signs.
// Glyphs 224 to 255 stand for the controls 0 to 31 and stay empty; from 256 on glyph k shows
// the character k, Latin Extended-A. The glyphs up to 255 keep their places whatever follows.
constexpr int kStripGlyphs = 0x180;
int stripCharacter(int glyph) {
  if (glyph < 224) return glyph + 32;
  return glyph < 256 ? -1 : glyph;
}
bool stripCharacterShown(int ch, const Font& font) {
  if (ch < 0) return false;
  if (ch <= 255) return ch <= 126 || ch >= 160;
  // Beyond Latin-1 a character the face lacks stays an empty glyph: the game then refuses it
  // in a name instead of drawing the face's empty box.
  return font.hasGlyph(std::uint32_t(ch));
}

// The UTF-8 a character of the strip is drawn from; the soft hyphen shows as the hyphen it
// becomes at a line's end, since a name has no line ends.
std::string stripCharacterText(int ch) {
  if (ch == 0xAD) ch = '-';
  if (ch < 0x80) return std::string(1, char(ch));
  // Two UTF-8 bytes are enough up to 255: 0xE9 becomes 0xC3 0xA9.
  return {char(0xC0 | (ch >> 6)), char(0x80 | (ch & 0x3F))};
}

}  // namespace

// A font strip: a marker pixel on the top row before every glyph, an empty glyph two markers
// side by side. Index 0 is transparent, 1 the marker, and 2 to 65 a ramp from the rim colour to
// the fill colour, so each further palette recolours the same glyphs.
bool drawFontStrip(const Statement& s, const Sources& src, Picture& out, std::string& error) {
  // strip ID FONT SIZE HEIGHT PAD FILL RIM RIM-WIDTH [FILL/RIM ...]
  if (s.words.size() < 9) {
    error = "strip needs ID FONT SIZE HEIGHT PAD FILL RIM RIM-WIDTH";
    return false;
  }
  const auto font = src.fonts.find(s.words[2]);
  if (font == src.fonts.end()) {
    error = "unknown font " + s.words[2];
    return false;
  }
  TextStyle style;
  style.font = font->second.get();
  style.size = std::atof(s.words[3].c_str());
  const int height = std::atoi(s.words[4].c_str());
  const int pad = std::atoi(s.words[5].c_str());
  std::uint32_t fill = 0, rim = 0;
  if (!parseColour(s.words[6], fill) || !parseColour(s.words[7], rim)) {
    error = "bad strip colour";
    return false;
  }
  style.fill = fill;
  style.rim = rim;
  style.rimWidth = std::atof(s.words[8].c_str());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> looks = {{fill, rim}};
  for (std::size_t k = 9; k < s.words.size(); ++k) {
    const std::size_t slash = s.words[k].find('/');
    std::uint32_t f = 0, r = 0;
    if (slash == std::string::npos || !parseColour(s.words[k].substr(0, slash), f) ||
        !parseColour(s.words[k].substr(slash + 1), r)) {
      error = "bad palette " + s.words[k];
      return false;
    }
    looks.emplace_back(f, r);
  }
  const int side = std::max(pad, int(std::ceil(style.rimWidth)));
  Canvas probe(4, 4);
  cairo_set_font_face(probe.cr(), style.font->face());
  cairo_set_font_size(probe.cr(), style.size);
  cairo_font_extents_t fe;
  cairo_font_extents(probe.cr(), &fe);
  const double baseline = std::round(1 + (height - 1 - (fe.ascent + fe.descent)) / 2 + fe.ascent);
  std::vector<int> widths;
  // The last Latin-1 glyph ends with a blank column, as it did when it ended the strip, so that
  // its advance is what it always was.
  constexpr int kLastLatin1Glyph = 223;
  int total = 0;
  for (int k = 0; k < kStripGlyphs; ++k) {
    const int ch = stripCharacter(k);
    const int w =
        stripCharacterShown(ch, *style.font)
            ? int(std::lround(textWidth(probe.cr(), style, stripCharacterText(ch)))) + 2 * side
            : 0;
    widths.push_back(w);
    total += w + 1 + (k == kLastLatin1Glyph ? 1 : 0);
  }
  constexpr int kRamp = 64;
  out = Picture{};
  out.width = total;
  out.height = height;
  out.bits = 8;
  out.transparent = true;
  out.transparentIndex = 0;
  out.pixels.assign(std::size_t(total) * height, 0);
  for (const auto& [f, r] : looks) {
    std::array<std::uint32_t, 256> pal{};
    pal[0] = kMagenta;
    pal[1] = 0x00ff00;
    for (int k = 0; k < kRamp; ++k) {
      const double t = k / double(kRamp - 1);
      auto mix = [t](std::uint32_t a, std::uint32_t b, int shift) {
        return std::uint32_t(std::lround(((a >> shift) & 255) * (1 - t) + ((b >> shift) & 255) * t))
               << shift;
      };
      pal[2 + k] = mix(r, f, 16) | mix(r, f, 8) | mix(r, f, 0);
    }
    out.palettes.push_back(pal);
  }
  int x = 0;
  for (int k = 0; k < kStripGlyphs; ++k) {
    out.pixels[x] = 1;  // the marker before the glyph
    ++x;
    const int w = widths[std::size_t(k)];
    const int ch = stripCharacter(k);
    const int next = x + w + (k == kLastLatin1Glyph ? 1 : 0);
    if (w == 0) {
      x = next;
      continue;
    }
    Canvas g(w, height);
    drawTextLine(g.cr(), style, stripCharacterText(ch), side, baseline, 0);
    cairo_surface_flush(g.surface());
    const double fr = (fill >> 16) & 255, fgc = (fill >> 8) & 255, fb = fill & 255;
    const double rr = (rim >> 16) & 255, rg = (rim >> 8) & 255, rb = rim & 255;
    const double len2 = (fr - rr) * (fr - rr) + (fgc - rg) * (fgc - rg) + (fb - rb) * (fb - rb);
    for (int yy = 1; yy < height; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        const std::uint32_t argb = g.at(xx, yy);
        const unsigned a = argb >> 24;
        if (a < 128) continue;
        const double cr = ((argb >> 16) & 255) * 255.0 / a, cg = ((argb >> 8) & 255) * 255.0 / a,
                     cb = (argb & 255) * 255.0 / a;
        double t =
            len2 > 0
                ? ((cr - rr) * (fr - rr) + (cg - rg) * (fgc - rg) + (cb - rb) * (fb - rb)) / len2
                : 1;
        t = std::clamp(t, 0.0, 1.0);
        out.pixels[std::size_t(yy) * total + x + xx] =
            std::uint8_t(2 + std::lround(t * (kRamp - 1)));
      }
    x = next;
  }
  return true;
}

}  // namespace mealgrid::assets
