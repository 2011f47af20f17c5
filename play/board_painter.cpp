#include "play/board_painter.h"

#include <string_view>

#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/display/screen.h"
#include "toolkit/display/surface.h"
#include "toolkit/widgets/label.h"
#include "ui/game_resources.h"

namespace {

constexpr int kLabelX = 38;
constexpr int kLabelY[2] = {290, 318};  // level, moves

}  // namespace

CLayerPainter::CLayerPainter(VX_LayerI* layer) : layer_(layer) {
  // Without a parent: the board draws them itself, after the panel picture under them.
  for (int i = 0; i < 2; ++i) {
    labels_[i].reset(VX_Create<VX_Label>(VX_TYPE_LABEL, nullptr, VXR_X, kLabelX, VXR_Y, kLabelY[i],
                                         VXR_WIDTH, 100, VXR_HEIGHT, 28, VXR_TEXT,
                                         i == 0 ? "1" : "0", VXR_FONT, gameFont(CFontRole::Text),
                                         VXR_H_ALIGN, VX_ALIGN_RIGHT));
  }
}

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
  if (shown && std::string_view(shown) == text) return;
  label->setString(VXR_TEXT, text);
}

bool CLayerPainter::imageSize(CPicture image, int& width, int& height) const {
  int w = 0, h = 0;
  if (!gameBitmapSize(image, w, h)) return false;
  width = w;
  height = h;
  return true;
}
