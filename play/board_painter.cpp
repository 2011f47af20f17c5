// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/board_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/display/screen.h"
#include "toolkit/display/surface.h"
#include "toolkit/widgets/label.h"
#include "ui/game_resources.h"

namespace {

// Both labels share this left edge. Their tops are 28 apart, which is also the label height, so
// the two rows stack without a gap.
constexpr int kLabelX = 38;
constexpr int kLabelY[2] = {290, 318};  // level, moves

}  // namespace

// Makes the two labels once and keeps them for the painter's life, with CBoardLabel's values as
// array indexes. The layer is a plain pointer that the painter uses but does not delete.
CLayerPainter::CLayerPainter(VX_LayerI* layer) : layer_(layer) {
  // Without a parent: the board draws them itself, after the panel picture under them.
  for (int i = 0; i < 2; ++i) {
    // Right-aligned in a box 100 wide from x = 38, so the last digit stays near x = 138 and longer
    // numbers grow to the left.
    labels_[i].reset(VX_Create<VX_Label>(VX_TYPE_LABEL, nullptr, VXR_X, kLabelX, VXR_Y, kLabelY[i],
                                         VXR_WIDTH, 100, VXR_HEIGHT, 28, VXR_TEXT,
                                         i == 0 ? "1" : "0", VXR_FONT, gameFont(CFontRole::Text),
                                         VXR_H_ALIGN, VX_ALIGN_RIGHT));
  }
}

// Defaulted here and not in the header, because the unique_ptr members need VX_Label and
// VX_ddSurface as complete types to delete them.
CLayerPainter::~CLayerPainter() = default;

VX_ddSurface* CLayerPainter::surface() const { return VX_GetLayerSurface(layer_); }

void CLayerPainter::drawImage(CPicture image, int x, int y) {
  VX_StaticBitmap* bitmap = gameBitmap(image);
  VX_ddSurface* target = surface();
  if (bitmap && target) bitmap->draw(target, x, y);
}

void CLayerPainter::drawImagePart(CPicture image, int x, int y, int srcX, int srcY, int width,
                                  int height) {
  VX_StaticBitmap* bitmap = gameBitmap(image);
  VX_ddSurface* target = surface();
  // A width or height of 0 would mean the whole picture to the bitmap: a part of nothing is
  // nothing.
  if (!bitmap || !target || width <= 0 || height <= 0) return;
  bitmap->draw(target, x, y, srcX, srcY, width, height);
}

void CLayerPainter::blendSquare(int x, int y, int side, std::uint32_t colour, float intensity) {
  if (VX_ddSurface* target = surface()) target->blendSquare(x, y, colour, side, intensity);
}

// Blanking is applied here, not in setLabelText, so a direct call to that one still sets its text.
// A null text leaves the label as it was and draws it again.
void CLayerPainter::drawLabelText(CBoardLabel which, const char* text) {
  VX_Label* label = labels_[static_cast<int>(which)].get();
  if (!label || !layer_) return;
  setLabelText(which, labelsBlank_ ? "" : text);
  label->drawInto(layer_);
}

void CLayerPainter::setLabelText(CBoardLabel which, const char* text) {
  VX_Label* label = labels_[static_cast<int>(which)].get();
  if (!label || !text) return;
  const char* shown = nullptr;
  label->getString(VXR_TEXT, &shown);
  // The view passes its numbers on every frame, so an unchanged text is left alone. The contents
  // are compared, since the caller's buffer may be reused.
  if (shown && std::string_view(shown) == text) return;
  label->setString(VXR_TEXT, text);
}

// Draws the text at its natural size into scratch_, then copies that to the layer with scaling and
// opacity. The copy walks the shown pixels and looks back into the text, so enlarging leaves no
// holes.
void CLayerPainter::drawText(const char* text, int x, int y, float scale, float opacity,
                             int palette) {
  VX_BitmapFont* font = gameFont(CFontRole::Score);
  VX_ddSurface* target = surface();
  // The comparisons are negated so that a NaN scale or opacity is turned away too.
  if (!font || !target || !text || !*text || !(opacity > 0) || !(scale > 0)) return;
  const int w = font->measure(text, static_cast<int>(std::strlen(text)));
  const int h = font->getHeight();
  if (w <= 0 || h <= 0) return;
  // The scratch surface is kept between calls and replaced when it is too small or has lost its
  // memory. A text 300 by 30 gets one of 300 by 48.
  if (!scratch_ || scratch_->width() < w || scratch_->height() < h || !scratch_->hasMemory())
    scratch_ =
        VX_ddSurface::createKeyedCopy(target, kVX_Magenta, std::max(w, 256), std::max(h, 48));
  if (!scratch_ || !target->hasMemory()) return;
  const std::uint32_t key = scratch_->getColorKey();
  const VX_Rect all{0, 0, w, h};
  // Only the corner in use is cleared. Older text may remain beyond it, but the reads below stay
  // within w and h.
  scratch_->fillRect(&all, key);
  font->drawAligned(scratch_.get(), 0, 0, w, h, text, 0, 3, palette, 0);
  // A 100 by 20 text at scale 1.5 is shown as 150 by 30. Centred on (300, 200), its corner is
  // (225, 185).
  const int shownW = static_cast<int>(std::lround(w * scale));
  const int shownH = static_cast<int>(std::lround(h * scale));
  const int left = x - shownW / 2, top = y - shownH / 2;
  const float alpha = std::min(opacity, 1.0f);
  // Written pixel by pixel, as the surface's own blends do: its pixels are handed out.
  if (!target->lock()) return;
  // Each shown pixel takes the nearest pixel of the text; the key colour is the text's ground.
  for (int dy = 0; dy < shownH; ++dy) {
    const int ty = top + dy;
    if (ty < 0 || ty >= target->height()) continue;
    // Row 29 of those 30 gives 29 / 1.5, so text row 19. The min keeps float rounding from
    // reaching past the last row.
    const int sy = std::min(static_cast<int>(static_cast<float>(dy) / scale), h - 1);
    for (int dx = 0; dx < shownW; ++dx) {
      const int tx = left + dx;
      if (tx < 0 || tx >= target->width()) continue;
      const int sx = std::min(static_cast<int>(static_cast<float>(dx) / scale), w - 1);
      const std::uint32_t raw = scratch_->getPixelRaw(sx, sy);
      if (raw == key) continue;
      // At full opacity the raw value is copied unconverted, which relies on both surfaces having
      // the same pixel format.
      if (alpha >= 1) {
        target->setPixelRaw(tx, ty, raw);
        continue;
      }
      const VX_ColorTriple a = scratch_->getPixelColor(sx, sy);
      const VX_ColorTriple b = target->getPixelColor(tx, ty);
      // With 200 over 100 at alpha 0.25 this gives 125. The difference is taken as int, so a
      // darker colour over a lighter one works as well.
      auto mix = [alpha](std::uint8_t over, std::uint8_t under) {
        return static_cast<std::uint8_t>(std::lround(under + (over - under) * alpha));
      };
      target->setPixelColor(tx, ty,
                            {mix(a.blue, b.blue), mix(a.green, b.green), mix(a.red, b.red)});
    }
  }
  target->unlock();
}

void CLayerPainter::tintRect(int x, int y, int width, int height, std::uint32_t colour,
                             float intensity) {
  VX_ddSurface* target = surface();
  if (!target || !target->hasMemory() || !(intensity > 0)) return;
  const float alpha = std::min(intensity, 1.0f);
  // Red is the lowest byte: 0x003A3AF0 splits into red 240, green 58 and blue 58.
  const float red = static_cast<float>(colour & 0xFF),
              green = static_cast<float>((colour >> 8) & 0xFF),
              blue = static_cast<float>((colour >> 16) & 0xFF);
  auto mix = [alpha](std::uint8_t under, float over) {
    return static_cast<std::uint8_t>(std::lround(under + (over - under) * alpha));
  };
  // The far edges come from the unclipped corner, so x = -5 with width 10 tints columns 0 to 4. A
  // rectangle wholly outside leaves the loops empty.
  const int right = std::min(x + width, target->width()),
            bottom = std::min(y + height, target->height());
  if (!target->lock()) return;
  for (int ty = std::max(y, 0); ty < bottom; ++ty) {
    for (int tx = std::max(x, 0); tx < right; ++tx) {
      const VX_ColorTriple b = target->getPixelColor(tx, ty);
      target->setPixelColor(tx, ty, {mix(b.blue, blue), mix(b.green, green), mix(b.red, red)});
    }
  }
  target->unlock();
}

bool CLayerPainter::imageSize(CPicture image, int& width, int& height) const {
  // Looked up into locals, so the caller's values stay untouched when the lookup fails.
  int w = 0, h = 0;
  if (!gameBitmapSize(image, w, h)) return false;
  width = w;
  height = h;
  return true;
}
