// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/image.h"

#include <algorithm>
#include <limits>

#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/stream.h"

namespace {

// The method a record uses: none unless its compressed flag is set; then the caller's, else
// the one its own id names.
VX_Compression* chooseCompression(std::uint32_t compressed, std::uint32_t id,
                                  VX_Compression* passed, bool* unknown) {
  *unknown = false;
  // Without the flag the id is ignored, so the 0 that writeHead stores for an uncompressed record
  // is never looked up.
  if (!compressed) return nullptr;
  if (passed) return passed;
  // Only this path can set the unknown flag. A null method alone is ambiguous: it means plain
  // pixels when the flag is clear, and packed pixels that cannot be expanded when it is set.
  VX_Compression* found = findCompression(static_cast<std::int32_t>(id));
  *unknown = !found;
  return found;
}

// What both image records hold after their kind: version, compression, colour key and index.
struct ImageHead {
  VX_Compression* compression = nullptr;
  bool unknown = false;  // compressed by a method this program does not have
  std::uint32_t colourKey = 0;
  std::int32_t transparentIndex = 0;
};

// Starts after the kind, which each caller has to consume first. The fields are read one statement
// at a time because their order in the stream is the record format, and even the discarded version
// must be read to keep the rest aligned.
ImageHead readHead(VX_Stream& stream, VX_Compression* passed) {
  ImageHead head;
  stream.readU32();  // version
  const std::uint32_t compressed = stream.readU32();
  const std::uint32_t id = stream.readU32();
  head.compression = chooseCompression(compressed, id, passed, &head.unknown);
  head.colourKey = stream.readU32();
  head.transparentIndex = stream.readI32();
  return head;
}

// Counterpart of readHead, with the kind in front. Any change to the order or width of a field has
// to be made in both.
void writeHead(VX_Stream& stream, std::uint32_t kind, const VX_Compression* compression,
               std::uint32_t colourKey, std::int32_t transparentIndex) {
  stream.writeU32(kind);
  stream.writeU32(1);
  stream.writeU32(compression ? 1 : 0);
  stream.writeI32(compression ? compression->id() : 0);
  stream.writeU32(colourKey);
  stream.writeI32(transparentIndex);
}

}  // namespace

// A handle may outlive its body, so the body tells it to let go here; otherwise the handle would
// keep a pointer to a destroyed object.
VX_ImageI::~VX_ImageI() {
  if (auto* handle = handleOf<VX_Image>(this)) handle->detachBody();
}

VX_StaticImageI::VX_StaticImageI(VX_Stream& stream, VX_Compression* compression) {
  // A wrong kind leaves the image with its default members and no pixels, with only these four
  // bytes consumed.
  if (stream.readU32() != kKind) return;
  const ImageHead head = readHead(stream, compression);
  compression_ = head.compression;
  colourKey_ = head.colourKey;
  transparentIndex_ = head.transparentIndex;
  transparent_ = stream.readU32() != 0;
  // The palette set and the pixels are each preceded by a presence flag, and write() emits them in
  // the same order. The pixels are read with the method settled by the head, not directly with the
  // caller's argument.
  if (stream.readU32() != 0) paletteSet_ = std::make_unique<VX_PaletteSetI>(stream);
  // Pixels packed by a method this program does not have cannot be read.
  if (stream.readU32() != 0 && !head.unknown)
    dib_ = std::make_unique<DIB_Section>(stream, compression_);
}

// Takes ownership of the bitmap, which may be null. Only 8-bit pictures get a palette set, built
// from the bitmap's own colour table.
VX_StaticImageI::VX_StaticImageI(DIB_Section* dib) : dib_(dib) {
  if (dib_ && dib_->getBitsPerPixel() == 8) paletteSet_ = std::make_unique<VX_PaletteSetI>(*dib_);
}

void VX_StaticImageI::write(VX_Stream& stream) const {
  writeHead(stream, kKind, compression_, colourKey_, transparentIndex_);
  stream.writeU32(transparent_ ? 1 : 0);
  stream.writeU32(paletteSet_ ? 1 : 0);
  if (paletteSet_) paletteSet_->write(stream);
  stream.writeU32(dib_ ? 1 : 0);
  if (dib_) dib_->write(stream, compression_);
}

VX_PaletteSetI* VX_StaticImageI::readPaletteSet(VX_Stream& stream) {
  // Released before the assignment, which would otherwise delete it. The old set, possibly null,
  // now belongs to the caller.
  VX_PaletteSetI* previous = paletteSet_.release();
  paletteSet_ = std::make_unique<VX_PaletteSetI>(stream);
  return previous;
}

VX_PaletteSetI* VX_StaticImageI::setPaletteSet(VX_PaletteSetI* set) {
  // Setting the set already held must not hand it back: the caller would then own a pointer that
  // this image also owns, and it would be deleted twice.
  if (set == paletteSet_.get()) return nullptr;
  VX_PaletteSetI* previous = paletteSet_.release();
  paletteSet_.reset(set);
  return previous;
}

VX_ImageFrameI::VX_ImageFrameI(const VX_FrameRect* rect, VX_ImageI* image, int wholeImage,
                               int ownsImage)
    : wholeImage_(wholeImage), ownsImage_(ownsImage), image_(image) {
  if (rect) rect_ = *rect;
}

VX_ImageFrameI::VX_ImageFrameI(VX_Stream& stream, VX_Compression* compression, VX_ImageI* base) {
  if (stream.readU32() != kKind) {
    valid_ = false;
    return;
  }
  stream.readU32();  // version
  wholeImage_ = stream.readU32() != 0;
  rect_.left = stream.readI32();
  rect_.top = stream.readI32();
  rect_.right = stream.readI32();
  rect_.bottom = stream.readI32();
  ownsImage_ = stream.readU32() != 0;
  const bool hasImage = stream.readU32() != 0;
  // A picture of its own needs both flags. It is a complete static image record, starting with its
  // own kind, so the static image constructor can read it directly.
  if (ownsImage_ && hasImage) {
    image_ = new VX_StaticImageI(stream, compression);
  } else {
    // A frame without a picture of its own shows the base image, which it never deletes.
    ownsImage_ = 0;
    image_ = base;
  }
}

VX_ImageFrameI::~VX_ImageFrameI() {
  if (auto* handle = handleOf<VX_ImageFrame>(this)) handle->detachBody();
  // Frames cut from or falling back to a base have the flag at 0, so many of them can point to one
  // base without deleting it.
  if (ownsImage_) delete image_;
}

namespace {
// right - left + 1 of an inclusive span; a span read from a damaged record may be inverted or
// wider than an int holds, and gives 0 or the largest int instead.
int spanLength(std::int32_t first, std::int32_t last) {
  // Widened before subtracting, since the difference of two 32-bit values may not fit in an int.
  // For example, 0 to 31 gives 32, 10 to 9 gives 0, and the full int range gives 4294967296, which
  // is clamped to 2147483647.
  const std::int64_t n = static_cast<std::int64_t>(last) - first + 1;
  return static_cast<int>(std::clamp<std::int64_t>(n, 0, std::numeric_limits<int>::max()));
}
}  // namespace

int VX_ImageFrameI::getWidth() const {
  // A whole-image frame ignores its rectangle and follows the picture's size; other frames use the
  // inclusive rectangle and need no picture to answer.
  if (wholeImage_) return image_ ? image_->getWidth() : 0;
  return spanLength(rect_.left, rect_.right);
}

int VX_ImageFrameI::getHeight() const {
  if (wholeImage_) return image_ ? image_->getHeight() : 0;
  return spanLength(rect_.top, rect_.bottom);
}

VX_PaletteSetI* VX_ImageFrameI::setPaletteSet(VX_PaletteSetI* set) {
  if (!image_) return nullptr;
  return image_->setPaletteSet(set);
}

void VX_ImageFrameI::write(VX_Stream& stream) const {
  stream.writeU32(kKind);
  stream.writeU32(1);
  stream.writeU32(wholeImage_ ? 1 : 0);
  stream.writeI32(rect_.left);
  stream.writeI32(rect_.top);
  stream.writeI32(rect_.right);
  stream.writeI32(rect_.bottom);
  stream.writeU32(ownsImage_ ? 1 : 0);
  // A borrowed picture is not stored with the frame. The zero flag makes the reader attach the
  // base image it is given, so the base has to be written and read before the frames.
  const bool own = ownsImage_ && image_;
  stream.writeU32(own ? 1 : 0);
  if (own) image_->write(stream);
}

VX_AnimatedImageI::VX_AnimatedImageI(VX_Stream& stream, VX_Compression* compression) {
  stream.readU32();  // kind, tested by readImageRecord
  const ImageHead head = readHead(stream, compression);
  compression_ = head.compression;
  colourKey_ = head.colourKey;
  transparentIndex_ = head.transparentIndex;
  frameRate_ = stream.readI32();
  transparent_ = stream.readU32() != 0;
  if (stream.readU32() != 0) paletteSet_ = std::make_unique<VX_PaletteSetI>(stream);
  // The base is read before the frames because each frame constructor below receives it as its
  // fallback picture. A base that came from the stream is owned here.
  if (stream.readU32() != 0) {
    base_ = new VX_StaticImageI(stream, compression_);
    ownsBase_ = true;
  }
  columns_ = stream.readI32();
  const std::int32_t slots = stream.readI32();
  // The count comes from the record, so the end of the stream also stops the loop; a zero or
  // negative count reads no frames. Empty slots are dropped and later frames move up: flags 1, 0,
  // 1 give frames 0 and 1.
  for (std::int32_t i = 0; i < slots && !stream.atEnd(); ++i) {
    if (stream.readU32() == 0) continue;
    auto frame = std::make_unique<VX_ImageFrameI>(stream, compression_, base_);
    if (!frame->valid()) continue;
    // Must come before the move, which leaves the local pointer null.
    frame->setParent(this);
    frames_.push_back(std::move(frame));
  }
}

VX_AnimatedImageI::VX_AnimatedImageI(VX_ImageI* base, int columns, int frameWidth, int frameHeight,
                                     int frameCount)
    : columns_(columns), base_(base) {
  if (base) {
    base->getColourKey(&colourKey_);
    transparentIndex_ = base->getTransparentIndex();
    transparent_ = base->isTransparent();
  }
  // Positions saturate at the int range, so absurd sizes give absurd frames, never overflow.
  const auto clampInt = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  };
  // Cells run left to right, then down, with inclusive right and bottom edges. Three 32 x 16
  // frames in 2 columns give (0, 0, 31, 15), (32, 0, 63, 15) and (0, 16, 31, 31). With a column
  // count of zero or less the wrap test never matches, so all frames lie in one row.
  std::int64_t x = 0, y = 0;
  int column = 0;
  for (int i = 0; i < frameCount; ++i) {
    const VX_FrameRect rect{clampInt(x), clampInt(y), clampInt(x + frameWidth - 1),
                            clampInt(y + frameHeight - 1)};
    auto frame = std::make_unique<VX_ImageFrameI>(&rect, base, 0, 0);
    frame->setParent(this);
    frames_.push_back(std::move(frame));
    if (++column == columns) {
      column = 0;
      x = 0;
      y += frameHeight;
    } else {
      x += frameWidth;
    }
  }
}

VX_AnimatedImageI::~VX_AnimatedImageI() {
  // The frames go first, while the base that they may point to still exists.
  frames_.clear();
  // A base image it was cut from belongs to someone else and is not touched.
  if (ownsBase_) delete base_;
}

void VX_AnimatedImageI::write(VX_Stream& stream) const {
  writeHead(stream, kKind, compression_, colourKey_, transparentIndex_);
  stream.writeI32(frameRate_);
  stream.writeU32(transparent_ ? 1 : 0);
  stream.writeU32(paletteSet_ ? 1 : 0);
  if (paletteSet_) paletteSet_->write(stream);
  stream.writeU32(base_ ? 1 : 0);
  // Written even when the base is borrowed, so the record stands by itself; an image read back
  // from it owns its base. The base uses its own compression method, which is why setCompression
  // passes the method down.
  if (base_) base_->write(stream);
  stream.writeI32(columns_);
  stream.writeI32(frameCount());
  for (const auto& frame : frames_) {
    stream.writeU32(1);
    frame->write(stream);
  }
}

VX_PaletteSetI* VX_AnimatedImageI::readPaletteSet(VX_Stream& stream) {
  return setPaletteSet(new VX_PaletteSetI(stream));
}

VX_PaletteSetI* VX_AnimatedImageI::setPaletteSet(VX_PaletteSetI* set) {
  if (set == paletteSet_.get()) return nullptr;
  // The animated image's own set is deleted, not returned. With a base, the new set goes there and
  // the caller receives whatever the base hands back; without one, the result is null.
  paletteSet_.reset();
  if (base_) return base_->setPaletteSet(set);
  paletteSet_.reset(set);
  return nullptr;
}

void VX_AnimatedImageI::setCompression(VX_Compression* method) {
  compression_ = method;
  if (base_) base_->setCompression(method);
  for (auto& frame : frames_) frame->setCompression(method);
}

// The base's set takes precedence, as in getPaletteSet, and the caller becomes the owner of what
// is returned.
VX_PaletteSetI* VX_AnimatedImageI::takePaletteSet() {
  if (base_) return base_->takePaletteSet();
  return paletteSet_.release();
}

VX_PaletteSetI* VX_AnimatedImageI::getPaletteSet() const {
  return base_ ? base_->getPaletteSet() : paletteSet_.get();
}

// The first frame answers for the whole animation in this and the next three queries, and an
// animation without frames reports 0.
int VX_AnimatedImageI::getWidth() const { return frames_.empty() ? 0 : frames_[0]->getWidth(); }
int VX_AnimatedImageI::getHeight() const { return frames_.empty() ? 0 : frames_[0]->getHeight(); }
int VX_AnimatedImageI::isPalettized() const {
  return frames_.empty() ? 0 : frames_[0]->isPalettized();
}
int VX_AnimatedImageI::getBitsPerPixel() const {
  return frames_.empty() ? 0 : frames_[0]->getBitsPerPixel();
}

void VX_AnimatedImageI::setColourKey(std::uint32_t colour) {
  // The image keeps its own copy because write() stores it in the head, apart from the values in
  // the base or the frames.
  colourKey_ = colour;
  transparent_ = 1;
  if (base_)
    base_->setColourKey(colour);
  else
    for (auto& frame : frames_) frame->setColourKey(colour);
}

void VX_AnimatedImageI::setTransparentIndex(int index) {
  transparentIndex_ = index;
  transparent_ = 1;
  if (base_)
    base_->setTransparentIndex(index);
  else
    for (auto& frame : frames_) frame->setTransparentIndex(index);
}

void VX_AnimatedImageI::clearTransparency() {
  // Only the flag is cleared here; this object's colour key and index keep their values and are
  // still written.
  transparent_ = 0;
  if (base_)
    base_->clearTransparency();
  else
    for (auto& frame : frames_) frame->clearTransparency();
}

VX_ImageFrameI* VX_AnimatedImageI::frameAt(int index) const {
  if (index < 0 || index >= frameCount()) return nullptr;
  return frames_[static_cast<std::size_t>(index)].get();
}

void VX_AnimatedImageI::appendFrame(VX_ImageFrameI* frame) {
  if (!frame) return;
  // The frame gives up its palette set. It becomes the image's if there is none yet, and is
  // deleted otherwise, so frames appended later do not replace the shared colours.
  VX_PaletteSetI* taken = frame->takePaletteSet();
  if (!paletteSet_)
    paletteSet_.reset(taken);
  else
    delete taken;
  // Only the first frame decides the transparency, so this has to run before the frame is added.
  // The key is an index for palettized frames and a colour for others.
  if (frames_.empty() && frame->isTransparent()) {
    if (frame->isPalettized()) {
      setTransparentIndex(frame->getTransparentIndex());
    } else {
      std::uint32_t key = 0;
      frame->getColourKey(&key);
      setColourKey(key);
    }
  }
  frame->setParent(this);
  frames_.emplace_back(frame);
}

void VX_AnimatedImageI::insertFrame(int index, VX_ImageFrameI* frame) {
  if (!frame || index < 0) return;
  // An index past the end appends: 10 with three frames becomes 3. Unlike appendFrame, this leaves
  // the palette set and the transparency alone.
  index = std::min(index, frameCount());
  frame->setParent(this);
  frames_.emplace(frames_.begin() + index, frame);
}

VX_ImageFrameI* VX_AnimatedImageI::removeFrame(int index) {
  if (index < 0 || index >= frameCount()) return nullptr;
  // Released before the erase, which would otherwise delete the frame. The caller now owns it, but
  // a frame that borrows the base still points to it and depends on that image staying alive.
  VX_ImageFrameI* frame = frames_[static_cast<std::size_t>(index)].release();
  frames_.erase(frames_.begin() + index);
  frame->setParent(nullptr);
  return frame;
}
