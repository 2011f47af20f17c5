// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "toolkit/display/widget_services.h"
#include "toolkit/widgets/manager_p.h"
#include "toolkit/widgets/managers.h"

// Keeps the tree of components and runs operations down it: managers hold child lists, pass on
// screen, layer, root, depth and moves, and send mouse input to the child under the point. adopt()
// and disown() tie a child to its manager and release it, while takeInPlace() swaps only the
// parent links. Children are pointers the manager never deletes, so the list and each child's
// parent must be changed together. The derived kinds add a background, a row or column layout, a
// single-child rule or shading, and draw themselves before or after their children accordingly.
VX_ManagerI::~VX_ManagerI() {
  // From here on removeChild() returns at once, so nothing it is asked to do can change the list
  // during the loop.
  destroying = true;
  for (VX_ComponentI* c : children) {
    if (c->parent != this) continue;
    // The link is cut before setRoot(), which makes the child the root of its own subtree.
    c->parent = nullptr;
    c->setRoot(c);
  }
  children.clear();
}

void VX_ManagerI::adopt(VX_ComponentI* child) {
  // A component lives in one tree: a previous parent lets go of it first.
  if (child->parent && child->parent != this) child->parent->dropChild(child);
  child->parent = this;
  child->setDepth(depth + 1);
  // The layer is set on the child alone; setLayer() would, in a manager, pass it on to that
  // manager's children too.
  child->layer = effectiveLayer();
  child->setScreen(screen);
  child->setRoot(root);
}

void VX_ManagerI::disown(VX_ComponentI* child) {
  child->parent = nullptr;
  child->setDepth(0);
  child->setScreen(nullptr);
  // This uses the manager's own screen, because the child's was cleared just above.
  if (screen) widgetServices().forgetComponent(screen, child);
}

// newChild may be null, which only releases the old child. A new child is first taken off its
// previous manager's list, so that it is never held by two.
void VX_ManagerI::takeInPlace(VX_ComponentI* oldChild, VX_ComponentI* newChild) {
  if (oldChild->parent == this) oldChild->parent = nullptr;
  if (newChild && newChild->parent != this) {
    if (newChild->parent) newChild->parent->dropChild(newChild);
    newChild->parent = this;
  }
}

// Null, the manager itself and a child already held are ignored. A new child goes to the end of
// the list, so it is drawn last and found first by childAt().
void VX_ManagerI::addChild(VX_ComponentI* child) {
  if (!child || child == this || hasChild(child)) return;
  children.push_back(child);
  adopt(child);
}

void VX_ManagerI::removeChild(VX_ComponentI* child) {
  if (destroying || !child || children.empty() || !hasChild(child)) return;
  children.remove(child);
  disown(child);
}

// The new child goes to the end of the list, not to the old one's position. If oldChild is not
// held here, newChild is still added, provided the list is not empty.
void VX_ManagerI::replaceChild(VX_ComponentI* oldChild, VX_ComponentI* newChild) {
  if (!oldChild || !newChild || children.empty()) return;
  removeChild(oldChild);
  addChild(newChild);
}

bool VX_ManagerI::hasChild(VX_ComponentI* child) const {
  return std::find(children.begin(), children.end(), child) != children.end();
}

VX_ComponentI* VX_ManagerI::childAt(int px, int py) const {
  // Later children are drawn over earlier ones, so searching backwards finds the topmost one.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->containsPoint(px, py)) return *it;
  return nullptr;
}

// The point is passed on unchanged, since children use the same coordinates as their manager. Only
// a press that hits no child captures the button and raises the manager's own event.
void VX_ManagerI::leftButtonDown(int px, int py) {
  if (VX_ComponentI* c = childAt(px, py)) {
    c->leftButtonDown(px, py);
    return;
  }
  if (screen) widgetServices().setLeftCapture(screen, this);
  raise(VX_EVENT_PRESS, eventArg1, eventArg2);
}

// The child is looked up again at the release point, so it need not be the one that got the press.
void VX_ManagerI::leftButtonUp(int px, int py) {
  if (VX_ComponentI* c = childAt(px, py)) {
    c->leftButtonUp(px, py);
    return;
  }
  raise(VX_EVENT_RELEASE, eventArg1, eventArg2);
}

void VX_ManagerI::rightButtonDown(int px, int py) {
  if (VX_ComponentI* c = childAt(px, py)) {
    c->rightButtonDown(px, py);
    return;
  }
  if (screen) widgetServices().setRightCapture(screen, this);
  raise(VX_EVENT_RIGHT_PRESS, eventArg1, eventArg2);
}

void VX_ManagerI::rightButtonUp(int px, int py) {
  if (VX_ComponentI* c = childAt(px, py)) {
    c->rightButtonUp(px, py);
    return;
  }
  raise(VX_EVENT_RIGHT_RELEASE, eventArg1, eventArg2);
}

void VX_ManagerI::mouseMove(int px, int py) {
  if (!screen) return;
  // setHover() may lead to this manager being destroyed or losing its screen. The guard is tested
  // before screen, because a destroyed manager's members must not be read.
  Guard guard(this);
  VX_WidgetServices& services = widgetServices();
  services.setHover(screen, depth, this);
  if (!guard.alive() || !screen) return;
  if (VX_ComponentI* c = childAt(px, py))
    c->mouseMove(px, py);
  else
    services.clearHoverFrom(screen, depth + 1);
}

void VX_ManagerI::setRoot(VX_ComponentI* newRoot) {
  root = newRoot;
  for (VX_ComponentI* c : children) c->setRoot(newRoot);
}

void VX_ManagerI::setScreen(VX_ScreenI* newScreen) {
  screen = newScreen;
  for (VX_ComponentI* c : children) c->setScreen(newScreen);
}

// Every child's own layer is overwritten, and child managers repeat this for theirs.
void VX_ManagerI::setLayer(VX_LayerI* newLayer) {
  layer = newLayer;
  for (VX_ComponentI* c : children) c->setLayer(newLayer);
}

void VX_ManagerI::realizeColors() {
  VX_ComponentI::realizeColors();
  for (VX_ComponentI* c : children) c->realizeColors();
}

void VX_ManagerI::activate(_VX_WindowI* window) {
  for (VX_ComponentI* c : children) c->activate(window);
}

// Children hold positions in the same coordinates as the manager, not relative to it, so they
// would stay behind unless shifted too.
void VX_ManagerI::moveBy(int dx, int dy) {
  VX_ComponentI::moveBy(dx, dy);
  for (VX_ComponentI* c : children) c->moveBy(dx, dy);
}

void VX_ManagerI::setDepth(int newDepth) {
  depth = newDepth;
  for (VX_ComponentI* c : children) c->setDepth(newDepth + 1);
}

void VX_ManagerI::drawChildren(VX_LayerI* layerUsed, bool setDrawLayer) {
  for (VX_ComponentI* c : children) {
    // drawLayer has to be set before draw() and is not restored afterwards.
    if (setDrawLayer) c->drawLayer = layerUsed;
    c->draw();
  }
}

// A null child empties the manager. The push comes before adopt(), whose dropChild() call touches
// only a different, previous parent.
void VX_SingleManagerI::addChild(VX_ComponentI* c) {
  if (c == child() || c == this) return;
  // The previous child is told nothing, but stops pointing here.
  if (VX_ComponentI* old = child(); old && old->parent == this) old->parent = nullptr;
  children.clear();
  if (!c) return;
  children.push_back(c);
  adopt(c);
}

void VX_SingleManagerI::removeChild(VX_ComponentI* c) {
  if (!c || c != child()) return;
  children.clear();
  disown(c);
}

// Only the parent links and screens change; depth and root are left alone. A null newChild leaves
// the manager empty.
void VX_SingleManagerI::replaceChild(VX_ComponentI* oldChild, VX_ComponentI* newChild) {
  if (!oldChild || oldChild != child()) return;
  children.clear();
  takeInPlace(oldChild, newChild);
  if (newChild) children.push_back(newChild);
  // The old child's screen is cleared first, so a child replaced by itself still ends up with the
  // screen.
  oldChild->setScreen(nullptr);
  if (newChild) newChild->setScreen(screen);
}

// The manager keeps its size whatever the bitmap's, unlike a label. A null object brings back the
// background colour, and a stored source rectangle stays for the next bitmap.
template <class Base>
void VX_WithBackground<Base>::setObject(int key, VX_Implementation* object) {
  if (key != VXR_BITMAP) return;
  background.bitmap = object;
  this->deriveTransparency(object);
  if (object && background.hasSourceRect) {
    VX_WidgetServices& services = widgetServices();
    clampSourceRect(background.sourceRect, services.bitmapWidth(object),
                    services.bitmapHeight(object));
  }
}

template <class Base>
void VX_WithBackground<Base>::setColor(int key, const std::uint32_t* rgb) {
  Base::setColor(key, rgb);
  if (key == VXR_BACKGROUND) this->deriveTransparency(background.bitmap);
}

// A rectangle set before the bitmap is stored unclamped; setObject() clamps it once there is a
// bitmap to measure.
template <class Base>
void VX_WithBackground<Base>::setPointer(int key, const std::int32_t* rect) {
  if (key != VXR_SOURCE_RECT || !rect) return;
  std::copy(rect, rect + 4, background.sourceRect);
  background.hasSourceRect = true;
  if (VX_Implementation* b = background.bitmap) {
    VX_WidgetServices& services = widgetServices();
    clampSourceRect(background.sourceRect, services.bitmapWidth(b), services.bitmapHeight(b));
  }
}

template <class Base>
void VX_WithBackground<Base>::setValue(int key, std::intptr_t value) {
  const int v = static_cast<int>(value);
  switch (key) {
    case VXR_BITMAP_X: background.bitmapX = v; return;
    case VXR_BITMAP_Y: background.bitmapY = v; return;
    case VXR_PALETTE: background.palette = v; return;
    case VXR_TILED: background.tiled = v ? 1 : 0; return;
    default: Base::setValue(key, value);
  }
}

template <class Base>
void VX_WithBackground<Base>::getObject(int key, VX_Implementation** out) const {
  *out = key == VXR_BITMAP ? background.bitmap : nullptr;
}

template <class Base>
void VX_WithBackground<Base>::getPointer(int key, std::int32_t out[4]) const {
  if (key == VXR_SOURCE_RECT && background.hasSourceRect)
    std::copy(background.sourceRect, background.sourceRect + 4, out);
  else
    std::fill(out, out + 4, 0);
}

template <class Base>
void VX_WithBackground<Base>::getValue(int key, std::intptr_t* out) const {
  switch (key) {
    case VXR_BITMAP_X: *out = background.bitmapX; return;
    case VXR_BITMAP_Y: *out = background.bitmapY; return;
    case VXR_PALETTE: *out = background.palette; return;
    case VXR_TILED: *out = background.tiled; return;
    default: Base::getValue(key, out);
  }
}

template <class Base>
void VX_WithBackground<Base>::drawBackground(VX_ddSurface* surface) {
  VX_WidgetServices& services = widgetServices();
  const VX_BackgroundBitmap& bg = background;
  if (bg.bitmap) {
    const std::int32_t none[4] = {0, 0, 0, 0};
    const std::int32_t* src = bg.hasSourceRect ? bg.sourceRect : none;
    // The bitmap position is an offset from the manager's corner: with x 10 and bitmapX 5 it is
    // drawn at 15.
    const int bx = this->x + bg.bitmapX, by = this->y + bg.bitmapY;
    if (bg.tiled)
      services.drawBitmapTiled(bg.bitmap, surface, bx, by, this->width, this->height, src[0],
                               src[1], src[2], src[3], bg.palette);
    else
      services.drawBitmap(bg.bitmap, surface, bx, by, src[0], src[1], src[2], src[3], bg.palette);
  } else if (!(this->flags & VX_ComponentI::kTransparent)) {
    // Every kind fills only its own rectangle: the row/column, frame and clip window would
    // otherwise cover the whole layer with their fill rectangle of 3000 by 3000.
    VX_ComponentI::fillClipped(surface, this->x, this->y, this->x + this->width,
                               this->y + this->height, this->backgroundPixel);
  }
}

// The template's members are defined in this source file, so other sources can link only against
// the bases instantiated here. A new base needs its own line.
template class VX_WithBackground<VX_ManagerI>;
template class VX_WithBackground<VX_SingleManagerI>;

void VX_BBoardI::drawInto(VX_LayerI* layerUsed) {
  // No layer means nothing is drawn, whereas a label falls back to its effective layer.
  if (!layerUsed) return;
  VX_ddSurface* surface = drawingSurface(layerUsed);
  if (!surface) return;
  drawBackground(surface);
  drawChildren(layerUsed, true);
}

// Only the parent links are cleared: the children keep their screen and depth, and the screen is
// not asked to forget them.
void VX_BBoardI::removeAllChildren() {
  for (VX_ComponentI* c : children)
    if (c->parent == this) c->parent = nullptr;
  children.clear();
}

void VX_RowColumnI::draw() {
  VX_ddSurface* surface = drawingSurface();
  if (!surface) return;
  drawBackground(surface);
  drawChildren(effectiveLayer(), true);
}

void VX_RowColumnI::addChild(VX_ComponentI* child) {
  // The base class makes the same checks, but they are needed here too, so that an ignored child
  // does not trigger a layout.
  if (!child || child == this || hasChild(child)) return;
  VX_ManagerI::addChild(child);
  layout();
}

void VX_RowColumnI::replaceChild(VX_ComponentI* oldChild, VX_ComponentI* newChild) {
  if (!oldChild || !newChild || children.empty()) return;
  auto it = std::find(children.begin(), children.end(), oldChild);
  if (it == children.end()) return;
  // This can remove newChild from another manager's list but not from this one, so the iterator
  // stays valid.
  takeInPlace(oldChild, newChild);
  *it = newChild;
  oldChild->setScreen(nullptr);
  newChild->setScreen(screen);
}

// Works in two passes: the first places the children one after another and adds up the size, the
// second aligns them across the row or column. With x 0, margin 5, spacing 3 and widths 20 and 30,
// a row puts them at 5 and 28.
void VX_RowColumnI::layout() {
  const int mx = marginX, my = marginY, s = spacing;
  const bool row = orientation != VX_VERTICAL;
  width = 2 * mx;
  height = 2 * my;
  int cx = x + mx, cy = y + my, m = 0;
  for (VX_ComponentI* c : children) {
    c->setValue(VXR_X, cx);
    c->setValue(VXR_Y, cy);
    if (row) {
      width += c->width + s;
      cx += c->width + s;
      m = std::max(m, c->height);
    } else {
      height += c->height + s;
      cy += c->height + s;
      m = std::max(m, c->width);
    }
  }
  // The loop added spacing after the last child as well, so one is taken off: 10 + 23 + 33 - 3 =
  // 63 in the example above. The other dimension grows by the largest child.
  if (row) {
    width -= s;
    height += m;
  } else {
    height -= s;
    width += m;
  }
  // Alignment has to wait for the final size. In a row of height 50 with margin 5, a
  // middle-aligned child of height 20 moves down by (50 - 10 - 20) / 2 = 10.
  for (VX_ComponentI* c : children) {
    int dx = 0, dy = 0;
    if (row && vAlign == VX_ALIGN_MIDDLE)
      dy = (height - 2 * my - c->height) / 2;
    else if (row && vAlign == VX_ALIGN_BOTTOM)
      dy = height - c->height - my;
    else if (!row && hAlign == VX_ALIGN_CENTER)
      dx = (width - 2 * mx - c->width) / 2;
    else if (!row && hAlign == VX_ALIGN_RIGHT)
      dx = width - c->width - mx;
    if (dx > 0 || dy > 0) c->moveBy(dx, dy);
  }
}

// The values are only stored; children already placed do not move until layout() runs again, as it
// does when a child is added.
void VX_RowColumnI::setValue(int key, std::intptr_t value) {
  const int v = static_cast<int>(value);
  switch (key) {
    case VXR_ORIENTATION: orientation = v; return;
    case VXR_SPACING: spacing = v; return;
    case VXR_H_ALIGN: hAlign = v; return;
    case VXR_V_ALIGN: vAlign = v; return;
    case VXR_MARGIN_X: marginX = v; return;
    case VXR_MARGIN_Y: marginY = v; return;
    default: VX_WithBackground<VX_ManagerI>::setValue(key, value);
  }
}

void VX_RowColumnI::getValue(int key, std::intptr_t* out) const {
  switch (key) {
    case VXR_ORIENTATION: *out = orientation; return;
    case VXR_SPACING: *out = spacing; return;
    case VXR_H_ALIGN: *out = hAlign; return;
    case VXR_V_ALIGN: *out = vAlign; return;
    case VXR_MARGIN_X: *out = marginX; return;
    case VXR_MARGIN_Y: *out = marginY; return;
    default: VX_WithBackground<VX_ManagerI>::getValue(key, out);
  }
}

void VX_FrameI::draw() {
  VX_ddSurface* surface = drawingSurface();
  if (!surface) return;
  drawBackground(surface);
  // The child draws into its own effective layer.
  if (VX_ComponentI* c = child()) c->draw();
}

void VX_FrameI::setValue(int key, std::intptr_t value) {
  if (key == VXR_MARGIN_X)
    marginX = static_cast<int>(value);
  else if (key == VXR_MARGIN_Y)
    marginY = static_cast<int>(value);
  else
    VX_WithBackground<VX_SingleManagerI>::setValue(key, value);
}

void VX_FrameI::getValue(int key, std::intptr_t* out) const {
  if (key == VXR_MARGIN_X)
    *out = marginX;
  else if (key == VXR_MARGIN_Y)
    *out = marginY;
  else
    VX_WithBackground<VX_SingleManagerI>::getValue(key, out);
}

void VX_ClipWindowI::draw() {
  VX_ddSurface* surface = drawingSurface();
  if (!surface) return;
  drawBackground(surface);
  // Unlike the frame, this hands the child its own effective layer as drawLayer.
  drawChildren(effectiveLayer(), true);
}

void VX_ClipWindowI::setValue(int key, std::intptr_t value) {
  if (key == VXR_MARGIN_X)
    key16 = static_cast<int>(value);
  else if (key == VXR_MARGIN_Y)
    key17 = static_cast<int>(value);
  else
    VX_WithBackground<VX_SingleManagerI>::setValue(key, value);
}

void VX_ClipWindowI::getValue(int key, std::intptr_t* out) const {
  if (key == VXR_MARGIN_X)
    *out = key16;
  else if (key == VXR_MARGIN_Y)
    *out = key17;
  else
    VX_WithBackground<VX_SingleManagerI>::getValue(key, out);
}

void VX_AdjustmentLayerI::draw() {
  VX_ddSurface* surface = drawingSurface();
  if (!surface) return;
  // The child is drawn first so that the shading covers it, and it is drawn even when the shaded
  // area lies off the surface.
  if (VX_ComponentI* c = child()) c->draw();
  int sw = 0, sh = 0;
  widgetServices().surfaceSize(surface, &sw, &sh);
  int ax = x, ay = y, aw = width, ah = height;
  if (ax >= sw || ay >= sh) return;
  // The size must shrink before the position is zeroed: x -10 with width 100 becomes 0 with 90.
  // The far edge is cut later: x 600 with width 100 on a surface 640 wide leaves 40.
  if (ax < 0) aw += ax, ax = 0;
  if (ay < 0) ah += ay, ay = 0;
  if (aw <= 0 || ah <= 0) return;
  aw = std::min(aw, sw - ax);
  ah = std::min(ah, sh - ay);
  widgetServices().shadeRect(surface, ax, ay, aw, ah, shadeLevel, shadeMode);
}

void VX_AdjustmentLayerI::setValue(int key, std::intptr_t value) {
  if (key == VXR_SHADE_MODE)
    shadeMode = static_cast<int>(value);
  else if (key == VXR_SHADE_LEVEL)
    shadeLevel = static_cast<int>(value);
  else
    VX_SingleManagerI::setValue(key, value);
}

void VX_AdjustmentLayerI::getValue(int key, std::intptr_t* out) const {
  if (key == VXR_SHADE_MODE)
    *out = shadeMode;
  else if (key == VXR_SHADE_LEVEL)
    *out = shadeLevel;
  else
    VX_SingleManagerI::getValue(key, out);
}

void VX_BBoard::drawInto(VX_LayerI* layer) {
  if (VX_BBoardI* b = bodyOf<VX_BBoardI>(this)) b->drawInto(layer);
}
