// SPDX-License-Identifier: GPL-3.0-or-later
// Device-independent pictures: static images, animated images made of frames, the image table
// over an archive, and the loaders of single picture files.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/core/object.h"

class VX_Stream;
class VX_Compression;
class VX_ImageI;
class VX_StaticImageI;
class VX_AnimatedImageI;
class VX_ImageFrameI;
class VX_ImageTableI;
class VX_PaletteI;
class VX_PaletteSetI;

// An image handle. It owns its body unless it was made as a view of a body that belongs to
// someone else (an image table entry); a body destroyed first leaves the handle without one.
class VX_Image : public VX_Object {
 public:
  VX_Image(VX_ImageI* body, bool ownsBody);
  VX_Image(VX_Image&& other) noexcept : VX_Object(std::move(other)), ownsBody_(other.ownsBody_) {}
  ~VX_Image() override;

  void write(VX_Stream& stream) const;
  VX_PaletteSetI* readPaletteSet(VX_Stream& stream);
  VX_PaletteSetI* setPaletteSet(VX_PaletteSetI* set);
  int isAnimated() const;
  void setCompression(VX_Compression* method);
  VX_Compression* getCompression() const;
  VX_PaletteSetI* takePaletteSet();
  VX_PaletteSetI* getPaletteSet() const;
  int getWidth() const;
  int getHeight() const;
  int isPalettized() const;
  int getBitsPerPixel() const;
  int isTransparent() const;
  void getColourKey(std::uint32_t* colour) const;
  int getTransparentIndex() const;
  void setColourKey(std::uint32_t colour);
  void setTransparentIndex(int index);
  void clearTransparency();

  // Palette editing; the last three do nothing and return 0 for an image that is not 8-bit.
  int getPaletteCount() const;
  int addPalette(const VX_PaletteI* palette);
  int removePalette(int index);
  int setPalette(int index, const VX_PaletteI* palette);

  VX_ImageI* imageBody() const;
  bool ownsBody() const { return ownsBody_; }
  // The body now belongs elsewhere; the handle only refers to it.
  void disown() { ownsBody_ = false; }

 private:
  friend class VX_ImageI;
  void detachBody() { releaseBody(); }
  bool ownsBody_;
};

class VX_StaticImage : public VX_Image {
 public:
  explicit VX_StaticImage(VX_StaticImageI* body);
  VX_StaticImage(VX_StaticImage&&) noexcept = default;
};

// A frame handle: a view of a frame body held by an animated image, or the owner of a frame
// not (or no longer) in one.
class VX_ImageFrame : public VX_Object {
 public:
  VX_ImageFrame(VX_ImageFrameI* body, bool ownsBody);
  ~VX_ImageFrame() override;
  VX_ImageFrameI* frameBody() const;
  bool ownsBody() const { return ownsBody_; }
  void setOwnsBody(bool owns) { ownsBody_ = owns; }

 private:
  friend class VX_ImageFrameI;
  void detachBody() { releaseBody(); }
  bool ownsBody_;
};

class VX_AnimatedImage : public VX_Image {
 public:
  explicit VX_AnimatedImage(VX_AnimatedImageI* body);
  ~VX_AnimatedImage() override;

  VX_AnimatedImageI* animatedBody() const;
  int getFrameCount() const;
  VX_ImageFrame* getFrame(int index);
  // The frame leaves the image; the returned handle owns it.
  std::unique_ptr<VX_ImageFrame> removeFrame(int index);
  // Both take the frame handle over; a frame already in an animated image is refused.
  void insertFrame(int index, std::unique_ptr<VX_ImageFrame> frame);
  void appendFrame(std::unique_ptr<VX_ImageFrame> frame);
  void setFrameRate(int fps);
  int getFrameRate() const;

 private:
  std::vector<std::unique_ptr<VX_ImageFrame>> frameHandles_;
};

class VX_ImageTable : public VX_Object {
 public:
  explicit VX_ImageTable(VX_ImageTableI* body);
  ~VX_ImageTable() override;

  VX_ImageTableI* tableBody() const;
  int getCount() const;
  // The table keeps the handle; none outside the table or for an entry that cannot load.
  VX_Image* getImage(int index);
  void loadAll();
  void unloadAll();
  void load(int index);
  void unload(int index);
  // The table takes the handle and, through its entry, the body.
  void setImage(int index, std::unique_ptr<VX_Image> image);
  void appendImage(std::unique_ptr<VX_Image> image);
  // Detach the stream (none) before closing it.
  void attachStream(VX_Stream* stream);
  int save();

 private:
  std::vector<std::unique_ptr<VX_Image>> handles_;
};

std::unique_ptr<VX_ImageTable> createImageTable(VX_Stream* stream);
std::unique_ptr<VX_ImageTable> createImageTable(int count);
std::unique_ptr<VX_Image> readImage(VX_Stream& stream, VX_Compression* compression);
// Picks a reader by the name's extension (".cim", ".can", ".bmp", ".pcx", in any case).
std::unique_ptr<VX_Image> loadImageFile(const char* fileName, VX_Compression* compression);
// Only ".cim", ".bmp" and ".pcx", only static images with pixels; the caller owns the body.
VX_StaticImageI* loadStaticImageFile(const char* fileName, VX_Compression* compression);
// Cuts frameCount frames of frameWidth x frameHeight, columns to a row, from the image.
std::unique_ptr<VX_AnimatedImage> createAnimatedImage(const VX_Image& image, int columns,
                                                      int frameWidth, int frameHeight,
                                                      int frameCount);
std::unique_ptr<VX_AnimatedImage> createAnimatedImage();
