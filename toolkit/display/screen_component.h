// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen needs of the components in its layers: the input entries it routes to them,
// the hit test of its layer walks, and the calls it makes when it enters a window.
// The widget bodies (VX_ComponentI and its kinds) implement it; screens never see more.
#pragma once

#include "toolkit/core/object.h"
#include "toolkit/display/platform_bodies.h"

class VX_ScreenI;
class VX_LayerI;

class VX_ScreenComponentI : public VX_Implementation {
 public:
  // x <= px < x + width and y <= py < y + height, in layer coordinates.
  virtual bool containsPoint(int px, int py) const = 0;

  virtual void leftButtonDown(int x, int y) = 0;
  virtual void leftButtonUp(int x, int y) = 0;
  virtual void rightButtonDown(int x, int y) = 0;
  virtual void rightButtonUp(int x, int y) = 0;
  virtual void mouseMove(int x, int y) = 0;
  // Non-zero when the character was consumed.
  virtual int charInput(unsigned code, long data) = 0;
  virtual void focusLost() = 0;
  virtual void pointerLeave() = 0;
  virtual void pointerEnter() = 0;
  virtual void moveTo(int x, int y) = 0;
  virtual void setScreen(VX_ScreenI* screen) = 0;
  virtual void setLayer(VX_LayerI* layer) = 0;
  virtual void realizeColors() = 0;
  virtual void activate(_VX_WindowI* window) = 0;
};
