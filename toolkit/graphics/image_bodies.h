// SPDX-License-Identifier: GPL-3.0-or-later
// The image bodies: a static image (one picture), an animated image (frames, usually
// rectangles of one base picture), a frame, and the image table's body. Unlike the other bodies
// they are an interface of their own: the display makes its bitmaps from them, and the archive
// tool reads and writes pictures through them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/object.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/palette.h"

class VX_Stream;
class VX_Compression;
class VX_AnimatedImageI;

// Ownership of palette sets crosses these calls as raw pointers: a set returned by
// setPaletteSet, takePaletteSet or readPaletteSet belongs to the caller; one passed to
// setPaletteSet belongs to the image.
class VX_ImageI : public VX_Implementation {
 public:
  ~VX_ImageI() override;  // a handle left on the image loses its body

  virtual void write(VX_Stream& stream) const = 0;
  virtual VX_PaletteSetI* readPaletteSet(VX_Stream& stream) = 0;
  virtual VX_PaletteSetI* setPaletteSet(VX_PaletteSetI* set) = 0;
  virtual int isAnimated() const = 0;
  virtual void setCompression(VX_Compression* method) = 0;
  virtual VX_Compression* getCompression() const = 0;
  virtual VX_PaletteSetI* takePaletteSet() = 0;
  virtual VX_PaletteSetI* getPaletteSet() const = 0;
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual int isPalettized() const = 0;
  virtual int getBitsPerPixel() const = 0;
  virtual int isTransparent() const = 0;
  virtual void getColourKey(std::uint32_t* colour) const = 0;
  virtual int getTransparentIndex() const = 0;
  virtual void setColourKey(std::uint32_t colour) = 0;
  virtual void setTransparentIndex(int index) = 0;
  virtual void clearTransparency() = 0;
};

class VX_StaticImageI : public VX_ImageI {
 public:
  static constexpr std::uint32_t kKind = 5;

  // Reads a static image record; a wrong kind code leaves the image empty.
  VX_StaticImageI(VX_Stream& stream, VX_Compression* compression);
  // Takes the holder over; an 8-bit holder also gives a palette set of its colour table.
  explicit VX_StaticImageI(DIB_Section* dib);

  void write(VX_Stream& stream) const override;
  VX_PaletteSetI* readPaletteSet(VX_Stream& stream) override;
  VX_PaletteSetI* setPaletteSet(VX_PaletteSetI* set) override;
  int isAnimated() const override { return 0; }
  void setCompression(VX_Compression* method) override { compression_ = method; }
  VX_Compression* getCompression() const override { return compression_; }
  VX_PaletteSetI* takePaletteSet() override { return paletteSet_.release(); }
  VX_PaletteSetI* getPaletteSet() const override { return paletteSet_.get(); }
  int getWidth() const override { return dib_ ? dib_->getWidth() : 0; }
  int getHeight() const override { return dib_ ? dib_->getHeight() : 0; }
  int isPalettized() const override { return dib_ && dib_->getBitsPerPixel() == 8; }
  int getBitsPerPixel() const override { return dib_ ? dib_->getBitsPerPixel() : 0; }
  int isTransparent() const override { return transparent_; }
  void getColourKey(std::uint32_t* colour) const override {
    if (colour) *colour = colourKey_;
  }
  int getTransparentIndex() const override { return transparentIndex_; }
  void setColourKey(std::uint32_t colour) override {
    colourKey_ = colour;
    transparent_ = 1;
  }
  void setTransparentIndex(int index) override {
    transparentIndex_ = index;
    transparent_ = 1;
  }
  void clearTransparency() override { transparent_ = 0; }

  DIB_Section* dib() const { return dib_.get(); }

 private:
  std::unique_ptr<DIB_Section> dib_;
  std::unique_ptr<VX_PaletteSetI> paletteSet_;
  std::uint32_t colourKey_ = 0;
  int transparentIndex_ = 0;
  int transparent_ = 0;
  VX_Compression* compression_ = nullptr;
};

// A rectangle (inclusive) of an image, or a whole image of its own.
struct VX_FrameRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class VX_ImageFrameI : public VX_Implementation {
 public:
  static constexpr std::uint32_t kKind = 7;

  VX_ImageFrameI(const VX_FrameRect* rect, VX_ImageI* image, int wholeImage, int ownsImage);
  // Reads a frame record; without an image of its own the frame shows base. valid() tells
  // whether the record had the right kind code.
  VX_ImageFrameI(VX_Stream& stream, VX_Compression* compression, VX_ImageI* base);
  ~VX_ImageFrameI() override;

  bool valid() const { return valid_; }
  void write(VX_Stream& stream) const;

  int getWidth() const;
  int getHeight() const;
  int isPalettized() const { return image_ ? image_->isPalettized() : 0; }
  int getBitsPerPixel() const { return image_ ? image_->getBitsPerPixel() : 0; }
  int isTransparent() const { return image_ ? image_->isTransparent() : 0; }
  void getColourKey(std::uint32_t* colour) const {
    if (image_)
      image_->getColourKey(colour);
    else if (colour)
      *colour = 0;
  }
  int getTransparentIndex() const { return image_ ? image_->getTransparentIndex() : 0; }
  void setColourKey(std::uint32_t colour) {
    if (image_) image_->setColourKey(colour);
  }
  void setTransparentIndex(int index) {
    if (image_) image_->setTransparentIndex(index);
  }
  void clearTransparency() {
    if (image_) image_->clearTransparency();
  }
  VX_PaletteSetI* takePaletteSet() { return image_ ? image_->takePaletteSet() : nullptr; }
  VX_PaletteSetI* getPaletteSet() const { return image_ ? image_->getPaletteSet() : nullptr; }
  VX_PaletteSetI* setPaletteSet(VX_PaletteSetI* set);
  void setCompression(VX_Compression* method) {
    if (image_) image_->setCompression(method);
  }

  const VX_FrameRect& rect() const { return rect_; }
  int wholeImage() const { return wholeImage_; }
  int ownsImage() const { return ownsImage_; }
  VX_ImageI* image() const { return image_; }
  VX_AnimatedImageI* parent() const { return parent_; }
  void setParent(VX_AnimatedImageI* parent) { parent_ = parent; }

 private:
  int wholeImage_ = 0;
  VX_FrameRect rect_;
  int ownsImage_ = 0;
  VX_ImageI* image_ = nullptr;
  VX_AnimatedImageI* parent_ = nullptr;
  bool valid_ = true;
};

class VX_AnimatedImageI : public VX_ImageI {
 public:
  static constexpr std::uint32_t kKind = 6;

  VX_AnimatedImageI() = default;
  // Reads an animated image record (its kind code already tested by the caller).
  VX_AnimatedImageI(VX_Stream& stream, VX_Compression* compression);
  // Cuts frameCount frames of frameWidth x frameHeight from base, columns to a row.
  VX_AnimatedImageI(VX_ImageI* base, int columns, int frameWidth, int frameHeight, int frameCount);
  ~VX_AnimatedImageI() override;

  void write(VX_Stream& stream) const override;
  VX_PaletteSetI* readPaletteSet(VX_Stream& stream) override;
  VX_PaletteSetI* setPaletteSet(VX_PaletteSetI* set) override;
  int isAnimated() const override { return 1; }
  void setCompression(VX_Compression* method) override;
  VX_Compression* getCompression() const override { return compression_; }
  VX_PaletteSetI* takePaletteSet() override;
  VX_PaletteSetI* getPaletteSet() const override;
  int getWidth() const override;
  int getHeight() const override;
  int isPalettized() const override;
  int getBitsPerPixel() const override;
  int isTransparent() const override { return transparent_; }
  void getColourKey(std::uint32_t* colour) const override {
    if (colour) *colour = colourKey_;
  }
  int getTransparentIndex() const override { return transparentIndex_; }
  void setColourKey(std::uint32_t colour) override;
  void setTransparentIndex(int index) override;
  void clearTransparency() override;

  int frameCount() const { return static_cast<int>(frames_.size()); }
  int columns() const { return columns_; }
  VX_ImageI* baseImage() const { return base_; }
  VX_ImageFrameI* frameAt(int index) const;
  // The image takes the frame (and its palette set, and a first frame's transparency).
  void appendFrame(VX_ImageFrameI* frame);
  void insertFrame(int index, VX_ImageFrameI* frame);
  // Hands the frame back to the caller.
  VX_ImageFrameI* removeFrame(int index);
  void setFrameRate(int fps) { frameRate_ = fps; }
  int getFrameRate() const { return frameRate_; }

 private:
  int columns_ = 0;
  VX_ImageI* base_ = nullptr;
  bool ownsBase_ = false;
  std::vector<std::unique_ptr<VX_ImageFrameI>> frames_;
  VX_Compression* compression_ = nullptr;
  int frameRate_ = 0;
  std::unique_ptr<VX_PaletteSetI> paletteSet_;
  std::uint32_t colourKey_ = 0;
  int transparentIndex_ = 0;
  int transparent_ = 0;
};

class VX_ImageTableI : public VX_Implementation {
 public:
  explicit VX_ImageTableI(VX_Stream& stream) : dir_(stream) {}
  explicit VX_ImageTableI(int count) : dir_(count) {}
  VX_ImageDir& dir() { return dir_; }

 private:
  VX_ImageDir dir_;
};
