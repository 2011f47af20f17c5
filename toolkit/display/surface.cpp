// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "toolkit/display/debug_log.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/pixel_access_p.h"

namespace {

// Accepts a rectangle only when it is non-empty and lies wholly inside; nothing is clipped. On a
// 640 wide surface right = 640 passes and 641 is refused, as is left == right. The copy and fill
// loops below do no bounds checks of their own and rely on this one.
bool insideSurface(const VX_Rect& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
         r.bottom <= height;
}

// Right and bottom are exclusive, so rectangles that merely touch do not overlap: columns 0 to 10
// and 10 to 20 give 10 < 10, which is false.
bool overlaps(const VX_Rect& a, const VX_Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Writes one destination row, taking pixel i from source column columns[i]. The pixel size is a
// template argument so that the choice is made once per row in copyPixels and not once per pixel.
template <int Bytes>
void scaledRow(std::uint8_t* dst, const std::uint8_t* src, const int* columns, int count,
               bool keyed, VX_ColorKey key) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t v = vx_pixel::load<Bytes>(src + columns[i] * Bytes);
    // Both ends of the key range count as transparent. A skipped pixel leaves what the destination
    // already holds.
    if (keyed && v >= key.low && v <= key.high) continue;
    vx_pixel::store<Bytes>(dst + i * Bytes, v);
  }
}

template <int Bytes>
void fillRow(std::uint8_t* dst, int count, std::uint32_t value) {
  for (int i = 0; i < count; ++i) vx_pixel::store<Bytes>(dst + i * Bytes, value);
}

}  // namespace

// Only records what is wanted. The pixels come from allocate(), which can fail, so surfaces are
// made through the create functions, which return null in that case.
VX_ddSurface::VX_ddSurface(_VX_DisplayDeviceI* device, const VX_SurfaceDescription& description,
                           const char* name)
    : device_(device), description_(description) {
  std::strncpy(name_, name ? name : "", sizeof name_ - 1);
}

VX_ddSurface::~VX_ddSurface() { release(); }

// Leaves the surface without memory but with its description, so allocate() can build it again.
// Resetting the back buffer also ends the memory that wrappers from getBackSurface point into;
// they must not be used after this.
void VX_ddSurface::release() {
  // Whatever was presented last no longer matches this surface, so the next present must not rely
  // on a list of changes.
  pixelsHandedOut_ = true;
  backBuffer_.reset();
  // A wrapper made by getBackSurface only borrows its pixels: it drops the pointer below and frees
  // nothing.
  if (ownsMemory_) memory_.reset();
  pixels_ = nullptr;
}

// Builds the memory from description_, for a new surface and for recreate() alike. The old memory
// goes first, so a false return leaves pixels_ null, which the copy and fill methods test for. New
// pixels start at zero; earlier contents are not carried over.
bool VX_ddSurface::allocate() {
  release();
  // Remembered even when the surface has a format of its own, because guardDisplayFormat compares
  // the device with this value to notice a change of display depth.
  displayFormat_ = device_ ? device_->displayFormat() : description_.format;
  format_ = description_.hasFormat ? description_.format : displayFormat_;
  if (format_.bitCount != 8 && format_.bitCount != 15 && format_.bitCount != 16 &&
      format_.bitCount != 24 && format_.bitCount != 32) {
    return false;
  }
  int w = description_.width, h = description_.height;
  // A surface that is not offscreen may leave both sizes at 0 to take the device's size. With only
  // one of them 0 the check below refuses it.
  if (description_.kind != VX_SurfaceDescription::Kind::Offscreen && w == 0 && h == 0 && device_) {
    w = device_->width();
    h = device_->height();
  }
  // The limits also keep int offsets in range: 16384 pixels of 4 bytes give a pitch of 65536, and
  // 65536 * 16384 is 2^30. The pitch is rounded up to a multiple of 4, so 5 pixels of 3 bytes take
  // (15 + 3) & ~3 = 16 bytes.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  // Rows start on 4-byte boundaries, as the platform's surfaces do.
  pitch_ = (w * format_.bytesPerPixel() + 3) & ~3;
  // Four bytes of slack after the last row let pixel loops load whole words at any pixel.
  memory_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(pitch_) * h + 4]());
  // The nothrow allocation reports failure as null, so running out of memory becomes a plain false
  // here and not an exception.
  if (!memory_) return false;
  pixels_ = memory_.get();
  ownsMemory_ = 1;
  width_ = w;
  height_ = h;
  formatInfo_ = VX_MakeFormatInfo(format_);
  backBuffered_ = description_.backBufferCount > 0;
  hasColorKey_ = description_.useKey;
  colorKey_ = description_.key;
  // A key given as a colour has a different native value in each pixel format, so it is mapped
  // anew on every allocation. Low and high become the same value: exactly one colour is
  // transparent.
  if (hasColorKey_ && description_.keyFromTriple) {
    const std::uint32_t key = VX_MapColorToFormat(format_, description_.keyTriple);
    colorKey_ = {key, key};
    description_.key = colorKey_;
  }
  // The back buffer is a surface of its own with the same size and format, hence the same pitch,
  // which flip() relies on to copy both as one block. Its count of 0 stops it from making a back
  // buffer in turn.
  if (backBuffered_) {
    VX_SurfaceDescription back = description_;
    back.kind = VX_SurfaceDescription::Kind::Offscreen;
    back.width = w;
    back.height = h;
    back.backBufferCount = 0;
    backBuffer_.reset(new VX_ddSurface(device_, back, "backSurface"));
    // Failing to get a back buffer does not fail the surface. It is left without one, and flip()
    // then returns kVX_Failed and getBackSurface null.
    if (!backBuffer_->allocate()) backBuffer_.reset();
  }
  return true;
}

// Constructs, then allocates. When allocation fails the unique_ptr destroys the half-built surface
// and the caller gets null.
std::unique_ptr<VX_ddSurface> VX_ddSurface::create(_VX_DisplayDeviceI* device,
                                                   const VX_SurfaceDescription& description,
                                                   const char* name) {
  std::unique_ptr<VX_ddSurface> surface(new VX_ddSurface(device, description, name));
  if (!surface->allocate()) return nullptr;
  VX_LogBltEngine("  VX_ddSurface(%s): create - %d x %d\n", surface->name_, surface->width_,
                  surface->height_);
  return surface;
}

std::unique_ptr<VX_ddSurface> VX_ddSurface::createOffscreen(
    _VX_DisplayDeviceI* device, int width, int height, const VX_PixelFormat* format, bool useKey,
    VX_ColorKey key, const char* name, const VX_ddSurface* reference) {
  VX_SurfaceDescription description;
  description.width = width;
  description.height = height;
  description.useKey = useKey;
  description.key = key;
  // An explicit format wins over the reference's. The reference serves only while it has memory;
  // with neither there is no format to use and the result is null.
  if (format) {
    description.format = *format;
  } else if (reference && reference->hasMemory()) {
    description.format = reference->format();
  } else {
    return nullptr;
  }
  // A surface in the display's own format keeps following it when the display changes.
  description.hasFormat = !(device && description.format == device->displayFormat());
  return create(device, description, name);
}

// Copies the format and device of the reference, not its pixels: the new surface starts zeroed. A
// reference without memory gives null through createOffscreen.
std::unique_ptr<VX_ddSurface> VX_ddSurface::createCopiedSurface(const VX_ddSurface* reference,
                                                                int width, int height, bool useKey,
                                                                VX_ColorKey key) {
  if (!reference) return nullptr;
  return createOffscreen(reference->getDevice(), width, height, nullptr, useKey, key,
                         "copiedSurface", reference);
}

// Makes an empty surface whose colour key is the given colour, ready for the caller to draw into.
std::unique_ptr<VX_ddSurface> VX_ddSurface::createKeyedCopy(const VX_ddSurface* reference,
                                                            VX_ColorTriple color, int width,
                                                            int height) {
  if (!reference || !reference->hasMemory()) return nullptr;
  const std::uint32_t key = reference->getDevice()
                                ? reference->getDevice()->mapColor(color)
                                : VX_MapColorToFormat(reference->format(), color);
  auto surface = createCopiedSurface(reference, width, height, true, {key, key});
  if (surface) {
    // The first allocation already used the native key worked out above. Keeping the colour itself
    // lets allocate() work the key out again if the surface is later remade in another format.
    surface->description_.keyFromTriple = true;
    surface->description_.keyTriple = color;
  }
  return surface;
}

// Returns a second surface object over the back buffer's own pixels, so drawing into it is drawing
// into the back buffer. The caller owns the wrapper but not the memory, which lasts only until the
// front surface is released or recreated.
std::unique_ptr<VX_ddSurface> VX_ddSurface::getBackSurface(VX_ddSurface* surface) {
  if (!surface || !surface->backBuffer_) return nullptr;
  VX_ddSurface* back = surface->backBuffer_.get();
  std::unique_ptr<VX_ddSurface> wrapper(
      new VX_ddSurface(surface->device_, back->description_, "backSurface"));
  // Set to 0 so that release() leaves the memory alone and recreate() refuses.
  wrapper->ownsMemory_ = 0;
  wrapper->pixels_ = back->pixels_;
  wrapper->pitch_ = back->pitch_;
  wrapper->format_ = back->format_;
  wrapper->formatInfo_ = back->formatInfo_;
  wrapper->width_ = back->width_;
  wrapper->height_ = back->height_;
  wrapper->displayFormat_ = back->displayFormat_;
  return wrapper;
}

// Gives direct access to the pixels; null means the surface has no memory. Rows are pitch bytes
// apart, which can be more than width times pixel size.
std::uint8_t* VX_ddSurface::lock(int* pitch) {
  // Writes through this pointer cannot be tracked, so the next present has to treat the whole
  // frame as changed.
  pixelsHandedOut_ = true;
  if (pitch) *pitch = pitch_;
  return pixels_;
}

int VX_ddSurface::recreate() {
  // A wrapper of borrowed memory cannot make it again; it keeps what it has.
  if (!ownsMemory_) return kVX_Failed;
  return allocate() ? kVX_Ok : kVX_Failed;
}

// A surface that cannot be made again is left without memory, and the copy that follows fails
// for it with kVX_Failed: that is the status its caller gets.
void VX_ddSurface::guardDisplayFormat() {
  // Only the bit count is compared. A remade surface is zeroed, so its earlier picture is gone and
  // has to be drawn again.
  if (device_ && device_->getBitCount() != displayFormat_.bitCount) static_cast<void>(recreate());
}

// The copy beneath every blit in these classes: checks, then an opaque, keyed or scaled transfer.
// All checks come before the first write, so a failing call changes no pixel.
int VX_ddSurface::copyPixels(VX_ddSurface* source, const VX_Rect& sourceRect,
                             const VX_Rect& destRect, std::uint32_t flags) {
  if (!pixels_ || !source || !source->pixels_) return kVX_Failed;
  if (!insideSurface(sourceRect, source->width_, source->height_) ||
      !insideSurface(destRect, width_, height_)) {
    return kVX_InvalidRect;
  }
  const int bytes = format_.bytesPerPixel();
  // Pixels are moved as raw values with no colour conversion, so both surfaces must at least agree
  // in bytes per pixel.
  if (source->format_.bytesPerPixel() != bytes) return kVX_Failed;
  const bool keyed = (flags & kVX_BltKeySrc) != 0;
  // The key belongs to the source, not the destination; asking for a keyed copy from a source
  // without one is an error and not an opaque copy.
  if (keyed && !source->hasColorKey_) return kVX_Failed;
  const VX_ColorKey key = source->colorKey_;

  const int sw = sourceRect.width(), sh = sourceRect.height();
  const int dw = destRect.width(), dh = destRect.height();

  // A copy within one surface whose rectangles overlap reads from a snapshot.
  std::vector<std::uint8_t> snapshot;
  const std::uint8_t* srcBase =
      source->pixels_ + sourceRect.top * source->pitch_ + sourceRect.left * bytes;
  int srcPitch = source->pitch_;
  // Writing in place could overwrite source rows before they are read, and memcpy does not allow
  // overlapping ranges. The snapshot holds the source rectangle alone, packed without row padding,
  // so the source pitch becomes sw * bytes.
  if (source == this && overlaps(sourceRect, destRect)) {
    srcPitch = sw * bytes;
    snapshot.resize(static_cast<std::size_t>(srcPitch) * sh);
    for (int y = 0; y < sh; ++y) {
      std::memcpy(snapshot.data() + y * srcPitch, srcBase + y * source->pitch_, srcPitch);
    }
    srcBase = snapshot.data();
  }
  std::uint8_t* dstBase = pixels_ + destRect.top * pitch_ + destRect.left * bytes;

  if (sw == dw && sh == dh) {
    // Rows are copied singly because the two pitches may differ and the bytes beside the rectangle
    // must stay untouched.
    if (!keyed) {
      for (int y = 0; y < dh; ++y) {
        std::memcpy(dstBase + y * pitch_, srcBase + y * srcPitch,
                    static_cast<std::size_t>(dw) * bytes);
      }
      return kVX_Ok;
    }
    vx_pixel::keyedCopy(bytes, dstBase, pitch_, srcBase, srcPitch, dw, dh, key);
    return kVX_Ok;
  }

  // Nearest-pixel scaling, rounding down. The source columns are the same for every row, so they
  // are computed once: 3 pixels stretched to 5 read columns 0, 0, 1, 1, 2, and 4 shrunk to 2 read
  // 0 and 2.
  std::vector<int> columns(dw);
  for (int x = 0; x < dw; ++x) {
    columns[x] = static_cast<int>(static_cast<std::int64_t>(x) * sw / dw);
  }
  for (int y = 0; y < dh; ++y) {
    // The same rule for rows. As y is at most dh - 1, sy stays below sh and the read stays inside
    // the source rectangle.
    const int sy = static_cast<int>(static_cast<std::int64_t>(y) * sh / dh);
    std::uint8_t* d = dstBase + y * pitch_;
    const std::uint8_t* s = srcBase + sy * srcPitch;
    switch (bytes) {
      case 1: scaledRow<1>(d, s, columns.data(), dw, keyed, key); break;
      case 2: scaledRow<2>(d, s, columns.data(), dw, keyed, key); break;
      case 3: scaledRow<3>(d, s, columns.data(), dw, keyed, key); break;
      default: scaledRow<4>(d, s, columns.data(), dw, keyed, key); break;
    }
  }
  return kVX_Ok;
}

// Takes a value already in this surface's pixel format. The first row is filled pixel by pixel and
// then serves as the pattern copied to the rows under it.
int VX_ddSurface::fillPixels(const VX_Rect& rect, std::uint32_t nativeColor) {
  if (!pixels_) return kVX_Failed;
  if (!insideSurface(rect, width_, height_)) return kVX_InvalidRect;
  const int bytes = format_.bytesPerPixel();
  const int count = rect.width();
  std::uint8_t* first = pixels_ + rect.top * pitch_ + rect.left * bytes;
  switch (bytes) {
    case 1: std::memset(first, static_cast<int>(nativeColor & 0xFF), count); break;
    case 2: fillRow<2>(first, count, nativeColor); break;
    case 3: fillRow<3>(first, count, nativeColor); break;
    default: fillRow<4>(first, count, nativeColor); break;
  }
  for (int y = rect.top + 1; y < rect.bottom; ++y) {
    std::memcpy(pixels_ + y * pitch_ + rect.left * bytes, first,
                static_cast<std::size_t>(count) * bytes);
  }
  return kVX_Ok;
}

// Runs copyPixels until it gives something other than kVX_StillDrawing. A lost result leads to one
// repeated copy within the same pass. returnLost decides only whether a second loss is returned at
// once or is logged as an error first; the caller gets kVX_Lost either way.
int VX_ddSurface::recoverAndRepeat(VX_ddSurface* source, const VX_Rect& sourceRect,
                                   const VX_Rect& destRect, std::uint32_t flags, const char* what,
                                   bool returnLost) {
  for (;;) {
    int result = copyPixels(source, sourceRect, destRect, flags);
    if (result == kVX_Ok) return kVX_Ok;
    if (result == kVX_Lost) {
      // Whether either could be made again shows in the copy that follows.
      if (isLost()) static_cast<void>(recreate());
      if (isLost()) static_cast<void>(source->recreate());
      result = copyPixels(source, sourceRect, destRect, flags);
      if (result == kVX_Lost && returnLost) return result;
    }
    if (result != kVX_Ok && result != kVX_StillDrawing) {
      VX_LogBltEngine("  VX_ddSurface(%s): %s ERROR!\n", name_, what);
    }
    if (result != kVX_StillDrawing) return result;
  }
}

// A null source or missing memory ends as kVX_Failed here, from copyPixels, whereas bltRegular2
// treats the same case as nothing to do.
int VX_ddSurface::bltRectangle(VX_ddSurface* source, const VX_Rect& s, const VX_Rect& d,
                               std::uint32_t flags) {
  VX_LogBltEngine("  VX_ddSurface(%s): bltRectangle srcRect=(%d,%d-%d,%d), dstRect=(%d,%d-%d,%d)\n",
                  name_, s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom);
  guardDisplayFormat();
  if (source) source->guardDisplayFormat();
  return recoverAndRepeat(source, s, d, flags, "bltRectangle", false);
}

int VX_ddSurface::bltRegular2(const VX_Rect& d, VX_ddSurface* source, const VX_Rect& s,
                              std::uint32_t flags, const void* /*effects*/) {
  // Missing memory on either side counts as success with nothing drawn. The test comes before the
  // format guards, so a surface that loses its memory in them still reports kVX_Failed.
  if (!source || !source->pixels_ || !pixels_) return kVX_Ok;
  VX_LogBltEngine("  VX_ddSurface(%s): bltRegular2 srcRect=(%d,%d-%d,%d), dstRect=(%d,%d-%d,%d)\n",
                  name_, s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom);
  guardDisplayFormat();
  source->guardDisplayFormat();
  return recoverAndRepeat(source, s, d, flags, "bltRegular2", true);
}

// Turns position and size into rectangles for an unscaled copy. A zero size is a successful no-op,
// since the rectangle check would refuse it; a negative one does reach that check and gives
// kVX_InvalidRect when both surfaces have memory.
int VX_ddSurface::blt(VX_ddSurface* source, int dx, int dy, int sx, int sy, int width, int height,
                      int keyed) {
  if (width == 0 || height == 0) return kVX_Ok;
  return bltRegular2({dx, dy, dx + width, dy + height}, source, {sx, sy, sx + width, sy + height},
                     keyed ? kVX_BltKeySrc : 0, nullptr);
}

// Source and destination sizes may differ, and copyPixels does the stretching. No key flag is
// passed, so scaled copies are always opaque.
int VX_ddSurface::bltScaled(VX_ddSurface* source, int dx, int dy, int dw, int dh, int sx, int sy,
                            int sw, int sh) {
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return kVX_Ok;
  return bltRegular2({dx, dy, dx + dw, dy + dh}, source, {sx, sy, sx + sw, sy + sh}, 0, nullptr);
}

// Repeats the tile from the top left and cuts it at the right and bottom edges. A 64 x 64 tile
// over 150 x 100 gives columns 64, 64 and 22 wide, in bands 64 and 36 high.
int VX_ddSurface::bltTiled(VX_ddSurface* source, int x, int y, int width, int height, int sx,
                           int sy, int tileWidth, int tileHeight, int keyed) {
  // A tile without size could not advance the loops below.
  if (tileWidth <= 0 || tileHeight <= 0) return kVX_Ok;
  int status = kVX_Ok;
  // Below the first band of tiles every row repeats the row one tile height above, so an opaque
  // tiling that lies wholly inside both surfaces draws that band tile by tile and then copies
  // whole rows downwards: the same pixels from one wide copy per row instead of a blit per tile.
  // A surface that shows every blit, or an open blit log, keeps one blit per tile.
  const bool repeatRows =
      !keyed && height > tileHeight &&
      copiesRowsDown(source, x, y, width, height, sx, sy, std::min(tileWidth, width), tileHeight);
  int ty = 0;
  if (repeatRows) {
    for (int tx = 0; tx < width && status == kVX_Ok; tx += tileWidth)
      status = blt(source, x + tx, y, sx, sy, std::min(tileWidth, width - tx), tileHeight, 0);
    if (status == kVX_Ok) {
      // Measured after the band is drawn, because blt may have remade this surface with another
      // pixel size.
      const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel();
      // Goes downwards so that each row read is already complete: with tiles 64 high, row 64
      // copies row 0 and row 128 copies row 64.
      for (int r = tileHeight; r < height; ++r)
        std::memcpy(row(y + r) + x * bytesPerPixel(), row(y + r - tileHeight) + x * bytesPerPixel(),
                    rowBytes);
      return kVX_Ok;
    }
    // Something refused a tile: the rest goes tile by tile, as without the shortcut.
    status = kVX_Ok;
  }
  for (; ty < height; ty += tileHeight) {
    const int h = std::min(tileHeight, height - ty);
    for (int tx = 0; tx < width; tx += tileWidth) {
      const int w = std::min(tileWidth, width - tx);
      // A refused tile does not stop the others. The status returned is that of the last tile that
      // failed, or kVX_Ok if none did.
      const int result = blt(source, x + tx, y + ty, sx, sy, w, h, keyed);
      if (result != kVX_Ok) status = result;
    }
  }
  return status;
}

// Tells whether bltTiled may replace blits by row copies. Every condition for a blit to succeed is
// checked beforehand, for the whole target area and for one tile, because the row copies check
// nothing themselves.
bool VX_ddSurface::copiesRowsDown(const VX_ddSurface* source, int x, int y, int width, int height,
                                  int sx, int sy, int tileWidth, int tileHeight) const {
  if (showsEachBlit() || isBltEngineLogOpen() || !source || !pixels_ || !source->pixels_)
    return false;
  if (source->bytesPerPixel() != bytesPerPixel()) return false;
  if (!insideSurface({x, y, x + width, y + height}, width_, height_) ||
      !insideSurface({sx, sy, sx + tileWidth, sy + tileHeight}, source->width_, source->height_))
    return false;
  // The rows copied downwards must not be the tile's own memory.
  const std::uint8_t* from = source->pixels_;
  // Compares the complete memory ranges of both surfaces and not just the rectangles. This also
  // catches a back-surface wrapper, which is a different object over the same pixels.
  const std::uint8_t* fromEnd =
      source->pixels_ + static_cast<std::ptrdiff_t>(source->pitch_) * source->height_;
  const std::uint8_t* to = pixels_;
  const std::uint8_t* toEnd = pixels_ + static_cast<std::ptrdiff_t>(pitch_) * height_;
  return fromEnd <= to || toEnd <= from;
}

// The colour is a native pixel value, unlike the triple fillSurface takes. A null rectangle or a
// surface without memory is logged and reported as kVX_Ok, so success does not prove that anything
// was drawn.
int VX_ddSurface::fillRect(const VX_Rect* rect, std::uint32_t color) {
  VX_LogBltEngine("  VX_ddSurface(%s): fillRect  fillColor=%x, rect=(%d,%d - %d,%d)\n", name_,
                  color, rect ? rect->left : 0, rect ? rect->top : 0, rect ? rect->right : 0,
                  rect ? rect->bottom : 0);
  if (!pixels_ || !rect) {
    VX_LogBltEngine("  VX_ddSurface(%s): fillRect  ABORTED!\n", name_);
    return kVX_Ok;
  }
  for (;;) {
    int result = fillPixels(*rect, color);
    if (result == kVX_Ok) return kVX_Ok;
    if (result == kVX_Lost) {
      // Whether the memory could be made again shows in the fill that follows.
      static_cast<void>(recreate());
      result = fillPixels(*rect, color);
      if (result != kVX_Ok) return result;
      continue;
    }
    if (result == kVX_StillDrawing) continue;
    VX_LogBltEngine("  VX_ddSurface(%s): fillRect  FAILED!\n", name_);
    return result;
  }
}

// Needs a device, which maps the colour to a native value once before filling. Unlike fillRect, it
// reports missing memory as kVX_Failed.
int VX_ddSurface::fillSurface(VX_ColorTriple color) {
  VX_LogBltEngine("  VX_ddSurface(%s): fillSurface  color=%d,%d,%d\n", name_, color.red,
                  color.green, color.blue);
  if (!device_) return kVX_Failed;
  if (!pixels_) return kVX_Failed;
  const std::uint32_t native = device_->mapColor(color);
  for (;;) {
    int result = fillPixels({0, 0, width_, height_}, native);
    if (result == kVX_Lost) {
      static_cast<void>(recreate());  // as in fillRect: the fill that follows tells
      result = fillPixels({0, 0, width_, height_}, native);
    }
    if (result != kVX_StillDrawing) return result;
  }
}

int VX_ddSurface::flip() {
  VX_LogBltEngine("  VX_ddSurface(%s): flip\n", name_);
  if (!backBuffer_ || !pixels_ || !backBuffer_->pixels_) return kVX_Failed;
  // The back buffer is shown by copying it: its memory stays where back-surface wrappers
  // point, and what it holds afterwards is the caller's to redraw either way.
  std::memcpy(pixels_, backBuffer_->pixels_, static_cast<std::size_t>(pitch_) * height_);
  // The whole picture was replaced without recording which parts changed.
  pixelsHandedOut_ = true;
  return kVX_Ok;
}

// Widens one row to 32-bit raw values. The caller provides room for width_ entries; for a row
// outside the surface, out is left as it was. The switch stands outside the loops so that the
// pixel size is decided once per row.
void VX_ddSurface::readRow(int y, std::uint32_t* out) const {
  if (!pixels_ || !out || y < 0 || y >= height_) return;
  const std::uint8_t* r = row(y);
  switch (format_.bytesPerPixel()) {
    case 1:
      for (int x = 0; x < width_; ++x) out[x] = r[x];
      break;
    case 2:
      for (int x = 0; x < width_; ++x) out[x] = vx_pixel::load<2>(r + 2 * x);
      break;
    case 3:
      for (int x = 0; x < width_; ++x) out[x] = vx_pixel::load<3>(r + 3 * x);
      break;
    default:
      for (int x = 0; x < width_; ++x) out[x] = vx_pixel::load<4>(r + 4 * x);
      break;
  }
}

// Returns 0 outside the surface or without memory, which cannot be told apart from a pixel whose
// value is 0.
std::uint32_t VX_ddSurface::getPixelRaw(int x, int y) const {
  if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return vx_pixel::load(row(y) + x * bytesPerPixel(), bytesPerPixel());
}

// Writes outside the surface are dropped silently, so callers may draw past the edges.
void VX_ddSurface::setPixelRaw(int x, int y, std::uint32_t value) {
  if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  vx_pixel::store(row(y) + x * bytesPerPixel(), bytesPerPixel(), value);
}

// Outside the surface this yields the colour that raw value 0 has in this format.
VX_ColorTriple VX_ddSurface::getPixelColor(int x, int y) const {
  return VX_ColorFromFormat(format_, getPixelRaw(x, y));
}

void VX_ddSurface::setPixelColor(int x, int y, VX_ColorTriple color) {
  setPixelRaw(x, y, VX_MapColorToFormat(format_, color));
}

VX_WinSurfaceI::VX_WinSurfaceI(_VX_DisplayDeviceI* device, const VX_SurfaceDescription& description,
                               const char* name, platform::Window* window)
    : VX_ddSurface(device, description, name), window_(window) {
  // Logs through this->name() because the parameter hides the method and may be null, while the
  // stored copy has been set by the base class.
  VX_LogStartup("VX_WinSurfaceI: constructor - hwnd=%d, surfaceName=%s\n", vx_windowNumber(window),
                this->name());
}

VX_WinSurfaceI::~VX_WinSurfaceI() = default;

// The same two steps as create(), repeated because the object has to be a window surface. Nothing
// is presented yet; the first successful blit or fill does that.
std::unique_ptr<VX_WinSurfaceI> VX_WinSurfaceI::createWindowed(
    _VX_DisplayDeviceI* device, const VX_SurfaceDescription& description, const char* name,
    platform::Window* window) {
  std::unique_ptr<VX_WinSurfaceI> surface(new VX_WinSurfaceI(device, description, name, window));
  if (!surface->allocate()) return nullptr;
  VX_LogBltEngine("  VX_ddSurface(%s): createWindowed - %d x %d, hwnd=%d\n", surface->name(),
                  surface->width(), surface->height(), vx_windowNumber(window));
  return surface;
}

// The frame's client area starts at the surface's origin, so client coordinates need no
// offset here; every change is shown at once, as on a visible surface.
int VX_WinSurfaceI::bltRectangle(VX_ddSurface* source, const VX_Rect& sourceRect,
                                 const VX_Rect& destRect, std::uint32_t flags) {
  const int result = VX_ddSurface::bltRectangle(source, sourceRect, destRect, flags);
  // The base copy does not report which parts it touched, so this present goes without a change
  // list.
  if (result == kVX_Ok) present();
  return result;
}

int VX_WinSurfaceI::bltRegular2(const VX_Rect& destRect, VX_ddSurface* source,
                                const VX_Rect& sourceRect, std::uint32_t flags,
                                const void* effects) {
  // What the copy writes is all that differs from the frame presented last, unless the pixels
  // were handed out for writing since.
  const bool known = !pixelsHandedOut();
  platform::FrameChanges changes;
  // A false result means nothing was written, since every refusal comes before the copying loop.
  // The ordinary blit below can therefore start from an unchanged surface.
  if (copyChangedRows(destRect, source, sourceRect, flags, changes)) {
    // The marks describe this copy alone. If pixels were also written through a handed-out
    // pointer, a list would leave those writes out, so none is given.
    present(known ? &changes : nullptr);
    return kVX_Ok;
  }
  const int result = VX_ddSurface::bltRegular2(destRect, source, sourceRect, flags, effects);
  // The base blit also returns kVX_Ok when it had no source to copy from; the extra tests avoid
  // presenting a frame for that.
  if (result == kVX_Ok && source && source->hasMemory()) present();
  return result;
}

// Each frame is mostly the one before it, which the visible surface still holds: an opaque copy
// of equal size writes only the tiles that differ, and marks them in changes. Reading both costs
// less than writing what is already right, and the pixels end the same.
bool VX_WinSurfaceI::copyChangedRows(const VX_Rect& destRect, VX_ddSurface* source,
                                     const VX_Rect& sourceRect, std::uint32_t flags,
                                     platform::FrameChanges& changes) {
  // A keyed copy leaves some pixels alone, so comparing rows would not tell what to write. The
  // same surface is excluded because memcpy needs separate ranges. While the blit log is open the
  // ordinary path is taken, as it writes the log entries.
  if ((flags & kVX_BltKeySrc) != 0 || !source || source == this || !source->hasMemory() ||
      !hasMemory() || isBltEngineLogOpen())
    return false;
  // A surface to be made again in a new display format takes the ordinary path.
  for (const VX_ddSurface* s :
       {static_cast<const VX_ddSurface*>(this), static_cast<const VX_ddSurface*>(source)})
    if (s->getDevice() && s->getDevice()->getBitCount() != s->displayFormat().bitCount)
      return false;
  // Bad rectangles are refused here without an error; the ordinary path then checks them again and
  // supplies the status.
  if (source->bytesPerPixel() != bytesPerPixel() || sourceRect.width() != destRect.width() ||
      sourceRect.height() != destRect.height() ||
      !insideSurface(sourceRect, source->width(), source->height()) ||
      !insideSurface(destRect, width(), height()))
    return false;
  const int bytes = bytesPerPixel();
  const std::size_t rowBytes = static_cast<std::size_t>(destRect.width()) * bytes;
  for (int y = 0; y < destRect.height(); ++y) {
    const int at = destRect.top + y;
    std::uint8_t* to = row(at) + destRect.left * bytes;
    const std::uint8_t* from = source->row(sourceRect.top + y) + sourceRect.left * bytes;
    // Unchanged rows, the common case, cost one comparison and skip the search by tiles.
    if (std::memcmp(to, from, rowBytes) == 0) continue;
    // The row's pieces within one tile each; beyond the frame one piece, not marked.
    for (int x = destRect.left; x < destRect.right;) {
      const bool inFrame = x < platform::kFrameWidth && at < platform::kFrameHeight;
      // The piece ends at the next tile border or at the rectangle's edge, whichever comes first.
      // If tiles were 32 wide, x = 40 would give (40 / 32 + 1) * 32 = 64, and the following piece
      // would start on a border.
      const int end =
          inFrame ? std::min(destRect.right, (x / platform::kTileWidth + 1) * platform::kTileWidth)
                  : destRect.right;
      const std::size_t offset = static_cast<std::size_t>(x - destRect.left) * bytes;
      const std::size_t length = static_cast<std::size_t>(end - x) * bytes;
      if (std::memcmp(to + offset, from + offset, length) != 0) {
        std::memcpy(to + offset, from + offset, length);
        if (inFrame) changes.mark(x, at);
      }
      x = end;
    }
  }
  // Also true when no tile differed; the caller then presents with no tile marked.
  return true;
}

int VX_WinSurfaceI::fillRect(const VX_Rect* rect, std::uint32_t nativeColor) {
  const int result = VX_ddSurface::fillRect(rect, nativeColor);
  // The base fill reports kVX_Ok for a null rectangle too, so success alone does not mean that
  // there is something new to show.
  if (result == kVX_Ok && rect && hasMemory()) present();
  return result;
}

// Hands the pixels to the window, with the changed tiles if the caller knows them. Without a
// window, without memory or at 8 bits it does nothing, so drawing into such a surface still works
// but stays unseen.
void VX_WinSurfaceI::present(const platform::FrameChanges* changes) {
  // The platform shows 640 x 480 frames of 15 to 32 bits only.
  if (!window_ || !hasMemory() || bitCount() == 8) return;
  // A surface smaller than the frame is not shown, as the platform would read past its rows; a
  // larger one is passed from its top left corner.
  if (width() < platform::kFrameWidth || height() < platform::kFrameHeight) return;
  platform::PixelFormat format;
  format.bitsPerPixel = this->format().bitCount;
  format.redMask = this->format().redMask;
  format.greenMask = this->format().greenMask;
  format.blueMask = this->format().blueMask;
  window_->present(pixels(), pitch(), format, changes);
  // Cleared only after the frame was really passed on. The early returns above leave the mark
  // standing, so untracked writes are still accounted for at the next present.
  clearPixelsHandedOut();
}
