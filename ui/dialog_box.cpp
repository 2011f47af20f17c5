// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_box.h"

#include <algorithm>
#include <utility>

#include "toolkit/display/bitmap.h"
#include "toolkit/display/display_device.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/make.h"
#include "toolkit/widgets/managers.h"
#include "ui/game_resources.h"

namespace {

// Windows virtual key codes.
constexpr unsigned kTabKey = 9, kReturnKey = 13, kEscapeKey = 27, kSpaceKey = 32, kLeftKey = 37,
                   kUpKey = 38, kRightKey = 39, kDownKey = 40;
// Bit 30 of a key-down message's data is set when the key was already down, so it marks
// auto-repeat.
constexpr long kRepeatBit = 1L << 30;

}  // namespace

CDialogBox::CDialogBox(const CDialogRect& rect) : VX_Screen(gameWindow()), rect_(rect) {
  root_ = VX_Make<VX_BBoard>(VX_TYPE_BBOARD, nullptr, VXR_X, rect.x, VXR_Y, rect.y, VXR_WIDTH,
                             rect.width, VXR_HEIGHT, rect.height);
  // Without a root board there are no handlers and no frame, and root() stays null; drawInto
  // checks for that.
  if (!root_) return;
  setLayerComponent(root_.get(), 0);
  setComponentEventFunction([this](VX_Object* handle, int event, int a, int b) {
    componentEvent(static_cast<VX_Component*>(handle), event, a, b);
  });
  // A dialog that handles keys of its own replaces these.
  setKeyDownCallback([this](unsigned code, long data) { keyDown(code, (data & kRepeatBit) != 0); });
  setKeyUpCallback([this](unsigned code, long) { keyUp(code); });
  makeFrame();
}

// The header only forward-declares VX_BBoard and VX_Component, and unique_ptr needs the complete
// types to delete them, so the destructor is defined here.
CDialogBox::~CDialogBox() = default;

// The pointers are borrowed: the dialog goes on owning the controls, and the list does not follow
// later additions.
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

// Each edge starts half its picture's length in and is one whole length shorter than the side.
// With w = 300 and a top picture 40 wide, the top edge runs from 20 to 280, leaving 20 for each
// corner.
void CDialogBox::makeFrame() {
  using P = CPicture;
  const int w = rect_.width, h = rect_.height;
  // gameBitmapSize sets both sizes to 0 for a picture without a bitmap, so a missing piece counts
  // as 0 wide and 0 high here.
  auto width = [](P piece) {
    int pw = 0, ph = 0;
    gameBitmapSize(piece, pw, ph);
    return pw;
  };
  auto height = [](P piece) {
    int pw = 0, ph = 0;
    gameBitmapSize(piece, pw, ph);
    return ph;
  };
  auto corner = [&](P image, int px, int py) {
    decorations_.push_back(VX_MakeComponent(VX_TYPE_LABEL, root_.get(), VXR_REL_X, px, VXR_REL_Y,
                                            py, VXR_BITMAP, gameBitmap(image)));
  };
  auto tiled = [&](P image, int px, int py, int pw, int ph) {
    decorations_.push_back(VX_MakeComponent(VX_TYPE_BBOARD, root_.get(), VXR_REL_X, px, VXR_REL_Y,
                                            py, VXR_WIDTH, pw, VXR_HEIGHT, ph, VXR_BITMAP,
                                            gameBitmap(image), VXR_TILED, 1));
  };
  const int topW = width(P::FrameTop), topH = height(P::FrameTop);
  const int rightW = width(P::FrameRight), rightH = height(P::FrameRight);
  const int bottomW = width(P::FrameBottom), bottomH = height(P::FrameBottom);
  const int leftW = width(P::FrameLeft), leftH = height(P::FrameLeft);
  // Corners first, so the edges and the filling lie over them where they overlap.
  corner(P::FrameTopLeft, 0, 0);
  corner(P::FrameTopRight, w - width(P::FrameTopRight), 0);
  corner(P::FrameBottomRight, w - width(P::FrameBottomRight), h - height(P::FrameBottomRight));
  corner(P::FrameBottomLeft, 0, h - height(P::FrameBottomLeft));
  tiled(P::FrameTop, topW / 2, 0, w - topW, topH);
  // The filling is two overlapping rectangles. This one reaches from the top edge to the bottom
  // edge: with h = 200 and topH = 10 it covers 10 to 190. It takes the top picture's height for
  // both ends.
  tiled(P::FrameFill, topW / 2, topH, w - topW, h - 2 * topH);
  tiled(P::FrameRight, w - rightW, rightH / 2, rightW, h - rightH);
  // The second rectangle reaches from side to side, between the left and right edges, and takes
  // the right picture's width for both.
  tiled(P::FrameFill, rightW, rightH / 2, w - 2 * rightW, h - rightH);
  tiled(P::FrameBottom, bottomW / 2, h - bottomH, w - bottomW, bottomH);
  tiled(P::FrameLeft, 0, leftH / 2, leftW, h - leftH);
}

void CDialogBox::show(VX_LayerI*) {
  for (const auto& control : controls_) control->onLeave();
  focusShown_ = false;
  // The hidden focus already rests on the default button, so Space can press it before Tab or an
  // arrow has been used.
  focus_ = defaultButton();
  // A Space pressed before this dialog was shown must not press a button here when it is released.
  spaceDown_ = false;
}

// A button set explicitly wins. With two or more buttons and none set the result is null, and
// Return does nothing.
CButton* CDialogBox::defaultButton() const {
  if (default_) return default_;
  return buttons_.size() == 1 ? buttons_.front() : nullptr;
}

CButton* CDialogBox::cancelButton() const {
  if (cancel_) return cancel_;
  return buttons_.size() == 1 ? buttons_.front() : nullptr;
}

void CDialogBox::moveFocus(int step) {
  if (buttons_.empty()) return;
  // A focus that is missing or has been disabled since starts again from the default button.
  if (!focus_ || !focus_->isEnabled()) focus_ = defaultButton();
  auto at = std::find(buttons_.begin(), buttons_.end(), focus_);
  // -1 means that no button has the focus, so the search below enters the ring at one end.
  int index = at == buttons_.end() ? -1 : static_cast<int>(at - buttons_.begin());
  const int n = static_cast<int>(buttons_.size());
  // A hidden focus with a known place skips the search, so the first key shows it where it is.
  if (index < 0 || focusShown_) {
    // Round the ring to the next enabled button; none enabled leaves the focus where it was.
    for (int tries = 0; tries < n; ++tries) {
      // Adding n keeps the left side of % from going negative. With three buttons, 2 forward gives
      // (2 + 1 + 3) % 3 = 0, and 0 back gives (0 - 1 + 3) % 3 = 2.
      index = index < 0 ? (step > 0 ? 0 : n - 1) : (index + step + n) % n;
      if (buttons_[static_cast<std::size_t>(index)]->isEnabled()) break;
    }
  }
  CButton* next = buttons_[static_cast<std::size_t>(index)];
  if (!next->isEnabled()) return;
  // The focus looks like the pointer resting on the button; only one button looks so.
  for (CButton* button : buttons_)
    if (button != next) button->onLeave();
  focus_ = next;
  focus_->onEnter();
  focusShown_ = true;
}

// Sends no onLeave, so the caller has to take the hover image off the button that showed the
// focus.
void CDialogBox::hideFocus() {
  focusShown_ = false;
  focus_ = defaultButton();
}

void CDialogBox::pointerMoved(int x, int y) {
  if (!focusShown_) return;
  // Kept before hideFocus, which points focus_ back at the default button.
  CButton* shown = focus_;
  hideFocus();
  // The pointer's own hover stays on the button it rests on.
  if (shown && !(shown->label() && shown->label()->containsPoint(x, y))) shown->onLeave();
}

// Tab and the arrows ignore the repeat flag, so holding one keeps the focus moving.
void CDialogBox::keyDown(unsigned code, bool repeat) {
  switch (code) {
    case kReturnKey:
    case kEscapeKey: {
      // Held keys do not run on through the dialogs that follow.
      if (repeat) return;
      CButton* button = code == kReturnKey ? defaultButton() : cancelButton();
      if (button) button->press();
      return;
    }
    case kTabKey: moveFocus(VX_IsShiftDown() ? -1 : 1); return;
    case kLeftKey:
    case kUpKey: moveFocus(-1); return;
    case kRightKey:
    case kDownKey: moveFocus(1); return;
    case kSpaceKey:
      if (!repeat) spaceDown_ = true;
      return;
    default: return;
  }
}

void CDialogBox::keyUp(unsigned code) {
  if (code != kSpaceKey || !spaceDown_) return;
  // On the release, so that the Space's character cannot reach a dialog this one opens.
  spaceDown_ = false;
  // The button may have been disabled since it took the focus; then the default button is pressed,
  // if there is one.
  if (!focus_ || !focus_->isEnabled()) focus_ = defaultButton();
  if (focus_) focus_->press();
}

// A move without a component carries the pointer's position in a and b. Every event, such a move
// included, still goes on to controlDispatch.
void CDialogBox::componentEvent(VX_Component* component, int event, int a, int b) {
  if (!component && event == VX_EVENT_MOVE) pointerMoved(a, b);
  controlDispatch(component, event, a, b);
}

void CDialogBox::drawInto(VX_LayerI* layer) {
  if (root_) root_->drawInto(layer);
}

template <class Control>
Control* CDialogBox::keep(std::unique_ptr<Control> control) {
  // Taken before the move, which leaves control null. It stays valid when controls_ grows, since
  // only the owning pointers are moved.
  Control* kept = control.get();
  controls_.push_back(std::move(control));
  return kept;
}

CButton* CDialogBox::addButton(int x, int y, CPicture normalId, CPicture hoverId,
                               CControlCallback callback, CPicture disabledId) {
  CButton* button = keep(std::make_unique<CButton>(x, y, normalId, hoverId, root_.get(), this,
                                                   std::move(callback), disabledId));
  // Also listed for the focus ring. A lone button acts as default and cancel button; adding a
  // second ends that unless it was set explicitly.
  buttons_.push_back(button);
  return button;
}

// Not entered in buttons_, so Tab and the arrows pass it by.
CCheckBox* CDialogBox::addCheckBox(int x, int y, CPicture uncheckedId, CPicture uncheckedHoverId,
                                   CPicture checkedHoverId, CPicture checkedId,
                                   CControlCallback callback) {
  return keep(std::make_unique<CCheckBox>(x, y, uncheckedId, uncheckedHoverId, checkedHoverId,
                                          checkedId, root_.get(), this, std::move(callback)));
}

CAdjustBar* CDialogBox::addAdjustBar(int x, int y, CPicture knobId, CPicture knobHoverId,
                                     CPicture trackId, CPicture fillId, bool vertical,
                                     CControlCallback valueCallback,
                                     CControlCallback releaseCallback) {
  return keep(std::make_unique<CAdjustBar>(x, y, knobId, knobHoverId, trackId, fillId, root_.get(),
                                           vertical, std::move(valueCallback),
                                           std::move(releaseCallback)));
}

CEditBox* CDialogBox::addEditBox(int x, int y, CPicture imageId, CFontRole font, int maxLength,
                                 CEditBoxCallback callback) {
  return keep(
      std::make_unique<CEditBox>(x, y, imageId, root_.get(), font, maxLength, std::move(callback)));
}
