// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/platform.h"
#include "toolkit/display/application_p.h"
#include "toolkit/display/debug_log.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/layer_surface_pool.h"
#include "toolkit/display/screen_p.h"

namespace {

// Keeps a screen's numbered layers in a doubly linked list and sends keys and pointer input to
// their components or to the screen's callbacks. Pointer searches run from the last layer back to
// the first, but a capture decides the target of a button release or a move before any search.
// enteringWindow ties the screen to a window and its surfaces, and leavingWindow undoes that.
// Focus, captures, drag and hover are plain pointers, so a component that goes away has to be
// taken out through forgetComponent. VX_Screen is a thin handle that passes calls to its
// VX_ScreenI body.
std::string layerName(unsigned n) {
  char name[16];
  // Number 2 gives layer002, and even a ten-digit number makes fifteen characters, which fit with
  // the terminator.
  std::snprintf(name, sizeof name, "layer%03u", n);
  return name;
}

}  // namespace

VX_LayerI::VX_LayerI(unsigned number, _VX_WindowI* window, std::string name)
    : number_(number), window_(window), name_(std::move(name)) {}

VX_LayerI::~VX_LayerI() {
  // The layer does not delete its component; it only tells it that it has no screen any more.
  if (component_) component_->setScreen(nullptr);
}

void VX_LayerI::notify(int) {}

void VX_LayerI::logRedrawFromHere() const {
  for (const VX_LayerI* layer = this; layer; layer = layer->next_) {
    VX_LogBltEngine("  VX_LayerI(%s): redrawLayerAndAbove\n", layer->name_.c_str());
  }
}

// Sets only the layer's side of the link; setLayerComponent and the screen's constructor give the
// component its screen and layer. Setting the same component again, or clearing an empty layer,
// logs nothing.
void VX_LayerI::setComponent(VX_ScreenComponentI* component) {
  if (component) {
    if (component == component_) return;
    component_ = component;
    logRedrawFromHere();
    return;
  }
  const bool had = component_ != nullptr;
  component_ = nullptr;
  if (had) logRedrawFromHere();
}

VX_ddSurface* VX_LayerI::getMixingSurface() const {
  return window_ ? window_->getMixingSurface() : nullptr;
}

// Found through the mixing surface, so there is none while the window has no mixing surface.
_VX_DisplayDeviceI* VX_LayerI::getDevice() const {
  VX_ddSurface* surface = getMixingSurface();
  return surface ? surface->getDevice() : nullptr;
}

VX_ScreenI::VX_ScreenI(_VX_ApplicationI* application, _VX_WindowI* drawWindow,
                       VX_ScreenComponentI* root)
    : application_(application), drawWindow_(drawWindow) {
  // Layer 0 exists from the start, so enteringWindow can use firstLayer_ without checking it.
  firstLayer_ = lastLayer_ = new VX_LayerI(0, drawWindow, "default");
  if (root) {
    root->setScreen(this);
    firstLayer_->setComponent(root);
    root->setLayer(firstLayer_);
  }
}

VX_ScreenI::~VX_ScreenI() {
  // This pool is a non-owning copy, so dropping it leaves the window's surfaces alive.
  pool_.reset();
  for (VX_LayerI* layer = firstLayer_; layer;) {
    VX_LayerI* next = layer->next_;
    delete layer;
    layer = next;
  }
  firstLayer_ = lastLayer_ = nullptr;
  // Each is told once, even when it holds several of these roles.
  VX_ScreenComponentI* held[] = {focus_, leftCapture_, rightCapture_, moveCapture_, dragComponent_};
  for (int i = 0; i < 5; ++i) {
    // The search covers only the earlier entries: if one component has both focus and drag, entry
    // 4 is found at entry 0 and skipped.
    if (held[i] && std::find(held, held + i, held[i]) == held + i) held[i]->setScreen(nullptr);
  }
  componentCallback_ = nullptr;
  keyUpCallback_ = keyDownCallback_ = charCallback_ = nullptr;
  enterCallback_ = leaveCallback_ = nullptr;
}

// Keeps the list in ascending order of number. Adding 1 to layers 0 and 2 puts it between them;
// adding a second 2 puts it before the existing one, so setLayerComponent then finds the newer
// layer.
VX_LayerI* VX_ScreenI::addLayer(unsigned n) {
  auto* layer = new VX_LayerI(n, drawWindow_, layerName(n));
  VX_LayerI* found = firstLayer_;
  while (found && found->number_ < n) found = found->next_;
  if (found) {
    layer->next_ = found;
    layer->previous_ = found->previous_;
    if (found->previous_) {
      found->previous_->next_ = layer;
    } else {
      firstLayer_ = layer;
    }
    found->previous_ = layer;
  } else {
    layer->previous_ = lastLayer_;
    if (lastLayer_) lastLayer_->next_ = layer;
    lastLayer_ = layer;
    if (!firstLayer_) firstLayer_ = layer;
  }
  return layer;
}

void VX_ScreenI::setLayerComponent(VX_ScreenComponentI* component, unsigned n) {
  VX_LayerI* layer = firstLayer_;
  while (layer && layer->number_ != n) layer = layer->next_;
  if (!layer) return;
  layer->setComponent(component);
  if (component) {
    component->setScreen(this);
    component->setLayer(layer);
  }
}

void VX_ScreenI::keyDown(unsigned code, long data) {
  if (keyDownCallback_) keyDownCallback_(code, data);
}

void VX_ScreenI::keyUp(unsigned code, long data) {
  if (keyUpCallback_) keyUpCallback_(code, data);
}

void VX_ScreenI::charInput(unsigned code, long data) {
  // The focused component sees a character first and can keep it from the callback by answering
  // nonzero. Key down and key up do not pass through the focus.
  if (focus_ && focus_->charInput(code, data)) return;
  if (charCallback_) charCallback_(code, data);
}

// Calls entry on the first component, going down from the given layer, that contains the point. A
// layer without a component ends the search with false, and the layers below it are not asked.
bool VX_ScreenI::walk(VX_LayerI* layer, int x, int y, Entry entry) {
  for (; layer; layer = layer->previous_) {
    VX_ScreenComponentI* component = layer->component_;
    if (!component) return false;
    if (component->containsPoint(x, y)) {
      (component->*entry)(x, y);
      return true;
    }
  }
  return false;
}

bool VX_ScreenI::walkFromTop(int x, int y, Entry entry) {
  // A top layer with no component stops the walk at once; the layers under it still count.
  if (walk(lastLayer_, x, y, entry)) return true;
  return lastLayer_ && lastLayer_->previous_ && walk(lastLayer_->previous_, x, y, entry);
}

// Pointer events carry no component handle: 0 is a move, 1 and 2 are left down and up, 3 and 4
// right down and up. Button events arrive only when no component took them, moves in every case.
void VX_ScreenI::callback(int event, int x, int y) {
  if (componentCallback_) componentCallback_(nullptr, event, x, y);
}

void VX_ScreenI::leftButtonDown(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
  if (!walkFromTop(x, y, &VX_ScreenComponentI::leftButtonDown)) callback(1, x, y);
}

void VX_ScreenI::leftButtonUp(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
  // The drag ends before the release is passed on, whichever component receives it.
  dragComponent_ = nullptr;
  if (leftCapture_) {
    // The capturing component gets the release even when the pointer has left its area.
    leftCapture_->leftButtonUp(x, y);
  } else if (!walkFromTop(x, y, &VX_ScreenComponentI::leftButtonUp)) {
    callback(2, x, y);
  }
  leftCapture_ = nullptr;
}

void VX_ScreenI::rightButtonDown(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
  // Unlike walkFromTop this makes no second try, so a top layer without a component sends the
  // press to the callback.
  if (!walk(lastLayer_, x, y, &VX_ScreenComponentI::rightButtonDown)) callback(3, x, y);
}

void VX_ScreenI::rightButtonUp(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
  if (rightCapture_) {
    rightCapture_->rightButtonUp(x, y);
  } else if (!walk(lastLayer_, x, y, &VX_ScreenComponentI::rightButtonUp)) {
    callback(4, x, y);
  }
  rightCapture_ = nullptr;
}

void VX_ScreenI::mouseMove(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
  callback(0, x, y);
  // With a drag offset of (5, 3) and the pointer at (100, 50) the component moves to (95, 47), so
  // it keeps its place under the pointer.
  if (dragComponent_) dragComponent_->moveTo(x - dragOffsetX_, y - dragOffsetY_);
  if (moveCapture_) {
    moveCapture_->mouseMove(x, y);
    return;
  }
  if (walkFromTop(x, y, &VX_ScreenComponentI::mouseMove)) return;
  const int count = std::min(hoverCount_, kHoverDepth);
  for (int d = 0; d < count; ++d) {
    VX_ScreenComponentI* hovered = hoverList_[d];
    // The entry is emptied before the component is told, so code run by pointerLeave no longer
    // finds it in the list.
    hoverList_[d] = nullptr;
    if (hovered) hovered->pointerLeave();
  }
  hoverCount_ = 0;
}

void VX_ScreenI::resetInput() {
  leftCapture_ = rightCapture_ = moveCapture_ = nullptr;
  dragComponent_ = nullptr;
  for (auto*& entry : hoverList_) entry = nullptr;
  hoverCount_ = 0;
}

void VX_ScreenI::enteringWindow(_VX_WindowI* window) {
  if (!window) return;
  shownOn_ = window;
  device_ = window->device();
  if (!device_) {
    shownOn_ = nullptr;
    return;
  }
  // Captures, drag and hover from an earlier showing are dropped without telling their components;
  // the focus stays.
  resetInput();
  pool_ = window->pool() ? LayerSurfacePool::nonOwningCopy(*window->pool()) : nullptr;
  if (firstLayer_->component_ && pool_ && pool_->base()) {
    firstLayer_->component_->activate(window);
    firstLayer_->component_->realizeColors();
  }
  for (VX_LayerI* layer = firstLayer_->next_; layer; layer = layer->next_) {
    if (window->pool() && pool_) {
      // The result is not needed here: the call records the surface in the screen's pool. Layer 0
      // uses the base surface, so a screen with layers 0, 1 and 2 takes two slot surfaces.
      window->pool()->takeLayerSurface(*pool_, window->getTransparentColor());
    }
    if (layer->component_) {
      layer->component_->activate(window);
      layer->component_->realizeColors();
    }
  }
  if (enterCallback_) enterCallback_(this);
  VX_LogBltEngine("  VX_ScreenI::enteringWindow: forcing screen redraw\n");
}

void VX_ScreenI::leavingWindow() {
  // Runs first, while the screen still has its window, device and pool.
  if (leaveCallback_) leaveCallback_(this);
  device_ = nullptr;
  shownOn_ = nullptr;
  resetInput();
  pool_.reset();
}

void VX_ScreenI::forceScreenReBlt() { VX_LogBltEngine("  VX_ScreenI: forceScreenReBlt\n"); }

void VX_ScreenI::setFocus(VX_ScreenComponentI* component) {
  VX_ScreenComponentI* old = focus_;
  focus_ = component;
  // The new focus is already in place when the old component hears of its loss.
  if (old && old != component) old->focusLost();
}

void VX_ScreenI::setHover(int depth, VX_ScreenComponentI* component) {
  if (!component || depth < 0 || depth >= kHoverDepth) return;
  VX_ScreenComponentI* old = hoverList_[depth];
  if (old == component) return;
  hoverList_[depth] = component;
  if (old) old->pointerLeave();
  // The leave may have destroyed the newcomer; a destroyed component has forgotten itself.
  if (std::find(std::begin(hoverList_), std::end(hoverList_), component) == std::end(hoverList_))
    return;
  component->pointerEnter();
}

// Tells the components from depth up to the count that the pointer has left. The count then
// becomes depth even if it was lower: after setHover at depth 0, clearing from 1 leaves a count of
// 1.
void VX_ScreenI::clearHoverFrom(int depth) {
  depth = std::clamp(depth, 0, kHoverDepth);
  for (int d = depth; d < std::min(hoverCount_, kHoverDepth); ++d) {
    VX_ScreenComponentI* hovered = hoverList_[d];
    hoverList_[d] = nullptr;
    if (hovered) hovered->pointerLeave();
  }
  hoverCount_ = depth;
}

VX_ScreenComponentI* VX_ScreenI::getHover(int depth) const {
  return depth >= 0 && depth < kHoverDepth ? hoverList_[depth] : nullptr;
}

void VX_ScreenI::setDragComponent(VX_ScreenComponentI* component) {
  // Can only end a drag; one begins through startDrag, which also supplies the offsets.
  if (component) return;
  dragComponent_ = nullptr;
  dragOffsetX_ = dragOffsetY_ = 0;
}

void VX_ScreenI::startDrag(VX_ScreenComponentI* component, int offsetX, int offsetY) {
  dragComponent_ = component;
  dragOffsetX_ = offsetX;
  dragOffsetY_ = offsetY;
}

// Removes every pointer the screen and its layers hold to the component, without calling the
// component itself.
void VX_ScreenI::forgetComponent(VX_ScreenComponentI* component) {
  if (!component) return;
  for (VX_ScreenComponentI** held :
       {&leftCapture_, &rightCapture_, &moveCapture_, &focus_, &dragComponent_}) {
    if (*held == component) *held = nullptr;
  }
  for (VX_LayerI* layer = firstLayer_; layer; layer = layer->next_) {
    if (layer->component_ == component) layer->setComponent(nullptr);
  }
  int kept = 0;
  const int count = std::min(hoverCount_, kHoverDepth);
  for (int d = 0; d < count; ++d) {
    // Closes the gap: forgetting B in A, B, C leaves A, C and a count of 2, so C moves up one
    // depth.
    if (hoverList_[d] != component) hoverList_[kept++] = hoverList_[d];
  }
  for (int d = kept; d < count; ++d) hoverList_[d] = nullptr;
  // Entries set beyond the count (setHover does not move it) must not keep the component.
  for (int d = count; d < kHoverDepth; ++d) {
    if (hoverList_[d] == component) hoverList_[d] = nullptr;
  }
  hoverCount_ = kept;
}

void VX_ScreenI::componentEvent(VX_ScreenComponentI* component, int event, int a, int b) {
  // A component without a public handle reports nothing, because callbacks take a missing handle
  // to mean the screen itself.
  if (componentCallback_ && component && component->handle()) {
    componentCallback_(component->handle(), event, a, b);
  }
}

VX_Screen::VX_Screen(VX_Window& window) : VX_Screen(bodyOf<_VX_WindowI>(window), nullptr) {}

VX_Screen::VX_Screen(_VX_WindowI* window, VX_ScreenComponentI* root)
    : VX_Object(new VX_ScreenI(_VX_ApplicationI::current(), window, root)) {}

VX_Screen::~VX_Screen() = default;

VX_ScreenI* VX_Screen::screenBody() const { return bodyOf<VX_ScreenI>(this); }

VX_LayerI* VX_Screen::getTopLayer() const {
  auto* b = screenBody();
  return b ? b->getTopLayer() : nullptr;
}

VX_ddSurface* VX_GetLayerSurface(const VX_LayerI* layer) {
  return layer ? layer->getMixingSurface() : nullptr;
}

void VX_Screen::setLayerComponentBody(VX_ScreenComponentI* component, unsigned n) {
  // Without a body this does nothing, as do the setters below.
  if (auto* b = screenBody()) b->setLayerComponent(component, n);
}

VX_LayerI* VX_Screen::addLayer(unsigned n) {
  auto* b = screenBody();
  return b ? b->addLayer(n) : nullptr;
}

void VX_Screen::setComponentEventFunction(VX_ComponentEventFunction callback) {
  if (auto* b = screenBody()) b->setComponentCallback(std::move(callback));
}
void VX_Screen::setKeyUpCallback(VX_KeyCallback callback) {
  if (auto* b = screenBody()) b->setKeyUpCallback(std::move(callback));
}
void VX_Screen::setKeyDownCallback(VX_KeyCallback callback) {
  if (auto* b = screenBody()) b->setKeyDownCallback(std::move(callback));
}
void VX_Screen::setCharCallback(VX_KeyCallback callback) {
  if (auto* b = screenBody()) b->setCharCallback(std::move(callback));
}
void VX_Screen::setEnterCallback(VX_ScreenCallback callback) {
  if (auto* b = screenBody()) b->setEnterCallback(callback);
}
void VX_Screen::setLeaveCallback(VX_ScreenCallback callback) {
  if (auto* b = screenBody()) b->setLeaveCallback(callback);
}

namespace {

bool modifierDown(std::uint32_t bit) {
  platform::Platform* p = platform::current();
  // With no current platform every modifier counts as released.
  return p && (p->modifierState() & bit) != 0;
}

}  // namespace

bool VX_IsAltDown() { return modifierDown(platform::kAlt); }
bool VX_IsShiftDown() { return modifierDown(platform::kShift); }
bool VX_IsControlDown() { return modifierDown(platform::kControl); }

void VX_GetScreenMousePosition(const VX_ScreenI* screen, int& x, int& y) {
  x = screen ? screen->mouseX() : 0;
  y = screen ? screen->mouseY() : 0;
}
