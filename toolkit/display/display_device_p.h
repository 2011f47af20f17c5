// SPDX-License-Identifier: GPL-3.0-or-later
// The bodies of the display device and its windows. Surfaces, bitmaps, screens and widgets
// use them directly: colour mapping, the current window and its mixing surface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/value_types.h"
#include "toolkit/display/platform_bodies.h"
#include "toolkit/display/surface.h"

namespace platform {
class Window;
}

class VX_ScreenI;
class LayerSurfacePool;

// A small stable number standing for a platform window in log lines (0 for none).
int vx_windowNumber(const platform::Window* window);

// The display format new devices start in; tests and the program may choose another before
// creating the device. 24-bit blue, green, red unless set.
const VX_PixelFormat& VX_DefaultDisplayFormat();
void VX_SetDefaultDisplayFormat(const VX_PixelFormat& format);

class _VX_DisplayDeviceI : public VX_Bltter {
 public:
  // window may be none: a device without windows whose primary shows nothing.
  _VX_DisplayDeviceI(_VX_ApplicationI* application, int width, int height,
                     const VX_PixelFormat& format, std::unique_ptr<platform::Window> window);
  ~_VX_DisplayDeviceI() override;

  int hasBackBuffer() override { return backSurface_ != nullptr; }
  // To the back surface when there is one, else to the primary; -1 with neither.
  [[nodiscard]] int bltRectangle(VX_ddSurface* source, const VX_Rect& sourceRect,
                                 const VX_Rect& destRect, std::uint32_t flags) override;

  void setFullScreen(bool on);
  bool isFullScreen() const { return fullScreen_; }
  int getBitCount() const { return format_.bitCount; }
  const VX_PixelFormat& displayFormat() const { return format_; }
  // The display changes its format, as a change of display mode does: the primary follows at
  // once, every other surface at its next blit.
  void setDisplayFormat(const VX_PixelFormat& format);
  // Makes the primary's memory again (or the surfaces, when there are none) and the colour
  // surface; the primary's status.
  [[nodiscard]] int restoreSurfaces();

  _VX_WindowI* getCurrentWindow() const { return currentWindow_; }
  void useWindow(_VX_WindowI* window);
  void releaseWindow(_VX_WindowI* window);
  // Creates a toolkit window of this device, appended to its list and owned by it.
  _VX_WindowI* addWindow(int surfaceWidth, int surfaceHeight, int clientWidth, int clientHeight,
                         platform::Window* osWindow, bool child);
  const std::vector<_VX_WindowI*>& windows() const { return windows_; }

  std::uint32_t mapColor(VX_ColorTriple color);
  // entries: 256 x (blue, green, red, unused).
  void mapPalette(const std::uint8_t* entries, std::uint32_t* out);
  // Only on an 8-bit display; elsewhere out is left as it is.
  void mapDibColorTable(const std::uint8_t* colorTable, int entryCount, std::uint32_t* out);

  VX_WinSurfaceI* primary() const { return primary_.get(); }
  VX_ddSurface* backSurface() const { return backSurface_.get(); }
  VX_ddSurface* colorSurface() const { return colorSurface_.get(); }
  platform::Window* osWindow() const { return window_.get(); }
  _VX_ApplicationI* application() const { return application_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int desktopBitCount() const { return desktopBitCount_; }
  const VX_FormatInfo& pixelFormatInfo() const { return pixelFormatInfo_; }
  bool isDestroying() const { return destroying_ != 0; }

 private:
  void createSurfaces();
  // restoreSurfaces after a change of mode, said once when the primary cannot follow.
  void restoreOrTell();

  // The framed and the popup window are the one platform window in its two modes.
  std::unique_ptr<platform::Window> window_;
  _VX_ApplicationI* application_ = nullptr;
  int width_ = 0, height_ = 0;
  int desktopBitCount_ = 0;
  VX_PixelFormat format_{};
  VX_FormatInfo pixelFormatInfo_{};
  std::unique_ptr<VX_WinSurfaceI> primary_;
  std::unique_ptr<VX_ddSurface> backSurface_;
  std::vector<_VX_WindowI*> windows_;
  std::unique_ptr<VX_ddSurface> colorSurface_;
  _VX_WindowI* currentWindow_ = nullptr;
  bool fullScreen_ = false;
  int destroying_ = 0;
  // A primary that could not be made again for a new mode has been said on standard error.
  bool restoreRefusalTold_ = false;
};

class _VX_WindowI : public VX_Bltter {
 public:
  _VX_WindowI(_VX_DisplayDeviceI* device, int surfaceWidth, int surfaceHeight, int clientWidth,
              int clientHeight, platform::Window* osWindow, bool child);
  ~_VX_WindowI() override;

  // 0 with a mixing surface, else the device's answer.
  int hasBackBuffer() override;
  // To the mixing surface when there is one (0 or -1), else to the device.
  [[nodiscard]] int bltRectangle(VX_ddSurface* source, const VX_Rect& sourceRect,
                                 const VX_Rect& destRect, std::uint32_t flags) override;

  // Shows the screen; a screen of several layers gets the window its mixing surface.
  void setScreen(VX_ScreenI* screen);
  VX_ScreenI* screen() const { return screen_; }
  void show();
  void setTransparentColor(VX_ColorTriple color) { transparentColor_ = color; }
  VX_ColorTriple getTransparentColor() const { return transparentColor_; }
  platform::Window* getWindowHandle() const { return osWindow_; }
  VX_ddSurface* getMixingSurface() const { return mixingSurface_.get(); }
  LayerSurfacePool* pool() const { return pool_.get(); }
  _VX_DisplayDeviceI* device() const { return device_; }
  _VX_ApplicationI* application() const { return application_; }
  int surfaceWidth() const { return surfaceWidth_; }
  int surfaceHeight() const { return surfaceHeight_; }
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  bool isChild() const { return isChild_ != 0; }

  // The platform window's user data: which toolkit window stands for it.
  static _VX_WindowI* fromOsWindow(const platform::Window* osWindow);
  void setOsWindow(platform::Window* osWindow);
  // The device is going away; the window no longer reaches it.
  void forgetDevice() { device_ = nullptr; }

 private:
  _VX_ApplicationI* application_ = nullptr;
  _VX_DisplayDeviceI* device_ = nullptr;
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
  int clientWidth_ = 0, clientHeight_ = 0;
  platform::Window* osWindow_ = nullptr;
  int isChild_ = 0;
  std::unique_ptr<LayerSurfacePool> pool_;
  VX_ColorTriple transparentColor_ = kVX_Magenta;
  std::unique_ptr<VX_ddSurface> mixingSurface_;
  VX_ScreenI* screen_ = nullptr;
  int destroying_ = 0;
};
