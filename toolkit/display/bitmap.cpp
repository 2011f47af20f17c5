// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "toolkit/display/bitmap_p.h"
#include "toolkit/display/debug_log.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/surface.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/palette_bitmap.h"

namespace {

// Draws still and animated pictures onto display surfaces. A still bitmap holds either palette
// indices, drawn through a colour table converted for the display, or a surface of finished pixels
// that is blitted; it is remade or reconverted from its source image when the display's bit count
// changes, so that image must stay alive. An animated bitmap cuts frames out of one sheet or gives
// each frame its own bitmap, and an animation adds a current frame and a rate on top. Handles
// forward every draw to their body and do nothing without one. Failures to draw are reported, not
// returned.
VX_StaticImageI* staticOf(VX_ImageI* image) {
  return image && !image->isAnimated() ? static_cast<VX_StaticImageI*>(image) : nullptr;
}

// The converted colours are built in a local array that is gone on return, so the pointer handed
// out is the one PaletteMgr::intern gives back, never the array itself.
const std::uint32_t* mappedTable(_VX_DisplayDeviceI* device, const std::uint32_t* colours) {
  if (!colours) return nullptr;
  std::uint32_t out[256];
  device->mapPalette(reinterpret_cast<const std::uint8_t*>(colours), out);
  return PaletteMgr::intern(out);
}

// Origins and sizes can come from damaged archive records: sums saturate at the int range.
int satAdd(int a, int b) {
  // The sum is taken in 64 bits and then clamped: 2147483647 + 1 stays 2147483647 instead of
  // wrapping to a negative origin.
  return static_cast<int>(std::clamp<std::int64_t>(
      std::int64_t{a} + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool fitsInt(std::int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Whether [start, start + size) lies within [0, limit).
bool spanInside(std::int64_t start, std::int64_t size, std::int64_t limit) {
  // The parameters are 64 bits wide so that start + size cannot wrap for int-sized input. The end
  // may touch the limit: start 10 and size 20 fit a limit of 30, start 11 does not.
  return start >= 0 && size >= 0 && start + size <= limit;
}

// The lowest byte becomes the first member and the top byte is dropped: 0x00112233 gives 0x33,
// 0x22, 0x11.
VX_ColorTriple tripleOf(std::uint32_t colourKey) {
  return VX_ColorTriple{static_cast<std::uint8_t>(colourKey),
                        static_cast<std::uint8_t>(colourKey >> 8),
                        static_cast<std::uint8_t>(colourKey >> 16)};
}

}  // namespace

VX_BitmapI::~VX_BitmapI() {
  // A body can be deleted while a handle still refers to it; the handle is made to let go here so
  // that it does not keep a pointer to a dead body.
  if (auto* handle = handleOf<VX_Bitmap>(this)) handle->detachBody();
}

// The caller owns the returned set. A null result means there was nothing to convert, which
// includes an animated image without a palette set, since the fallback below reads the colour
// table of still images only.
PaletteSet* VX_StaticBitmapI::convertPalettes(_VX_DisplayDeviceI* device, VX_ImageI* image) {
  if (!device || !image) return nullptr;
  if (VX_PaletteSetI* set = image->getPaletteSet()) {
    auto* out = new PaletteSet(set->count());
    // A slot without a palette is skipped but keeps its place, so palette numbers in the result
    // match those of the image's set.
    for (int i = 0; i < set->count(); ++i)
      if (VX_PaletteI* p = set->getItem(i))
        out->tables[static_cast<std::size_t>(i)] = mappedTable(device, p->table());
    return out;
  }
  // Without a palette set the picture's own colour table is converted like a palette.
  VX_StaticImageI* still = staticOf(image);
  if (!still || !still->dib()) return nullptr;
  auto* out = new PaletteSet(1);
  out->tables[0] = mappedTable(device, still->dib()->colourTable());
  return out;
}

VX_StaticBitmapI::VX_StaticBitmapI(_VX_DisplayDeviceI* device, VX_ImageI* image, const char* name)
    : image_(image), device_(device) {
  // build must come first: it decides whether the picture is kept as palette indices, and only
  // then are colour tables needed. The set converted here belongs to this bitmap and is deleted
  // with it.
  build(name);
  if (paletteBitmap_) {
    palettes_ = convertPalettes(device_, image_);
    ownsPalettes_ = 1;
  }
}

// The palette set is borrowed, not copied: VX_AnimatedBitmapI passes the same one to all its
// frames, and it must outlive every bitmap built on it.
VX_StaticBitmapI::VX_StaticBitmapI(_VX_DisplayDeviceI* device, VX_ImageI* image, const char* name,
                                   PaletteSet* palettes)
    : palettes_(palettes), image_(image), device_(device) {
  build(name);
}

void VX_StaticBitmapI::build(const char* name) {
  VX_StaticImageI* still = staticOf(image_);
  // Returning here leaves neither a palette bitmap nor a surface, and each drawing method then
  // does nothing. A bitmap built from an animated or empty image is therefore harmless but blank.
  if (!device_ || !still || !still->dib() || !still->dib()->hasBitmap()) return;
  const DIB_Section* dib = still->dib();
  // Remembers which bit count the colour tables were converted for; paletteTable compares it with
  // the target's to notice a display change.
  depth_ = device_->getBitCount();
  if (still->isPalettized()) {
    paletteBitmap_.reset(dib->makePaletteBitmap());
    if (still->isTransparent()) {
      transparent_ = 1;
      paletteBitmap_->setTransparency(true,
                                      static_cast<std::uint8_t>(still->getTransparentIndex()));
    }
    width_ = paletteBitmap_->width();
    height_ = paletteBitmap_->height();
    dib->releaseExpandedPixels();  // the bitmap holds its own copy
    return;
  }
  VX_SurfaceDescription description;
  description.width = dib->getWidth();
  description.height = dib->getHeight();
  if (still->isTransparent()) {
    transparent_ = 1;
    std::uint32_t key = 0;
    still->getColourKey(&key);
    // The key is compared with pixels in the display's own format, so it is mapped first. Both
    // ends of the key range get the same value, which makes exactly one native colour transparent.
    const std::uint32_t native = device_->mapColor(tripleOf(key));
    description.useKey = true;
    description.key = VX_ColorKey{native, native};
    // The surface maps the key again itself when the display changes its format.
    description.keyFromTriple = true;
    description.keyTriple = tripleOf(key);
  }
  surface_ = VX_ddSurface::create(device_, description, name ? name : "");
  // Without a surface the bitmap still reports its size below, but its draws return early.
  if (surface_) dib->drawToSurface(surface_->pixelView(), 0, 0);
  width_ = dib->getWidth();
  height_ = dib->getHeight();
  // Drawn into the surface: the picture goes back to its packed bytes until it is needed again.
  dib->releaseExpandedPixels();
}

VX_StaticBitmapI::~VX_StaticBitmapI() {
  // Frames of an animation share a set they do not own; deleting it here for them would free it
  // once per frame.
  if (ownsPalettes_) delete palettes_;
}

// Returns null for a palette number outside the set, and the callers then draw nothing. When the
// bit count differs from depth_, say 16 against 32, the tables are converted once and depth_
// becomes 32, so the next draw at 32 uses the cache directly.
const std::uint32_t* VX_StaticBitmapI::paletteTable(int palette, int bitCount) {
  if (!palettes_ || palette < 0 || palette >= palettes_->count()) return nullptr;
  if (bitCount != depth_ && device_) {
    // Converted again for the new display format, and kept for every later draw.
    paletteCache_.reset(convertPalettes(device_, image_));
    depth_ = bitCount;
  }
  // The first set stays in place as the fallback, used when the new conversion gave nothing or
  // holds fewer palettes than the number asked for.
  const PaletteSet* set =
      paletteCache_ && palette < paletteCache_->count() ? paletteCache_.get() : palettes_;
  return set->tables[static_cast<std::size_t>(palette)];
}

void VX_StaticBitmapI::rebuildSurface(VX_ddSurface* target) {
  // Runs before the blits in draw and drawTiled; with an unchanged bit count it costs only this
  // comparison.
  if (!surface_ || !target || surface_->displayFormat().bitCount == target->bitCount()) return;
  if (surface_->recreate() != kVX_Ok) {
    // Without memory the surface draws nothing (a blit from it does nothing), and says so once.
    VX_TellDisplayProblemOnce(drawRefusalTold_,
                              "bitmap \"%s\" cannot be made again for the new display format; "
                              "it is not drawn\n",
                              surface_->name());
    return;
  }
  // Making the surface again does not bring its picture back, so the pixels are drawn in once more
  // from the source image.
  if (VX_StaticImageI* still = staticOf(image_))
    if (still->dib()) still->dib()->drawToSurface(surface_->pixelView(), 0, 0);
}

void VX_StaticBitmapI::draw(VX_ddSurface* target, int dx, int dy, int sx, int sy, int width,
                            int height, int palette) {
  VX_LogBltEngine("VX_StaticBitmapI::draw\n");
  if (!target) return;
  // A width or height of 0 stands for the whole bitmap's, not for an empty block.
  if (width == 0) width = width_;
  if (height == 0) height = height_;
  if (paletteBitmap_) {
    const std::uint32_t* table = paletteTable(palette, target->bitCount());
    // The stored pixels are only indices; the colours come from the table at each draw, so one
    // bitmap can be shown in several palettes without being rebuilt.
    if (table) paletteBitmap_->draw(sx, sy, width, height, target->pixelView(), dx, dy, table);
    return;
  }
  if (!surface_) return;
  rebuildSurface(target);
  // Clipped against the target's size, compared as unsigned numbers (the sums are taken
  // without overflow).
  const std::int64_t W = target->width(), H = target->height();
  std::int64_t x = dx, y = dy, w = width, h = height, fromX = sx, fromY = sy;
  // With W = 640, x = 600 and w = 100 end at 700, so w becomes 40. With x = -10 and w = 100 the
  // end, 90, is inside, so the second branch gives w = 90, x = 0 and moves the source 10 to the
  // right. A block wholly to the left, x = -50 and w = 20, ends at -30, which is huge as an
  // unsigned number; the first branch leaves x negative and the check below drops it.
  if (static_cast<std::uint32_t>(x + w) > static_cast<std::uint32_t>(W)) {
    w = W - x;
  } else if (x < 0) {
    w += x;
    fromX -= x;
    x = 0;
  }
  if (static_cast<std::uint32_t>(y + h) > static_cast<std::uint32_t>(H)) {
    h = H - y;
  } else if (y < 0) {
    h += y;
    fromY -= y;
    y = 0;
  }
  // A block still reaching outside either surface would be refused by the copy; it is
  // dropped here, before its corners are computed in int.
  if (w == 0 || h == 0) return;
  // This also catches blocks past the right or bottom edge: x = 700 in a target 640 wide gives w =
  // -60, and a negative size fails. Passing means that every value fits an int again for the casts
  // below.
  if (!spanInside(x, w, W) || !spanInside(y, h, H) || !spanInside(fromX, w, surface_->width()) ||
      !spanInside(fromY, h, surface_->height()))
    return;
  tellRefusal(target->blt(surface_.get(), static_cast<int>(x), static_cast<int>(y),
                          static_cast<int>(fromX), static_cast<int>(fromY), static_cast<int>(w),
                          static_cast<int>(h), transparent_));
}

void VX_StaticBitmapI::drawScaled(VX_ddSurface* target, int dx, int dy, int dw, int dh, int sx,
                                  int sy, int sw, int sh, int) {
  VX_LogBltEngine("VX_StaticBitmapI::drawScaled\n");
  // Unlike draw, a size of 0 here draws nothing. Bitmaps kept as palette indices have no surface
  // and return here too, which is why the palette argument has no name.
  if (!surface_ || !target || !dw || !dh || !sw || !sh) return;
  // The far corners are x + width sums in int further on, so a rectangle whose corner leaves the
  // int range is dropped before the blit.
  if (!fitsInt(std::int64_t{dx} + dw) || !fitsInt(std::int64_t{dy} + dh) ||
      !fitsInt(std::int64_t{sx} + sw) || !fitsInt(std::int64_t{sy} + sh))
    return;
  tellRefusal(target->bltScaled(surface_.get(), dx, dy, dw, dh, sx, sy, sw, sh));
}

void VX_StaticBitmapI::drawTiled(VX_ddSurface* target, int x, int y, int width, int height, int sx,
                                 int sy, int tileWidth, int tileHeight, int palette) {
  VX_LogBltEngine("VX_StaticBitmapI::drawTiled\n");
  if (!target) return;
  // Only the tile size has a default, the whole bitmap; the width and height of the area to fill
  // are taken as given.
  if (tileWidth == 0) tileWidth = width_;
  if (tileHeight == 0) tileHeight = height_;
  if (paletteBitmap_) {
    const std::uint32_t* table = paletteTable(palette, target->bitCount());
    if (table)
      paletteBitmap_->drawTiled(sx, sy, tileWidth, tileHeight, target->pixelView(), x, y, width,
                                height, table);
    return;
  }
  if (!surface_) return;
  rebuildSurface(target);
  if (!fitsInt(std::int64_t{x} + width) || !fitsInt(std::int64_t{y} + height) ||
      !fitsInt(std::int64_t{sx} + tileWidth) || !fitsInt(std::int64_t{sy} + tileHeight))
    return;
  tellRefusal(target->bltTiled(surface_.get(), x, y, width, height, sx, sy, tileWidth, tileHeight,
                               transparent_));
}

// Shares drawRefusalTold_ with rebuildSurface, so a bitmap that fails on every frame does not fill
// the log, whichever of the two problems comes first.
void VX_StaticBitmapI::tellRefusal(int status) {
  if (status != kVX_Ok)
    VX_TellDisplayProblemOnce(drawRefusalTold_, "bitmap \"%s\" cannot be drawn (status %d)\n",
                              surface_ ? surface_->name() : "", status);
}

void VX_StaticBitmapI::readRow(int row, std::uint32_t* out) const {
  // Works only for bitmaps with a surface, while getPixelIndex works only for those kept as
  // indices. In the other case, or for a row outside the surface, out is left untouched, so
  // callers should set it beforehand.
  if (surface_ && out && row >= 0 && row < surface_->height()) surface_->readRow(row, out);
}

void VX_StaticBitmapI::getPixelIndex(int x, int y, std::uint8_t* out) const {
  if (paletteBitmap_ && out) *out = paletteBitmap_->pixelAt(x, y);
}

// The caller owns the result, which is never null: with an unusable device or image it is a bitmap
// that draws nothing.
VX_StaticBitmapI* createStaticBitmap(_VX_DisplayDeviceI* device, VX_ImageI* image) {
  return new VX_StaticBitmapI(device, image, "");
}

VX_BitmapFrameI::~VX_BitmapFrameI() {
  // Frames cut from a sheet all point to the one composite bitmap and must not delete it; frames
  // with a bitmap of their own do.
  if (ownsBitmap) delete bitmap;
}

void VX_BitmapFrameI::draw(VX_ddSurface* target, int dx, int dy, int sx, int sy, int w, int h,
                           int palette) {
  // Source positions are relative to the frame: with originX 64, an sx of 5 reads from column 69
  // of the bitmap. The size is capped at the frame's, so asking for 40 of a frame 32 wide gives
  // 32.
  if (bitmap)
    bitmap->draw(target, dx, dy, satAdd(originX, sx), satAdd(originY, sy), std::min(width, w),
                 std::min(height, h), palette);
}

void VX_BitmapFrameI::drawScaled(VX_ddSurface* target, int dx, int dy, int dw, int dh, int sx,
                                 int sy, int sw, int sh, int palette) {
  // The source size goes through uncapped here, unlike in draw and drawTiled, so the caller must
  // keep it within the frame.
  if (bitmap)
    bitmap->drawScaled(target, dx, dy, dw, dh, satAdd(originX, sx), satAdd(originY, sy), sw, sh,
                       palette);
}

void VX_BitmapFrameI::drawTiled(VX_ddSurface* target, int x, int y, int w, int h, int sx, int sy,
                                int tileWidth, int tileHeight, int palette) {
  if (bitmap)
    bitmap->drawTiled(target, x, y, w, h, satAdd(originX, sx), satAdd(originY, sy),
                      std::min(width, tileWidth), std::min(height, tileHeight), palette);
}

void VX_BitmapFrameI::readRow(int row, std::uint32_t* out) const {
  if (bitmap) bitmap->readRow(satAdd(originY, row), out);
}

void VX_BitmapFrameI::getPixelIndex(int x, int y, std::uint8_t* out) const {
  if (bitmap) bitmap->getPixelIndex(satAdd(originX, x), satAdd(originY, y), out);
}

VX_AnimatedBitmapI::VX_AnimatedBitmapI(_VX_DisplayDeviceI* device, VX_AnimatedImageI* image) {
  if (!device || !image) return;
  frameCount_ = image->frameCount();
  frameRate_ = image->getFrameRate();
  // A base image means that all frames lie on one sheet, which is converted once as the composite;
  // the frames are then mere rectangles on it.
  if (VX_ImageI* base = image->baseImage()) {
    composite_ = std::make_unique<VX_StaticBitmapI>(device, base, "compositeBitmap");
    frameWidth_ = image->getWidth();
    frameHeight_ = image->getHeight();
    transparent_ = image->isTransparent();
    // Origins are multiplied in 64 bits and held between 0 and the int maximum, so damaged counts
    // or sizes cannot overflow; a frame that lands beyond the sheet is dropped when it is drawn.
    const auto clampInt = [](std::int64_t v) {
      return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
    };
    int column = 0, row = 0;
    for (int i = 0; i < frameCount_; ++i) {
      frames_.push_back(std::make_unique<VX_BitmapFrameI>(
          clampInt(std::int64_t{column} * frameWidth_), clampInt(std::int64_t{row} * frameHeight_),
          frameWidth_, frameHeight_, composite_.get(), 0));
      // Frames run left to right, then down: with 4 columns, frame 5 is at column 1, row 1, and
      // with frames of 32 by 32 its origin is 32, 32.
      if (++column == image->columns()) {
        column = 0;
        ++row;
      }
    }
    return;
  }
  VX_ImageFrameI* first = nullptr;
  // The first frame that has an image speaks for the whole animation: its size, transparency and
  // palette use are taken for all. If there is none, no frames are built.
  for (int i = 0; i < frameCount_ && !first; ++i)
    if (VX_ImageFrameI* f = image->frameAt(i); f && f->image()) first = f;
  if (!first) return;
  if (first->isPalettized()) {
    // One conversion for all frames: the image's palettes, else the first frame's own table.
    if (image->getPaletteSet())
      palettes_.reset(VX_StaticBitmapI::convertPalettes(device, image));
    else
      palettes_.reset(VX_StaticBitmapI::convertPalettes(device, first->image()));
  }
  frameWidth_ = first->getWidth();
  frameHeight_ = first->getHeight();
  transparent_ = first->isTransparent();
  for (int i = 0; i < frameCount_; ++i) {
    VX_ImageFrameI* f = image->frameAt(i);
    // A frame without an image gets no entry, so frames_ can be shorter than frameCount_ and
    // frame() has to check against what was built.
    if (!f || !f->image()) continue;
    auto* bitmap = palettes_ ? new VX_StaticBitmapI(device, f->image(), "", palettes_.get())
                             : new VX_StaticBitmapI(device, f->image(), "");
    frames_.push_back(std::make_unique<VX_BitmapFrameI>(0, 0, bitmap->getWidth(),
                                                        bitmap->getHeight(), bitmap, 1));
  }
}

VX_AnimatedBitmapI::~VX_AnimatedBitmapI() {
  // Frames go before what they point to: the composite sheet, and the shared palette set, which as
  // a member is destroyed only after this body has run.
  frames_.clear();
  composite_.reset();
}

VX_BitmapFrameI* VX_AnimatedBitmapI::frame(int n) const {
  if (n < 0 || n >= builtFrames()) return nullptr;
  return frames_[static_cast<std::size_t>(n)].get();
}

// Answers for all frames in the palette queries, readRow and getPixelIndex. With a sheet it is the
// entire sheet, so rows and coordinates given to those count from the sheet's corner, not from a
// frame's.
VX_StaticBitmapI* VX_AnimatedBitmapI::representative() const {
  if (composite_) return composite_.get();
  return frames_.empty() ? nullptr : frames_[0]->bitmap;
}

int VX_AnimatedBitmapI::isPaletted() const {
  VX_StaticBitmapI* b = representative();
  return b ? b->isPaletted() : 0;
}

int VX_AnimatedBitmapI::getPaletteCount() const {
  VX_StaticBitmapI* b = representative();
  return b ? b->getPaletteCount() : 0;
}

void VX_AnimatedBitmapI::readRow(int row, std::uint32_t* out) const {
  if (VX_StaticBitmapI* b = representative()) b->readRow(row, out);
}

void VX_AnimatedBitmapI::getPixelIndex(int x, int y, std::uint8_t* out) const {
  if (VX_StaticBitmapI* b = representative()) b->getPixelIndex(x, y, out);
}

// Unlike createStaticBitmap this gives null for a missing device or image. Otherwise the caller
// owns the result.
VX_AnimatedBitmapI* createAnimatedBitmap(_VX_DisplayDeviceI* device, VX_AnimatedImageI* image) {
  if (!device || !image) return nullptr;
  return new VX_AnimatedBitmapI(device, image);
}

namespace {
// Whole milliseconds per frame, rounded down: 15 frames per second give 66. A rate of 0 gets a
// very long interval instead of a division by zero.
int intervalFor(int fps) { return fps == 0 ? 1000000 : 1000 / fps; }
}  // namespace

VX_AnimationI::VX_AnimationI(VX_AnimatedBitmapI* animatedBitmap, int ownsAnimatedBitmap)
    : animatedBitmap_(animatedBitmap), ownsAnimatedBitmap_(ownsAnimatedBitmap) {
  // The animation starts at the picture's own rate; setFrameRate changes it for this animation
  // only, so several can play one animated bitmap at different speeds.
  framesPerSecond_ = animatedBitmap ? animatedBitmap->frameRate() : 0;
  frameInterval_ = intervalFor(framesPerSecond_);
}

VX_AnimationI::~VX_AnimationI() {
  if (ownsAnimatedBitmap_) delete animatedBitmap_;
}

void VX_AnimationI::setFrameRate(int fps) {
  // The rate and the interval are two forms of one value and must be set together.
  framesPerSecond_ = fps;
  frameInterval_ = intervalFor(fps);
}

int VX_AnimationI::getFrameCount() const {
  return animatedBitmap_ ? animatedBitmap_->frameCount() : 0;
}

void VX_AnimationI::setFrame(int n) {
  // A number out of range is ignored, not clamped: the current frame stays.
  if (n != currentFrame_ && n >= 0 && n < getFrameCount()) currentFrame_ = n;
}

// Steps one frame and wraps: of 8 frames, 7 is followed by 0. It does not look at the interval, so
// the caller decides when a frame is due.
void VX_AnimationI::nextFrame() {
  const int count = getFrameCount();
  if (count <= 0) return;
  currentFrame_ = currentFrame_ + 1 >= count ? 0 : currentFrame_ + 1;
}

void VX_AnimationI::previousFrame() {
  const int count = getFrameCount();
  if (count <= 0) return;
  // Wraps the other way: before frame 0 comes the last one, 7 of 8.
  currentFrame_ = currentFrame_ - 1 < 0 ? count - 1 : currentFrame_ - 1;
}

void VX_AnimationI::draw(VX_ddSurface* target, int dx, int dy, int sx, int sy, int width,
                         int height, int palette) {
  VX_LogBltEngine("VX_AnimationI::draw\n");
  if (!animatedBitmap_) return;
  // The default has to be filled in here: a 0 passed on would reach the still bitmap, where it
  // means the whole bitmap, and for a sheet that is all the frames.
  if (width == 0) width = animatedBitmap_->frameWidth();
  if (height == 0) height = animatedBitmap_->frameHeight();
  // A number with no built frame gives null, and nothing is drawn.
  if (VX_BitmapFrameI* f = animatedBitmap_->frame(currentFrame_))
    f->draw(target, dx, dy, sx, sy, width, height, palette);
}

void VX_AnimationI::drawScaled(VX_ddSurface* target, int dx, int dy, int dw, int dh, int sx, int sy,
                               int sw, int sh, int palette) {
  VX_LogBltEngine("VX_AnimationI::drawScaled\n");
  if (!animatedBitmap_) return;
  if (VX_BitmapFrameI* f = animatedBitmap_->frame(currentFrame_))
    f->drawScaled(target, dx, dy, dw, dh, sx, sy, sw, sh, palette);
}

void VX_AnimationI::drawTiled(VX_ddSurface* target, int x, int y, int width, int height, int sx,
                              int sy, int tileWidth, int tileHeight, int palette) {
  VX_LogBltEngine("VX_AnimationI::drawTiled\n");
  if (!animatedBitmap_) return;
  if (tileWidth == 0) tileWidth = animatedBitmap_->frameWidth();
  if (tileHeight == 0) tileHeight = animatedBitmap_->frameHeight();
  if (VX_BitmapFrameI* f = animatedBitmap_->frame(currentFrame_))
    f->drawTiled(target, x, y, width, height, sx, sy, tileWidth, tileHeight, palette);
}

// The size is that of one frame, even when the frames share a sheet.
int VX_AnimationI::getWidth() const { return animatedBitmap_ ? animatedBitmap_->frameWidth() : 0; }
int VX_AnimationI::getHeight() const {
  return animatedBitmap_ ? animatedBitmap_->frameHeight() : 0;
}
int VX_AnimationI::isTransparent() const {
  return animatedBitmap_ ? animatedBitmap_->isTransparent() : 0;
}
int VX_AnimationI::isPaletted() const {
  return animatedBitmap_ ? animatedBitmap_->isPaletted() : 0;
}
int VX_AnimationI::getPaletteCount() const {
  return animatedBitmap_ ? animatedBitmap_->getPaletteCount() : 0;
}
// The current frame plays no part here or in getPixelIndex: both read the animated bitmap's
// representative, whichever frame is showing.
void VX_AnimationI::readRow(int row, std::uint32_t* out) const {
  if (animatedBitmap_) animatedBitmap_->readRow(row, out);
}
void VX_AnimationI::getPixelIndex(int x, int y, std::uint8_t* out) const {
  if (animatedBitmap_) animatedBitmap_->getPixelIndex(x, y, out);
}

VX_Bitmap::VX_Bitmap(VX_BitmapI* body, bool ownsBody) : VX_Object(body), ownsBody_(ownsBody) {}

VX_Bitmap::~VX_Bitmap() {
  // A borrowed body must be let go before the base destructor runs, so that it stays with its real
  // owner.
  if (!ownsBody_) releaseBody();
}

void VX_Bitmap::clipRect(int* x, int* y, int* width, int* height) const {
  if (!x || !y || !width || !height) return;
  const int W = getWidth(), H = getHeight();
  // The position is moved inside first because the size is cut against it. With W = 100, x = 90
  // and width = 30 give width 10, and x = 120 becomes 99 with width 1. A negative x becomes 0 and
  // the width is not shortened by the part cut off.
  if (*x < 0) *x = 0;
  if (*y < 0) *y = 0;
  if (*x >= W) *x = W - 1;
  if (*y >= H) *y = H - 1;
  if (*x + *width > W) *width = W - *x;
  if (*y + *height > H) *height = H - *y;
}

void VX_Bitmap::draw(VX_ddSurface* target, int dx, int dy, int sx, int sy, int width, int height,
                     int palette) const {
  if (VX_BitmapI* b = bitmapBody()) b->draw(target, dx, dy, sx, sy, width, height, palette);
}

void VX_Bitmap::drawScaled(VX_ddSurface* target, int dx, int dy, int dw, int dh, int sx, int sy,
                           int sw, int sh, int palette) const {
  if (VX_BitmapI* b = bitmapBody()) b->drawScaled(target, dx, dy, dw, dh, sx, sy, sw, sh, palette);
}

void VX_Bitmap::drawTiled(VX_ddSurface* target, int x, int y, int width, int height, int sx, int sy,
                          int tileWidth, int tileHeight, int palette) const {
  if (VX_BitmapI* b = bitmapBody())
    b->drawTiled(target, x, y, width, height, sx, sy, tileWidth, tileHeight, palette);
}

VX_StaticBitmap::VX_StaticBitmap(VX_StaticBitmapI* body, bool ownsBody)
    : VX_Bitmap(body, ownsBody) {}

// Expands to two statements, a declaration and a return, so it can only be the entire body of a
// method. A handle without a body answers 0.
#define FORWARD(call)           \
  VX_BitmapI* b = bitmapBody(); \
  return b ? b->call : 0

int VX_StaticBitmap::getWidth() const { FORWARD(getWidth()); }
int VX_StaticBitmap::getHeight() const { FORWARD(getHeight()); }
int VX_StaticBitmap::isTransparent() const { FORWARD(isTransparent()); }
int VX_StaticBitmap::getPaletteCount() const { FORWARD(getPaletteCount()); }
int VX_StaticBitmap::isPaletted() const { FORWARD(isPaletted()); }
int VX_Animation::getWidth() const { FORWARD(getWidth()); }
int VX_Animation::getHeight() const { FORWARD(getHeight()); }
int VX_Animation::isTransparent() const { FORWARD(isTransparent()); }
int VX_Animation::getPaletteCount() const { FORWARD(getPaletteCount()); }
int VX_Animation::isPaletted() const { FORWARD(isPaletted()); }
#undef FORWARD

VX_AnimatedBitmap::VX_AnimatedBitmap(VX_AnimatedBitmapI* body) : VX_Object(body) {}

// The new body never owns the animated bitmap's body, which belongs to its own handle; owns
// decides only whether that handle is deleted with this one. Without a usable animated bitmap
// there is no body, and the methods below do nothing or return 0.
VX_Animation::VX_Animation(VX_AnimatedBitmap* animatedBitmap, int owns)
    : VX_Bitmap(animatedBitmap && animatedBitmap->animatedBody()
                    ? new VX_AnimationI(animatedBitmap->animatedBody(), 0)
                    : nullptr,
                true),
      animatedBitmap_(owns ? animatedBitmap : nullptr) {}

VX_Animation::~VX_Animation() {
  // The animation body goes first: it refers to the animated bitmap's body.
  resetBody(nullptr);
  // Null when the animated bitmap was only borrowed, and deleting null does nothing.
  delete animatedBitmap_;
}

void VX_Animation::setFrameRate(int fps) {
  if (auto* b = animationBody()) b->setFrameRate(fps);
}
int VX_Animation::getFrameRate() const {
  auto* b = animationBody();
  return b ? b->getFrameRate() : 0;
}
int VX_Animation::getFrameCount() const {
  auto* b = animationBody();
  return b ? b->getFrameCount() : 0;
}
int VX_Animation::getCurrentFrame() const {
  auto* b = animationBody();
  return b ? b->getCurrentFrame() : 0;
}
void VX_Animation::setFrame(int n) {
  if (auto* b = animationBody()) b->setFrame(n);
}
void VX_Animation::nextFrame() {
  if (auto* b = animationBody()) b->nextFrame();
}
void VX_Animation::previousFrame() {
  if (auto* b = animationBody()) b->previousFrame();
}

VX_BitmapI* VX_Bitmap::bitmapBody() const { return bodyOf<VX_BitmapI>(*this); }
VX_AnimatedBitmapI* VX_AnimatedBitmap::animatedBody() const {
  return bodyOf<VX_AnimatedBitmapI>(*this);
}
VX_AnimationI* VX_Animation::animationBody() const { return bodyOf<VX_AnimationI>(*this); }
