// SPDX-License-Identifier: GPL-3.0-or-later
// Label, line edit and scaled label bodies.
#pragma once

#include "toolkit/graphics/vx_string.h"
#include "toolkit/widgets/component_p.h"

class VX_LabelI : public VX_PrimitiveI {
 public:
  void draw() override { drawInto(nullptr); }
  // Draws into the given layer, or the effective one when none is given.
  virtual void drawInto(VX_LayerI* layerUsed);

  void setObject(int key, VX_Implementation* object) override;
  void setColor(int key, const std::uint32_t* rgb) override;
  void setPointer(int key, const std::int32_t* rect) override;
  void setFont(int key, VX_Implementation* font) override;
  void setString(int key, const char* text) override;
  void setValue(int key, std::intptr_t value) override;
  void getObject(int key, VX_Implementation** out) const override;
  void getPointer(int key, std::int32_t out[4]) const override;
  void getFont(int key, VX_Implementation** out) const override;
  void getString(int key, const char** out) const override;
  void getValue(int key, std::intptr_t* out) const override;

  VX_Implementation* bitmap = nullptr;
  bool hasSourceRect = false;
  std::int32_t sourceRect[4] = {};
  int palette = 0;
  int textPalette = 0;
  VX_Implementation* font = nullptr;
  VX_String text;
  int hAlign = VX_ALIGN_CENTER;
  int vAlign = VX_ALIGN_MIDDLE;
  int marginX = 0, marginY = 0;
  int cursorShown = 0;

 private:
  // A label shows its whole bitmap, or exactly its source rectangle.
  void fitToBitmap();
};

class VX_LineEditI : public VX_LabelI {
 public:
  void draw() override;
  void leftButtonDown(int x, int y) override;
  void rightButtonDown(int, int) override {}
  int charInput(unsigned code, long data) override;
  void focusLost() override;
  void setObject(int key, VX_Implementation* object) override;
  void setValue(int key, std::intptr_t value) override;
  void getObject(int key, VX_Implementation** out) const override;
  void getValue(int key, std::intptr_t* out) const override;

  // Shows the cursor on the next draw when focused and hidden, else hides it.
  void toggleCursor() { cursorPhase = (focused && !cursorPhase) ? 1 : 0; }

  int focused = 0;
  VX_Implementation* auxObject = nullptr;
  int blinkTime = 600;
  int cursorPhase = 0;
  int maxLength = -1;  // in characters
  int maxBytes = -1;
  bool refusedFull = false;  // a character was refused for lack of room since the owner asked
  bool flashing = false;

 private:
  void removeLastCharacter();
};

class VX_ScaledLabelI : public VX_PrimitiveI {
 public:
  VX_ScaledLabelI() { flags &= ~kTransparent; }
  void draw() override;
  void setObject(int key, VX_Implementation* object) override;
  void getObject(int key, VX_Implementation** out) const override;
  void releaseBitmap() { bitmap = nullptr; }

  VX_Implementation* bitmap = nullptr;
};
