// SPDX-License-Identifier: GPL-3.0-or-later
// The scroll handle body: a knob dragged or paged along one axis, its position mapped to a value.
#pragma once

#include "toolkit/widgets/component_p.h"

class VX_ScrollHandleI : public VX_PrimitiveI {
 public:
  void draw() override;
  void leftButtonDown(int x, int y) override;
  void leftButtonUp(int x, int y) override;
  void mouseMove(int x, int y) override;
  void setObject(int key, VX_Implementation* object) override;
  void setPointer(int key, const std::int32_t* rect) override;
  void setValue(int key, std::intptr_t value) override;
  void getObject(int key, VX_Implementation** out) const override;
  void getPointer(int key, std::int32_t out[4]) const override;
  void getValue(int key, std::intptr_t* out) const override;
  // Forgets the knob without deleting it.
  void releaseBitmap() { knob = nullptr; }

  int axis = VX_VERTICAL;
  int value = 0;
  int count = 100;
  int position = 0;
  int travel = 0;
  int pageDirection = 1;
  int pageStep = 10;
  int pageTargetX = 0, pageTargetY = 0;
  int grabOffset = 0;
  VX_Implementation* knob = nullptr;
  bool hasSourceRect = false;
  std::int32_t sourceRect[4] = {};
  int palette = 0;
  int grabbing = 0;

 private:
  bool horizontal() const { return axis == VX_HORIZONTAL; }
  // The knob's drawn extent along the axis and across it.
  int knobAlong() const;
  int knobAcross() const;
  void updateTravel();
  void fitAcross();
  void valueFromPosition();
  void pageOnce();
};
