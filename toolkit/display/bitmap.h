// SPDX-License-Identifier: GPL-3.0-or-later
// Drawable pictures of a display device: static bitmaps made from images, animated bitmaps
// (a sequence of frames), animations (an animated bitmap with a current frame) and the bitmap
// table that turns an image table into bitmaps looked up by number.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/object.h"

class VX_BitmapI;
class VX_StaticBitmapI;
class VX_AnimatedBitmapI;
class VX_AnimationI;
class VX_BitmapTableI;
class VX_ddSurface;
class VX_DisplayDevice;
class VX_ImageTable;
class VX_AnimatedImage;

// The picture handle. A handle made by the bitmap table only refers to the table's bitmap; a
// bitmap destroyed first leaves its handle without a body.
class VX_Bitmap : public VX_Object {
 public:
  ~VX_Bitmap() override;
  virtual int getWidth() const { return 0; }
  virtual int getHeight() const { return 0; }
  virtual int isTransparent() const { return 0; }
  virtual int getPaletteCount() const { return 0; }
  virtual int isPaletted() const { return 0; }

  // Fits a source rectangle (x, y, width, height) into the picture.
  void clipRect(int* x, int* y, int* width, int* height) const;

  // Drawing, forwarded to the body (nothing without one).
  void draw(VX_ddSurface* target, int dx, int dy, int sx = 0, int sy = 0, int width = 0,
            int height = 0, int palette = 0) const;
  void drawScaled(VX_ddSurface* target, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                  int sh, int palette = 0) const;
  void drawTiled(VX_ddSurface* target, int x, int y, int width, int height, int sx = 0, int sy = 0,
                 int tileWidth = 0, int tileHeight = 0, int palette = 0) const;

  VX_BitmapI* bitmapBody() const;

 protected:
  VX_Bitmap(VX_BitmapI* body, bool ownsBody);

 private:
  friend class VX_BitmapI;
  void detachBody() { releaseBody(); }
  bool ownsBody_;
};

class VX_StaticBitmap : public VX_Bitmap {
 public:
  VX_StaticBitmap(VX_StaticBitmapI* body, bool ownsBody);
  int getWidth() const override;
  int getHeight() const override;
  int isTransparent() const override;
  int getPaletteCount() const override;
  int isPaletted() const override;
};

class VX_AnimatedBitmap : public VX_Object {
 public:
  explicit VX_AnimatedBitmap(VX_AnimatedBitmapI* body);
  VX_AnimatedBitmapI* animatedBody() const;
};

class VX_Animation : public VX_Bitmap {
 public:
  // With owns the animation keeps the animated bitmap handle and destroys it with itself.
  VX_Animation(VX_AnimatedBitmap* animatedBitmap, int owns);
  ~VX_Animation() override;

  int getWidth() const override;
  int getHeight() const override;
  int isTransparent() const override;
  int getPaletteCount() const override;
  int isPaletted() const override;

  void setFrameRate(int fps);
  int getFrameRate() const;
  int getFrameCount() const;
  int getCurrentFrame() const;
  void setFrame(int n);
  void nextFrame();
  void previousFrame();

  VX_AnimationI* animationBody() const;

 private:
  VX_AnimatedBitmap* animatedBitmap_ = nullptr;  // owned when made with owns
};

class VX_BitmapTable : public VX_Object {
 public:
  VX_BitmapTable(VX_BitmapTableI* body, int count);
  ~VX_BitmapTable() override;

  // The table's bitmap for image index (none outside the table or without picture).
  VX_StaticBitmap* getBitmap(int index);
  void releaseBitmap(int index);
  void releaseAllBitmaps();
  void loadAllBitmaps();
  // Images stay loaded after their bitmaps are made.
  void keepImages();
  int getCount() const { return count_; }

 private:
  int count_;
  std::vector<std::unique_ptr<VX_StaticBitmap>> handles_;
};

std::unique_ptr<VX_BitmapTable> createBitmapTable(VX_DisplayDevice& device, VX_ImageTable& images,
                                                  int releaseAfterUse);
// The animated bitmap of an animated image; none without device or image.
std::unique_ptr<VX_AnimatedBitmap> createAnimatedBitmap(VX_DisplayDevice& device,
                                                        VX_AnimatedImage& image);
