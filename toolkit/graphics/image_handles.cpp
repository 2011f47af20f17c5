// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/pcx_file.h"
#include "toolkit/graphics/stream.h"
#include "toolkit/graphics/vx_string.h"

// Gives callers handles on image, frame and table bodies and passes their calls on; a handle
// without a body answers 0 or null, or does nothing. The ownsBody_ flag says who deletes a body:
// handles made by the file loaders own theirs, while those kept by a table or an animated image
// refer to bodies held by the directory or the animated body. Putting an image or frame in
// therefore turns its handle into a referring one, and taking a frame out turns it back. The
// loaders choose a reader by file extension and wrap the body that results.
VX_Image::VX_Image(VX_ImageI* body, bool ownsBody) : VX_Object(body), ownsBody_(ownsBody) {}

// A handle that does not own its body lets go of it here, before the base destructor runs, because
// the directory still holds that body.
VX_Image::~VX_Image() {
  if (!ownsBody_) releaseBody();
}

// Declares the local b and returns, so it has to be the whole body of a method. The expression is
// evaluated only when there is a body; otherwise the second argument is the answer.
#define FORWARD(expr, none)   \
  VX_ImageI* b = imageBody(); \
  return b ? (expr) : (none)

void VX_Image::write(VX_Stream& stream) const {
  if (VX_ImageI* b = imageBody()) b->write(stream);
}
VX_PaletteSetI* VX_Image::readPaletteSet(VX_Stream& stream) {
  FORWARD(b->readPaletteSet(stream), nullptr);
}
VX_PaletteSetI* VX_Image::setPaletteSet(VX_PaletteSetI* set) {
  FORWARD(b->setPaletteSet(set), nullptr);
}
int VX_Image::isAnimated() const { FORWARD(b->isAnimated(), 0); }
void VX_Image::setCompression(VX_Compression* method) {
  if (VX_ImageI* b = imageBody()) b->setCompression(method);
}
VX_Compression* VX_Image::getCompression() const { FORWARD(b->getCompression(), nullptr); }
VX_PaletteSetI* VX_Image::takePaletteSet() { FORWARD(b->takePaletteSet(), nullptr); }
VX_PaletteSetI* VX_Image::getPaletteSet() const { FORWARD(b->getPaletteSet(), nullptr); }
int VX_Image::getWidth() const { FORWARD(b->getWidth(), 0); }
int VX_Image::getHeight() const { FORWARD(b->getHeight(), 0); }
int VX_Image::isPalettized() const { FORWARD(b->isPalettized(), 0); }
int VX_Image::getBitsPerPixel() const { FORWARD(b->getBitsPerPixel(), 0); }
int VX_Image::isTransparent() const { FORWARD(b->isTransparent(), 0); }
// Without a body the caller's variable is left untouched, so it needs a value before the call.
void VX_Image::getColourKey(std::uint32_t* colour) const {
  if (VX_ImageI* b = imageBody()) b->getColourKey(colour);
}
int VX_Image::getTransparentIndex() const { FORWARD(b->getTransparentIndex(), 0); }
void VX_Image::setColourKey(std::uint32_t colour) {
  if (VX_ImageI* b = imageBody()) b->setColourKey(colour);
}
void VX_Image::setTransparentIndex(int index) {
  if (VX_ImageI* b = imageBody()) b->setTransparentIndex(index);
}
void VX_Image::clearTransparency() {
  if (VX_ImageI* b = imageBody()) b->clearTransparency();
}
#undef FORWARD

int VX_Image::getPaletteCount() const {
  VX_PaletteSetI* set = getPaletteSet();
  return set ? set->count() : 0;
}

// Builds a set one larger and swaps it in. With 2 palettes, items 0 and 1 keep their places and
// the new one becomes item 2; an image without a set starts one with the new palette as item 0.
int VX_Image::addPalette(const VX_PaletteI* palette) {
  VX_ImageI* b = imageBody();
  if (!b || !b->isPalettized() || !palette) return 0;
  std::unique_ptr<VX_PaletteSetI> old(b->takePaletteSet());
  const int n = old ? old->count() : 0;
  auto* set = new VX_PaletteSetI(n + 1);
  for (int i = 0; i < n; ++i) set->setItem(old->getItem(i), i);
  set->setItem(palette, n);
  // setPaletteSet takes the new set over and hands back any set it replaced, which is the caller's
  // to delete.
  delete b->setPaletteSet(set);
  return 1;
}

int VX_Image::removePalette(int index) {
  VX_ImageI* b = imageBody();
  if (!b || !b->isPalettized()) return 0;
  VX_PaletteSetI* current = b->getPaletteSet();
  // The last palette cannot be removed. These tests come before the set is taken out, so a refused
  // call leaves the image as it was.
  if (!current || current->count() <= 1 || index < 0 || index >= current->count()) return 0;
  std::unique_ptr<VX_PaletteSetI> old(b->takePaletteSet());
  auto* set = new VX_PaletteSetI(old->count() - 1);
  // j moves on only for kept palettes, closing the gap: removing 1 of 3 puts item 0 at 0 and item
  // 2 at 1.
  for (int i = 0, j = 0; i < old->count(); ++i)
    if (i != index) set->setItem(old->getItem(i), j++);
  delete b->setPaletteSet(set);
  return 1;
}

// Takes the set out, changes it and puts it back through setPaletteSet, so the body sees the
// change as a newly set palette set. An image without a set gives 0; addPalette is the way to
// start one.
int VX_Image::setPalette(int index, const VX_PaletteI* palette) {
  VX_ImageI* b = imageBody();
  if (!b || !b->isPalettized()) return 0;
  VX_PaletteSetI* set = b->takePaletteSet();
  if (!set) return 0;
  set->setItem(palette, index);
  delete b->setPaletteSet(set);
  return 1;
}

VX_StaticImage::VX_StaticImage(VX_StaticImageI* body) : VX_Image(body, true) {}

VX_ImageFrame::VX_ImageFrame(VX_ImageFrameI* body, bool ownsBody)
    : VX_Object(body), ownsBody_(ownsBody) {}

VX_ImageFrame::~VX_ImageFrame() {
  if (!ownsBody_) releaseBody();
}

VX_AnimatedImage::VX_AnimatedImage(VX_AnimatedImageI* body) : VX_Image(body, true) {}

VX_AnimatedImage::~VX_AnimatedImage() = default;

// isAnimated is tested before the cast because static_cast checks nothing itself: a static body
// gives null here, which the frame methods below treat as no body.
VX_AnimatedImageI* VX_AnimatedImage::animatedBody() const {
  VX_ImageI* b = imageBody();
  return b && b->isAnimated() ? static_cast<VX_AnimatedImageI*>(b) : nullptr;
}

int VX_AnimatedImage::getFrameCount() const {
  VX_AnimatedImageI* b = animatedBody();
  return b ? b->frameCount() : 0;
}

VX_ImageFrame* VX_AnimatedImage::getFrame(int index) {
  VX_AnimatedImageI* b = animatedBody();
  VX_ImageFrameI* frame = b ? b->frameAt(index) : nullptr;
  if (!frame) return nullptr;
  // A body that already has a handle gets the same one back, so repeated calls return the same
  // pointer.
  if (auto* handle = handleOf<VX_ImageFrame>(frame)) return handle;
  // The new handle does not own the frame. It is held through a unique_ptr, so pointers given out
  // stay good when the vector grows.
  frameHandles_.push_back(std::make_unique<VX_ImageFrame>(frame, false));
  return frameHandles_.back().get();
}

// Takes the frame out of the animated body and returns an owning handle. If the frame already has
// a handle here, that one is returned, so pointers from getFrame still lead to the frame while the
// caller keeps it.
std::unique_ptr<VX_ImageFrame> VX_AnimatedImage::removeFrame(int index) {
  VX_AnimatedImageI* b = animatedBody();
  VX_ImageFrameI* frame = b ? b->removeFrame(index) : nullptr;
  if (!frame) return nullptr;
  for (auto it = frameHandles_.begin(); it != frameHandles_.end(); ++it) {
    if ((*it)->frameBody() == frame) {
      // Moved out before the erase, which would otherwise destroy the handle along with its slot.
      std::unique_ptr<VX_ImageFrame> handle = std::move(*it);
      frameHandles_.erase(it);
      // The animated body has given the frame up, so the handle has to own it from now on.
      handle->setOwnsBody(true);
      return handle;
    }
  }
  // Reached when no handle for this frame was kept here.
  return std::make_unique<VX_ImageFrame>(frame, true);
}

void VX_AnimatedImage::insertFrame(int index, std::unique_ptr<VX_ImageFrame> frame) {
  VX_AnimatedImageI* b = animatedBody();
  VX_ImageFrameI* body = frame ? frame->frameBody() : nullptr;
  // A frame with a parent already belongs to an animated image, and a second one would mean two
  // owners. A refused handle is destroyed on return.
  if (!b || !body || body->parent() || index < 0) return;
  b->insertFrame(index, body);
  frame->setOwnsBody(false);
  frameHandles_.push_back(std::move(frame));
}

void VX_AnimatedImage::appendFrame(std::unique_ptr<VX_ImageFrame> frame) {
  VX_AnimatedImageI* b = animatedBody();
  VX_ImageFrameI* body = frame ? frame->frameBody() : nullptr;
  if (!b || !body || body->parent()) return;
  b->appendFrame(body);
  // The animated body owns the frame now; a handle still owning it would make a second owner.
  frame->setOwnsBody(false);
  frameHandles_.push_back(std::move(frame));
}

void VX_AnimatedImage::setFrameRate(int fps) {
  if (VX_AnimatedImageI* b = animatedBody()) b->setFrameRate(fps);
}

int VX_AnimatedImage::getFrameRate() const {
  VX_AnimatedImageI* b = animatedBody();
  return b ? b->getFrameRate() : 0;
}

// One handle slot for each directory entry, filled by getImage, setImage or appendImage.
VX_ImageTable::VX_ImageTable(VX_ImageTableI* body) : VX_Object(body) {
  if (body) handles_.resize(static_cast<std::size_t>(body->dir().count()));
}

// The image handles go first: they only refer to bodies the directory owns.
VX_ImageTable::~VX_ImageTable() { handles_.clear(); }

int VX_ImageTable::getCount() const {
  VX_ImageTableI* b = tableBody();
  return b ? b->dir().count() : 0;
}

// Loads the image through the directory if needed and returns the one handle for its body.
VX_Image* VX_ImageTable::getImage(int index) {
  VX_ImageTableI* b = tableBody();
  if (!b) return nullptr;
  VX_ImageI* image = b->dir().imageAt(index);
  if (!image) return nullptr;
  if (handles_.size() < static_cast<std::size_t>(b->dir().count()))
    handles_.resize(static_cast<std::size_t>(b->dir().count()));
  // The index is in range here, since imageAt gives null for one that is not.
  auto& slot = handles_[static_cast<std::size_t>(index)];
  if (auto* existing = handleOf<VX_Image>(image)) {
    // A handle the table does not hold (the caller's own) is returned but not taken.
    return existing;
  }
  // Any handle still in the slot belonged to an image since unloaded or replaced. It is destroyed
  // here, so a pointer kept from an earlier getImage ends with it.
  slot = std::make_unique<VX_Image>(image, false);
  return slot.get();
}

void VX_ImageTable::loadAll() {
  VX_ImageTableI* b = tableBody();
  if (!b) return;
  for (int i = 0; i < b->dir().count(); ++i) {
    // Slots added by appendSlots have no entry yet; they get one here, though without an image.
    b->dir().ensureEntry(i);
    b->dir().imageAt(i);
  }
}

// Deletes the bodies but keeps the handles, which are then without one. Changes not saved go with
// the bodies; getImage loads again from the attached stream.
void VX_ImageTable::unloadAll() {
  VX_ImageTableI* b = tableBody();
  if (!b) return;
  for (int i = 0; i < b->dir().count(); ++i) b->dir().ensureEntry(i)->unloadImage();
}

void VX_ImageTable::load(int index) {
  if (VX_ImageTableI* b = tableBody()) b->dir().imageAt(index);
}

void VX_ImageTable::unload(int index) {
  if (VX_ImageTableI* b = tableBody()) b->dir().unloadImageAt(index);
}

void VX_ImageTable::setImage(int index, std::unique_ptr<VX_Image> image) {
  VX_ImageTableI* b = tableBody();
  if (!b || !image || !image->imageBody() || index < 0 || index >= b->dir().count()) return;
  // Disowned before the directory takes the body, so that the directory alone deletes it. The
  // handle still refers to the body, as the next line needs.
  image->disown();
  b->dir().setImageAt(index, image->imageBody());
  if (handles_.size() < static_cast<std::size_t>(b->dir().count()))
    handles_.resize(static_cast<std::size_t>(b->dir().count()));
  // The slot's former handle goes last, after setImageAt has dealt with the body it referred to.
  handles_[static_cast<std::size_t>(index)] = std::move(image);
}

void VX_ImageTable::appendImage(std::unique_ptr<VX_Image> image) {
  VX_ImageTableI* b = tableBody();
  if (!b || !image || !image->imageBody()) return;
  b->dir().appendSlots(1);
  // The new slot is the last: after 3 images it is index 3. setImageAt makes its entry.
  const int index = b->dir().count() - 1;
  image->disown();
  b->dir().setImageAt(index, image->imageBody());
  handles_.resize(static_cast<std::size_t>(b->dir().count()));
  handles_[static_cast<std::size_t>(index)] = std::move(image);
}

void VX_ImageTable::attachStream(VX_Stream* stream) {
  if (VX_ImageTableI* b = tableBody()) b->dir().attachStream(stream);
}

// Writes to the attached stream, from the position held when it was attached. Without a table body
// or a stream the result is 0.
int VX_ImageTable::save() {
  VX_ImageTableI* b = tableBody();
  return b ? b->dir().writeArchive() : 0;
}

std::unique_ptr<VX_ImageTable> createImageTable(VX_Stream* stream) {
  if (!stream) return nullptr;
  return std::make_unique<VX_ImageTable>(new VX_ImageTableI(*stream));
}

std::unique_ptr<VX_ImageTable> createImageTable(int count) {
  return std::make_unique<VX_ImageTable>(new VX_ImageTableI(count));
}

namespace {

// Takes the body over. isAnimated decides the cast, so it has to agree with the body's real class.
std::unique_ptr<VX_Image> wrap(VX_ImageI* body) {
  if (!body) return nullptr;
  if (body->isAnimated())
    return std::make_unique<VX_AnimatedImage>(static_cast<VX_AnimatedImageI*>(body));
  return std::make_unique<VX_StaticImage>(static_cast<VX_StaticImageI*>(body));
}

// stat follows symbolic links, so a link to a regular file passes, while a directory does not.
bool fileExists(const char* name) {
  struct stat info {};
  return ::stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

enum class Kind { None, Cim, Can, Bmp, Pcx };

// The name is lowered first, so "A.PCX" and "a.pcx" give the same kind.
Kind kindOf(const char* name) {
  VX_String lower(name);
  lower.toLower();
  if (lower.endsWith(VX_String(".cim"))) return Kind::Cim;
  if (lower.endsWith(VX_String(".can"))) return Kind::Can;
  if (lower.endsWith(VX_String(".bmp"))) return Kind::Bmp;
  if (lower.endsWith(VX_String(".pcx"))) return Kind::Pcx;
  return Kind::None;
}

VX_StaticImageI* staticFromPcx(const char* name) {
  PcxFile pcx(name);
  // A width of 0 is taken as a picture that could not be read.
  if (pcx.width() == 0) return nullptr;
  return new VX_StaticImageI(new DIB_Section(pcx));
}

}  // namespace

std::unique_ptr<VX_Image> readImage(VX_Stream& stream, VX_Compression* compression) {
  return wrap(readImageRecord(stream, compression));
}

std::unique_ptr<VX_Image> loadImageFile(const char* fileName, VX_Compression* compression) {
  if (!fileName || !fileExists(fileName)) return nullptr;
  switch (kindOf(fileName)) {
    case Kind::Cim:
    case Kind::Can: {
      VX_FileStream file(fileName, "rb");
      if (!file.isOpen()) return nullptr;
      // The .cim and .can cases share this path because the record's kind code, not the extension,
      // decides the body. The file closes on return, so the body must have read all it needs by
      // then.
      return wrap(readImageRecord(file, compression));
    }
    case Kind::Bmp: return wrap(new VX_StaticImageI(new DIB_Section(std::string(fileName))));
    case Kind::Pcx: return wrap(staticFromPcx(fileName));
    case Kind::None: break;
  }
  return nullptr;
}

// Returns a body that the caller owns, without a handle. A .can name is refused, as it falls to
// the default case.
VX_StaticImageI* loadStaticImageFile(const char* fileName, VX_Compression* compression) {
  if (!fileName || !fileExists(fileName)) return nullptr;
  VX_StaticImageI* image = nullptr;
  switch (kindOf(fileName)) {
    case Kind::Cim: {
      VX_FileStream file(fileName, "rb");
      if (!file.isOpen()) return nullptr;
      image = new VX_StaticImageI(file, compression);
      break;
    }
    case Kind::Bmp: image = new VX_StaticImageI(new DIB_Section(std::string(fileName))); break;
    case Kind::Pcx: image = staticFromPcx(fileName); break;
    default: return nullptr;
  }
  // A .cim record of another kind leaves the image without a bitmap holder, so this test catches
  // it together with bitmaps that failed to load.
  if (image && (!image->dib() || !image->dib()->hasBitmap())) {
    delete image;
    return nullptr;
  }
  return image;
}

std::unique_ptr<VX_AnimatedImage> createAnimatedImage(const VX_Image& image, int columns,
                                                      int frameWidth, int frameHeight,
                                                      int frameCount) {
  VX_ImageI* base = image.imageBody();
  if (!base) return nullptr;
  return std::make_unique<VX_AnimatedImage>(
      new VX_AnimatedImageI(base, columns, frameWidth, frameHeight, frameCount));
}

// Starts without frames; appendFrame and insertFrame fill it.
std::unique_ptr<VX_AnimatedImage> createAnimatedImage() {
  return std::make_unique<VX_AnimatedImage>(new VX_AnimatedImageI());
}

// These accessors name the body class that goes with each handle. Callers test the result, as a
// handle can outlive its body.
VX_ImageI* VX_Image::imageBody() const { return bodyOf<VX_ImageI>(*this); }
VX_ImageFrameI* VX_ImageFrame::frameBody() const { return bodyOf<VX_ImageFrameI>(*this); }
VX_ImageTableI* VX_ImageTable::tableBody() const { return bodyOf<VX_ImageTableI>(*this); }
