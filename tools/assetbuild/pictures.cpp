#include "tools/assetbuild/pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "tools/assetbuild/config.h"
#include "tools/assetbuild/raster.h"
#include "tools/assetbuild/svg.h"
#include "tools/assetbuild/text.h"

namespace mealgrid::assets {

namespace {

// The warm kitchen palette shared by every drawn piece.
constexpr std::uint32_t kOutline = 0x3a2212;
constexpr std::uint32_t kCream = 0xf7ecd2;
constexpr std::uint32_t kWood = 0x9a6233;
constexpr std::uint32_t kWoodDark = 0x6e4220;
constexpr std::uint32_t kWoodLight = 0xc08850;
constexpr std::uint32_t kCloth1 = 0x2c4a60;
constexpr std::uint32_t kCloth2 = 0x223a4c;
constexpr std::uint32_t kGold = 0xffc233;

struct ButtonColours {
  std::uint32_t top, bottom, shade;
};

std::uint32_t lighten(std::uint32_t rgb, double f) {
  auto ch = [&](int shift) {
    const double v = (rgb >> shift) & 0xFF;
    return std::uint32_t(std::lround(v + (255 - v) * f)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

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

void verticalGradient(cairo_t* cr, double y0, double y1, std::uint32_t top, std::uint32_t bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  auto stop = [p](double at, std::uint32_t rgb) {
    cairo_pattern_add_color_stop_rgb(p, at, ((rgb >> 16) & 0xFF) / 255.0,
                                     ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  };
  stop(0, top);
  stop(1, bottom);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void strokeOutline(cairo_t* cr, double width = 2) {
  setColour(cr, kOutline);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A small light bulb, the hint button's sign.
void drawBulb(cairo_t* cr, double cx, double cy, bool lit) {
  cairo_new_path(cr);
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

enum class ButtonLook { Normal, Hover, Disabled };

Picture drawButton(int w, int h, const ButtonColours& base, ButtonLook look,
                   const std::string& label, const TextStyle& text, const TextStyle& offText,
                   bool bulb) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  ButtonColours col = base;
  if (look == ButtonLook::Hover)
    col = {lighten(base.top, 0.25), lighten(base.bottom, 0.2), base.shade};
  if (look == ButtonLook::Disabled) buttonColours("grey", col);
  const double r = std::min(12.0, h / 2.0 - 1);
  const double lift = look == ButtonLook::Hover ? 1 : 0;  // the hover look rises a little
  const double shadeDepth = 4;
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
  const TextStyle& style = look == ButtonLook::Disabled ? offText : text;
  double textX = 0, textW = w;
  if (bulb) {
    drawBulb(cr, 22, (h - shadeDepth) / 2.0 + 1 - lift, look != ButtonLook::Disabled);
    textX = 30;
    textW = w - 34;
  }
  drawTextBox(cr, style, label, textX, 1 - lift, textW, h - shadeDepth - 1, 1);
  return keyedPicture(c);
}

// The dialog frame: one sample dialog drawn whole and cut into corners and edge tiles, so the
// pieces meet without seams whatever the dialog's size.
void drawDialogFrame(std::vector<Picture>& out) {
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
    Picture p = whole;
    p.width = w;
    p.height = h;
    p.pixels.assign(std::size_t(w) * h * 3, 0);
    for (int yy = 0; yy < h; ++yy)
      std::copy_n(&whole.pixels[(std::size_t(y + yy) * whole.width + x) * 3], std::size_t(w) * 3,
                  &p.pixels[std::size_t(yy) * w * 3]);
    return p;
  };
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
    cairo_stroke_preserve(cr);
    setColour(cr, 0x4e9e32);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
  }
  return keyedPicture(c);
}

Picture drawSliderTrack(bool filled) {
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

void slate(cairo_t* cr, double w, double h, double radius);

Picture drawScoreBox() {
  Canvas c(146, 44);
  slate(c.cr(), 146, 44, 10);
  return keyedPicture(c);
}

Picture drawProgressBar() {
  Canvas c(432, 28);
  cairo_t* cr = c.cr();
  roundedRect(cr, 1, 1, 430, 26, 12);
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

// A small fixed generator so the wood grain comes out the same on every build.
struct Grain {
  std::uint32_t state = 12345;
  double next() {
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xFFFF) / 65535.0;
  }
};

void woodGrain(cairo_t* cr, int w, int h) {
  setColour(cr, kWood);
  cairo_paint(cr);
  Grain g;
  for (int i = 0; i < h / 3; ++i) {
    const double y = g.next() * h;
    const double amp = 1 + g.next() * 2;
    cairo_move_to(cr, 0, y);
    for (int x = 0; x <= w; x += 20) cairo_line_to(cr, x, y + amp * std::sin(x / 37.0 + i));
    const bool dark = g.next() < 0.6;
    setColour(cr, dark ? kWoodDark : kWoodLight, 0.18 + 0.2 * g.next());
    cairo_set_line_width(cr, 0.8 + g.next() * 1.5);
    cairo_stroke(cr);
  }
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

// A dark slate in a wooden rim, behind the score, the level and moves numbers and the name.
void slate(cairo_t* cr, double w, double h, double radius) {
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

Picture drawLevelFrame(const TextStyle& caption) {
  Canvas c(106, 60);
  cairo_t* cr = c.cr();
  slate(cr, 106, 60, 9);
  cairo_move_to(cr, 8, 30);
  cairo_line_to(cr, 98, 30);
  setColour(cr, 0x6e4a30);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  drawTextBox(cr, caption, "Level", 9, 2, 50, 28, 0);
  drawTextBox(cr, caption, "Moves", 9, 30, 50, 28, 0);
  return keyedPicture(c);
}

Picture drawNameField() {
  Canvas c(254, 38);
  slate(c.cr(), 254, 38, 9);
  return keyedPicture(c);
}

void star(cairo_t* cr, double cx, double cy, double r, std::uint32_t fill) {
  cairo_new_path(cr);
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

Picture drawBanner(const TextStyle& style, const std::string& text) {
  const int w = 420, h = 86;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // ribbon tails behind the band
  for (int side = 0; side < 2; ++side) {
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
  drawTextBox(cr, style, text, 30, 6, w - 60, 62, 1);
  star(cr, 46, 12, 9, kGold);
  star(cr, w - 46, 62, 9, kGold);
  return keyedPicture(c);
}

Picture drawHover(int frame) {
  Canvas c(54, 54);
  cairo_t* cr = c.cr();
  static const double widths[] = {2.5, 3.5, 4.5};
  static const std::uint32_t colours[] = {0xfff3c4, 0xffe89a, 0xffdc70};
  const double w = widths[frame];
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
  cairo_stroke_preserve(cr);
  setColour(cr, kGold);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  setColour(cr, 0xfff6c8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int k = 0; k < 4; ++k) {
    const double x = k % 2 ? 48 : 6, y = k / 2 ? 48 : 6;
    cairo_arc(cr, x, y, 4.5, 0, 2 * M_PI);
    setColour(cr, 0xfff6c8);
    cairo_fill_preserve(cr);
    strokeOutline(cr, 1.5);
  }
  return keyedPicture(c);
}

Picture drawHint(int frame) {
  Canvas c(54, 54);
  cairo_t* cr = c.cr();
  static const double spots[4][2] = {{9, 9}, {45, 9}, {45, 45}, {9, 45}};
  for (int k = 0; k < 4; ++k) {
    const int phase = (k + frame) % 4;
    const double r = 4 + phase * 1.8;
    star(cr, spots[k][0], spots[k][1], r, phase == 3 ? 0xffffff : 0xffe14d);
  }
  star(cr, 27, 4.5 + (frame % 2), 3.5 + frame * 0.4, 0xfff3b0);
  return keyedPicture(c);
}

struct Sources {
  std::string dir;
  std::map<std::string, std::unique_ptr<Font>> fonts;
  std::map<std::string, TextStyle> styles;
  std::map<int, std::string> foods;  // id -> svg file
};

bool renderFood(const Sources& src, int id, Canvas& c, double x, double y, double size) {
  const auto it = src.foods.find(id);
  return it != src.foods.end() &&
         renderSvg(src.dir + "/pictures/" + it->second, c, x, y, size, size);
}

void miniCloth(cairo_t* cr, int cols, int rows, double cell, double x0, double y0) {
  roundedRect(cr, x0 - 2, y0 - 2, cols * cell + 4, rows * cell + 4, 6);
  setColour(cr, 0x2a1408);
  cairo_fill(cr);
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
  cairo_stroke_preserve(cr);
  setColour(cr, kGold);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// Help animation A: a swap completes a row of three grapes.
Picture drawHelpSwap(const Sources& src, int frame) {
  const double cell = 34, x0 = 4, y0 = 4;
  Canvas c(110, 76);
  miniCloth(c.cr(), 3, 2, cell, x0, y0);
  const int grapes = 121, apple = 119, pear = 129, cookie = 130;
  const int layout[2][3] = {{grapes, grapes, apple}, {pear, cookie, grapes}};
  const double t = frame / 3.0;
  for (int r = 0; r < 2; ++r)
    for (int col = 0; col < 3; ++col) {
      double y = y0 + r * cell;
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
  static const double scales[] = {1.0, 1.0, 0.6, 0.0};
  for (int col = 0; col < 3; ++col) {
    const double s = (cell - 2) * scales[frame];
    if (s > 0) renderFood(src, 130, c, x0 + col * cell + (cell - s) / 2, y0 + (cell - s) / 2, s);
  }
  if (frame == 1) {
    goldRing(cr, x0, y0, cell);
  }
  if (frame >= 2)
    for (int col = 0; col < 3; ++col) {
      const double cx = x0 + col * cell + cell / 2, spread = frame == 2 ? 8 : 12;
      star(cr, cx - spread, y0 + 9, frame == 2 ? 4 : 5.5, 0xffe14d);
      star(cr, cx + spread, y0 + cell - 9, frame == 2 ? 4 : 5.5, 0xffffff);
    }
  return keyedPicture(c);
}

// A font strip: a marker pixel on the top row before every glyph, glyph k showing character 32 + k.
// Index 0 is transparent, 1 the marker, and 2 to 65 a ramp from the rim colour to the fill colour,
// so each further palette recolours the same glyphs.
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
  int total = 1;
  for (int ch = 32; ch <= 126; ++ch) {
    const std::string text(1, char(ch));
    const int w = int(std::lround(textWidth(probe.cr(), style, text))) + 2 * side;
    widths.push_back(w);
    total += w + 1;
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
  for (int ch = 32; ch <= 126; ++ch) {
    out.pixels[x] = 1;  // the marker before the glyph
    ++x;
    const int w = widths[ch - 32];
    Canvas g(w, height);
    drawTextLine(g.cr(), style, std::string(1, char(ch)), side, baseline, 0);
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
    x += w;
  }
  return true;
}

bool parseStyle(const Statement& s, Sources& src, std::string& error) {
  // style NAME FONT SIZE FILL RIM RIM-WIDTH
  if (s.words.size() != 7) {
    error = "style needs NAME FONT SIZE FILL RIM RIM-WIDTH";
    return false;
  }
  TextStyle st;
  const auto font = src.fonts.find(s.words[2]);
  if (font == src.fonts.end()) {
    error = "unknown font " + s.words[2];
    return false;
  }
  st.font = font->second.get();
  st.size = std::atof(s.words[3].c_str());
  if (!parseColour(s.words[4], st.fill) || !parseColour(s.words[5], st.rim)) {
    error = "bad style colour";
    return false;
  }
  st.rimWidth = std::atof(s.words[6].c_str());
  src.styles[s.words[1]] = st;
  return true;
}

const TextStyle* findStyle(const Sources& src, const std::string& name, std::string& error) {
  const auto it = src.styles.find(name);
  if (it == src.styles.end()) {
    error = "unknown style " + name;
    return nullptr;
  }
  return &it->second;
}

bool validId(const std::string& word, int& id) {
  char* end = nullptr;
  id = int(std::strtol(word.c_str(), &end, 10));
  return end && *end == 0 && id >= 0 && id < kPictureCount;
}

}  // namespace

bool buildPictures(const std::string& assetDir, PictureSet& out, std::string& error) {
  std::vector<Statement> statements;
  const std::string listPath = assetDir + "/pictures.txt";
  if (!readStatements(listPath, statements, error)) return false;
  Sources src;
  src.dir = assetDir;
  out.pictures.assign(kPictureCount, Picture{});
  auto fail = [&](const Statement& s, const std::string& what) {
    error = listPath + ":" + std::to_string(s.line) + ": " + what;
    return false;
  };
  // Faces, styles and the food list first: later statements draw with them.
  for (const Statement& s : statements) {
    const std::string& kind = s.words[0];
    if (kind == "font") {
      if (s.words.size() != 3) return fail(s, "font needs NAME FILE");
      auto font = std::make_unique<Font>(s.words[2]);
      if (!font->ok()) return fail(s, "cannot read font " + s.words[2]);
      src.fonts[s.words[1]] = std::move(font);
    } else if (kind == "style") {
      std::string e;
      if (!parseStyle(s, src, e)) return fail(s, e);
    } else if (kind == "food" || kind == "mascot") {
      int id = 0;
      if (s.words.size() != 3 || !validId(s.words[1], id)) return fail(s, kind + " needs ID FILE");
      src.foods[id] = s.words[2];
    } else if (kind == "icon") {
      if (s.words.size() != 2) return fail(s, "icon needs FILE");
      out.iconSvg = assetDir + "/pictures/" + s.words[1];
    }
  }
  for (const Statement& s : statements) {
    const std::string& kind = s.words[0];
    std::string e;
    int id = 0;
    if (kind == "button") {
      // button NORMAL HOVER DISABLED|- WIDTH HEIGHT COLOUR "label" [bulb]
      int hover = 0, disabled = -1;
      if (s.words.size() < 8 || !validId(s.words[1], id) || !validId(s.words[2], hover) ||
          (s.words[3] != "-" && !validId(s.words[3], disabled)))
        return fail(s, "button needs NORMAL HOVER DISABLED WIDTH HEIGHT COLOUR LABEL");
      ButtonColours colours;
      if (!buttonColours(s.words[6], colours))
        return fail(s, "unknown button colour " + s.words[6]);
      const TextStyle* on = findStyle(src, "button", e);
      const TextStyle* off = findStyle(src, "buttonoff", e);
      if (!on || !off) return fail(s, e);
      const int w = std::atoi(s.words[4].c_str()), h = std::atoi(s.words[5].c_str());
      const bool bulb = s.words.size() > 8 && s.words[8] == "bulb";
      out.pictures[id] = drawButton(w, h, colours, ButtonLook::Normal, s.words[7], *on, *off, bulb);
      out.pictures[hover] =
          drawButton(w, h, colours, ButtonLook::Hover, s.words[7], *on, *off, bulb);
      if (disabled >= 0)
        out.pictures[disabled] =
            drawButton(w, h, colours, ButtonLook::Disabled, s.words[7], *on, *off, bulb);
    } else if (kind == "text") {
      // text ID WIDTH HEIGHT STYLE ALIGN "text"
      if (s.words.size() != 7 || !validId(s.words[1], id))
        return fail(s, "text needs ID W H STYLE ALIGN TEXT");
      const TextStyle* st = findStyle(src, s.words[4], e);
      if (!st) return fail(s, e);
      Canvas c(std::atoi(s.words[2].c_str()), std::atoi(s.words[3].c_str()));
      drawTextBox(c.cr(), *st, s.words[6], 0, 0, c.width(), c.height(),
                  std::atoi(s.words[5].c_str()));
      out.pictures[id] = keyedPicture(c);
    } else if (kind == "picture") {
      if (s.words.size() != 4 || !validId(s.words[1], id)) return fail(s, "picture needs ID W H");
      Canvas c(std::atoi(s.words[2].c_str()), std::atoi(s.words[3].c_str()));
      for (const Statement& part : s.body) {
        // text X Y W H STYLE ALIGN "text"
        if (part.words[0] != "text" || part.words.size() != 8)
          return fail(part, "expected text X Y W H STYLE ALIGN TEXT");
        const TextStyle* st = findStyle(src, part.words[5], e);
        if (!st) return fail(part, e);
        drawTextBox(c.cr(), *st, part.words[7], std::atof(part.words[1].c_str()),
                    std::atof(part.words[2].c_str()), std::atof(part.words[3].c_str()),
                    std::atof(part.words[4].c_str()), std::atoi(part.words[6].c_str()));
      }
      out.pictures[id] = keyedPicture(c);
    } else if (kind == "banner") {
      if (s.words.size() != 5 || !validId(s.words[1], id))
        return fail(s, "banner needs ID W H TEXT");
      const TextStyle* st = findStyle(src, "banner", e);
      if (!st) return fail(s, e);
      out.pictures[id] = drawBanner(*st, s.words[4]);
    } else if (kind == "strip") {
      if (s.words.size() < 2 || !validId(s.words[1], id)) return fail(s, "strip needs an id");
      if (!drawFontStrip(s, src, out.pictures[id], e)) return fail(s, e);
    } else if (kind == "food") {
      validId(s.words[1], id);
      Canvas c(54, 54);
      if (!renderFood(src, id, c, 0, 0, 54)) return fail(s, "cannot render " + s.words[2]);
      out.pictures[id] = keyedPicture(c);
    } else if (kind == "mascot") {
      validId(s.words[1], id);
      Canvas c(520, 170);
      if (!renderSvg(assetDir + "/pictures/" + s.words[2], c, 0, 0, 520, 170))
        return fail(s, "cannot render " + s.words[2]);
      out.pictures[id] = keyedPicture(c);
    } else if (kind != "font" && kind != "style" && kind != "icon") {
      return fail(s, "unknown statement " + kind);
    }
  }
  // The pieces drawn by code: frame, controls, board and overlays.
  drawDialogFrame(out.pictures);
  out.pictures[65] = drawCheckBox(false, false);
  out.pictures[66] = drawCheckBox(false, true);
  out.pictures[67] = drawCheckBox(true, true);
  out.pictures[68] = drawCheckBox(true, false);
  out.pictures[69] = drawKnob(false);
  out.pictures[70] = drawKnob(true);
  out.pictures[71] = drawSliderTrack(false);
  out.pictures[72] = drawSliderTrack(true);
  out.pictures[111] = drawScoreBox();
  out.pictures[112] = drawProgressBar();
  out.pictures[116] = drawNameField();
  out.pictures[118] = drawBoard();
  for (int k = 0; k < 3; ++k) out.pictures[132 + k] = drawHover(k);
  out.pictures[135] = drawSelection();
  for (int k = 0; k < 4; ++k) out.pictures[136 + k] = drawHint(k);
  for (int k = 0; k < 4; ++k) out.pictures[140 + k] = drawHelpSwap(src, k);
  for (int k = 0; k < 4; ++k) out.pictures[144 + k] = drawHelpEat(src, k);
  std::string e;
  const TextStyle* panel = findStyle(src, "panel", e);
  if (!panel) {
    error = listPath + ": " + e;
    return false;
  }
  out.pictures[150] = drawLevelFrame(*panel);
  return true;
}

bool writeIcon(const std::string& svgPath, int size, const std::string& pngPath) {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  const double u = size / 64.0;
  roundedRect(cr, 2 * u, 2 * u, 60 * u, 60 * u, 14 * u);
  setColour(cr, kWood);
  cairo_fill(cr);
  roundedRect(cr, 7 * u, 7 * u, 50 * u, 50 * u, 9 * u);
  setColour(cr, kCloth1);
  cairo_fill(cr);
  roundedRect(cr, 2 * u, 2 * u, 60 * u, 60 * u, 14 * u);
  setColour(cr, kOutline);
  cairo_set_line_width(cr, 2.5 * u);
  cairo_stroke(cr);
  if (!renderSvg(svgPath, c, 9 * u, 9 * u, 46 * u, 46 * u)) return false;
  return c.savePng(pngPath);
}

namespace {

// Deuteranopia as the Machado, Oliveira and Fernandes matrix at full severity, in linear light.
std::uint32_t deuteranope(std::uint32_t rgb) {
  auto lin = [](double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  auto enc = [](double v) {
    v = std::clamp(v, 0.0, 1.0);
    v = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return std::uint32_t(std::lround(v * 255));
  };
  const double r = lin((rgb >> 16) & 255), g = lin((rgb >> 8) & 255), b = lin(rgb & 255);
  const double r2 = 0.367322 * r + 0.860646 * g - 0.227968 * b;
  const double g2 = 0.280085 * r + 0.672501 * g + 0.047413 * b;
  const double b2 = -0.011820 * r + 0.042940 * g + 0.968881 * b;
  return (enc(r2) << 16) | (enc(g2) << 8) | enc(b2);
}

}  // namespace

// The twelve foods and the cover four times enlarged, on light, dark and board ground, in full
// colour and as a deuteranope sees them.
bool writeFoodSheet(const std::vector<archive::Picture>& pictures, const std::string& pngPath) {
  const int scale = 4, cell = 54 * scale + 8, count = 13;
  const std::uint32_t grounds[] = {0xeeeeea, 0x1c1c20, kCloth1};
  Canvas sheet(count * cell, 6 * cell);
  for (int row = 0; row < 6; ++row)
    for (int k = 0; k < count; ++k) {
      const std::uint32_t ground = grounds[row % 3];
      const auto& p = pictures[119 + k];
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          std::uint32_t rgb = ground;
          const int px = (x - 4) / scale, py = (y - 4) / scale;
          if (x >= 4 && y >= 4 && px < p.width && py < p.height) {
            const std::uint8_t* s = &p.pixels[(std::size_t(py) * p.width + px) * 3];
            const std::uint32_t c = (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
            if (c != (p.colourKey & 0xFFFFFF)) rgb = c;
          }
          if (row >= 3) rgb = deuteranope(rgb);
          sheet.set(k * cell + x, row * cell + y, 0xFF000000u | rgb);
        }
    }
  cairo_surface_mark_dirty(sheet.surface());
  return sheet.savePng(pngPath);
}

namespace {

void blitPart(Canvas& target, const Picture& p, int x, int y, int sx, int sy, int w, int h,
              int palette = 0) {
  Picture part = p;
  part.width = w;
  part.height = h;
  const int bpp = p.bits / 8;
  part.pixels.assign(std::size_t(w) * h * bpp, 0);
  for (int yy = 0; yy < h; ++yy)
    std::copy_n(&p.pixels[(std::size_t(sy + yy) * p.width + sx) * bpp], std::size_t(w) * bpp,
                &part.pixels[std::size_t(yy) * w * bpp]);
  blitPicture(target, part, x, y, palette);
}

void tile(Canvas& target, const Picture& p, int x, int y, int w, int h) {
  for (int ty = 0; ty < h; ty += p.height)
    for (int tx = 0; tx < w; tx += p.width)
      blitPart(target, p, x + tx, y + ty, 0, 0, std::min(p.width, w - tx),
               std::min(p.height, h - ty));
}

// Text with a strip font the way the game cuts and spaces it: glyphs between the top-row markers.
void stripText(Canvas& target, const Picture& strip, int spacing, int x, int y, int w, int h,
               const std::string& text, int align, int palette = 0) {
  std::vector<std::pair<int, int>> glyphs;  // x, width
  const std::uint8_t marker = strip.pixels[0];
  for (int px = 0; px < strip.width; ++px) {
    if (strip.pixels[px] == marker)
      glyphs.emplace_back(px + 1, 0);
    else if (!glyphs.empty())
      ++glyphs.back().second;
  }
  auto glyph = [&glyphs](char c) {
    const int k = (static_cast<unsigned char>(c) - 32) & 255;
    return k < int(glyphs.size()) ? glyphs[k] : std::pair<int, int>{0, 0};
  };
  int total = 0;
  for (char c : text) total += glyph(c).second + spacing;
  int at = align == 0 ? x : align == 1 ? x + ((w - total) >> 1) : x + w - total;
  const int top = y + ((h - strip.height) >> 1);
  for (char c : text) {
    const auto [gx, gw] = glyph(c);
    if (gw > 0) blitPart(target, strip, at, top, gx, 0, gw, strip.height, palette);
    at += gw + spacing;
  }
}

void drawDialog(Canvas& c, const std::vector<Picture>& p, int x, int y, int w, int h) {
  // darken what lies behind, as the play screen does under a dialog
  cairo_surface_flush(c.surface());
  for (int yy = 0; yy < c.height(); ++yy)
    for (int xx = 0; xx < c.width(); ++xx) {
      const std::uint32_t v = c.at(xx, yy);
      c.set(xx, yy, 0xFF000000u | ((v >> 1) & 0x7F7F7F));
    }
  cairo_surface_mark_dirty(c.surface());
  blitPicture(c, p[0], x, y);
  blitPicture(c, p[1], x + w - p[1].width, y);
  blitPicture(c, p[2], x + w - p[2].width, y + h - p[2].height);
  blitPicture(c, p[3], x, y + h - p[3].height);
  tile(c, p[4], x + p[4].width / 2, y, w - p[4].width, p[4].height);
  tile(c, p[8], x + p[4].width / 2, y + p[4].height, w - p[4].width, h - 2 * p[4].height);
  tile(c, p[5], x + w - p[5].width, y + p[5].height / 2, p[5].width, h - p[5].height);
  tile(c, p[8], x + p[5].width, y + p[5].height / 2, w - 2 * p[5].width, h - p[5].height);
  tile(c, p[6], x + p[6].width / 2, y + h - p[6].height, w - p[6].width, p[6].height);
  tile(c, p[7], x, y + p[7].height / 2, p[7].width, h - p[7].height);
}

void drawPlayScreen(Canvas& c, const std::vector<Picture>& p) {
  tile(c, p[8], 0, 0, 170, 480);
  blitPicture(c, p[111], 12, 6);
  stripText(c, p[115], -2, 12, 6, p[111].width, p[111].height, "12480", 1);
  blitPart(c, p[151], 24, 50, 0, 0, 130, 170);
  blitPicture(c, p[58], 36, 227);
  blitPicture(c, p[150], 36, 290);
  stripText(c, p[113], -4, 38, 290, 100, 28, "3", 2);
  stripText(c, p[113], -4, 38, 318, 100, 28, "27", 2);
  blitPicture(c, p[52], 14, 362);
  blitPicture(c, p[57], 14, 402);
  blitPicture(c, p[54], 14, 442);
  blitPicture(c, p[118], 170, 0);
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 8; ++col) {
      const int x = 184 + col * 54, y = 7 + r * 54;
      const int kind = (r * 7 + col * 5 + (r * col) / 3) % 12;
      blitPicture(c, p[(r == 6 && col > 4) ? 131 : 119 + kind], x, y);
      if (r == 2 && col == 3) blitPicture(c, p[133], x, y);
      if (r == 4 && col == 1) blitPicture(c, p[135], x, y);
      if (r == 5 && col == 6) blitPicture(c, p[137], x, y);
    }
  blitPart(c, p[112], 184, 447, 0, 0, p[112].width * 6 / 10, p[112].height);
}

}  // namespace

namespace {

void fillBox(Canvas& c, int x, int y, int w, int h, std::uint32_t rgb) {
  cairo_rectangle(c.cr(), x, y, w, h);
  setColour(c.cr(), rgb);
  cairo_fill(c.cr());
  cairo_surface_flush(c.surface());
}

}  // namespace

bool writeMockScreens(const std::vector<Picture>& p, const std::string& pngPath) {
  Canvas c(1920, 1440);
  auto scene = [&](int slot, const std::function<void(Canvas&)>& draw) {
    Canvas one(640, 480);
    drawPlayScreen(one, p);
    draw(one);
    blitPicture(c, opaquePicture(one), (slot % 3) * 640, (slot / 3) * 480);
  };
  scene(0, [&](Canvas& s) {
    blitPicture(s, p[90], 184 + (432 - p[90].width) / 2, 223 - 2 * p[90].height);
  });
  scene(1, [&](Canvas& s) {
    drawDialog(s, p, 170, 110, 300, 260);
    const int ids[] = {49, 12, 13, 15, 20};
    for (int k = 0; k < 5; ++k) blitPicture(s, p[ids[k]], 170 + 75, 110 + 33 + 40 * k);
  });
  scene(2, [&](Canvas& s) {
    const int ox = 120, oy = 45;
    drawDialog(s, p, ox, oy, 400, 390);
    blitPicture(s, p[75], ox + 38, oy + 29);
    blitPicture(s, p[76], ox + 38, oy + 64);
    blitPicture(s, p[71], ox + 120, oy + 30);
    blitPart(s, p[72], ox + 120, oy + 30, 0, 0, 12 + 100, p[72].height);
    blitPicture(s, p[69], ox + 120 + 100, oy + 30);
    blitPicture(s, p[71], ox + 120, oy + 65);
    blitPart(s, p[72], ox + 120, oy + 65, 0, 0, 12 + 150, p[72].height);
    blitPicture(s, p[70], ox + 120 + 150, oy + 65);
    blitPicture(s, p[68], ox + 40, oy + 100);
    blitPicture(s, p[66], ox + 40, oy + 140);
    blitPicture(s, p[77], ox + 74, oy + 104);
    blitPicture(s, p[78], ox + 75, oy + 145);
    blitPicture(s, p[36], ox + 40, oy + 185);
    blitPicture(s, p[61], ox + 40, oy + 260);
    blitPicture(s, p[44], ox + 208, oy + 260);
    blitPicture(s, p[28], ox + 40, oy + 300);
    blitPicture(s, p[22], ox + 40, oy + 340);
    blitPicture(s, p[24], ox + 208, oy + 340);
  });
  scene(3, [&](Canvas& s) {
    drawDialog(s, p, 60, 30, 520, 420);
    blitPicture(s, p[109], 60 + 28, 30 + 28);
    blitPicture(s, p[110], 60 + 274, 30 + 28);
    blitPicture(s, p[80], 60 + 60, 30 + 267);
    blitPicture(s, p[67], 60 + 28, 30 + 320);
    blitPicture(s, p[79], 60 + 64, 30 + 325);
    blitPicture(s, p[30], 60 + 184, 30 + 370);
    blitPicture(s, p[141], 185, 165);
    blitPicture(s, p[145], 441, 120);
  });
  scene(4, [&](Canvas& s) {
    // the records: rows of place, name and score on the row colours the dialog uses
    const int ox = 80, oy = 30;
    drawDialog(s, p, ox, oy, 480, 420);
    fillBox(s, ox + 40, oy + 30, 402, 314, 0x373737);
    const char* names[] = {"Chef Anna", "Big Bob", "Mia", "Grandpa Joe", "Quick Sam", "Lou"};
    const int scores[] = {48210, 39755, 31020, 22480, 15005, 9870};
    for (int r = 0; r < 6; ++r) {
      const int set = r == 2 ? 2 : r % 2;
      const std::uint32_t side[] = {0x2a8026, 0x14a00e, 0x9a7d0b},
                          middle[] = {0x266f80, 0x0e839f, 0x0c9c1d};
      const int y = oy + 31 + 26 * r, x = ox + 41;
      fillBox(s, x, y, 42, 26, side[set]);
      fillBox(s, x + 42, y, 248, 26, middle[set]);
      fillBox(s, x + 290, y, 110, 26, side[set]);
      stripText(s, p[113], -4, x + 5, y, 32, 26, std::to_string(r + 1) + ".", 2);
      stripText(s, p[113], -4, x + 47, y, 238, 26, names[r], 0);
      stripText(s, p[113], -4, x + 295, y, 100, 26, std::to_string(scores[r]), 1);
    }
    blitPicture(s, p[30], ox + 164, oy + 370);
  });
  scene(5, [&](Canvas& s) {
    const int ox = 173, oy = 160;
    drawDialog(s, p, ox, oy, 294, 160);
    blitPicture(s, p[81], ox + 47, oy + 20);
    blitPicture(s, p[116], ox + 20, oy + 60);
    stripText(s, p[113], -4, ox + 26, oy + 60, p[116].width - 12, p[116].height, "Chef Anna_", 1);
    blitPicture(s, p[30], ox + 70, oy + 110);
  });
  scene(6, [&](Canvas& s) {
    drawDialog(s, p, 130, 165, 380, 150);
    blitPicture(s, p[84], 130 + 40, 165 + 40);
    blitPicture(s, p[45], 130 + 60, 165 + 100);
    blitPicture(s, p[47], 130 + 200, 165 + 100);
  });
  scene(7, [&](Canvas& s) {
    drawDialog(s, p, 170, 170, 300, 140);
    blitPicture(s, p[88], 170 + 65, 170 + 40);
    blitPicture(s, p[30], 170 + 74, 170 + 90);
  });
  scene(8, [&](Canvas& s) {
    drawDialog(s, p, 150, 65, 340, 350);
    blitPicture(s, p[85], 150 + 20, 65 + 20);
    blitPicture(s, p[30], 150 + 94, 65 + 300);
  });
  return c.savePng(pngPath);
}

bool writeContactSheet(const std::vector<archive::Picture>& pictures, const std::string& pngPath) {
  // Shelf layout, the same for the light and the dark half.
  const int gap = 14, label = 14;
  int half = 1120;
  for (const auto& p : pictures) half = std::max(half, p.width + 2 * gap);
  struct Place {
    int id, x, y;
  };
  std::vector<Place> places;
  int x = gap, y = gap, shelf = 0;
  for (int id = 0; id < int(pictures.size()); ++id) {
    const auto& p = pictures[id];
    if (p.empty()) continue;
    if (x + p.width + gap > half) {
      x = gap;
      y += shelf + label + gap;
      shelf = 0;
    }
    places.push_back({id, x, y});
    x += std::max(p.width, 24) + gap;
    shelf = std::max(shelf, p.height);
  }
  const int height = y + shelf + label + gap;
  Canvas sheet(2 * half, height);
  cairo_t* cr = sheet.cr();
  cairo_rectangle(cr, 0, 0, half, height);
  setColour(cr, 0xeeeeea);
  cairo_fill(cr);
  cairo_rectangle(cr, half, 0, half, height);
  setColour(cr, 0x1c1c20);
  cairo_fill(cr);
  for (int side = 0; side < 2; ++side)
    for (const Place& pl : places) {
      cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 11);
      setColour(cr, side ? 0xbbbbbb : 0x444444);
      cairo_move_to(cr, side * half + pl.x, pl.y + pictures[pl.id].height + 11);
      cairo_show_text(cr, std::to_string(pl.id).c_str());
    }
  cairo_surface_flush(sheet.surface());
  for (int side = 0; side < 2; ++side)
    for (const Place& pl : places) blitPicture(sheet, pictures[pl.id], side * half + pl.x, pl.y);
  if (!sheet.savePng(pngPath)) return false;
  const std::string stem = pngPath.substr(0, pngPath.size() - 4);
  return writeFoodSheet(pictures, stem + "-foods.png") &&
         writeMockScreens(pictures, stem + "-screens.png");
}

}  // namespace mealgrid::assets
