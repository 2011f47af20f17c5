// SPDX-License-Identifier: GPL-3.0-or-later
// The application: the root of the toolkit, owner of the main loop and of the window
// procedure every toolkit window shares. One per process.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "toolkit/core/object.h"
#include "toolkit/display/platform_bodies.h"

class VX_ScreenI;
class VX_DisplayDevice;

// A per-frame or close callback the game installs on the application.
class VX_Callback : public VX_Object {
 public:
  VX_Callback() = default;
  ~VX_Callback() override = default;
  // elapsedMilliseconds of real time since the last frame; active false while paused.
  virtual void execute(float elapsedMilliseconds, bool active) = 0;
  // Never called by the toolkit.
  virtual void execute2(int value) = 0;
};

// Sees raw window messages before the window procedure; returning 0 consumes the message.
class VX_MessageFilter {
 public:
  virtual ~VX_MessageFilter() = default;
  virtual std::int32_t filter(platform::Window* window, platform::MessageType message,
                              std::uint32_t wParam, std::int32_t lParam) = 0;
};

class VX_Application : public VX_Object {
 public:
  VX_Application() = default;
  explicit VX_Application(_VX_ApplicationI* body);

  void setDisplayDevice(VX_DisplayDevice& device);
  void removeDisplayDevice(VX_DisplayDevice& device);
  // The main loop; returns when the program is to end (it may be entered again).
  void run();
  // run returns after its next message pump.
  void quit();
  void setLoopCallback(VX_Callback* callback);
  void setPRLoopCallback(VX_Callback* callback);
  void setCloseCallback(VX_Callback* callback);
  void setName(const char* name);
  void setMessageFilter(VX_MessageFilter* filter);
  // The screen that takes keyboard and mouse input (a dialog in front); none for the window's.
  void setInputScreen(VX_ScreenI* screen);
};

// The last pointer position the window reported, whichever screen takes the input; false
// without an application.
bool VX_GetApplicationMousePosition(int& x, int& y);

// Whether the last key pressed came from a game controller (platform::kKeyFromController), so
// that what names the keys can name the pad's buttons; false before any key.
bool VX_LastKeyFromController();

// The instance is the process's module handle where the platform has one; unused here.
VX_Application createApplication(void* instance = nullptr);
