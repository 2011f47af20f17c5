#include "ui/dialog_box.h"

#include "ui/game_resources.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/display_device.h"
#include "toolkit/widgets/managers.h"

namespace {

VX_Window& gameWindow() {
  static VX_Window none;
  VX_Window* window = gameResources().window;
  return window ? *window : none;
}

}  // namespace

CDialogBox::CDialogBox(int x, int y, int width, int height)
    : VX_Screen(gameWindow()), x_(x), y_(y), width_(width), height_(height) {
  root_.reset(VX_Create<VX_BBoard>(VX_TYPE_BBOARD, nullptr, VXR_X, x, VXR_Y, y, VXR_WIDTH, width, VXR_HEIGHT,
                                   height));
  if (!root_) return;
  setLayerComponent(root_.get(), 0);
  setComponentCallback(&controlDispatch);
  makeFrame();
}

CDialogBox::~CDialogBox() = default;

std::vector<CControl*> CDialogBox::controls() const {
  std::vector<CControl*> out;
  for (const auto& control : controls_) out.push_back(control.get());
  return out;
}

std::vector<VX_Component*> CDialogBox::decorations() const {
  std::vector<VX_Component*> out;
  for (const auto& piece : decorations_) out.push_back(piece.get());
  return out;
}

void CDialogBox::makeFrame() {
  const int w = width_, h = height_;
  int W[9] = {}, H[9] = {};
  for (int i = 0; i < 9; ++i) gameBitmapSize(i, W[i], H[i]);
  auto corner = [&](int image, int px, int py) {
    decorations_.emplace_back(VX_CreateComponent(VX_TYPE_LABEL, root_.get(), VXR_REL_X, px, VXR_REL_Y,
                                                 py, VXR_BITMAP, gameBitmap(image)));
  };
  auto tiled = [&](int image, int px, int py, int pw, int ph) {
    decorations_.emplace_back(VX_CreateComponent(VX_TYPE_BBOARD, root_.get(), VXR_REL_X, px, VXR_REL_Y, py, VXR_WIDTH, pw,
                                              VXR_HEIGHT, ph, VXR_BITMAP, gameBitmap(image), VXR_TILED, 1));
  };
  // Corners first, so the edges and the filling lie over them where they overlap.
  corner(0, 0, 0);
  corner(1, w - W[1], 0);
  corner(2, w - W[2], h - H[2]);
  corner(3, 0, h - H[3]);
  tiled(4, W[4] / 2, 0, w - W[4], H[4]);
  tiled(8, W[4] / 2, H[4], w - W[4], h - 2 * H[4]);
  tiled(5, w - W[5], H[5] / 2, W[5], h - H[5]);
  tiled(8, W[5], H[5] / 2, w - 2 * W[5], h - H[5]);
  tiled(6, W[6] / 2, h - H[6], w - W[6], H[6]);
  tiled(7, 0, H[7] / 2, W[7], h - H[7]);
}

void CDialogBox::show(VX_LayerI*) {
  for (const auto& control : controls_) control->onLeave();
}

void CDialogBox::drawInto(VX_LayerI* layer) {
  if (root_) root_->drawInto(layer);
}

CControl* CDialogBox::keep(CControl* control) {
  controls_.emplace_back(control);
  return control;
}

CButton* CDialogBox::addButton(int x, int y, int normalId, int hoverId, CControlCallback callback, int disabledId) {
  auto* button = new CButton(x, y, normalId, hoverId, root_.get(), this, callback, disabledId);
  keep(button);
  return button;
}

CCheckBox* CDialogBox::addCheckBox(int x, int y, int uncheckedId, int uncheckedHoverId, int checkedHoverId,
                                   int checkedId, CControlCallback callback) {
  auto* box = new CCheckBox(x, y, uncheckedId, uncheckedHoverId, checkedHoverId, checkedId, root_.get(), this, callback);
  keep(box);
  return box;
}

CAdjustBar* CDialogBox::addAdjustBar(int x, int y, int knobId, int knobHoverId, int trackId, int fillId,
                                     bool vertical, CControlCallback valueCallback,
                                     CControlCallback releaseCallback) {
  auto* bar = new CAdjustBar(x, y, knobId, knobHoverId, trackId, fillId, root_.get(), vertical, valueCallback,
                             releaseCallback);
  keep(bar);
  return bar;
}

CEditBox* CDialogBox::addEditBox(int x, int y, int imageId, bool useThirdFont, int maxLength,
                                 CEditBoxCallback callback) {
  auto* box = new CEditBox(x, y, imageId, root_.get(), useThirdFont, maxLength, callback);
  keep(box);
  return box;
}
