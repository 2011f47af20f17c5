// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing surfaces: rectangles of pixels in the display's native format, and the blit target
// that surfaces, windows and the display device share. Surfaces are plain memory here, so
// their memory is never lost; the recovery paths still follow the platform-neutral rules.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/core/object.h"
#include "toolkit/core/value_types.h"
#include "toolkit/display/platform_bodies.h"

namespace platform {
class Window;
struct FrameChanges;
}  // namespace platform

class VX_ddSurface;

// A font that draws itself into a surface. drawText hands its text to it; the toolkit's bitmap
// fonts implement it. The cursor flag asks for the text cursor after the last character.
class VX_SurfaceFont {
 public:
  virtual ~VX_SurfaceFont() = default;
  virtual void drawAligned(VX_ddSurface* surface, int x, int y, int width, int height,
                           const char* text, int hAlign, int vAlign, int paletteIndex,
                           int cursor) = 0;
};

// Everything needed to create a surface's memory again.
struct VX_SurfaceDescription {
  enum class Kind { Offscreen, Primary, ComplexPrimary };
  Kind kind = Kind::Offscreen;
  // 0 x 0 for a primary: it takes the device's size.
  int width = 0, height = 0;
  // Without a format of its own the surface follows the display format, also across
  // display-format changes.
  bool hasFormat = false;
  VX_PixelFormat format{};
  bool useKey = false;
  VX_ColorKey key{};
  // A key made from a colour triple is mapped again when the display format changes.
  bool keyFromTriple = false;
  VX_ColorTriple keyTriple{};
  int backBufferCount = 0;
};

class VX_Bltter : public VX_Implementation {
 public:
  // Non-zero when drawing for this target goes to a back buffer that must be flipped.
  virtual int hasBackBuffer() = 0;
  // Copies sourceRect of source to destRect of this target; 0 on success.
  [[nodiscard]] virtual int bltRectangle(VX_ddSurface* source, const VX_Rect& sourceRect,
                                         const VX_Rect& destRect, std::uint32_t flags) = 0;
};

class VX_ddSurface : public VX_Bltter {
 public:
  // Creation; each returns none when no memory can be had.
  static std::unique_ptr<VX_ddSurface> create(_VX_DisplayDeviceI* device,
                                              const VX_SurfaceDescription& description,
                                              const char* name);
  // An off-screen surface; without a format (nullptr) the reference surface's is used.
  static std::unique_ptr<VX_ddSurface> createOffscreen(_VX_DisplayDeviceI* device, int width,
                                                       int height, const VX_PixelFormat* format,
                                                       bool useKey, VX_ColorKey key,
                                                       const char* name,
                                                       const VX_ddSurface* reference);
  // "copiedSurface": the reference surface's format and device.
  static std::unique_ptr<VX_ddSurface> createCopiedSurface(const VX_ddSurface* reference, int width,
                                                           int height, bool useKey,
                                                           VX_ColorKey key);
  // createCopiedSurface keyed with the device's mapping of the colour triple.
  static std::unique_ptr<VX_ddSurface> createKeyedCopy(const VX_ddSurface* reference,
                                                       VX_ColorTriple color, int width, int height);
  // The back buffer of a flipping primary, as a surface that does not own its memory.
  static std::unique_ptr<VX_ddSurface> getBackSurface(VX_ddSurface* surface);

  ~VX_ddSurface() override;

  int hasBackBuffer() override { return backBuffered_; }
  [[nodiscard]] int bltRectangle(VX_ddSurface* source, const VX_Rect& sourceRect,
                                 const VX_Rect& destRect, std::uint32_t flags) override;
  // The copy behind every blit; 0 at once when either surface has no memory. effects is
  // accepted for the callers' sake and unused.
  [[nodiscard]] virtual int bltRegular2(const VX_Rect& destRect, VX_ddSurface* source,
                                        const VX_Rect& sourceRect, std::uint32_t flags,
                                        const void* effects);

  // width x height at (sx, sy) of source to (dx, dy); keyed uses the source's colour key.
  int blt(VX_ddSurface* source, int dx, int dy, int sx, int sy, int width, int height, int keyed);
  // Stretches (sx, sy, sw, sh) onto (dx, dy, dw, dh), nearest pixel, no colour key.
  [[nodiscard]] int bltScaled(VX_ddSurface* source, int dx, int dy, int dw, int dh, int sx, int sy,
                              int sw, int sh);
  // Covers (x, y, width, height) with the tile at (sx, sy), the last column and row cut.
  int bltTiled(VX_ddSurface* source, int x, int y, int width, int height, int sx, int sy,
               int tileWidth, int tileHeight, int keyed);
  // rect none fills nothing (logged as aborted).
  virtual int fillRect(const VX_Rect* rect, std::uint32_t nativeColor);
  [[nodiscard]] int fillSurface(VX_ColorTriple color);
  // Brightens (mode 1) or darkens (mode 2) the rectangle at level / 10 steps; 16 and 24 bits.
  void shadeRect(int x, int y, int width, int height, int level, int mode);
  // Mixes the packed 0x00BBGGRR colour into a size x size square, within the 640 x 480 frame.
  void blendSquare(int x, int y, std::uint32_t color, int size, float alpha);
  // With a font the font draws; otherwise a small built-in face stands in for the system font.
  void drawText(int x, int y, int width, int height, const char* text, VX_SurfaceFont* font,
                VX_ColorTriple color, std::uint32_t nativeColor, int hAlign, int vAlign,
                int paletteIndex, int trimLast);
  [[nodiscard]] int flip();
  // Releases the memory and creates it again in the current display format; contents are lost.
  [[nodiscard]] int recreate();
  int isLost() const { return 0; }
  // Row y as one 32-bit entry per pixel: the native value in the low bytes.
  void readRow(int y, std::uint32_t* out) const;

  _VX_DisplayDeviceI* getDevice() const { return device_; }
  std::uint32_t getColorKey() const { return hasColorKey_ ? colorKey_.low : 0; }
  bool hasColorKey() const { return hasColorKey_; }
  const char* name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool hasMemory() const { return pixels_ != nullptr; }
  const VX_PixelFormat& format() const { return format_; }
  int bitCount() const { return format_.bitCount; }
  int bytesPerPixel() const { return format_.bytesPerPixel(); }
  const VX_FormatInfo& formatInfo() const { return formatInfo_; }
  const VX_SurfaceDescription& creationDescription() const { return description_; }
  // The colour key the memory gets when it is next created (recreate); the current memory
  // keeps its key until then.
  void setCreationColorKey(VX_ColorKey key) {
    description_.useKey = true;
    description_.key = key;
    description_.keyFromTriple = false;
  }
  const VX_PixelFormat& displayFormat() const { return displayFormat_; }

  // Pixel memory: rows of pitch bytes, top row first. lock returns none without memory; the
  // memory never moves while the surface lives, so unlock only marks the end of an access.
  std::uint8_t* lock(int* pitch = nullptr);
  void unlock() {}
  // The pixel memory as the picture code draws into it (empty without memory).
  VX_PixelView pixelView() {
    pixelsHandedOut_ = true;
    return {pixels_, pitch_, width_, height_, format_};
  }
  int pitch() const { return pitch_; }
  std::uint8_t* pixels() {
    pixelsHandedOut_ = true;
    return pixels_;
  }
  const std::uint8_t* pixels() const { return pixels_; }
  std::uint8_t* row(int y) {
    pixelsHandedOut_ = true;
    return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
  }
  const std::uint8_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_; }

  // One pixel, raw or as a colour triple (bounds-checked; 0 / nothing outside).
  std::uint32_t getPixelRaw(int x, int y) const;
  void setPixelRaw(int x, int y, std::uint32_t value);
  VX_ColorTriple getPixelColor(int x, int y) const;
  void setPixelColor(int x, int y, VX_ColorTriple color);

 protected:
  VX_ddSurface(_VX_DisplayDeviceI* device, const VX_SurfaceDescription& description,
               const char* name);
  // Allocates the memory from the description in the current display format.
  bool allocate();
  void release();
  // Recreates this surface when the display's bit count is no longer the one it was made in.
  void guardDisplayFormat();
  // The copy itself, without logging or recovery.
  int copyPixels(VX_ddSurface* source, const VX_Rect& sourceRect, const VX_Rect& destRect,
                 std::uint32_t flags);
  int fillPixels(const VX_Rect& rect, std::uint32_t nativeColor);
  // Whether every blit onto the surface is shown at once, so that each must stay a blit.
  virtual bool showsEachBlit() const { return false; }
  // Whether the memory may have been written other than by the surface's own copies and
  // fills since the last clear: it was handed out for writing, made again or flipped into.
  bool pixelsHandedOut() const { return pixelsHandedOut_; }
  void markPixelsHandedOut() { pixelsHandedOut_ = true; }
  void clearPixelsHandedOut() { pixelsHandedOut_ = false; }

 private:
  // Whether a tiling may copy rows below its first band instead of blitting each tile.
  bool copiesRowsDown(const VX_ddSurface* source, int x, int y, int width, int height, int sx,
                      int sy, int tileWidth, int tileHeight) const;
  int recoverAndRepeat(VX_ddSurface* source, const VX_Rect& sourceRect, const VX_Rect& destRect,
                       std::uint32_t flags, const char* what, bool returnLost);

  _VX_DisplayDeviceI* device_ = nullptr;
  char name_[128] = {};
  int ownsMemory_ = 1;
  std::unique_ptr<std::uint8_t[]> memory_;
  std::uint8_t* pixels_ = nullptr;
  int pitch_ = 0;
  VX_PixelFormat format_{};
  VX_FormatInfo formatInfo_{};
  int backBuffered_ = 0;
  int hasColorKey_ = 0;
  VX_ColorKey colorKey_{};
  int width_ = 0, height_ = 0;
  VX_SurfaceDescription description_{};
  VX_PixelFormat displayFormat_{};
  std::unique_ptr<VX_ddSurface> backBuffer_;
  bool pixelsHandedOut_ = true;
};

// The visible surface: its pixels are what the window shows. Every blit or fill onto it is
// presented through the platform window at once.
class VX_WinSurfaceI : public VX_ddSurface {
 public:
  static std::unique_ptr<VX_WinSurfaceI> createWindowed(_VX_DisplayDeviceI* device,
                                                        const VX_SurfaceDescription& description,
                                                        const char* name, platform::Window* window);
  ~VX_WinSurfaceI() override;

  [[nodiscard]] int bltRectangle(VX_ddSurface* source, const VX_Rect& sourceRect,
                                 const VX_Rect& destRect, std::uint32_t flags) override;
  [[nodiscard]] int bltRegular2(const VX_Rect& destRect, VX_ddSurface* source,
                                const VX_Rect& sourceRect, std::uint32_t flags,
                                const void* effects) override;
  int fillRect(const VX_Rect* rect, std::uint32_t nativeColor) override;

  platform::Window* window() const { return window_; }
  // Another window has not shown what this one did: its next present compares everything.
  void setWindow(platform::Window* window) {
    if (window != window_) markPixelsHandedOut();
    window_ = window;
  }
  // Shows the surface's pixels in the window (nothing without a window or memory); with the
  // tiles that alone differ from the frame presented before, when they are known.
  void present(const platform::FrameChanges* changes = nullptr);

 protected:
  bool showsEachBlit() const override { return true; }

 private:
  VX_WinSurfaceI(_VX_DisplayDeviceI* device, const VX_SurfaceDescription& description,
                 const char* name, platform::Window* window);
  // The opaque copy of equal size onto this surface, tiles that already match left alone and
  // those written marked in changes; false (nothing done) for any other blit.
  bool copyChangedRows(const VX_Rect& destRect, VX_ddSurface* source, const VX_Rect& sourceRect,
                       std::uint32_t flags, platform::FrameChanges& changes);
  platform::Window* window_ = nullptr;
};
