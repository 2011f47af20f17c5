// SPDX-License-Identifier: GPL-3.0-or-later
// The display device (the connection to the screen, its window and visible surface) and the
// toolkit windows that show screens.
#pragma once

#include <cstdint>

#include "toolkit/core/object.h"
#include "toolkit/core/value_types.h"
#include "toolkit/display/platform_bodies.h"

namespace platform {
class Window;
}

class VX_Application;
class VX_Screen;
class VX_ddSurface;

class VX_DisplayDevice : public VX_Object {
 public:
  VX_DisplayDevice() = default;
  explicit VX_DisplayDevice(_VX_DisplayDeviceI* body);

  void setFullScreen(bool on);
  bool isFullScreen() const;
  int getBitCount() const;
  [[nodiscard]] int restoreSurfaces();
  // The native value of a colour in the display format.
  std::uint32_t mapColor(VX_ColorTriple color) const;
  // 256 entries of (blue, green, red, unused) to 256 native values.
  void mapPalette(const std::uint8_t* entries, std::uint32_t* out) const;
  void mapDibColorTable(const std::uint8_t* colorTable, int entryCount, std::uint32_t* out) const;
  // The visible surface.
  VX_ddSurface* getPrimary() const;
};

class VX_Window : public VX_Object {
 public:
  VX_Window() = default;
  explicit VX_Window(_VX_WindowI* body);

  void setScreen(VX_Screen* screen);
  void show();
  void setTransparentColor(VX_ColorTriple color);
  VX_ColorTriple getTransparentColor() const;
  platform::Window* getWindowHandle() const;
  VX_ddSurface* getMixingSurface() const;

 private:
  friend class _VX_DisplayDeviceI;
  using VX_Object::releaseBody;
};

// A windowed device with its window (handed out through window); none when the application
// has no body or the platform has no display.
VX_DisplayDevice createDisplayDevice(VX_Application& application, int width, int height,
                                     VX_Window& window);
// The same, switched to full screen at once. The two further values are kept for callers and
// unused.
VX_DisplayDevice createFullScreenDisplayDevice(VX_Application& application, int width, int height,
                                               int unused1, int unused2, VX_Window& window);
// A device without windows in the given format (the default display format when none); its
// primary shows nothing. Works without an application too, for tools and tests.
VX_DisplayDevice createEmptyDisplayDevice(VX_Application* application,
                                          const VX_PixelFormat* format = nullptr);
// A child window of the device's window. The platform has one window per program, so the
// child draws like any window but receives no messages of its own.
VX_Window createWindow(VX_DisplayDevice& device, std::uint32_t extendedStyle, std::uint32_t style,
                       int x, int y, int surfaceWidth, int surfaceHeight, int width, int height,
                       const char* title, VX_Window* parent);
