// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every dialog: a screen of its own whose layer 0 holds a transparent root board at
// the dialog's place in the frame, framed by ten pieces cut from images 0 to 8 and holding the
// dialog's controls. Dialogs are made once and shown by the screen switch; the play screen draws
// the shown one into its own top layer every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/display/screen.h"
#include "ui/controls.h"

class VX_BBoard;
class VX_Component;
class VX_LayerI;

// A dialog's place on the 640 x 480 frame.
struct CDialogRect {
  int x, y, width, height;
};

class CDialogBox : public VX_Screen {
 public:
  // The rectangle in the 640 x 480 frame. The screen belongs to the game window.
  explicit CDialogBox(const CDialogRect& rect);
  CDialogBox(int x, int y, int width, int height) : CDialogBox(CDialogRect{x, y, width, height}) {}
  ~CDialogBox() override;

  // Every frame while shown, before and after the dialog is drawn.
  virtual void update(float /*elapsedMilliseconds*/) {}
  virtual void afterDraw(float /*elapsedMilliseconds*/) {}
  // Called by the screen switch with the play screen's top layer before the dialog takes the
  // input; the base sends onLeave to every control so none keeps a hover image.
  virtual void show(VX_LayerI* layer);

  // Each makes a control in the root (positions relative to the dialog), keeps it and returns it.
  CButton* addButton(int x, int y, CPicture normalId, CPicture hoverId, CControlCallback callback,
                     CPicture disabledId = CPicture::None);
  CCheckBox* addCheckBox(int x, int y, CPicture uncheckedId, CPicture uncheckedHoverId,
                         CPicture checkedHoverId, CPicture checkedId, CControlCallback callback);
  CAdjustBar* addAdjustBar(int x, int y, CPicture knobId, CPicture knobHoverId, CPicture trackId,
                           CPicture fillId, bool vertical, CControlCallback valueCallback,
                           CControlCallback releaseCallback);
  CEditBox* addEditBox(int x, int y, CPicture imageId, CFontRole font, int maxLength,
                       CEditBoxCallback callback);

  // Draws the root and everything in it into the layer (the play screen's top layer).
  void drawInto(VX_LayerI* layer);

  // The keys of a shown dialog: Return presses the default button, Escape the cancelling one;
  // Tab, Shift+Tab and the arrows move the focus between the enabled buttons (the first key
  // only shows it), and Space, on its release, presses the focused button. While the focus is
  // hidden it rests on the default button. A dialog with a single button has it as both.
  void keyDown(unsigned code, bool repeat);
  void keyUp(unsigned code);
  // A pointer movement hides the focus again.
  void pointerMoved(int x, int y);
  void setDefaultButton(CButton* button) { default_ = button; }
  void setCancelButton(CButton* button) { cancel_ = button; }
  CButton* defaultButton() const;
  CButton* cancelButton() const;
  // The focused button, none while the focus is hidden.
  CButton* focusedButton() const { return focusShown_ ? focus_ : nullptr; }

  VX_BBoard* root() const { return root_.get(); }
  // Where the dialog lies on the frame, as it was made.
  const CDialogRect& rect() const { return rect_; }
  std::vector<CControl*> controls() const;
  // The ten frame pieces in the order they were made.
  std::vector<VX_Component*> decorations() const;

 private:
  void makeFrame();
  template <class Control>
  Control* keep(std::unique_ptr<Control> control);
  void moveFocus(int step);
  void hideFocus();
  void componentEvent(VX_Component* component, int event, int a, int b);

  // Destroyed in the reverse order: the controls (and the components they made), then the
  // root board, then the frame pieces it leaves detached.
  CDialogRect rect_;
  std::vector<std::unique_ptr<VX_Component>> decorations_;
  std::unique_ptr<VX_BBoard> root_;
  std::vector<std::unique_ptr<CControl>> controls_;
  std::vector<CButton*> buttons_;  // the focus order: the order they were made
  CButton* default_ = nullptr;
  CButton* cancel_ = nullptr;
  CButton* focus_ = nullptr;
  bool focusShown_ = false;
  bool spaceDown_ = false;  // Space went down in this dialog; its release presses
};
