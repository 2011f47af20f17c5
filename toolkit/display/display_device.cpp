// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/display_device.h"

#include <algorithm>
#include <utility>

#include "platform/platform.h"
#include "toolkit/display/application.h"
#include "toolkit/display/application_p.h"
#include "toolkit/display/debug_log.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/layer_surface_pool.h"
#include "toolkit/display/screen.h"
#include "toolkit/display/screen_p.h"
#include "toolkit/display/surface.h"

namespace {

// 24-bit blue, green, red: of the formats that shading and blending act on (16 and 24 bits),
// it presents as fast as 5-6-5 in a window and many times faster when the frame is scaled to
// a larger screen, where 5-6-5 needs a conversion on every present (bench/display_bench.cpp).
VX_PixelFormat defaultFormat = VX_PixelFormat::bgr24();

// The platform windows' user data: which toolkit window stands for which platform window.
std::vector<std::pair<const platform::Window*, _VX_WindowI*>>& windowLinks() {
  // One table shared by all devices, built on first use. setOsWindow keeps it one to one: a
  // platform window has at most one toolkit window, and the reverse.
  static std::vector<std::pair<const platform::Window*, _VX_WindowI*>> links;
  return links;
}

void unlinkWindow(const _VX_WindowI* window) {
  auto& links = windowLinks();
  std::erase_if(links, [window](const auto& link) { return link.second == window; });
}

}  // namespace

// Gives log lines a small stable number in place of a pointer. Numbers follow the order of first
// sight: the first window asked about gets 1, the next gets 2, and asking about the first again
// still gives 1. Null gives 0 and is not recorded.
int vx_windowNumber(const platform::Window* window) {
  if (!window) return 0;
  static std::vector<const platform::Window*> seen;
  auto it = std::find(seen.begin(), seen.end(), window);
  if (it == seen.end()) {
    seen.push_back(window);
    return static_cast<int>(seen.size());
  }
  return static_cast<int>(it - seen.begin()) + 1;
}

const VX_PixelFormat& VX_DefaultDisplayFormat() { return defaultFormat; }
void VX_SetDefaultDisplayFormat(const VX_PixelFormat& format) { defaultFormat = format; }

// Surfaces are made here, so the primary already exists when addWindow builds a window whose pool
// needs it. The window may be null, as it is for an empty device.
_VX_DisplayDeviceI::_VX_DisplayDeviceI(_VX_ApplicationI* application, int width, int height,
                                       const VX_PixelFormat& format,
                                       std::unique_ptr<platform::Window> window)
    : window_(std::move(window)),
      application_(application),
      width_(width),
      height_(height),
      format_(format) {
  desktopBitCount_ = format_.bitCount;
  VX_LogStartup("The desktop pixel depth is %d bits per pixel\n", desktopBitCount_);
  createSurfaces();
}

_VX_DisplayDeviceI::~_VX_DisplayDeviceI() {
  // Set first, because each window deleted below calls releaseWindow, which must then leave the
  // device alone.
  destroying_ = 1;
  colorSurface_.reset();
  // The windows go with the device; a handle still holding one is left without a body.
  std::vector<_VX_WindowI*> windows;
  // The list is moved to a local one, so the member is already empty while the windows are being
  // deleted.
  windows.swap(windows_);
  for (_VX_WindowI* window : windows) {
    // The handle lets go of its body before the delete; otherwise it would keep a pointer to freed
    // memory.
    if (auto* handle = handleOf<VX_Window>(window)) handle->releaseBody();
    delete window;
  }
  currentWindow_ = nullptr;
  // The surfaces go after the windows, whose pools and mixing surfaces were made from the primary,
  // and before the platform window the primary was given.
  backSurface_.reset();
  primary_.reset();
  window_.reset();
}

// The colour surface is a strip of 256 by 1 pixels, one for each palette entry, so mapPalette can
// put entry i at x = i.
void _VX_DisplayDeviceI::createSurfaces() {
  VX_SurfaceDescription primary;
  primary.kind = VX_SurfaceDescription::Kind::Primary;
  primary.width = width_;
  primary.height = height_;
  primary_ = VX_WinSurfaceI::createWindowed(this, primary, "primaryWindowed", window_.get());
  VX_SurfaceDescription color;
  color.width = 256;
  color.height = 1;
  colorSurface_ = VX_ddSurface::create(this, color, "colorSurface");
  pixelFormatInfo_ = VX_MakeFormatInfo(format_);
}

// The back surface takes the drawing when there is one, otherwise the primary does. With neither,
// the call fails.
int _VX_DisplayDeviceI::bltRectangle(VX_ddSurface* source, const VX_Rect& sourceRect,
                                     const VX_Rect& destRect, std::uint32_t flags) {
  if (backSurface_) return backSurface_->bltRectangle(source, sourceRect, destRect, flags);
  if (primary_) return primary_->bltRectangle(source, sourceRect, destRect, flags);
  return kVX_Failed;
}

// Changes the platform window first, then remakes the surfaces, then gives the primary its window
// again. An empty device has no platform window, so its first toolkit window is merely unlinked
// and the primary receives null.
void _VX_DisplayDeviceI::setFullScreen(bool on) {
  // One platform window serves both modes; the first toolkit window keeps it.
  if (window_) window_->setFullScreen(on);
  if (!windows_.empty()) windows_.front()->setOsWindow(window_.get());
  fullScreen_ = on;
  restoreOrTell();
  if (primary_) primary_->setWindow(window_.get());
}

// Setting the format already in use returns early and so spares the surfaces. A new format is
// stored before the restore, which computes the pixel format information from it.
void _VX_DisplayDeviceI::setDisplayFormat(const VX_PixelFormat& format) {
  if (format == format_) return;
  format_ = format;
  restoreOrTell();
}

// For callers that return no status: a failed restore is reported on standard error, once for as
// long as the flag stays set, and the mode change still goes on.
void _VX_DisplayDeviceI::restoreOrTell() {
  if (restoreSurfaces() != kVX_Ok)
    VX_TellDisplayProblemOnce(restoreRefusalTold_,
                              "the visible surface cannot be made again in the new mode; frames "
                              "are not shown\n");
}

// The result is the status of recreating the primary; the colour surface does not affect it, so
// callers that need that surface must test it themselves.
int _VX_DisplayDeviceI::restoreSurfaces() {
  int result = kVX_Ok;
  if (primary_) {
    // The existing object is recreated in place, so the pointers to it held by window pools and
    // mixing surfaces stay valid.
    result = primary_->recreate();
  } else {
    createSurfaces();
  }
  colorSurface_.reset();
  VX_SurfaceDescription color;
  color.width = 256;
  color.height = 1;
  colorSurface_ = VX_ddSurface::create(this, color, "colorSurface");
  pixelFormatInfo_ = VX_MakeFormatInfo(format_);
  return result;
}

// Points the primary at this window's platform window. A window without one, such as a child from
// createWindow, leaves the primary's target as it was.
void _VX_DisplayDeviceI::useWindow(_VX_WindowI* window) {
  if (!window) return;
  VX_LogBltEngine("  _VX_DisplayDeviceI::useWindow: hwnd=%d\n",
                  vx_windowNumber(window->getWindowHandle()));
  if (primary_ && window->getWindowHandle()) primary_->setWindow(window->getWindowHandle());
}

// Only forgets the window and does not delete it: the call comes from the window's own destructor.
// If it was the current window, the device is left with none.
void _VX_DisplayDeviceI::releaseWindow(_VX_WindowI* window) {
  if (destroying_) return;
  VX_LogBltEngine("_VX_DisplayDeviceI::releaseWindow - %d\n",
                  vx_windowNumber(window ? window->getWindowHandle() : nullptr));
  std::erase(windows_, window);
  if (currentWindow_ == window) currentWindow_ = nullptr;
}

// The device owns the new window and deletes it in its destructor unless the window is destroyed
// earlier. The first window that is not a child becomes current; a child is listed but not made
// current here.
_VX_WindowI* _VX_DisplayDeviceI::addWindow(int surfaceWidth, int surfaceHeight, int clientWidth,
                                           int clientHeight, platform::Window* osWindow,
                                           bool child) {
  auto* window = new _VX_WindowI(this, surfaceWidth, surfaceHeight, clientWidth, clientHeight,
                                 osWindow, child);
  windows_.push_back(window);
  if (!currentWindow_ && !child) currentWindow_ = window;
  return window;
}

std::uint32_t _VX_DisplayDeviceI::mapColor(VX_ColorTriple color) {
  // Drawn into the colour surface and read back, as the platform's colour matching works.
  // Restoring makes the colour surface; its own status is the primary's, so the colour
  // surface is what these three look at afterwards.
  if (!colorSurface_) static_cast<void>(restoreSurfaces());
  // Without a colour surface the result is 0, which cannot be told apart from a colour whose raw
  // value is 0.
  if (!colorSurface_) return 0;
  colorSurface_->setPixelColor(0, 0, color);
  return colorSurface_->getPixelRaw(0, 0);
}

// Expects 256 entries of four bytes, 1024 in all, and room for 256 results. The fourth byte of
// each entry is ignored: entry 3 is read from bytes 12, 13 and 14, and byte 15 is skipped.
void _VX_DisplayDeviceI::mapPalette(const std::uint8_t* entries, std::uint32_t* out) {
  if (!entries || !out) return;
  if (!colorSurface_) static_cast<void>(restoreSurfaces());
  for (int i = 0; i < 256; ++i) {
    const VX_ColorTriple color{entries[4 * i], entries[4 * i + 1], entries[4 * i + 2]};
    if (colorSurface_) {
      colorSurface_->setPixelColor(i, 0, color);
      out[i] = colorSurface_->getPixelRaw(i, 0);
    } else {
      // With no colour surface every result is still written, as 0, so the caller never reads
      // stale values.
      out[i] = 0;
    }
  }
}

// Works only while the device format has 8 bits per pixel; in other formats the output is left
// untouched. Unlike mapPalette it computes each value from the surface's format, without drawing
// and reading back a pixel.
void _VX_DisplayDeviceI::mapDibColorTable(const std::uint8_t* colorTable, int entryCount,
                                          std::uint32_t* out) {
  if (format_.bitCount != 8 || !colorTable || !out) return;
  if (!colorSurface_) static_cast<void>(restoreSurfaces());
  // A count of 300 becomes 256 and a count of -1 becomes 0. Results past the count are not
  // written.
  const int count = std::clamp(entryCount, 0, 256);
  for (int i = 0; i < count; ++i) {
    const VX_ColorTriple color{colorTable[4 * i], colorTable[4 * i + 1], colorTable[4 * i + 2]};
    out[i] = colorSurface_ ? VX_MapColorToFormat(colorSurface_->format(), color) : 0;
  }
}

_VX_WindowI::_VX_WindowI(_VX_DisplayDeviceI* device, int surfaceWidth, int surfaceHeight,
                         int clientWidth, int clientHeight, platform::Window* osWindow, bool child)
    : application_(device ? device->application() : nullptr),
      device_(device),
      surfaceWidth_(surfaceWidth),
      surfaceHeight_(surfaceHeight),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight),
      isChild_(child ? 1 : 0) {
  VX_LogStartup("_VX_WindowI::constructor: hwnd=%d\n", vx_windowNumber(osWindow));
  // Goes through the setter instead of the initializer list, so that the window is also entered in
  // the link table and fromOsWindow can find it.
  setOsWindow(osWindow);
  // The pool is given the device's primary as it is now, or null when there is no device.
  pool_ = std::make_unique<LayerSurfacePool>(device ? device->primary() : nullptr, surfaceWidth,
                                             surfaceHeight);
}

_VX_WindowI::~_VX_WindowI() {
  VX_LogBltEngine("_VX_WindowI::~_VX_WindowI - destroying %d\n", vx_windowNumber(osWindow_));
  destroying_ = 1;
  screen_ = nullptr;
  // Removed from the table before anything is torn down, so fromOsWindow can no longer return this
  // window.
  unlinkWindow(this);
  if (device_) {
    // Takes the window off the device's list, so the device does not delete it a second time.
    // While the device itself is being destroyed this call does nothing.
    device_->releaseWindow(this);
  } else {
    VX_LogBltEngine("_VX_WindowI::~_VX_WindowI - No display device!\n");
  }
  mixingSurface_.reset();
  pool_.reset();
}

// Finds the toolkit window for a platform window by a linear search. Null or an unlinked window
// gives null.
_VX_WindowI* _VX_WindowI::fromOsWindow(const platform::Window* osWindow) {
  if (!osWindow) return nullptr;
  for (const auto& [os, window] : windowLinks()) {
    if (os == osWindow) return window;
  }
  return nullptr;
}

// Drops this window's old link before making the new one; passing null leaves it with no link.
void _VX_WindowI::setOsWindow(platform::Window* osWindow) {
  unlinkWindow(this);
  osWindow_ = osWindow;
  if (!osWindow) return;
  auto& links = windowLinks();
  // Takes the platform window away from any other toolkit window. If A was linked to one window
  // and is now set on a second, fromOsWindow(A) returns the second.
  std::erase_if(links, [osWindow](const auto& link) { return link.first == osWindow; });
  links.emplace_back(osWindow, this);
}

// A window with a mixing surface reports no back buffer, whatever the device has, because its
// drawing goes to the mixing surface.
int _VX_WindowI::hasBackBuffer() {
  if (mixingSurface_) return 0;
  return device_ ? device_->hasBackBuffer() : 0;
}

int _VX_WindowI::bltRectangle(VX_ddSurface* source, const VX_Rect& sourceRect,
                              const VX_Rect& destRect, std::uint32_t flags) {
  if (mixingSurface_) {
    // Any status but kVX_Ok from the mixing surface is turned into kVX_Failed, whereas the
    // device's status below is passed on unchanged.
    return mixingSurface_->bltRectangle(source, sourceRect, destRect, flags) == kVX_Ok ? kVX_Ok
                                                                                       : kVX_Failed;
  }
  return device_ ? device_->bltRectangle(source, sourceRect, destRect, flags) : kVX_Failed;
}

// A null screen only clears the pointer. The screen is not owned here; the destructor drops it
// without deleting it.
void _VX_WindowI::setScreen(VX_ScreenI* screen) {
  screen_ = screen;
  if (!screen) return;
  // Made the first time a screen with several layers is set, and then kept: a later screen with
  // one layer still draws through it.
  if (!mixingSurface_ && screen->hasSeveralLayers() && device_ && device_->primary()) {
    mixingSurface_ = VX_ddSurface::createOffscreen(device_, surfaceWidth_, surfaceHeight_, nullptr,
                                                   false, {}, "mixingSurface", device_->primary());
  }
  // Called last, so the window already has its screen and any mixing surface when the screen is
  // told about it.
  screen->enteringWindow(this);
}

void _VX_WindowI::show() {
  // Shown normally and painted once: the current frame goes to the window.
  if (application_ && device_ && device_->getCurrentWindow() == this) {
    application_->presentFrame();
  }
}

VX_DisplayDevice::VX_DisplayDevice(_VX_DisplayDeviceI* body) : VX_Object(body) {}

// The handle methods from here on forward to the body. Without a body, setters do nothing and
// getters return false, 0, null or a default colour.
void VX_DisplayDevice::setFullScreen(bool on) {
  if (auto* b = bodyOf<_VX_DisplayDeviceI>(this)) b->setFullScreen(on);
}
bool VX_DisplayDevice::isFullScreen() const {
  auto* b = bodyOf<_VX_DisplayDeviceI>(this);
  return b && b->isFullScreen();
}
int VX_DisplayDevice::getBitCount() const {
  auto* b = bodyOf<_VX_DisplayDeviceI>(this);
  return b ? b->getBitCount() : 0;
}
int VX_DisplayDevice::restoreSurfaces() {
  auto* b = bodyOf<_VX_DisplayDeviceI>(this);
  return b ? b->restoreSurfaces() : 0;
}
std::uint32_t VX_DisplayDevice::mapColor(VX_ColorTriple color) const {
  auto* b = bodyOf<_VX_DisplayDeviceI>(this);
  return b ? b->mapColor(color) : 0;
}
void VX_DisplayDevice::mapPalette(const std::uint8_t* entries, std::uint32_t* out) const {
  if (auto* b = bodyOf<_VX_DisplayDeviceI>(this)) b->mapPalette(entries, out);
}
void VX_DisplayDevice::mapDibColorTable(const std::uint8_t* colorTable, int entryCount,
                                        std::uint32_t* out) const {
  if (auto* b = bodyOf<_VX_DisplayDeviceI>(this)) b->mapDibColorTable(colorTable, entryCount, out);
}
VX_ddSurface* VX_DisplayDevice::getPrimary() const {
  auto* b = bodyOf<_VX_DisplayDeviceI>(this);
  return b ? b->primary() : nullptr;
}

VX_Window::VX_Window(_VX_WindowI* body) : VX_Object(body) {}

void VX_Window::setScreen(VX_Screen* screen) {
  // A null screen, or a screen handle without a body, reaches the window as null and so clears its
  // screen.
  if (auto* b = bodyOf<_VX_WindowI>(this)) b->setScreen(screen ? screen->screenBody() : nullptr);
}
void VX_Window::show() {
  if (auto* b = bodyOf<_VX_WindowI>(this)) b->show();
}
void VX_Window::setTransparentColor(VX_ColorTriple color) {
  if (auto* b = bodyOf<_VX_WindowI>(this)) b->setTransparentColor(color);
}
VX_ColorTriple VX_Window::getTransparentColor() const {
  auto* b = bodyOf<_VX_WindowI>(this);
  return b ? b->getTransparentColor() : VX_ColorTriple{};
}
platform::Window* VX_Window::getWindowHandle() const {
  auto* b = bodyOf<_VX_WindowI>(this);
  return b ? b->getWindowHandle() : nullptr;
}
VX_ddSurface* VX_Window::getMixingSurface() const {
  auto* b = bodyOf<_VX_WindowI>(this);
  return b ? b->getMixingSurface() : nullptr;
}

namespace {

// Shared by both public creators. On failure it returns an empty device handle and leaves the
// caller's window handle unchanged.
VX_DisplayDevice makeDevice(VX_Application& application, int width, int height, bool fullScreen,
                            VX_Window& window) {
  auto* app = bodyOf<_VX_ApplicationI>(application);
  platform::Platform* platform = platform::current();
  if (!app || !platform) return VX_DisplayDevice();
  std::unique_ptr<platform::Window> os = platform->createWindow(app->name(), false);
  if (!os) return VX_DisplayDevice();
  // The raw pointer is taken before ownership moves into the device, because addWindow needs it
  // afterwards to link the toolkit window.
  platform::Window* osWindow = os.get();
  auto* body = new _VX_DisplayDeviceI(app, width, height, VX_DefaultDisplayFormat(), std::move(os));
  _VX_WindowI* windowBody = body->addWindow(width, height, width, height, osWindow, false);
  VX_DisplayDevice device(body);
  window = VX_Window(windowBody);
  // Must follow addWindow: setFullScreen hands the platform window to the first toolkit window on
  // the list.
  if (fullScreen) body->setFullScreen(true);
  return device;
}

}  // namespace

VX_DisplayDevice createDisplayDevice(VX_Application& application, int width, int height,
                                     VX_Window& window) {
  return makeDevice(application, width, height, false, window);
}

// The two unnamed integers are ignored; apart from switching to full screen, the result is the
// same as from createDisplayDevice.
VX_DisplayDevice createFullScreenDisplayDevice(VX_Application& application, int width, int height,
                                               int, int, VX_Window& window) {
  return makeDevice(application, width, height, true, window);
}

// The device has surfaces of the platform's frame size but neither a platform window nor a toolkit
// window. The application may be null, and a null format selects the default one.
VX_DisplayDevice createEmptyDisplayDevice(VX_Application* application,
                                          const VX_PixelFormat* format) {
  VX_LogStartup("Creating an empty display device.\n");
  auto* app = application ? bodyOf<_VX_ApplicationI>(*application) : nullptr;
  return VX_DisplayDevice(new _VX_DisplayDeviceI(app, platform::kFrameWidth, platform::kFrameHeight,
                                                 format ? *format : VX_DefaultDisplayFormat(),
                                                 nullptr));
}

// Makes a child window with no platform window of its own. The unnamed arguments and the parent
// are ignored; only the device and the surface and client sizes count.
VX_Window createWindow(VX_DisplayDevice& device, std::uint32_t, std::uint32_t, int, int,
                       int surfaceWidth, int surfaceHeight, int width, int height, const char*,
                       VX_Window* parent) {
  auto* body = bodyOf<_VX_DisplayDeviceI>(device);
  if (!body) return VX_Window();
  (void)parent;
  _VX_WindowI* window = body->addWindow(surfaceWidth, surfaceHeight, width, height, nullptr, true);
  // The number logged is how many windows the device now holds, this one included: the first child
  // beside one main window logs 2.
  VX_LogStartup("_VX_WindowI::createWindow: created child window (%d)\n",
                static_cast<int>(body->windows().size()));
  return VX_Window(window);
}
