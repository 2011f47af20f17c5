// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/make.h"
#include "toolkit/widgets/scroll_handle.h"
#include "ui/game_resources.h"

namespace {

// A missing picture counts as zero pixels, so the constructors below can do their size arithmetic
// without checking each bitmap.
int widthOf(const VX_StaticBitmap* bitmap) { return bitmap ? bitmap->getWidth() : 0; }
int heightOf(const VX_StaticBitmap* bitmap) { return bitmap ? bitmap->getHeight() : 0; }

// Without a component nothing counts as inside, so a release on a control that has no label is
// handled like a release outside it.
bool contains(const VX_Component* component, int x, int y) {
  return component && component->containsPoint(x, y);
}

}  // namespace

// The address in user data 2 comes back as an integer and is cast straight to CControl*. Whoever
// stores it must therefore store a CControl*, not a pointer to the derived class, as the
// constructors below do with their static_cast. The meaning of a and b depends on the event: a
// position for a release, while a value change uses a alone.
void controlDispatch(VX_Component* component, int event, int a, int b) {
  if (!component) return;
  std::intptr_t data = 0;
  // data starts at 0, so a component that carries no control ends at the null check below.
  component->getValue(VXR_USER_DATA_2, &data);
  auto* control = reinterpret_cast<CControl*>(data);
  if (!control) return;
  switch (event) {
    case VX_EVENT_PRESS: control->onPress(a, b); break;
    case VX_EVENT_RELEASE: control->onRelease(a, b); break;
    case VX_EVENT_ENTER: control->onEnter(); break;
    case VX_EVENT_LEAVE: control->onLeave(); break;
    case VX_EVENT_VALUE: control->onValueChanged(a); break;
    default: break;
  }
}

// --- CButton ---------------------------------------------------------------------------------

CButton::CButton(int x, int y, CPicture normalId, CPicture hoverId, VX_Component* parent,
                 VX_Object* owner, CControlCallback callback, CPicture disabledId)
    : normalImage_(gameBitmap(normalId)),
      hoverImage_(gameBitmap(hoverId)),
      disabledImage_(gameBitmap(disabledId)),
      callback_(std::move(callback)) {
  label_ =
      VX_Make<VX_Label>(VX_TYPE_LABEL, parent, VXR_REL_X, x, VXR_REL_Y, y, VXR_BITMAP, normalImage_,
                        VXR_USER_DATA_1, owner, VXR_USER_DATA_2, static_cast<CControl*>(this));
}

// Defaulted here and not in the header, because unique_ptr needs the complete VX_Label to delete
// it and the header only declares that class. The other controls do the same.
CButton::~CButton() = default;

void CButton::show(VX_StaticBitmap* image) {
  if (label_) label_->setObject(VXR_BITMAP, image);
}

// Disabled wins over hover. hover_ is still tracked while the button is disabled, so enabling it
// under the pointer brings up the hover image at once.
void CButton::showState() {
  if (disabled_)
    show(disabledImage_);
  else
    show(hover_ ? hoverImage_ : normalImage_);
}

void CButton::onEnter() {
  hover_ = true;
  if (!disabled_) show(hoverImage_);
}

void CButton::onLeave() {
  hover_ = false;
  if (!disabled_) show(normalImage_);
}

void CButton::onPress(int, int) { pressed_ = true; }

void CButton::onRelease(int x, int y) {
  // A click needs a press on this button and a release within its label. Pressing, dragging off
  // and letting go gives contains() false, so nothing runs, and pressed_ is cleared either way so
  // that a later stray release cannot click.
  const bool click = pressed_ && callback_ && !disabled_ && contains(label_.get(), x, y);
  pressed_ = false;
  if (!click) return;
  // Last, on a copy: the callback may switch screens or destroy what holds this button.
  const CControlCallback action = callback_;
  action();
}

// Leaves pressed_ and the images alone, so a key stroke does not disturb a mouse press in
// progress. The callback is copied for the same reason as in onRelease.
void CButton::press() {
  if (!callback_ || disabled_) return;
  const CControlCallback action = callback_;
  action();
}

void CButton::setCaption(const char* text, CFontRole font) {
  if (!label_) return;
  label_->setFont(VXR_FONT, gameFont(font));
  // From the top, a pixel down: the letters stand in the middle of the key's face, above the
  // shade that gives it thickness.
  label_->setValue(VXR_V_ALIGN, VX_ALIGN_TOP);
  label_->setValue(VXR_MARGIN_Y, 1);
  label_->setString(VXR_TEXT, text);
}

void CButton::setEnabled(bool enabled) {
  // pressed_ is left as it is: onRelease tests disabled_ at the moment of release, not at the
  // press.
  disabled_ = !enabled;
  showState();
}

void CButton::setImages(CPicture normalId, CPicture hoverId, CPicture disabledId) {
  normalImage_ = gameBitmap(normalId);
  hoverImage_ = gameBitmap(hoverId);
  if (disabledId == CPicture::None) {
    disabled_ = false;
  } else {
    disabledImage_ = gameBitmap(disabledId);
  }
  // The label still shows a bitmap from the old set, so it has to be given the matching one of the
  // new set.
  showState();
}

// --- CCheckBox -------------------------------------------------------------------------------

CCheckBox::CCheckBox(int x, int y, CPicture uncheckedId, CPicture uncheckedHoverId,
                     CPicture checkedHoverId, CPicture checkedId, VX_Component* parent,
                     VX_Object* owner, CControlCallback callback)
    : uncheckedImage_(gameBitmap(uncheckedId)),
      uncheckedHoverImage_(gameBitmap(uncheckedHoverId)),
      checkedHoverImage_(gameBitmap(checkedHoverId)),
      checkedImage_(gameBitmap(checkedId)),
      callback_(std::move(callback)) {
  // Starts with the unchecked image, in step with checked_ being false.
  label_ = VX_Make<VX_Label>(VX_TYPE_LABEL, parent, VXR_REL_X, x, VXR_REL_Y, y, VXR_BITMAP,
                             uncheckedImage_, VXR_USER_DATA_1, owner, VXR_USER_DATA_2,
                             static_cast<CControl*>(this));
}

CCheckBox::~CCheckBox() = default;

void CCheckBox::show(VX_StaticBitmap* image) {
  if (label_) label_->setObject(VXR_BITMAP, image);
}

void CCheckBox::onEnter() { show(checked_ ? checkedHoverImage_ : uncheckedHoverImage_); }

void CCheckBox::onLeave() { show(checked_ ? checkedImage_ : uncheckedImage_); }

void CCheckBox::onPress(int, int) { pressed_ = true; }

void CCheckBox::onRelease(int x, int y) {
  const bool inside = contains(label_.get(), x, y);
  // The toggle comes before the image is chosen. An unchecked box pressed and released inside
  // becomes checked and shows the checked hover image; released outside, it keeps its state and
  // shows the plain one.
  if (inside && pressed_) checked_ = !checked_;
  if (inside)
    show(checked_ ? checkedHoverImage_ : uncheckedHoverImage_);
  else
    show(checked_ ? checkedImage_ : uncheckedImage_);
  pressed_ = false;
  // Runs after the state is settled, so the callback reads the new value from isChecked(). It is
  // called in place, not on a copy as in CButton, so it must leave this box alive.
  if (callback_) callback_();
}

// Does not run the callback, so a screen can load a stored setting without reacting to it as a
// user's change.
void CCheckBox::setChecked(bool checked) {
  checked_ = checked;
  show(checked_ ? checkedImage_ : uncheckedImage_);
}

// --- CAdjustBar ------------------------------------------------------------------------------

CAdjustBar::CAdjustBar(int x, int y, CPicture knobId, CPicture knobHoverId, CPicture trackId,
                       CPicture fillId, VX_Component* parent, bool vertical,
                       CControlCallback valueCallback, CControlCallback releaseCallback)
    : trackImage_(gameBitmap(trackId)),
      fillImage_(gameBitmap(fillId)),
      knobImage_(gameBitmap(knobId)),
      knobHoverImage_(gameBitmap(knobHoverId)),
      vertical_(vertical),
      valueCallback_(std::move(valueCallback)),
      releaseCallback_(std::move(releaseCallback)) {
  const int trackWidth = widthOf(trackImage_);
  const int knobWidth = widthOf(knobImage_);
  // Made in drawing order: track, fill, then the knob on top.
  trackLabel_ = VX_Make<VX_Label>(VX_TYPE_LABEL, parent, VXR_WIDTH, trackWidth, VXR_BITMAP,
                                  trackImage_, VXR_REL_X, x, VXR_REL_Y, y);
  // The fill ends under the middle of the knob, hence half a knob's width at value 0.
  fillLabel_ = VX_Make<VX_Label>(VX_TYPE_LABEL, parent, VXR_WIDTH, 0, VXR_BITMAP, fillImage_,
                                 VXR_REL_X, x, VXR_REL_Y, y);
  // A label draws the part of its bitmap that fits its width: the fill shows its left part.
  if (fillLabel_) fillLabel_->setValue(VXR_WIDTH, knobWidth / 2);
  // The value count is the knob's free travel. With a track of 200 and a knob of 20 it is 180, so
  // the values run from 0 to 179.
  handle_ = VX_Make<VX_ScrollHandle>(
      VX_TYPE_SCROLL_HANDLE, parent, VXR_WIDTH, trackWidth, VXR_ORIENTATION, VX_HORIZONTAL,
      VXR_BITMAP, knobImage_, VXR_REL_X, x, VXR_REL_Y, y, VXR_USER_DATA_2,
      static_cast<CControl*>(this), VXR_VALUE_COUNT, trackWidth - knobWidth);
  if (vertical_) {
    if (handle_) {
      handle_->setValue(VXR_ORIENTATION, VX_VERTICAL);
      handle_->setValue(VXR_HEIGHT, heightOf(trackImage_));
    }
    if (fillLabel_) fillLabel_->setValue(VXR_HEIGHT, 0);
  }
}

CAdjustBar::~CAdjustBar() = default;

void CAdjustBar::onEnter() {
  if (handle_) handle_->setObject(VXR_BITMAP, knobHoverImage_);
}

void CAdjustBar::onLeave() {
  if (handle_) handle_->setObject(VXR_BITMAP, knobImage_);
}

void CAdjustBar::onRelease(int, int) {
  if (releaseCallback_) releaseCallback_();
}

void CAdjustBar::onValueChanged(int value) {
  // A vertical bar stops here: its fill stays as made and the value callback does not run.
  if (vertical_) return;
  // With a knob 20 wide, value 50 makes the fill 10 + 50 = 60 wide, which is the knob's centre.
  if (fillLabel_) fillLabel_->setValue(VXR_WIDTH, widthOf(knobImage_) / 2 + value);
  if (valueCallback_) valueCallback_();
}

void CAdjustBar::setValue(int value) {
  if (!handle_) return;
  std::int32_t count = 0;
  handle_->getValue(VXR_VALUE_COUNT, &count);
  // count itself is already out of range. Without a positive count every value is refused.
  if (value < 0 || value >= count) return;
  // Only the knob is set here; the fill is moved by onValueChanged.
  handle_->setValue(VXR_VALUE, value);
}

int CAdjustBar::getValue() const {
  std::int32_t value = 0;
  if (handle_) handle_->getValue(VXR_VALUE, &value);
  return value;
}

// --- CEditBox --------------------------------------------------------------------------------

CEditBox::CEditBox(int x, int y, CPicture imageId, VX_Component* parent, CFontRole font,
                   int maxLength, CEditBoxCallback callback)
    : backgroundImage_(gameBitmap(imageId)), callback_(std::move(callback)) {
  edit_ = VX_Make<VX_LineEdit>(VX_TYPE_LINE_EDIT, parent, VXR_REL_X, x, VXR_REL_Y, y, VXR_BITMAP,
                               backgroundImage_, VXR_BLINK_TIME, 500, VXR_H_ALIGN, VX_ALIGN_CENTER,
                               VXR_MARGIN_X, 6, VXR_FONT, gameFont(font), VXR_WIDTH,
                               widthOf(backgroundImage_), VXR_HEIGHT, heightOf(backgroundImage_),
                               VXR_USER_DATA_2, static_cast<CControl*>(this));
  if (edit_) edit_->setMaxLength(maxLength);
}

CEditBox::~CEditBox() = default;

// The callback receives the field itself, so one function can serve several fields.
void CEditBox::onPress(int, int) {
  if (callback_) callback_(this);
}

void CEditBox::setFocused(bool focused) {
  if (!edit_) return;
  if (focused) {
    // Goes through the component's own click handling, with the corner as the position.
    edit_->leftButtonDown(0, 0);
  } else {
    edit_->setFocused(false);
  }
}

bool CEditBox::isFocused() const { return edit_ && edit_->isFocused(); }

void CEditBox::setText(const char* text) {
  if (edit_) edit_->setString(VXR_TEXT, text);
}

void CEditBox::getText(char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  buffer[0] = '\0';
  const char* text = nullptr;
  if (edit_) edit_->getString(VXR_TEXT, &text);
  if (!text) return;
  // One byte is kept for the terminator: with size 4, "apple" gives n = 3 and the copy is "app".
  // The cut counts bytes, not characters.
  const std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}

bool CEditBox::type(unsigned code) {
  if (!edit_) return false;
  const bool typed = edit_->typeCharacter(code);
  // The interval restarts even when the character was refused.
  resetBlink();
  return typed;
}

void CEditBox::setMaxBytes(int maxBytes) {
  if (edit_) edit_->setMaxBytes(maxBytes);
}

void CEditBox::updateBlink(float elapsedMilliseconds) {
  blinkCountdown_ -= elapsedMilliseconds;
  if (blinkCountdown_ < 0.0f) {
    if (edit_) edit_->toggleCursor();
    // Restarts from the full interval without carrying the overshoot, so a single frame of 1700 ms
    // flips the cursor once, not three times.
    blinkCountdown_ = kBlinkInterval;
  }
  if (!edit_) return;
  // A new refusal sets the flash back to its full 180 ms instead of adding to it. With 50 ms
  // frames the time left goes 180, 130, 80, 30, -20, so the flash is on for four calls and off at
  // the fifth.
  if (edit_->takeFullRefusal()) {
    flashLeft_ = kFlashTime;
  } else if (flashLeft_ > 0.0f) {
    flashLeft_ -= elapsedMilliseconds;
  }
  edit_->setFlash(flashLeft_ > 0.0f);
}
