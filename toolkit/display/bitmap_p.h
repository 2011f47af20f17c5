// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap bodies.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/object.h"
#include "toolkit/display/platform_bodies.h"
#include "toolkit/graphics/palette.h"

class VX_ddSurface;
class VX_ImageI;
class VX_StaticImageI;
class VX_AnimatedImageI;
class VX_ImageTableI;
class PaletteBitmap;

class VX_BitmapI : public VX_Implementation {
 public:
  ~VX_BitmapI() override;  // a handle left on the bitmap loses its body

  virtual void draw(VX_ddSurface* target, int dx, int dy, int sx, int sy, int width, int height,
                    int palette) = 0;
  virtual void drawScaled(VX_ddSurface* target, int dx, int dy, int dw, int dh, int sx, int sy,
                          int sw, int sh, int palette) = 0;
  virtual void drawTiled(VX_ddSurface* target, int x, int y, int width, int height, int sx, int sy,
                         int tileWidth, int tileHeight, int palette) = 0;
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual int isTransparent() const = 0;
  virtual int isPaletted() const = 0;
  virtual int getPaletteCount() const = 0;
  // One row of a true-colour picture as 4-byte entries (nothing for a paletted one).
  virtual void readRow(int row, std::uint32_t* out) const = 0;
  // The palette index at (x, y) of a paletted picture.
  virtual void getPixelIndex(int x, int y, std::uint8_t* out) const = 0;
};

class VX_StaticBitmapI : public VX_BitmapI {
 public:
  VX_StaticBitmapI(_VX_DisplayDeviceI* device, VX_ImageI* image, const char* name);
  // Uses the caller's converted palettes instead of converting its own (frames of an
  // animated bitmap share one set).
  VX_StaticBitmapI(_VX_DisplayDeviceI* device, VX_ImageI* image, const char* name,
                   PaletteSet* palettes);
  ~VX_StaticBitmapI() override;

  void draw(VX_ddSurface* target, int dx, int dy, int sx, int sy, int width, int height,
            int palette) override;
  void drawScaled(VX_ddSurface* target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                  int sh, int palette) override;
  void drawTiled(VX_ddSurface* target, int x, int y, int width, int height, int sx, int sy,
                 int tileWidth, int tileHeight, int palette) override;
  int getWidth() const override { return width_; }
  int getHeight() const override { return height_; }
  int isTransparent() const override { return transparent_; }
  int isPaletted() const override { return paletteBitmap_ != nullptr; }
  int getPaletteCount() const override { return palettes_ ? palettes_->count() : 0; }
  void readRow(int row, std::uint32_t* out) const override;
  void getPixelIndex(int x, int y, std::uint8_t* out) const override;

  // Borrowed: the bitmap keeps ownership, and rebuildSurface makes the surface again after a
  // change of bit count, so ask for it each time instead of storing the pointer.
  VX_ddSurface* surface() const { return surface_.get(); }
  const PaletteBitmap* paletteBitmap() const { return paletteBitmap_.get(); }
  // The 256 native values of a palette for a target of the given bit count; none for a
  // palette the bitmap does not have.
  const std::uint32_t* paletteTable(int palette, int bitCount);

  // Converts every palette of the image (or its colour table) for the device.
  static PaletteSet* convertPalettes(_VX_DisplayDeviceI* device, VX_ImageI* image);

 private:
  void build(const char* name);
  // The display changed its bit count: the surface is made again and refilled.
  void rebuildSurface(VX_ddSurface* target);
  // A blit of the surface that failed leaves the target as it was; the first is said.
  void tellRefusal(int status);

  int ownsPalettes_ = 0;
  PaletteSet* palettes_ = nullptr;
  std::unique_ptr<PaletteBitmap> paletteBitmap_;
  std::unique_ptr<VX_ddSurface> surface_;
  VX_ImageI* image_ = nullptr;
  _VX_DisplayDeviceI* device_ = nullptr;
  int depth_ = 0;
  int transparent_ = 0;
  int width_ = 0, height_ = 0;
  // Palettes converted again after the display changed its bit count.
  std::unique_ptr<PaletteSet> paletteCache_;
  // A draw of this bitmap that failed has been said on standard error.
  bool drawRefusalTold_ = false;
};

// A rectangle of a static bitmap.
class VX_BitmapFrameI {
 public:
  // Stores the rectangle and the ownership flag as given; nothing here clips the rectangle to the
  // picture's size.
  VX_BitmapFrameI(int x, int y, int w, int h, VX_StaticBitmapI* picture, int owns)
      : originX(x), originY(y), width(w), height(h), ownsBitmap(owns), bitmap(picture) {}
  virtual ~VX_BitmapFrameI();
  // A copy would carry the same raw bitmap pointer and the same ownsBitmap flag, so two frames
  // could both claim one bitmap.
  VX_BitmapFrameI(const VX_BitmapFrameI&) = delete;
  VX_BitmapFrameI& operator=(const VX_BitmapFrameI&) = delete;

  void draw(VX_ddSurface* target, int dx, int dy, int sx, int sy, int w, int h, int palette);
  void drawScaled(VX_ddSurface* target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                  int sh, int palette);
  void drawTiled(VX_ddSurface* target, int x, int y, int w, int h, int sx, int sy, int tileWidth,
                 int tileHeight, int palette);
  void readRow(int row, std::uint32_t* out) const;
  void getPixelIndex(int x, int y, std::uint8_t* out) const;

  int originX, originY, width, height;
  int ownsBitmap;
  VX_StaticBitmapI* bitmap;
};

// The frames of an animated image, with the data they share. It holds no playing position and is
// not a VX_BitmapI; VX_AnimationI adds both.
class VX_AnimatedBitmapI : public VX_Implementation {
 public:
  VX_AnimatedBitmapI(_VX_DisplayDeviceI* device, VX_AnimatedImageI* image);
  ~VX_AnimatedBitmapI() override;

  // Can be larger than builtFrames(), which leaves out frames without a picture, so don't use one
  // in place of the other.
  int frameCount() const { return frameCount_; }
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  int frameRate() const { return frameRate_; }
  int isTransparent() const { return transparent_; }
  // The frames actually built (frames without a picture are left out).
  int builtFrames() const { return static_cast<int>(frames_.size()); }
  VX_BitmapFrameI* frame(int n) const;
  // Null where there is no composite; representative() then turns to the first frame.
  VX_StaticBitmapI* compositeBitmap() const { return composite_.get(); }

  int isPaletted() const;
  int getPaletteCount() const;
  void readRow(int row, std::uint32_t* out) const;
  void getPixelIndex(int x, int y, std::uint8_t* out) const;

 private:
  // The composite's bitmap, else the first frame's.
  VX_StaticBitmapI* representative() const;

  int frameCount_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  int frameRate_ = 0;
  int transparent_ = 0;
  std::unique_ptr<VX_StaticBitmapI> composite_;
  std::vector<std::unique_ptr<VX_BitmapFrameI>> frames_;
  // The one set lent to the frames' bitmaps. Members are destroyed in reverse order, so this goes
  // before frames_ and composite_, and a bitmap's destructor must not read a borrowed set.
  std::unique_ptr<PaletteSet> palettes_;
};

class VX_AnimationI : public VX_BitmapI {
 public:
  VX_AnimationI(VX_AnimatedBitmapI* animatedBitmap, int ownsAnimatedBitmap);
  ~VX_AnimationI() override;

  void draw(VX_ddSurface* target, int dx, int dy, int sx, int sy, int width, int height,
            int palette) override;
  void drawScaled(VX_ddSurface* target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                  int sh, int palette) override;
  void drawTiled(VX_ddSurface* target, int x, int y, int width, int height, int sx, int sy,
                 int tileWidth, int tileHeight, int palette) override;
  int getWidth() const override;
  int getHeight() const override;
  int isTransparent() const override;
  int isPaletted() const override;
  int getPaletteCount() const override;
  void readRow(int row, std::uint32_t* out) const override;
  void getPixelIndex(int x, int y, std::uint8_t* out) const override;

  void setFrameRate(int fps);
  int getFrameRate() const { return framesPerSecond_; }
  int frameInterval() const { return frameInterval_; }
  int getFrameCount() const;
  int getCurrentFrame() const { return currentFrame_; }
  void setFrame(int n);
  void nextFrame();
  void previousFrame();

 private:
  // Borrowed unless ownsAnimatedBitmap_ is set; a borrowed one has to outlive the animation, which
  // keeps only this pointer.
  VX_AnimatedBitmapI* animatedBitmap_;
  int framesPerSecond_ = 20;
  int ownsAnimatedBitmap_;
  // Goes together with framesPerSecond_: the defaults agree as 1000 / 20 = 50, so a change to one
  // needs a change to the other.
  int frameInterval_ = 50;
  int currentFrame_ = 0;
};

// Static bitmaps made from an image table on first request and kept until released.
class VX_BitmapTableI : public VX_Implementation {
 public:
  VX_BitmapTableI(_VX_DisplayDeviceI* device, VX_ImageTableI* images, int releaseAfterUse);
  ~VX_BitmapTableI() override;

  // The result stays the table's property and is valid until its slot is released or the table is
  // destroyed.
  VX_StaticBitmapI* getBitmap(int index);
  void releaseBitmap(int index);
  void releaseAllBitmaps();
  void loadAllBitmaps();
  void keepImages() { keepImages_ = 1; }
  int count() const { return count_; }

 private:
  _VX_DisplayDeviceI* device_;
  int releaseAfterUse_;
  // Borrowed, like device_: the destructor frees neither, and getBitmap uses both whenever it
  // finds an empty slot.
  VX_ImageTableI* images_;
  int count_ = 0;
  // One slot per image index, null until built and null again after a release. The constructor
  // fixes the size at count_, which the range checks rely on.
  std::vector<std::unique_ptr<VX_StaticBitmapI>> bitmaps_;
  // While 0, getBitmap unloads each image after building from it. keepImages() only raises the
  // flag; nothing clears it again.
  int keepImages_ = 0;
};

// The caller owns the new body: the table puts this one in a unique_ptr slot. Callers of either
// function must be ready for null.
VX_StaticBitmapI* createStaticBitmap(_VX_DisplayDeviceI* device, VX_ImageI* image);
VX_AnimatedBitmapI* createAnimatedBitmap(_VX_DisplayDeviceI* device, VX_AnimatedImageI* image);
