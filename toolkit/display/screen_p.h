// SPDX-License-Identifier: GPL-3.0-or-later
// The bodies of screens and layers. Components (the widget bodies) and the application reach
// the screen through these.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "toolkit/display/platform_bodies.h"
#include "toolkit/display/screen.h"
#include "toolkit/display/screen_component.h"

class LayerSurfacePool;
class VX_ddSurface;

class VX_LayerI : public VX_Implementation {
 public:
  VX_LayerI(unsigned number, _VX_WindowI* window, std::string name);
  // Tells its component that it no longer belongs to a screen.
  ~VX_LayerI() override;
  virtual void notify(int value);

  void setComponent(VX_ScreenComponentI* component);
  VX_ScreenComponentI* getComponent() const { return component_; }
  // The window's mixing surface and its device: where the layer's components draw.
  VX_ddSurface* getMixingSurface() const;
  _VX_DisplayDeviceI* getDevice() const;
  VX_LayerI* next() const { return next_; }
  VX_LayerI* previous() const { return previous_; }
  unsigned number() const { return number_; }
  const std::string& name() const { return name_; }
  _VX_WindowI* window() const { return window_; }

 private:
  friend class VX_ScreenI;
  void logRedrawFromHere() const;

  unsigned number_ = 0;
  VX_ScreenComponentI* component_ = nullptr;
  VX_LayerI* next_ = nullptr;
  VX_LayerI* previous_ = nullptr;
  _VX_WindowI* window_ = nullptr;
  std::string name_;
};

class VX_ScreenI : public VX_Implementation {
 public:
  // Hovered components per tree depth: twenty levels, deeper than any component tree.
  static constexpr int kHoverDepth = 20;

  VX_ScreenI(_VX_ApplicationI* application, _VX_WindowI* drawWindow, VX_ScreenComponentI* root);
  ~VX_ScreenI() override;

  VX_LayerI* addLayer(unsigned n);
  void setLayerComponent(VX_ScreenComponentI* component, unsigned n);

  // Input from the window procedure.
  void keyDown(unsigned code, long data);
  void keyUp(unsigned code, long data);
  void charInput(unsigned code, long data);
  void mouseMove(int x, int y);
  void leftButtonDown(int x, int y);
  void leftButtonUp(int x, int y);
  void rightButtonDown(int x, int y);
  void rightButtonUp(int x, int y);

  void enteringWindow(_VX_WindowI* window);
  void leavingWindow();
  void forceScreenReBlt();
  VX_LayerI* getTopLayer() const { return lastLayer_; }
  VX_LayerI* getFirstLayer() const { return firstLayer_; }
  bool hasSeveralLayers() const { return firstLayer_ != lastLayer_; }

  // Services for the components.
  void setFocus(VX_ScreenComponentI* component);
  VX_ScreenComponentI* getFocus() const { return focus_; }
  void setHover(int depth, VX_ScreenComponentI* component);
  void clearHoverFrom(int depth);
  VX_ScreenComponentI* getHover(int depth) const;
  int getHoverCount() const { return hoverCount_; }
  void setLeftCapture(VX_ScreenComponentI* component) { leftCapture_ = component; }
  void setRightCapture(VX_ScreenComponentI* component) { rightCapture_ = component; }
  void setMoveCapture(VX_ScreenComponentI* component) { moveCapture_ = component; }
  VX_ScreenComponentI* getLeftCapture() const { return leftCapture_; }
  VX_ScreenComponentI* getRightCapture() const { return rightCapture_; }
  VX_ScreenComponentI* getMoveCapture() const { return moveCapture_; }
  VX_ScreenComponentI* getDragComponent() const { return dragComponent_; }
  // With none: ends the drag. Starting one is the component's business (startDrag).
  void setDragComponent(VX_ScreenComponentI* component);
  // Starts dragging the component, holding it at the given offset from the pointer.
  void startDrag(VX_ScreenComponentI* component, int offsetX, int offsetY);
  void forgetComponent(VX_ScreenComponentI* component);
  void componentEvent(VX_ScreenComponentI* component, int event, int a, int b);

  void setComponentCallback(VX_ComponentEventFunction callback) {
    componentCallback_ = std::move(callback);
  }
  void setKeyUpCallback(VX_KeyCallback function) { keyUpCallback_ = std::move(function); }
  void setKeyDownCallback(VX_KeyCallback function) { keyDownCallback_ = std::move(function); }
  void setCharCallback(VX_KeyCallback function) { charCallback_ = std::move(function); }
  void setEnterCallback(VX_ScreenCallback function) { enterCallback_ = function; }
  void setLeaveCallback(VX_ScreenCallback function) { leaveCallback_ = function; }

  _VX_ApplicationI* application() const { return application_; }
  _VX_DisplayDeviceI* device() const { return device_; }
  _VX_WindowI* shownOn() const { return shownOn_; }
  _VX_WindowI* drawWindow() const { return drawWindow_; }
  LayerSurfacePool* pool() const { return pool_.get(); }
  int mouseX() const { return mouseX_; }
  int mouseY() const { return mouseY_; }

 private:
  using Entry = void (VX_ScreenComponentI::*)(int, int);
  // Walks down from layer: the first component containing the point takes the event.
  static bool walk(VX_LayerI* layer, int x, int y, Entry entry);
  // walk from the top layer, then once more from the layer under it.
  bool walkFromTop(int x, int y, Entry entry);
  void callback(int event, int x, int y);
  void resetInput();

  _VX_ApplicationI* application_ = nullptr;
  _VX_DisplayDeviceI* device_ = nullptr;
  _VX_WindowI* shownOn_ = nullptr;
  _VX_WindowI* drawWindow_ = nullptr;
  VX_ScreenComponentI* hoverList_[kHoverDepth] = {};
  int hoverCount_ = 0;
  VX_LayerI* firstLayer_ = nullptr;
  VX_LayerI* lastLayer_ = nullptr;
  std::unique_ptr<LayerSurfacePool> pool_;
  VX_ScreenComponentI* focus_ = nullptr;
  VX_ScreenComponentI* dragComponent_ = nullptr;
  int dragOffsetX_ = 0, dragOffsetY_ = 0;
  VX_ScreenComponentI* leftCapture_ = nullptr;
  VX_ScreenComponentI* rightCapture_ = nullptr;
  VX_ScreenComponentI* moveCapture_ = nullptr;
  int mouseX_ = 0, mouseY_ = 0;
  VX_ComponentEventFunction componentCallback_;
  VX_KeyCallback keyUpCallback_;
  VX_KeyCallback keyDownCallback_;
  VX_KeyCallback charCallback_;
  VX_ScreenCallback enterCallback_ = nullptr;
  VX_ScreenCallback leaveCallback_ = nullptr;
};
