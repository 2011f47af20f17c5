// SPDX-License-Identifier: GPL-3.0-or-later
// The game's controls: push buttons, check boxes, sliders and one-line text fields made of
// toolkit components. Each control keeps a pointer to itself in user data 2 of the component
// the user clicks, so a screen's component callback can hand every event to its control.
// Images are pictures of the game's bitmap table, looked up once when the control is made;
// CPicture::None means no image.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/game_resources.h"

class VX_Component;
class VX_Label;
class VX_LineEdit;
class VX_Object;
class VX_ScrollHandle;
class VX_StaticBitmap;

// What a control does when used: a function with the object it acts on.
using CControlCallback = std::function<void()>;

class CControl {
 public:
  CControl() = default;
  CControl(const CControl&) = delete;
  CControl& operator=(const CControl&) = delete;
  virtual ~CControl() = default;

  virtual void onEnter() {}
  virtual void onLeave() {}
  virtual void onPress(int /*a*/, int /*b*/) {}
  virtual void onRelease(int /*x*/, int /*y*/) {}
  virtual void onValueChanged(int /*value*/) {}
  virtual void setEnabled(bool /*enabled*/) {}
  virtual bool isEnabled() const { return true; }
};

// The component callback of every screen that holds controls: the event goes to the control
// named by the component's user data 2. Nothing happens without a component or a control.
void controlDispatch(VX_Component* component, int event, int a, int b);

class CButton : public CControl {
 public:
  // owner goes into user data 1 of the label; disabledId None: no image while disabled.
  CButton(int x, int y, CPicture normalId, CPicture hoverId, VX_Component* parent, VX_Object* owner,
          CControlCallback callback, CPicture disabledId);
  ~CButton() override;

  void onEnter() override;
  void onLeave() override;
  void onPress(int a, int b) override;
  void onRelease(int x, int y) override;
  void setEnabled(bool enabled) override;
  bool isEnabled() const override { return !disabled_; }

  // A disabledId of None keeps the old disabled image and enables the button.
  void setImages(CPicture normalId, CPicture hoverId, CPicture disabledId);
  // What a click does, for the keyboard: the callback, when the button is enabled.
  void press();
  // Writes a text over the button's images in a font of the game (the letters of a key of the
  // letter grid); "" for none.
  void setCaption(const char* text, CFontRole font);
  VX_Label* label() const { return label_.get(); }

 private:
  void show(VX_StaticBitmap* image);
  void showState();

  std::unique_ptr<VX_Label> label_;
  VX_StaticBitmap* normalImage_ = nullptr;
  VX_StaticBitmap* hoverImage_ = nullptr;
  VX_StaticBitmap* disabledImage_ = nullptr;
  CControlCallback callback_;
  bool pressed_ = false;
  bool hover_ = false;
  bool disabled_ = false;
};

class CCheckBox : public CControl {
 public:
  CCheckBox(int x, int y, CPicture uncheckedId, CPicture uncheckedHoverId, CPicture checkedHoverId,
            CPicture checkedId, VX_Component* parent, VX_Object* owner, CControlCallback callback);
  ~CCheckBox() override;

  void onEnter() override;
  void onLeave() override;
  void onPress(int a, int b) override;
  // The callback runs after every release, whether or not the box toggled.
  void onRelease(int x, int y) override;

  // Shows the plain image of the new state, never a hover image.
  void setChecked(bool checked);
  bool isChecked() const { return checked_; }
  VX_Label* label() const { return label_.get(); }

 private:
  void show(VX_StaticBitmap* image);

  std::unique_ptr<VX_Label> label_;
  VX_StaticBitmap* uncheckedImage_ = nullptr;
  VX_StaticBitmap* uncheckedHoverImage_ = nullptr;
  VX_StaticBitmap* checkedHoverImage_ = nullptr;
  VX_StaticBitmap* checkedImage_ = nullptr;
  bool pressed_ = false;
  bool checked_ = false;
  CControlCallback callback_;
};

// A slider: a fixed track, a fill growing from the left and a knob dragged along the track.
// Every value is one pixel of knob travel: values run from 0 to track width - knob width - 1.
class CAdjustBar : public CControl {
 public:
  CAdjustBar(int x, int y, CPicture knobId, CPicture knobHoverId, CPicture trackId, CPicture fillId,
             VX_Component* parent, bool vertical, CControlCallback valueCallback,
             CControlCallback releaseCallback);
  ~CAdjustBar() override;

  void onEnter() override;
  void onLeave() override;
  void onRelease(int x, int y) override;
  // The knob moved (dragged, paged or set): the fill follows, then the value callback runs.
  void onValueChanged(int value) override;

  // Values outside the range change nothing and raise nothing.
  void setValue(int value);
  int getValue() const;
  VX_ScrollHandle* handle() const { return handle_.get(); }
  VX_Label* fillLabel() const { return fillLabel_.get(); }

 private:
  VX_StaticBitmap* trackImage_ = nullptr;
  VX_StaticBitmap* fillImage_ = nullptr;
  VX_StaticBitmap* knobImage_ = nullptr;
  VX_StaticBitmap* knobHoverImage_ = nullptr;
  // Destroyed in the reverse order: the knob, the fill, then the track they lie over.
  std::unique_ptr<VX_Label> trackLabel_;
  std::unique_ptr<VX_Label> fillLabel_;
  std::unique_ptr<VX_ScrollHandle> handle_;
  bool vertical_ = false;
  CControlCallback valueCallback_;
  CControlCallback releaseCallback_;
};

class CEditBox;
using CEditBoxCallback = std::function<void(CEditBox*)>;

// A one-line text field on a background image. The owner drives the cursor blink.
class CEditBox : public CControl {
 public:
  // maxLength -1: the text is limited by the field's width instead.
  CEditBox(int x, int y, CPicture imageId, VX_Component* parent, CFontRole font, int maxLength,
           CEditBoxCallback callback);
  ~CEditBox() override;

  // A press on the field, or setFocused(true).
  void onPress(int a, int b) override;

  // true: takes the keyboard focus as a click would; false: drops the focused flag only.
  void setFocused(bool focused);
  bool isFocused() const;
  void setText(const char* text);
  // Copies the text with its terminating zero into buffer (the game passes 256 bytes); the
  // copy is cut to fit size bytes.
  void getText(char* buffer, int size = 256) const;
  // -1: no limit. The stored text has room for that many bytes.
  void setMaxBytes(int maxBytes);
  // Called with every frame's time: the cursor flips every 500 ms, and the field flashes once
  // after a character was refused because it is full.
  void updateBlink(float elapsedMilliseconds);
  // Called on every key press so that a keystroke restarts the interval.
  void resetBlink() { blinkCountdown_ = kBlinkInterval; }
  // Types a character (8 takes the last one back) as a key of the keyboard would, from the
  // letter grid; false when the field refuses it.
  bool type(unsigned code);
  VX_LineEdit* edit() const { return edit_.get(); }

 private:
  static constexpr float kBlinkInterval = 500.0f;
  static constexpr float kFlashTime = 180.0f;

  std::unique_ptr<VX_LineEdit> edit_;
  VX_StaticBitmap* backgroundImage_ = nullptr;
  float blinkCountdown_ = kBlinkInterval;
  float flashLeft_ = 0.0f;
  CEditBoxCallback callback_;
};
