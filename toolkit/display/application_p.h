// SPDX-License-Identifier: GPL-3.0-or-later
// The application body: the main loop, the window procedure and the input target.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "toolkit/core/object.h"
#include "toolkit/display/platform_bodies.h"

class VX_Callback;
class VX_MessageFilter;
class VX_ScreenI;

class _VX_ApplicationI : public VX_Implementation {
 public:
  explicit _VX_ApplicationI(void* instance);
  ~_VX_ApplicationI() override;

  // The current application body, or none.
  static _VX_ApplicationI* current();

  void setDisplayDevice(_VX_DisplayDeviceI* device) { displayDevice_ = device; }
  _VX_DisplayDeviceI* displayDevice() const { return displayDevice_; }
  void run();
  void quit() { quitRequested_ = 1; }
  void setLoopCallback(VX_Callback* callback) { loopCallback_ = callback; }
  void setPRLoopCallback(VX_Callback* callback) { prLoopCallback_ = callback; }
  void setCloseCallback(VX_Callback* callback) { closeCallback_ = callback; }
  void setName(const char* name) { name_ = name ? name : ""; }
  const std::string& name() const { return name_; }
  void setMessageFilter(VX_MessageFilter* filter) { messageFilter_ = filter; }

  // The screen that takes keyboard and mouse input instead of the window's own.
  void setInputScreen(VX_ScreenI* screen) { inputScreen_ = screen; }
  VX_ScreenI* inputScreen() const { return inputScreen_; }
  // Every recorded mouse position is also written to these cells when both are set.
  void setMousePositionMirror(int* cellX, int* cellY) {
    mouseMirrorX_ = cellX;
    mouseMirrorY_ = cellY;
  }
  std::int32_t windowProc(platform::Window* window, platform::MessageType message,
                          std::uint32_t wParam, std::int32_t lParam);

  // One frame's work, as run does it while active.
  // The frame callback with the time since the last frame; returns that time.
  float loopStep();
  // The pre-present callback with the frame's time.
  void prLoopStep(float elapsed);
  void presentFrame();

  // Composing at the idle rate while nothing moves; on by default.
  void setIdleRate(bool on) {
    idleRate_ = on;
    idle_ = idle_ && on;
  }
  bool isIdle() const { return idle_; }

  bool isActive() const { return active_ != 0; }
  int mouseX() const { return mouseX_; }
  bool lastKeyFromController() const { return lastKeyFromController_; }
  int mouseY() const { return mouseY_; }
  platform::Window* lastWindow() const { return lastWindow_; }

 private:
  // Takes and handles every pending message, stopping at the quit message; with an empty queue
  // it waits up to waitMs for one. True when it handled any.
  bool pump(int waitMs);
  // After a composed frame: whether it changed what the window shows decides the pace.
  void noteFrame(std::int64_t frameStart, bool changed);
  double millisecondsUntil(std::int64_t counter) const;
  platform::Window* osWindow() const;
  std::int32_t defaultProc(platform::Window* window, platform::MessageType message);
  void recordMouse(std::int32_t lParam);

  void* instance_ = nullptr;
  _VX_DisplayDeviceI* displayDevice_ = nullptr;
  std::string name_;
  VX_Callback* loopCallback_ = nullptr;
  VX_Callback* prLoopCallback_ = nullptr;
  VX_Callback* closeCallback_ = nullptr;
  VX_MessageFilter* messageFilter_ = nullptr;
  VX_ScreenI* inputScreen_ = nullptr;
  int destroying_ = 0;
  int mouseX_ = 0, mouseY_ = 0;
  bool lastKeyFromController_ = false;
  int* mouseMirrorX_ = nullptr;
  int* mouseMirrorY_ = nullptr;
  std::int64_t lastCounter_ = 0;
  std::int64_t counterFrequency_ = 0;
  platform::Window* lastWindow_ = nullptr;
  int active_ = 1;
  int quitRequested_ = 0;
  // A quit message is posted: the pump takes it once the queue is empty.
  bool quitPosted_ = false;
  bool idleRate_ = true;
  bool idle_ = false;
  std::int64_t calmSince_ = 0;
  std::int64_t nextCompose_ = 0;
  // The refresh period as frames composed one after the other show it, for the half rate.
  double tickMs_ = 1000.0 / 60.0;
  std::int64_t lastFrameStart_ = 0;
  bool waitedBeforeFrame_ = true;
  // A frame the visible surface refused has been said on standard error.
  bool frameRefusalTold_ = false;
};
