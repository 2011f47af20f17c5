// SPDX-License-Identifier: GPL-3.0-or-later
// Labels: a bitmap, a line of text, or both, over an optional background colour; the line edit
// that edits its text; the label that stretches its bitmap over its whole rectangle.
#pragma once

#include "toolkit/widgets/component.h"

class VX_LayerI;

class VX_Label : public VX_Primitive {
 public:
  using VX_Primitive::VX_Primitive;
  // Draws the label into that layer's surface now (none: its own layer).
  void drawInto(VX_LayerI* layer);
};

class VX_LineEdit : public VX_Label {
 public:
  using VX_Label::VX_Label;
  // -1: no limit. The text is UTF-8; the length counts characters.
  void setMaxLength(int maxLength);
  // -1: no limit. The text never grows beyond that many bytes, whatever the font would fit.
  void setMaxBytes(int maxBytes);
  // True once after a character was refused because the text was full (the width, the length
  // or the bytes), so that the owner can show it.
  bool takeFullRefusal();
  // Types a character as the keyboard would (8 takes the last character back); false when it is
  // refused: a character the font cannot draw, or no room for it.
  bool typeCharacter(unsigned code);
  // While set, the edit is drawn brightened.
  void setFlash(bool on);
  // The owner times the blink: each call shows or hides the cursor of a focused line edit.
  void toggleCursor();
  bool isFocused() const;
  void setFocused(bool focused);
};

class VX_ScaledLabel : public VX_Primitive {
 public:
  using VX_Primitive::VX_Primitive;
};
