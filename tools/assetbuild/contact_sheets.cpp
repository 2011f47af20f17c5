// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/contact_sheets.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetbuild/drawing.h"
#include "tools/assetbuild/raster.h"

namespace mealgrid::assets {

namespace {

// Deuteranopia as the Machado, Oliveira and Fernandes matrix at full severity, in linear light.
std::uint32_t deuteranope(std::uint32_t rgb) {
  // Undoes the sRGB curve, because the matrix below holds for linear light and not for stored
  // channel values.
  auto lin = [](double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  // Puts the sRGB curve back. The clamp is needed because the matrix can leave 0 to 1: pure blue
  // gives a red of -0.228, which must become 0 before pow and the unsigned conversion.
  auto enc = [](double v) {
    v = std::clamp(v, 0.0, 1.0);
    v = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return std::uint32_t(std::lround(v * 255));
  };
  const double r = lin((rgb >> 16) & 255), g = lin((rgb >> 8) & 255), b = lin(rgb & 255);
  // Each row of weights adds up to about 1, so greys and white come out practically unchanged and
  // only hues shift.
  const double r2 = 0.367322 * r + 0.860646 * g - 0.227968 * b;
  const double g2 = 0.280085 * r + 0.672501 * g + 0.047413 * b;
  const double b2 = -0.011820 * r + 0.042940 * g + 0.968881 * b;
  return (enc(r2) << 16) | (enc(g2) << 8) | enc(b2);
}

}  // namespace

// The twelve foods and the cover four times enlarged, on light, dark and board ground, in full
// colour and as a deuteranope sees them.
bool writeFoodSheet(const std::vector<archive::Picture>& pictures, const std::string& pngPath) {
  // A cell is 54 * 4 + 8 = 224 pixels, which leaves a margin of 4 on every side of an enlarged
  // 54-pixel picture. The sheet is therefore 2912 x 1344.
  const int scale = 4, cell = 54 * scale + 8, count = 13;
  const std::uint32_t grounds[] = {0xeeeeea, 0x1c1c20, kCloth1};
  Canvas sheet(count * cell, 6 * cell);
  for (int row = 0; row < 6; ++row)
    for (int k = 0; k < count; ++k) {
      // Rows 0 to 2 show the three grounds in full colour, and rows 3 to 5 repeat them in the same
      // order for the simulation.
      const std::uint32_t ground = grounds[row % 3];
      // Reads ids 119 to 131, so the vector must hold at least 132 pictures.
      const auto& p = pictures[119 + k];
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          std::uint32_t rgb = ground;
          // Integer division rounds toward zero, so x = 1 to 3 would also give px = 0. The x >= 4
          // and y >= 4 tests below keep the margin from repeating the first column and row.
          const int px = (x - 4) / scale, py = (y - 4) / scale;
          if (x >= 4 && y >= 4 && px < p.width && py < p.height) {
            // Expects 24-bit pixels, three bytes each with blue first and no padding between rows.
            const std::uint8_t* s = &p.pixels[(std::size_t(py) * p.width + px) * 3];
            const std::uint32_t c = (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
            // A pixel in the picture's key colour is left out, so the ground shows through.
            if (c != (p.colourKey & 0xFFFFFF)) rgb = c;
          }
          // Converted after the ground is chosen, so picture and ground change together and their
          // contrast can be judged.
          if (row >= 3) rgb = deuteranope(rgb);
          sheet.set(k * cell + x, row * cell + y, 0xFF000000u | rgb);
        }
    }
  cairo_surface_mark_dirty(sheet.surface());
  return sheet.savePng(pngPath);
}

namespace {

// Copies the w x h rectangle at (sx, sy) into a temporary picture and draws that. Nothing is
// clipped against the source, so the rectangle must lie wholly inside p.
void blitPart(Canvas& target, const Picture& p, int x, int y, int sx, int sy, int w, int h,
              int palette = 0) {
  // Starting from a full copy keeps the bit depth, colour key, transparent index and palettes.
  // Only the size and the pixels are replaced.
  Picture part = p;
  part.width = w;
  part.height = h;
  const int bpp = p.bits / 8;
  part.pixels.assign(std::size_t(w) * h * bpp, 0);
  // Source rows are p.width pixels apart and the part's rows only w, so the rows have to be copied
  // one at a time.
  for (int yy = 0; yy < h; ++yy)
    std::copy_n(&p.pixels[(std::size_t(sy + yy) * p.width + sx) * bpp], std::size_t(w) * bpp,
                &part.pixels[std::size_t(yy) * w * bpp]);
  blitPicture(target, part, x, y, palette);
}

// Repeats the picture from the top left and cuts the last column and row to fit: a 64-pixel tile
// over a width of 170 gives pieces of 64, 64 and 42. The picture's size is the loop step, so it
// must be above zero.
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
  // The top left pixel defines the marker index, so a strip must begin with a marker. One byte is
  // read per pixel, which means an 8-bit strip.
  const std::uint8_t marker = strip.pixels[0];
  for (int px = 0; px < strip.width; ++px) {
    // Each marker opens a glyph at the next column, and the pixels up to the following marker
    // count its width. Two markers side by side give a glyph of width 0.
    if (strip.pixels[px] == marker)
      glyphs.emplace_back(px + 1, 0);
    else if (!glyphs.empty())
      ++glyphs.back().second;
  }
  auto glyph = [&glyphs](char c) {
    // Glyph 0 is the space, so 'A' (65) is glyph 33. Bytes below 32 wrap round to 224 to 255, the
    // places drawFontStrip leaves empty. Text is taken byte by byte, not decoded as UTF-8.
    const int k = (static_cast<unsigned char>(c) - 32) & 255;
    return k < int(glyphs.size()) ? glyphs[k] : std::pair<int, int>{0, 0};
  };
  int total = 0;
  // Spacing is counted after the last glyph too. With spacing -4, three glyphs 12 wide total 24
  // but cover 28 pixels, so right-aligned text runs 4 pixels past the box.
  for (char c : text) total += glyph(c).second + spacing;
  int at = align == 0 ? x : align == 1 ? x + ((w - total) >> 1) : x + w - total;
  const int top = y + ((h - strip.height) >> 1);
  for (char c : text) {
    const auto [gx, gw] = glyph(c);
    // An empty glyph draws nothing but still moves the pen by the spacing.
    if (gw > 0) blitPart(target, strip, at, top, gx, 0, gw, strip.height, palette);
    at += gw + spacing;
  }
}

// Pieces 0 to 3 are the corners clockwise from the top left, 4 to 7 the top, right, bottom and
// left edges, and 8 the fill, in the order drawDialogFrame stores them. The whole canvas is
// darkened, so the scene behind must be drawn first.
void drawDialog(Canvas& c, const std::vector<Picture>& p, int x, int y, int w, int h) {
  // darken what lies behind, as the play screen does under a dialog
  cairo_surface_flush(c.surface());
  for (int yy = 0; yy < c.height(); ++yy)
    for (int xx = 0; xx < c.width(); ++xx) {
      const std::uint32_t v = c.at(xx, yy);
      // Halves all three channels in one shift. The mask drops the bit that slides into the
      // channel below: 0x010000 would otherwise become 0x008000, a green that was never there.
      c.set(xx, yy, 0xFF000000u | ((v >> 1) & 0x7F7F7F));
    }
  cairo_surface_mark_dirty(c.surface());
  blitPicture(c, p[0], x, y);
  blitPicture(c, p[1], x + w - p[1].width, y);
  blitPicture(c, p[2], x + w - p[2].width, y + h - p[2].height);
  blitPicture(c, p[3], x, y + h - p[3].height);
  // Half an edge tile's length equals a corner's size: a 64 x 32 top edge starts 32 pixels in and
  // spans w - 64, exactly between the corners.
  tile(c, p[4], x + p[4].width / 2, y, w - p[4].width, p[4].height);
  tile(c, p[8], x + p[4].width / 2, y + p[4].height, w - p[4].width, h - 2 * p[4].height);
  tile(c, p[5], x + w - p[5].width, y + p[5].height / 2, p[5].width, h - p[5].height);
  // With 64 x 32 and 32 x 64 edges this covers the same rectangle as the fill above, this time
  // worked out from the side edge.
  tile(c, p[8], x + p[5].width, y + p[5].height / 2, w - 2 * p[5].width, h - p[5].height);
  tile(c, p[6], x + p[6].width / 2, y + h - p[6].height, w - p[6].width, p[6].height);
  tile(c, p[7], x, y + p[7].height / 2, p[7].width, h - p[7].height);
}

// Later pictures cover earlier ones, so the order of calls matters: panel and board first, then
// foods, then the marks on them.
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
      // The board picture stands at x = 170 and drawBoard puts its first cell at (14, 7), which
      // gives 184 and 7.
      const int x = 184 + col * 54, y = 7 + r * 54;
      // A fixed formula instead of random numbers, so the board is the same on every run. Row 2,
      // column 3 gives 31 % 12 = 7, picture 126.
      const int kind = (r * 7 + col * 5 + (r * col) / 3) % 12;
      blitPicture(c, p[(r == 6 && col > 4) ? 131 : 119 + kind], x, y);
      if (r == 2 && col == 3) blitPicture(c, p[133], x, y);
      if (r == 4 && col == 1) blitPicture(c, p[135], x, y);
      if (r == 5 && col == 6) blitPicture(c, p[137], x, y);
    }
  // Shows the bar six tenths full. Multiplying before dividing keeps the precision: a width of 432
  // gives 259.
  blitPart(c, p[112], 184, 447, 0, 0, p[112].width * 6 / 10, p[112].height);
}

void fillBox(Canvas& c, int x, int y, int w, int h, std::uint32_t rgb) {
  cairo_rectangle(c.cr(), x, y, w, h);
  setColour(c.cr(), rgb);
  cairo_fill(c.cr());
  // Makes sure the fill has reached the surface's memory before pixels are touched other than
  // through cairo.
  cairo_surface_flush(c.surface());
}

}  // namespace

bool writeMockScreens(const std::vector<Picture>& p, const std::string& pngPath) {
  Canvas c(1920, 1440);
  // Every scene starts from a fresh play screen, so the darkening of one dialog can't leak into
  // the next. Slots run row by row: slot 5 lands at (1280, 480).
  auto scene = [&](int slot, const std::function<void(Canvas&)>& draw) {
    Canvas one(640, 480);
    drawPlayScreen(one, p);
    draw(one);
    blitPicture(c, opaquePicture(one), (slot % 3) * 640, (slot / 3) * 480);
  };
  scene(0, [&](Canvas& s) {
    // Centred over the 432-pixel field that starts at x = 184. The field's middle is y = 7 + 216 =
    // 223, and the picture starts two of its own heights above that.
    blitPicture(s, p[90], 184 + (432 - p[90].width) / 2, 223 - 2 * p[90].height);
  });
  scene(1, [&](Canvas& s) {
    // The origin centres the dialog on 640 x 480: (640 - 300) / 2 = 170 and (480 - 340) / 2 = 70.
    // The other dialogs follow the same rule, so a new size needs a new origin.
    const int ox = 170, oy = 70;
    drawDialog(s, p, ox, oy, 300, 340);
    blitPicture(s, p[86], ox + 22, oy + 20);
    const int ids[] = {49, 12, 13, 15, 20};
    for (int k = 0; k < 5; ++k) blitPicture(s, p[ids[k]], ox + 75, oy + 110 + 40 * k);
  });
  scene(2, [&](Canvas& s) {
    const int ox = 120, oy = 45;
    drawDialog(s, p, ox, oy, 400, 390);
    blitPicture(s, p[75], ox + 38, oy + 29);
    blitPicture(s, p[76], ox + 38, oy + 64);
    blitPicture(s, p[71], ox + 120, oy + 30);
    // The filled track is cut at 112, the middle of a 24-pixel knob whose left edge is at 100, so
    // the cut end hides under the knob.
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
    const int ox = 20, oy = 20;
    drawDialog(s, p, ox, oy, 600, 440);
    blitPicture(s, p[109], ox + 26, oy + 24);
    blitPicture(s, p[110], ox + 308, oy + 24);
    blitPicture(s, p[80], ox + 26, oy + 330);
    blitPicture(s, p[67], ox + 26, oy + 386);
    blitPicture(s, p[79], ox + 62, oy + 388);
    blitPicture(s, p[30], ox + 424, oy + 382);
    blitPicture(s, p[141], ox + 176, oy + 152);
    blitPicture(s, p[145], ox + 458, oy + 78);
  });
  scene(4, [&](Canvas& s) {
    // the records: rows of place, name and score on the row colours the dialog uses
    const int ox = 80, oy = 30;
    drawDialog(s, p, ox, oy, 480, 420);
    // Room for twelve rows of 26 pixels and the 400 pixels of columns, with a one-pixel border all
    // round. Only six rows are filled.
    fillBox(s, ox + 40, oy + 30, 402, 314, 0x373737);
    const char* names[] = {"Chef Anna", "Big Bob", "Mia", "Grandpa Joe", "Quick Sam", "Lou"};
    const int scores[] = {48210, 39755, 31020, 22480, 15005, 9870};
    for (int r = 0; r < 6; ++r) {
      // Rows alternate between colour sets 0 and 1, while the third row gets set 2 to stand out.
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
    const int ox = 120, oy = 70;
    drawDialog(s, p, ox, oy, 400, 340);
    blitPicture(s, p[81], ox + 100, oy + 16);
    blitPicture(s, p[116], ox + 73, oy + 54);
    stripText(s, p[113], -4, ox + 79, oy + 54, p[116].width - 12, p[116].height, "Chef Anna_", 1);
    // The letter grid: forty keys with the capitals' page, then page, space and erase.
    const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-'.&";
    // Ten keys to a row, 34 pixels apart. The string must hold a character for each of the forty
    // keys, and key 12, the M, gets a different key picture.
    for (int k = 0; k < 40; ++k) {
      const int x = ox + 31 + 34 * (k % 10), y = oy + 100 + 34 * (k / 10);
      blitPicture(s, p[k == 12 ? 201 : 200], x, y);
      stripText(s, p[113], -4, x, y + 1, 32, 26, capitals.substr(std::size_t(k), 1), 1);
    }
    blitPicture(s, p[202], ox + 31, oy + 236);
    stripText(s, p[113], -4, ox + 31, oy + 237, 64, 26, "abc", 1);
    blitPicture(s, p[206], ox + 97, oy + 236);
    blitPicture(s, p[204], ox + 305, oy + 236);
    blitPicture(s, p[30], ox + 40, oy + 278);
    blitPicture(s, p[24], ox + 208, oy + 278);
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

bool writePictureSheet(const std::vector<archive::Picture>& pictures, const std::string& pngPath) {
  // Shelf layout, the same for the light and the dark half.
  const int gap = 14, label = 14;
  // The half grows to fit the widest picture plus a gap on both sides, so any picture fits on an
  // empty shelf.
  int half = 1120;
  for (const auto& p : pictures) half = std::max(half, p.width + 2 * gap);
  struct Place {
    int id, x, y;
  };
  std::vector<Place> places;
  int x = gap, y = gap, shelf = 0;
  for (int id = 0; id < int(pictures.size()); ++id) {
    const auto& p = pictures[id];
    // Skipped pictures leave a hole in the numbering, so each label is still the picture's index
    // in the vector.
    if (p.empty()) continue;
    if (x + p.width + gap > half) {
      x = gap;
      y += shelf + label + gap;
      shelf = 0;
    }
    places.push_back({id, x, y});
    // Narrow pictures take up at least 24 pixels so that their id labels don't run into each
    // other.
    x += std::max(p.width, 24) + gap;
    shelf = std::max(shelf, p.height);
  }
  // Adds the last shelf, which the loop never closes.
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
  // The labels are drawn through cairo, so they are flushed before the pictures are copied in.
  cairo_surface_flush(sheet.surface());
  for (int side = 0; side < 2; ++side)
    for (const Place& pl : places) blitPicture(sheet, pictures[pl.id], side * half + pl.x, pl.y);
  return sheet.savePng(pngPath);
}

// Stops at the first sheet that fails, leaving those already written in place.
bool writeContactSheet(const std::vector<archive::Picture>& pictures, const std::string& pngPath) {
  if (!writePictureSheet(pictures, pngPath)) return false;
  // Cuts off four characters without looking at them, so the path must end in an extension like
  // .png: out.png leads to out-foods.png and out-screens.png.
  const std::string stem = pngPath.substr(0, pngPath.size() - 4);
  return writeFoodSheet(pictures, stem + "-foods.png") &&
         writeMockScreens(pictures, stem + "-screens.png");
}

}  // namespace mealgrid::assets
