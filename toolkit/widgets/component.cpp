// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/component.h"

#include <algorithm>

#include "toolkit/display/widget_services.h"
#include "toolkit/widgets/component_p.h"
#include "toolkit/widgets/component_sound.h"
#include "toolkit/widgets/manager_p.h"

namespace {

// Borrowed, never deleted here. Null means the default services are in use.
VX_WidgetServices* theWidgetServices = nullptr;

// These ranges repeat the tests in applyPair of create.cpp. A key added to one place must be added
// to the other, or it would be set through a list but not unset by a zero word.
bool isObjectKey(int key) { return key == VXR_BITMAP || (key >= 36 && key <= 38); }
bool isRectKey(int key) { return key == VXR_SOURCE_RECT || (key >= 39 && key <= 41); }

}  // namespace

// Looked up afresh on each call, so newly installed services take effect at the next call. A
// reference kept across an installation would still name the old ones.
VX_WidgetServices& widgetServices() {
  return theWidgetServices ? *theWidgetServices : defaultWidgetServices();
}
void VX_SetWidgetServices(VX_WidgetServices* services) { theWidgetServices = services; }

// The origin is fitted first because the size limits are measured from it. In a 64 by 32 bitmap,
// {-5, 10, 100, 40} becomes {0, 10, 64, 22}. Moving a negative origin to 0 does not shorten the
// width by the same amount: {-5, 0, 20, 8} keeps width 20.
void clampSourceRect(std::int32_t rect[4], int bitmapWidth, int bitmapHeight) {
  if (rect[0] < 0) rect[0] = 0;
  if (rect[1] < 0) rect[1] = 0;
  if (rect[0] >= bitmapWidth) rect[0] = bitmapWidth - 1;
  if (rect[1] >= bitmapHeight) rect[1] = bitmapHeight - 1;
  if (rect[2] > bitmapWidth - rect[0]) rect[2] = bitmapWidth - rect[0];
  if (rect[3] > bitmapHeight - rect[1]) rect[3] = bitmapHeight - rect[1];
}

VX_ComponentI::~VX_ComponentI() {
  // Guards still on the call stack outlive this body. Clearing their pointers makes alive() false
  // in the interrupted method and keeps the Guard destructor from writing to the freed body.
  for (Guard* g = guards_; g; g = g->next_) g->body_ = nullptr;
  if (parent) parent->dropChild(this);
  if (screen) widgetServices().forgetComponent(screen, this);
}

void VX_ComponentI::setRoot(VX_ComponentI* newRoot) { root = newRoot; }

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14. A component without
// width or height contains no point.
bool VX_ComponentI::containsPoint(int px, int py) const {
  return x <= px && px < x + width && y <= py && py < y + height;
}

// The four base button handlers only play their sound. Captures and events are added by the
// overrides in VX_PrimitiveI.
void VX_ComponentI::leftButtonDown(int, int) { playSound(kPressSound); }
void VX_ComponentI::leftButtonUp(int, int) { playSound(kReleaseSound); }
void VX_ComponentI::rightButtonDown(int, int) { playSound(kRightPressSound); }
void VX_ComponentI::rightButtonUp(int, int) { playSound(kRightReleaseSound); }
void VX_ComponentI::mouseMove(int, int) {}
int VX_ComponentI::charInput(unsigned, long) { return 0; }
void VX_ComponentI::focusLost() {}

// The event goes last because its callback may destroy this component, after which no field may be
// read.
void VX_ComponentI::pointerLeave() {
  playSound(kLeaveSound);
  raise(VX_EVENT_LEAVE, eventArg1, eventArg2);
}

void VX_ComponentI::pointerEnter() {
  playSound(kEnterSound);
  raise(VX_EVENT_ENTER, eventArg1, eventArg2);
}

// Goes through the virtual setValue, so a kind that overrides it also sees moves. The offsets relX
// and relY are left alone.
void VX_ComponentI::moveBy(int dx, int dy) {
  setValue(VXR_X, x + dx);
  setValue(VXR_Y, y + dy);
}

void VX_ComponentI::setPointer(int, const std::int32_t*) {}

void VX_ComponentI::setColor(int key, const std::uint32_t* rgb) {
  std::uint32_t set, *stored, *pixel;
  if (key == VXR_FOREGROUND) {
    set = kForegroundSet, stored = &foregroundRGB, pixel = &foregroundPixel;
  } else if (key == VXR_BACKGROUND) {
    set = kBackgroundSet, stored = &backgroundRGB, pixel = &backgroundPixel;
  } else {
    return;
  }
  // Unsetting clears only the flag. The stored RGB and pixel stay, so getColor still reports the
  // old colour.
  if (!rgb) {
    flags &= ~set;
    return;
  }
  flags |= set;
  *stored = *rgb;
  // Without a layer that has a surface this changes nothing. The flag and RGB are already stored
  // by then, which lets realizeColors produce the pixel later.
  convertColor(*rgb, pixel);
}

void VX_ComponentI::setString(int, const char*) {}
void VX_ComponentI::setFont(int, VX_Implementation*) {}
void VX_ComponentI::setObject(int, VX_Implementation*) {}

void VX_ComponentI::setValue(int key, std::intptr_t value) {
  // Narrowed for the integer keys. The two user data keys take value itself, since they may hold a
  // pointer.
  const int v = static_cast<int>(value);
  switch (key) {
    case VXR_X: x = v; return;
    case VXR_Y: y = v; return;
    case VXR_STACK_ORDER:
      // An unchanged key skips the reinsertion. Otherwise the child is taken out and added again
      // so that its parent can place it by the new key, and p keeps hold of the manager in case
      // the removal changes parent.
      if (v != stackKey) {
        stackKey = v;
        if (VX_ManagerI* p = parent) {
          p->removeChild(this);
          p->addChild(this);
        }
      }
      return;
    case VXR_REL_X:
      relX = v;
      // The parent's position must already be current: with the parent at x 100, an offset of 20
      // gives x 120. Without a parent only the offset is stored. Setting VXR_X does not update
      // relX in return.
      if (parent) x = parent->x + relX;
      return;
    case VXR_REL_Y:
      relY = v;
      if (parent) y = parent->y + relY;
      return;
    case VXR_WIDTH: width = v; return;
    case VXR_HEIGHT: height = v; return;
    case VXR_EVENT_ARG_1: eventArg1 = v; return;
    case VXR_EVENT_ARG_2: eventArg2 = v; return;
    case VXR_MOVABLE: movable = v; return;
    // Only the lowest bit counts, so 1 and 3 set the flag while 0 and 2 clear it.
    case VXR_FLAG_49: flags = (v & 1) ? (flags | kFlag49) : (flags & ~kFlag49); return;
    case VXR_USER_DATA_1: userData1 = value; return;
    case VXR_USER_DATA_2: userData2 = value; return;
    default: break;
  }
  // The slots follow key order: key 45 minus 43 is slot 2, kRightPressSound. Reordering the keys
  // or the Sound enum alone would mix up the sounds.
  if (key >= VXR_PRESS_SOUND && key <= VXR_LEAVE_SOUND) {
    sounds[key - VXR_PRESS_SOUND] = v;
    return;
  }
  // A zero word on a pointer-valued key unsets it; other words there mean nothing.
  if (value != 0) return;
  // Colour keys have no branch here, so a zero word leaves a colour as it is. Unsetting one takes
  // setColor with a null pointer.
  if (isObjectKey(key))
    setObject(key, nullptr);
  else if (key == VXR_FONT)
    setFont(key, nullptr);
  else if (key == VXR_TEXT)
    setString(key, nullptr);
  else if (isRectKey(key))
    setPointer(key, nullptr);
}

void VX_ComponentI::getColor(int key, std::uint32_t* out) const {
  if (key == VXR_FOREGROUND)
    *out = foregroundRGB;
  else if (key == VXR_BACKGROUND)
    *out = backgroundRGB;
}

// The base getters answer null or zeros for kinds that hold no such resource.
void VX_ComponentI::getString(int, const char** out) const { *out = nullptr; }
void VX_ComponentI::getFont(int, VX_Implementation** out) const { *out = nullptr; }
void VX_ComponentI::getPointer(int, std::int32_t out[4]) const { std::fill(out, out + 4, 0); }
void VX_ComponentI::getObject(int, VX_Implementation** out) const { *out = nullptr; }

// An unknown key leaves *out untouched. The handle's getValue stores 0 beforehand, and a direct
// caller must do the same.
void VX_ComponentI::getValue(int key, std::intptr_t* out) const {
  switch (key) {
    case VXR_X: *out = x; return;
    case VXR_Y: *out = y; return;
    case VXR_STACK_ORDER: *out = stackKey; return;
    case VXR_REL_X: *out = relX; return;
    case VXR_REL_Y: *out = relY; return;
    case VXR_WIDTH: *out = width; return;
    case VXR_HEIGHT: *out = height; return;
    case VXR_EVENT_ARG_1: *out = eventArg1; return;
    case VXR_EVENT_ARG_2: *out = eventArg2; return;
    case VXR_MOVABLE: *out = movable; return;
    case VXR_FLAG_49: *out = (flags & kFlag49) ? 1 : 0; return;
    case VXR_USER_DATA_1: *out = userData1; return;
    case VXR_USER_DATA_2: *out = userData2; return;
    default: break;
  }
  if (key >= VXR_PRESS_SOUND && key <= VXR_LEAVE_SOUND) *out = sounds[key - VXR_PRESS_SOUND];
}

void VX_ComponentI::setScreen(VX_ScreenI* newScreen) { screen = newScreen; }

// Under a parent only the offset is recorded, and x and y keep their old values here. Without a
// parent the position changes at once and the offset is left alone.
void VX_ComponentI::moveTo(int newX, int newY) {
  if (parent) {
    relX = newX - parent->x;
    relY = newY - parent->y;
  } else {
    x = newX;
    y = newY;
  }
}

void VX_ComponentI::setDepth(int newDepth) { depth = newDepth; }
// Pixels converted for the previous layer stay in place until realizeColors runs.
void VX_ComponentI::setLayer(VX_LayerI* newLayer) { layer = newLayer; }

// Pixel values depend on the surface, so colours set before the layer was known, or for another
// one, are converted again from their stored RGB. Unset colours are skipped.
void VX_ComponentI::realizeColors() {
  if (!layer) return;
  if (flags & kBackgroundSet) convertColor(backgroundRGB, &backgroundPixel);
  if (flags & kForegroundSet) convertColor(foregroundRGB, &foregroundPixel);
}

void VX_ComponentI::activate(_VX_WindowI*) {}

VX_ddSurface* VX_ComponentI::drawingSurface(VX_LayerI* layerUsed) const {
  if (width == 0 || height == 0) return nullptr;
  VX_LayerI* l = layerUsed ? layerUsed : effectiveLayer();
  return l ? widgetServices().layerSurface(l) : nullptr;
}

// Slots start at 0, which means silence, and the player is not asked for at all then.
void VX_ComponentI::playSound(Sound which) const {
  const int id = sounds[which];
  if (id != 0) VX_GetComponentSoundPlayer()->playSound(id);
}

// Without a screen the event is dropped. The callback may destroy this component, so a caller that
// goes on afterwards needs a Guard.
void VX_ComponentI::raise(int event, int a, int b) {
  if (screen) widgetServices().componentEvent(screen, this, event, a, b);
}

// On false *pixel keeps its former value.
bool VX_ComponentI::convertColor(std::uint32_t rgb, std::uint32_t* pixel) const {
  if (!layer) return false;
  VX_WidgetServices& services = widgetServices();
  VX_ddSurface* surface = services.layerSurface(layer);
  if (!surface) return false;
  *pixel = services.mapColor(surface, rgb);
  return true;
}

// Reads the bitmap and the background flag as they are now. setColor above does not call it, so it
// has to run again after either changes.
void VX_ComponentI::deriveTransparency(VX_Implementation* bitmap) {
  const bool opaqueBitmap = bitmap && !widgetServices().bitmapTransparent(bitmap);
  if (opaqueBitmap || (flags & kBackgroundSet))
    flags &= ~kTransparent;
  else
    flags |= kTransparent;
}

void VX_ComponentI::fillClipped(VX_ddSurface* surface, int left, int top, int right, int bottom,
                                std::uint32_t pixel) {
  VX_WidgetServices& services = widgetServices();
  int w = 0, h = 0;
  services.surfaceSize(surface, &w, &h);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, w);
  bottom = std::min(bottom, h);
  // Right and bottom are exclusive. On a 640 by 480 surface, (-10, 470, 50, 500) is cut to (0,
  // 470, 50, 480). A rectangle wholly outside ends with left >= right or top >= bottom and is
  // skipped.
  if (left < right && top < bottom) services.fillRect(surface, left, top, right, bottom, pixel);
}

void VX_PrimitiveI::leftButtonDown(int, int) {
  playSound(kPressSound);
  // The capture is taken before the event is raised, because the callback may destroy this
  // component and the destructor can then withdraw it from the screen.
  if (screen) widgetServices().setLeftCapture(screen, this);
  raise(VX_EVENT_PRESS, eventArg1, eventArg2);
}

void VX_PrimitiveI::leftButtonUp(int px, int py) {
  playSound(kReleaseSound);
  raise(VX_EVENT_RELEASE, px, py);
}

void VX_PrimitiveI::rightButtonDown(int, int) {
  playSound(kRightPressSound);
  if (screen) widgetServices().setRightCapture(screen, this);
  raise(VX_EVENT_RIGHT_PRESS, eventArg1, eventArg2);
}

void VX_PrimitiveI::rightButtonUp(int, int) {
  playSound(kRightReleaseSound);
  raise(VX_EVENT_RIGHT_RELEASE, eventArg1, eventArg2);
}

void VX_PrimitiveI::mouseMove(int, int) {
  if (!screen) return;
  Guard guard(this);
  VX_WidgetServices& services = widgetServices();
  // Entering may run the component callback, which may destroy this component.
  services.setHover(screen, depth, this);
  // The callback may also have detached the component without destroying it, so screen is read
  // again, but only once the guard says the body still exists.
  if (!guard.alive() || !screen) return;
  services.clearHoverFrom(screen, depth + 1);
  // Tested again because the body may not have survived the clearing. A lost screen needs no test
  // here, as raise checks it.
  if (!guard.alive()) return;
  raise(VX_EVENT_MOVE, eventArg1, eventArg2);
}

VX_Component::VX_Component(VX_ComponentI* body) : VX_Object(body) {}
VX_Component::~VX_Component() = default;

// May be null. The forwarding methods below test for that, so setters on a handle without body do
// nothing.
VX_ComponentI* VX_Component::componentBody() const { return bodyOf<VX_ComponentI>(this); }

void VX_Component::setValue(int key, std::intptr_t value) {
  if (VX_ComponentI* b = componentBody()) b->setValue(key, value);
}
void VX_Component::setColor(int key, const std::uint32_t* rgb) {
  if (VX_ComponentI* b = componentBody()) b->setColor(key, rgb);
}
void VX_Component::setObject(int key, const VX_Object* object) {
  if (VX_ComponentI* b = componentBody()) b->setObject(key, object ? object->body() : nullptr);
}
void VX_Component::setFont(int key, const VX_Object* font) {
  if (VX_ComponentI* b = componentBody()) b->setFont(key, font ? font->body() : nullptr);
}
void VX_Component::setString(int key, const char* text) {
  if (VX_ComponentI* b = componentBody()) b->setString(key, text);
}
void VX_Component::setPointer(int key, const std::int32_t* rect) {
  if (VX_ComponentI* b = componentBody()) b->setPointer(key, rect);
}

void VX_Component::getValue(int key, std::int32_t* out) const {
  std::intptr_t wide = 0;
  // Cuts the value to 32 bits. Pointers kept under the user data keys need the intptr_t overload.
  getValue(key, &wide);
  *out = static_cast<std::int32_t>(wide);
}
void VX_Component::getValue(int key, std::intptr_t* out) const {
  *out = 0;
  if (VX_ComponentI* b = componentBody()) b->getValue(key, out);
}
void VX_Component::getColor(int key, std::uint32_t* out) const {
  if (VX_ComponentI* b = componentBody()) b->getColor(key, out);
}
void VX_Component::getObject(int key, VX_Object** out) const {
  *out = nullptr;
  VX_Implementation* stored = nullptr;
  if (VX_ComponentI* b = componentBody()) b->getObject(key, &stored);
  // Bodies store other bodies, so the result is turned back into the handle that callers work
  // with.
  if (stored) *out = stored->handle();
}
void VX_Component::getFont(int key, VX_Object** out) const {
  *out = nullptr;
  VX_Implementation* stored = nullptr;
  if (VX_ComponentI* b = componentBody()) b->getFont(key, &stored);
  if (stored) *out = stored->handle();
}
void VX_Component::getString(int key, const char** out) const {
  *out = nullptr;
  if (VX_ComponentI* b = componentBody()) b->getString(key, out);
}
void VX_Component::getPointer(int key, std::int32_t out[4]) const {
  std::fill(out, out + 4, 0);
  if (VX_ComponentI* b = componentBody()) b->getPointer(key, out);
}

void VX_Component::setName(const char* name) {
  // Keeps the pointer, not a copy, so the text must outlive its use by the component.
  if (VX_ComponentI* b = componentBody()) b->name = name;
}
const char* VX_Component::getName() const {
  VX_ComponentI* b = componentBody();
  // The placeholder stands for a missing body only. A body that was never named gives null.
  return b ? b->name : "<unnamed>";
}

void VX_Component::draw() {
  if (VX_ComponentI* b = componentBody()) b->draw();
}
void VX_Component::setDrawLayer(VX_LayerI* layer) {
  // Null returns drawing to the component's own layer, as effectiveLayer picks drawLayer only when
  // it is set.
  if (VX_ComponentI* b = componentBody()) b->drawLayer = layer;
}
void VX_Component::assignLayer(VX_LayerI* layer) {
  if (VX_ComponentI* b = componentBody()) b->assignLayer(layer);
}

bool VX_Component::containsPoint(int x, int y) const {
  const VX_ComponentI* b = componentBody();
  return b && b->containsPoint(x, y);
}

void VX_Component::leftButtonDown(int x, int y) {
  if (VX_ComponentI* b = componentBody()) b->leftButtonDown(x, y);
}

void VX_Manager::addChild(VX_Component* child) {
  VX_ManagerI* b = bodyOf<VX_ManagerI>(this);
  VX_ComponentI* c = child ? child->componentBody() : nullptr;
  if (b && c) b->addChild(c);
}

void VX_Manager::removeChild(VX_Component* child) {
  VX_ManagerI* b = bodyOf<VX_ManagerI>(this);
  VX_ComponentI* c = child ? child->componentBody() : nullptr;
  if (b && c) b->removeChild(c);
}

void VX_Manager::replaceChild(VX_Component* oldChild, VX_Component* newChild) {
  VX_ManagerI* b = bodyOf<VX_ManagerI>(this);
  VX_ComponentI* o = oldChild ? oldChild->componentBody() : nullptr;
  VX_ComponentI* n = newChild ? newChild->componentBody() : nullptr;
  // Replacing a child by itself must stop here, since the removal below would take out the very
  // child that is to be replaced.
  if (!b || !o || !n || oldChild == newChild) return;
  // Keeps the new child from standing in the list twice, once at its old place and once at the
  // replaced one.
  if (b->hasChild(n)) b->removeChild(n);
  b->replaceChild(o, n);
}
