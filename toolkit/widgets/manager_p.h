// SPDX-License-Identifier: GPL-3.0-or-later
// Manager bodies: the child list, the tree operations that run down it, the manager side of
// input dispatch, and the bitmap-or-colour background four of the kinds draw.
#pragma once

#include <list>

#include "toolkit/widgets/component_p.h"

class VX_ManagerI : public VX_ComponentI {
 public:
  // The destroyed manager's children stay alive but no longer point at it.
  ~VX_ManagerI() override;

  // Child operations, written here as the bulletin board does them.
  virtual void addChild(VX_ComponentI* child);
  virtual void removeChild(VX_ComponentI* child);
  virtual void replaceChild(VX_ComponentI* oldChild, VX_ComponentI* newChild);
  virtual bool hasChild(VX_ComponentI* child) const;
  // The child under the point, trying the most recently added first.
  virtual VX_ComponentI* childAt(int px, int py) const;
  // Forgets a child that is being destroyed, telling nobody.
  void dropChild(VX_ComponentI* child) { children.remove(child); }

  void leftButtonDown(int x, int y) override;
  void leftButtonUp(int x, int y) override;
  void rightButtonDown(int x, int y) override;
  void rightButtonUp(int x, int y) override;
  void mouseMove(int x, int y) override;

  void setRoot(VX_ComponentI* root) override;
  void setScreen(VX_ScreenI* screen) override;
  void setLayer(VX_LayerI* layer) override;
  void realizeColors() override;
  void activate(_VX_WindowI* window) override;
  void moveBy(int dx, int dy) override;
  void setDepth(int depth) override;

  // In order of addition: drawn first to last, hit last to first.
  std::list<VX_ComponentI*> children;
  bool destroying = false;

 protected:
  // Gives a new child its parent, depth, layer, screen and root.
  void adopt(VX_ComponentI* child);
  // Takes those back from a removed child and has the screen forget it.
  void disown(VX_ComponentI* child);
  // A replacement keeps depth, root and layout, but the parent links follow the list, so that
  // no component is left pointing at a manager that no longer holds it.
  void takeInPlace(VX_ComponentI* oldChild, VX_ComponentI* newChild);
  // Draws every child into the given layer, in list order.
  void drawChildren(VX_LayerI* layerUsed, bool setDrawLayer);
};

// The background bitmap of the bulletin board, row/column, frame and clip window.
struct VX_BackgroundBitmap {
  VX_Implementation* bitmap = nullptr;
  bool hasSourceRect = false;
  std::int32_t sourceRect[4] = {};
  int palette = 0;
  int tiled = 0;
  int bitmapX = 0, bitmapY = 0;
};

// One child at most.
class VX_SingleManagerI : public VX_ManagerI {
 public:
  VX_ComponentI* child() const { return children.empty() ? nullptr : children.front(); }
  void addChild(VX_ComponentI* child) override;
  void removeChild(VX_ComponentI* child) override;
  void replaceChild(VX_ComponentI* oldChild, VX_ComponentI* newChild) override;
};

// A manager that may draw a background: keys 10 to 14 and 31. Made for VX_ManagerI and
// VX_SingleManagerI only.
template <class Base>
class VX_WithBackground : public Base {
 public:
  void setObject(int key, VX_Implementation* object) override;
  void setColor(int key, const std::uint32_t* rgb) override;
  void setPointer(int key, const std::int32_t* rect) override;
  void setValue(int key, std::intptr_t value) override;
  void getObject(int key, VX_Implementation** out) const override;
  void getPointer(int key, std::int32_t out[4]) const override;
  void getValue(int key, std::intptr_t* out) const override;
  // Forgets the bitmap without deleting it.
  virtual void releaseBitmap() { background.bitmap = nullptr; }

  VX_BackgroundBitmap background;

 protected:
  // The bitmap once or tiled; without one, the background colour over the component's own
  // rectangle when the transparent bit is clear.
  void drawBackground(VX_ddSurface* surface);
};

class VX_BBoardI : public VX_WithBackground<VX_ManagerI> {
 public:
  ~VX_BBoardI() override { destroying = true; }
  void draw() override { drawInto(effectiveLayer()); }
  // Draws the board and its children into the given layer, which every child then keeps as
  // its drawLayer.
  void drawInto(VX_LayerI* layerUsed);
  int followsParentDrag() override { return 0; }
  // Only the board's own depth: its children keep the depth they were added with.
  void setDepth(int to) override { depth = to; }
  // Tells no child, but none is left pointing at this board either.
  void removeAllChildren() override;
};

class VX_RowColumnI : public VX_WithBackground<VX_ManagerI> {
 public:
  ~VX_RowColumnI() override { destroying = true; }
  void draw() override;
  void addChild(VX_ComponentI* child) override;
  // Puts the new child in the old one's place, leaving parents, depths and layout alone.
  void replaceChild(VX_ComponentI* oldChild, VX_ComponentI* newChild) override;
  void setValue(int key, std::intptr_t value) override;
  void getValue(int key, std::intptr_t* out) const override;
  // Lines the children up and sizes the row or column around them.
  void layout();

  int orientation = VX_HORIZONTAL;
  int spacing = 0;
  int hAlign = VX_ALIGN_LEFT;
  int vAlign = VX_ALIGN_TOP;
  int marginX = 0, marginY = 0;
};

class VX_FrameI : public VX_WithBackground<VX_SingleManagerI> {
 public:
  void draw() override;
  void setValue(int key, std::intptr_t value) override;
  void getValue(int key, std::intptr_t* out) const override;
  int marginX = 0, marginY = 0;  // stored only
};

class VX_ClipWindowI : public VX_WithBackground<VX_SingleManagerI> {
 public:
  void draw() override;
  int followsParentDrag() override { return 0; }
  void setValue(int key, std::intptr_t value) override;
  void getValue(int key, std::intptr_t* out) const override;
  int key16 = 0, key17 = 0;  // stored only; nothing is clipped
};

// Draws its child, then brightens or darkens its own area of the surface.
class VX_AdjustmentLayerI : public VX_SingleManagerI {
 public:
  void draw() override;
  void setValue(int key, std::intptr_t value) override;
  void getValue(int key, std::intptr_t* out) const override;

  int shadeMode = 0;
  int shadeLevel = 0;
};
