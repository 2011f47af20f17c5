// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/edge_scale.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Turns a 640 by 480 frame into 32-bit window pixels and redraws the parts that changed.
// FramePresenter::present drives it: ChangeFinder lists rectangles of changed tiles, and
// FrameScaler draws them from 24-bit source rows, from rows that FrameRows converts on demand, or
// from a frame kept converted whole. The scaler's geometry is cached by window size and rebuilt
// through prepare, which its drawing methods call first. The SIMD row loops give the same pixels
// as the plain loops beside them, and drawWholePlain works out a whole window pixel by pixel with
// the same arithmetic.
#define MEALGRID_SHUFFLE_X86 1
#else
#define MEALGRID_SHUFFLE_X86 0
#endif

namespace platform {
namespace {

// Mixes two pixels, weight 0..256 of the second, red and blue in one multiplication.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight) {
  // The weights add up to 256, so the shift by 8 undoes them and two equal pixels come back
  // unchanged. Blue's largest product, 255 * 256 = 0xFF00, stays below red's bits, and red's still
  // fits in 32 bits. The top byte of the result is zero.
  const auto w = static_cast<std::uint32_t>(weight), v = 256 - w;
  const std::uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
  const std::uint32_t g = (((a & 0xFF00) * v + (b & 0xFF00) * w) >> 8) & 0xFF00;
  return rb | g;
}

// The source taps of window position i inside an area of size pixels showing frame pixels:
// pixel centres map onto pixel centres, in 1/256 steps, integers only so that every path that
// draws the pixel gets the same value.
void tapFor(int i, int size, int frame, int& first, int& second, int& weight) {
  // For 960 window pixels over 640 frame pixels, i = 0 gives 85 - 128 = -43, which becomes 0; i =
  // 1 gives 256 - 128 = 128, halfway between pixels 0 and 1; i = 2 gives 426 - 128 = 298, pixel 1
  // with weight 42.
  long pos = (static_cast<long>(2 * i + 1) * frame * 256) / (2L * size) - 128;
  if (pos < 0) pos = 0;
  first = static_cast<int>(pos >> 8);
  weight = static_cast<int>(pos & 255);
  // The last pixel has no right neighbour, so both taps rest on it and nothing past the frame is
  // read.
  if (first >= frame - 1) {
    first = frame - 1;
    weight = 0;
  }
  second = std::min(first + 1, frame - 1);
}

// The edge-directed blocks of a frame rectangle's pixels at factor: block row k of frame row y
// goes to rowAt(y, k), where the block of the rectangle's first pixel begins. Rows past the
// frame's top and bottom count as its end rows.
template <class RowAt>
void upscaleRect(FrameRows& rows, const PixelRect& rect, int factor, RowAt rowAt,
                 EdgeKernel kernel = fastestEdgeKernel()) {
  // Room for three block rows, the largest factor edgeFactor returns. Raising that limit means
  // enlarging this array too.
  std::uint32_t* out[3] = {};
  // A block reads its pixel's neighbours on every side.
  const int from = std::max(rect.x - 1, 0), to = std::min(rect.x + rect.w + 1, kFrameWidth);
  const auto frameRow = [&](int y) {
    return rows.row(std::clamp(y, 0, kFrameHeight - 1), from, to);
  };
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    // The three row pointers are in use together. FrameRows keeps row y in slot y % kSlots, so it
    // needs at least three slots, or one neighbour would overwrite another.
    const std::uint32_t* up = frameRow(y - 1);
    const std::uint32_t* row = frameRow(y);
    const EdgeRows source{up, row, frameRow(y + 1), kFrameWidth};
    for (int k = 0; k < factor; ++k) out[k] = rowAt(y, k);
    scaleEdgesWith(kernel, source, rect.x, rect.x + rect.w, factor, out);
  }
}

}  // namespace

// The wide parameter lets a side be clamped before it is narrowed to int. Zero and negative sides
// become 1.
int presentableSide(long long side) {
  return static_cast<int>(std::clamp<long long>(side, 1, kLargestWindowSide));
}

// The largest 4:3 rectangle that fits the window, centred. With sides below the cap, 1000 by 600
// compares 1000 * 480 = 480000 with 600 * 640 = 384000, so the height decides: 800 by 600 at x =
// 100, y = 0. A window one pixel wide rounds down to a height of 0, so the code that uses the area
// has to cope with an empty one.
PixelRect frameArea(int windowWidth, int windowHeight) {
  const int w = presentableSide(windowWidth), h = presentableSide(windowHeight);
  PixelRect r;
  // Compares w/640 with h/480 exactly, in integers.
  if (static_cast<long>(w) * kFrameHeight <= static_cast<long>(h) * kFrameWidth) {
    r.w = w;
    r.h = static_cast<int>(static_cast<long>(w) * kFrameHeight / kFrameWidth);
  } else {
    r.h = h;
    r.w = static_cast<int>(static_cast<long>(h) * kFrameWidth / kFrameHeight);
  }
  // The offsets come from the real window size, not the capped one, so a picture held at the cap
  // is still centred.
  r.x = (std::max(windowWidth, 1) - r.w) / 2;
  r.y = (std::max(windowHeight, 1) - r.h) / 2;
  return r;
}

// The factor by which the area is an exact multiple of the frame on both sides, else 0: 1280 by
// 960 gives 2, 960 by 720 gives 0. Elsewhere 0 means that pixels have to be blended.
int wholeScale(const PixelRect& area) {
  if (area.w <= 0 || area.w % kFrameWidth != 0) return 0;
  const int factor = area.w / kFrameWidth;
  return area.h == factor * kFrameHeight ? factor : 0;
}

// The factor for the edge-directed upscale, 0 for none. The rest of the way to the area's size is
// covered by repeating pixels when the area is a whole multiple, and by blending when it is not.
int edgeFactor(const PixelRect& area) {
  const int whole = wholeScale(area);
  if (whole == 2 || whole == 3) return whole;
  // Takes a divisor of the multiple, 3 before 2: 4 gives 2, 6 gives 3, while 5 and 7 give 0 and
  // are drawn by plain repetition.
  if (whole >= 4) return whole % 3 == 0 ? 3 : whole % 2 == 0 ? 2 : 0;
  if (whole == 1 || area.w <= 0 || area.h <= 0) return 0;
  // Between whole multiples the next smaller one is used, up to 3: an area of 1600 by 1200 is 2.5
  // times the frame and gives 2. Below twice the frame there is no edge upscale.
  const int below = std::min(area.w / kFrameWidth, area.h / kFrameHeight);
  return below >= 2 ? std::min(below, 3) : 0;
}

// The largest whole multiple that fits: 1920 by 1040 usable allows 3 across but 2 down, so the
// window is 1280 by 960. The factor stays at least 1, even where the usable space is smaller than
// the frame.
void initialWindowSize(int usableWidth, int usableHeight, int& width, int& height) {
  const int factor = std::max(1, std::min(usableWidth / kFrameWidth, usableHeight / kFrameHeight));
  width = factor * kFrameWidth;
  height = factor * kFrameHeight;
}

// Fills changed with rectangles made of whole tiles. With changes given, the caller's marks decide
// and no copy is kept; without them, the pixels are compared with shown_, the copy of the frame
// before. Null pixels or a format without a byte size leave the list empty and the remembered
// state as it was.
void ChangeFinder::compare(const void* pixels, int pitch, const PixelFormat& format,
                           std::vector<PixelRect>& changed, const FrameChanges* changes) {
  changed.clear();
  const int bpp = bytesPerPixel(format);
  if (!pixels || bpp == 0) return;
  const std::size_t rowBytes = static_cast<std::size_t>(kFrameWidth) * bpp;
  const std::size_t tileBytes = static_cast<std::size_t>(kTileWidth) * bpp;
  // The row offset is signed, so a negative pitch, for rows stored bottom up, works as well.
  const auto source = [&](int y) {
    return static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
  };
  const bool sameFormat =
      format.bitsPerPixel == format_.bitsPerPixel && format.redMask == format_.redMask &&
      format.greenMask == format_.greenMask && format.blueMask == format_.blueMask;
  // Has to be worked out before the two assignments below overwrite what it reads. Without an
  // earlier frame in the same format, marks and comparisons mean nothing and the whole frame is
  // reported.
  const bool known = synced_ && sameFormat;
  format_ = format;
  synced_ = true;
  if (changes) {
    // The caller's word: the frame before is its own pixels outside the marked tiles, and a
    // copy of it would only have to be kept up to date.
    if (remembered_) std::vector<std::uint8_t>().swap(shown_);
    // A later call without marks then takes a fresh copy, since shown_ would have missed the
    // frames in between.
    remembered_ = false;
    if (!known) {
      changed.push_back({0, 0, kFrameWidth, kFrameHeight});
      return;
    }
  } else if (!known || !remembered_ || shown_.size() != rowBytes * kFrameHeight) {
    // The copy is packed to rowBytes a row, so padding in the caller's pitch is neither stored nor
    // compared.
    shown_.resize(rowBytes * kFrameHeight);
    copyRows(shown_.data(), static_cast<std::ptrdiff_t>(rowBytes), pixels, pitch, rowBytes,
             kFrameHeight);
    remembered_ = true;
    changed.push_back({0, 0, kFrameWidth, kFrameHeight});
    return;
  }

  // Calls f(first, end) for every run of set bits first..end-1 of a band's tiles.
  const auto forEachRun = [](std::uint32_t tiles, auto f) {
    // Bits 0, 1, 2, 4 and 5 set give f(0, 3) and f(4, 6).
    for (int t = 0; t < kTileColumns;) {
      if ((tiles >> t & 1u) == 0) {
        ++t;
        continue;
      }
      int end = t;
      while (end < kTileColumns && (tiles >> end & 1u)) ++end;
      f(t, end);
      t = end;
    }
  };
  // Rectangles that reach the bottom of the band before, which a run of the same columns in
  // this band extends instead of starting another.
  std::vector<std::size_t> open, nowOpen;
  for (int band = 0; band < kTileRows; ++band) {
    std::uint32_t dirty = 0;
    if (changes) {
      // Keeps the bits that stand for tiles. The shift needs kTileColumns to stay below 32.
      dirty = changes->bands[band] & ((1u << kTileColumns) - 1);
    } else {
      for (int r = 0; r < kTileHeight; ++r) {
        const int y = band * kTileHeight + r;
        const std::uint8_t* now = source(y);
        std::uint8_t* before = shown_.data() + static_cast<std::size_t>(y) * rowBytes;
        // One comparison settles an unchanged row before its tiles are looked at singly.
        if (std::memcmp(now, before, rowBytes) == 0) continue;
        // Only the tiles that differ, or may since they already did in this band, are copied.
        for (int t = 0; t < kTileColumns; ++t) {
          const std::size_t at = static_cast<std::size_t>(t) * tileBytes;
          if ((dirty >> t & 1u) == 0) {
            if (std::memcmp(now + at, before + at, tileBytes) == 0) continue;
            dirty |= 1u << t;
          }
          std::memcpy(before + at, now + at, tileBytes);
        }
      }
    }
    nowOpen.clear();
    forEachRun(dirty, [&](int first, int end) {
      const PixelRect run{first * kTileWidth, band * kTileHeight, (end - first) * kTileWidth,
                          kTileHeight};
      // The left edge and the width must both match, or the union would not be a rectangle. Tiles
      // 2 to 4 dirty in two bands in a row give one rectangle two bands high; if the second band
      // has just 2 and 3, it starts its own.
      auto below = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
        return changed[i].x == run.x && changed[i].w == run.w;
      });
      if (below != open.end()) {
        changed[*below].h += kTileHeight;
        nowOpen.push_back(*below);
      } else {
        changed.push_back(run);
        // Indices are kept rather than pointers, because a later push_back may move the
        // rectangles.
        nowOpen.push_back(changed.size() - 1);
      }
    });
    // A rectangle not extended in this band drops out here, so a gap of one band ends it.
    open.swap(nowOpen);
  }
}

// Prepares conversion on demand; no pixel is converted yet. The pixels and the converter are kept
// as pointers and must outlive the row() calls that follow. Clearing the slots matters: a row of
// the frame before would otherwise pass for the current one under the same y.
void FrameRows::convertFrom(const void* pixels, int pitch, const RgbConverter& converter) {
  frame_ = nullptr;
  pixels_ = static_cast<const std::uint8_t*>(pixels);
  pitch_ = pitch;
  converter_ = &converter;
  bytes_ = bytesPerPixel(converter.format());
  for (Slot& slot : slots_) slot = Slot{};
  rows_.resize(static_cast<std::size_t>(kSlots) * kFrameWidth);
}

// Returns the address of the row's pixel 0, though for converted rows just the columns from..to-1
// are sure to be filled. Such a pointer holds its content until a row that shares the slot is
// asked for. With a whole converted frame behind it, the range does not matter and nothing is
// copied.
const std::uint32_t* FrameRows::row(int y, int from, int to) {
  if (frame_) return frame_ + static_cast<std::size_t>(y) * kFrameWidth;
  Slot& slot = slots_[y % kSlots];
  std::uint32_t* out = rows_.data() + static_cast<std::size_t>(y % kSlots) * kFrameWidth;
  // A cached row is reused when it covers the range asked for. Otherwise the new range is
  // converted in full and replaces the record: with 10 to 20 cached, asking for 15 to 30 converts
  // 15 to 30 and no longer counts on 10 to 14.
  if (slot.y != y || from < slot.from || to > slot.to) {
    converter_->convertRow(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ +
                               static_cast<std::ptrdiff_t>(from) * bytes_,
                           to - from, out + from);
    slot = {y, from, to};
  }
  return out;
}

// Handles factors of any size; repeatPixels leaves it the end of a row and the factors without a
// shuffle.
void repeatPixelsPlain(const std::uint32_t* source, int count, int factor, std::uint32_t* target) {
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < factor; ++k) target[i * factor + k] = source[i];
}

// Writes count * factor pixels to target, which must not overlap source. Factors above 4 skip the
// switch with i still 0, so the plain loop at the end does the whole row.
void repeatPixels(const std::uint32_t* source, int count, int factor, std::uint32_t* target) {
  if (factor == 1) {
    std::memcpy(target, source, static_cast<std::size_t>(count) * 4);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const auto load = [&](int at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at));
  };
  const auto store = [&](int at, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + at), v);
  };
  // Four pixels at a time, spread by shuffles of 32-bit lanes.
  switch (factor) {
    case 2:
      for (; i + 4 <= count; i += 4) {
        const __m128i v = load(i);
        // Pixels a b c d become a a b b here and c c d d in the next store.
        store(2 * i, _mm_unpacklo_epi32(v, v));
        store(2 * i + 4, _mm_unpackhi_epi32(v, v));
      }
      break;
    case 3:
      for (; i + 4 <= count; i += 4) {
        const __m128i v = load(i);
        // _MM_SHUFFLE names the lanes from the highest down, so a b c d becomes a a a b, then b b
        // c c, then c d d d.
        store(3 * i, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
        store(3 * i + 4, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
        store(3 * i + 8, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
      }
      break;
    case 4:
      for (; i + 4 <= count; i += 4) {
        const __m128i v = load(i);
        // The four constants repeat lane 0, 1, 2 and 3 across a whole register.
        store(4 * i, _mm_shuffle_epi32(v, 0x00));
        store(4 * i + 4, _mm_shuffle_epi32(v, 0x55));
        store(4 * i + 8, _mm_shuffle_epi32(v, 0xAA));
        store(4 * i + 12, _mm_shuffle_epi32(v, 0xFF));
      }
      break;
    default: break;
  }
#endif
  // After a vector loop at most three pixels are left. Both pointers move on by i source pixels,
  // which is i * factor in the target.
  repeatPixelsPlain(source + i, count - i, factor,
                    target + static_cast<std::ptrdiff_t>(i) * factor);
}

void repeatBgrPixelsPlain(const std::uint8_t* source, int count, int factor,
                          std::uint32_t* target) {
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = source + 3 * i;
    // The bytes are stored blue first: 0x10, 0x20, 0x30 becomes 0x00302010.
    const std::uint32_t v =
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    for (int k = 0; k < factor; ++k) target[i * factor + k] = v;
  }
}

namespace {

#if MEALGRID_SHUFFLE_X86
// Lets single functions use SSSE3 while the rest of the file is built without it. They may run
// only after hasByteShuffles has said yes.
#define MEALGRID_SSSE3 __attribute__((target("ssse3")))

// Four 3-byte pixels of the sixteen bytes loaded become four 0x00RRGGBB lanes with one byte
// shuffle, which then spread like the 32-bit kernel's. A load reads sixteen bytes for twelve,
// so the loop stops while at least six pixels are left; the plain loop ends the row.
MEALGRID_SSSE3 inline __m128i loadBgr4(const std::uint8_t* p) {
  // An index of -1 makes the shuffle write a zero, which clears the top byte of each pixel.
  const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), widen);
}

// Returns how many source pixels it has drawn, a multiple of four, so that the caller can finish
// the row from there. Factors other than 1 to 4 return 0.
MEALGRID_SSSE3 int repeatBgrPixelsSsse3(const std::uint8_t* source, int count, int factor,
                                        std::uint32_t* target) {
  const auto load = [source](int at) { return loadBgr4(source + 3 * at); };
  const auto store = [target](int at, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + at), v);
  };
  int i = 0;
  switch (factor) {
    case 1:
      // Six pixels are 18 bytes and five just 15, so six is the fewest that cover a sixteen-byte
      // load. With count = 10 the loop runs at 0 and 4 and leaves two pixels.
      for (; i + 6 <= count; i += 4) store(i, load(i));
      break;
    case 2:
      for (; i + 6 <= count; i += 4) {
        const __m128i v = load(i);
        store(2 * i, _mm_unpacklo_epi32(v, v));
        store(2 * i + 4, _mm_unpackhi_epi32(v, v));
      }
      break;
    case 3:
      for (; i + 6 <= count; i += 4) {
        const __m128i v = load(i);
        store(3 * i, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
        store(3 * i + 4, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
        store(3 * i + 8, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
      }
      break;
    case 4:
      for (; i + 6 <= count; i += 4) {
        const __m128i v = load(i);
        store(4 * i, _mm_shuffle_epi32(v, 0x00));
        store(4 * i + 4, _mm_shuffle_epi32(v, 0x55));
        store(4 * i + 8, _mm_shuffle_epi32(v, 0xAA));
        store(4 * i + 12, _mm_shuffle_epi32(v, 0xFF));
      }
      break;
    default: break;
  }
  return i;
}
#endif

bool hasByteShuffles() {
#if MEALGRID_SHUFFLE_X86
  // The processor is asked once, on the first call, and the static keeps the answer for the rows
  // that follow.
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
#else
  return false;
#endif
}

}  // namespace

void repeatBgrPixels(const std::uint8_t* source, int count, int factor, std::uint32_t* target) {
  int done = 0;
#if MEALGRID_SHUFFLE_X86
  if (hasByteShuffles()) done = repeatBgrPixelsSsse3(source, count, factor, target);
#endif
  // With done still 0 this draws the whole row. The source advances three bytes a pixel, the
  // target factor pixels.
  repeatBgrPixelsPlain(source + 3 * done, count - done, factor,
                       target + static_cast<std::ptrdiff_t>(done) * factor);
}

// prepare compares sizes alone, so the remembered size is zeroed to make it rebuild for the new
// setting. Pixels already in the window are not touched; the caller has to redraw them.
void FrameScaler::setSmoothEdges(bool on) {
  if (on == smooth_) return;
  smooth_ = on;
  width_ = height_ = 0;
}

// Rebuilds what depends on the window size and the smooth setting, and returns at once when the
// size is the same. A whole multiple needs no taps; other sizes get one tap per window column and
// row, reading the frame or its edge upscale.
void FrameScaler::prepare(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  area_ = frameArea(width, height);
  edges_ = smooth_ ? edgeFactor(area_) : 0;
  columns_.clear();
  rows_.clear();
  upscaled_.clear();
  sourceWidth_ = kFrameWidth;
  sourceHeight_ = kFrameHeight;
  const int whole = wholeScale(area_);
  if (whole != 0) {
    // When the edge factor equals the multiple, blocks go straight into the window. Otherwise the
    // buffer holds the blocks of one frame row: at 4 times with edge factor 2, two rows of 1280
    // pixels.
    if (edges_ != 0 && whole != edges_)
      upscaled_.resize(static_cast<std::size_t>(edges_) * edges_ * kFrameWidth);
    return;
  }
  if (edges_ != 0) {
    sourceWidth_ = edges_ * kFrameWidth;
    sourceHeight_ = edges_ * kFrameHeight;
    // Here the buffer holds the whole upscaled frame. An area of 1600 by 1200 uses 1280 by 960,
    // which the taps then stretch by 1.25.
    upscaled_.resize(static_cast<std::size_t>(sourceWidth_) * sourceHeight_);
  }
  columns_.resize(static_cast<std::size_t>(std::max(area_.w, 0)));
  rows_.resize(static_cast<std::size_t>(std::max(area_.h, 0)));
  for (int i = 0; i < area_.w; ++i) {
    Tap& t = columns_[static_cast<std::size_t>(i)];
    tapFor(i, area_.w, sourceWidth_, t.first, t.second, t.weight);
  }
  for (int i = 0; i < area_.h; ++i) {
    Tap& t = rows_[static_cast<std::size_t>(i)];
    tapFor(i, area_.h, sourceHeight_, t.first, t.second, t.weight);
  }
}

// frame must be the whole converted frame, kFrameWidth pixels a row without padding.
PixelRect FrameScaler::draw(const std::uint32_t* frame, const PixelRect& rect,
                            const WindowPixels& window) {
  FrameRows rows(frame);
  return draw(rows, rect, window);
}

// True in exactly the case where draw, given rows without a whole frame behind them, returns an
// empty rectangle.
bool FrameScaler::needsWholeFrame(const WindowPixels& window) {
  prepare(window.width, window.height);
  return edges_ == 0 && wholeScale(area_) == 0;
}

// Draws one frame rectangle by the path that prepare has chosen and returns the window rectangle
// written. That can be larger than the scaled input, since edge blocks and blending reach into
// neighbouring pixels, so the caller must push the returned one.
PixelRect FrameScaler::draw(FrameRows& rows, const PixelRect& rect, const WindowPixels& window) {
  prepare(window.width, window.height);
  const int factor = wholeScale(area_);
  if (edges_ != 0 && rect.w > 0 && rect.h > 0) {
    // A pixel's block depends on its eight neighbours: the blocks around the rectangle change
    // with it.
    const int x0 = std::max(rect.x - 1, 0), y0 = std::max(rect.y - 1, 0);
    // The growth stops at the frame's border: 32 by 16 at the origin becomes 33 by 17.
    const int x1 = std::min(rect.x + rect.w + 1, kFrameWidth);
    const int y1 = std::min(rect.y + rect.h + 1, kFrameHeight);
    const PixelRect grown{x0, y0, x1 - x0, y1 - y0};
    if (factor != 0) return drawEdges(rows, grown, window);
    const int e = edges_;
    // Just the grown part of the upscaled frame is renewed. drawSmooth may also read pixels next
    // to it, which must still be there from earlier calls, so the first draw after prepare has
    // rebuilt the buffer has to cover the whole frame.
    upscaleRect(rows, grown, e, [&](int y, int k) {
      return upscaled_.data() + static_cast<std::size_t>(e * y + k) * sourceWidth_ + e * grown.x;
    });
    return drawSmooth(upscaled_.data(), {e * grown.x, e * grown.y, e * grown.w, e * grown.h},
                      window);
  }
  if (factor == 0) return rows.frame() ? drawSmooth(rows.frame(), rect, window) : PixelRect{};
  const PixelRect out{area_.x + rect.x * factor, area_.y + rect.y * factor, rect.w * factor,
                      rect.h * factor};
  const std::size_t rowBytes = static_cast<std::size_t>(out.w) * 4;
  for (int y = 0; y < rect.h; ++y) {
    // row() points at column 0, so rect.x is added to reach the rectangle.
    const std::uint32_t* from = rows.row(rect.y + y, rect.x, rect.x + rect.w) + rect.x;
    std::uint32_t* first = window.row(out.y + y * factor) + out.x;
    repeatPixels(from, rect.w, factor, first);
    // The other rows of a block are copies of its first one, already widened.
    for (int k = 1; k < factor; ++k)
      std::memcpy(window.row(out.y + y * factor + k) + out.x, first, rowBytes);
  }
  return out;
}

// Draws edge blocks when the area is a whole multiple. rect must already include the neighbours,
// as draw has grown it.
PixelRect FrameScaler::drawEdges(FrameRows& rows, const PixelRect& rect,
                                 const WindowPixels& window) {
  // The division leaves no remainder, because edgeFactor picks a divisor of the multiple: 4 is 2 *
  // 2, 6 is 3 * 2.
  const int whole = wholeScale(area_), e = edges_, repeat = whole / e;
  const PixelRect out{area_.x + rect.x * whole, area_.y + rect.y * whole, rect.w * whole,
                      rect.h * whole};
  if (repeat == 1) {
    // No second step is needed, so the kernel writes into the window itself.
    upscaleRect(rows, rect, e,
                [&](int y, int k) { return window.row(area_.y + e * y + k) + out.x; });
    return out;
  }
  // Larger multiples: each frame row's block rows, then every block pixel repeated.
  const std::size_t rowBytes = static_cast<std::size_t>(out.w) * 4;
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    // With a height of one frame row, the same few buffer rows serve again for the next y. Blocks
    // start at the buffer's column 0, not at rect.x, and are read back from there.
    upscaleRect(rows, {rect.x, y, rect.w, 1}, e, [&](int, int k) {
      return upscaled_.data() + static_cast<std::size_t>(k) * e * kFrameWidth;
    });
    for (int k = 0; k < e; ++k) {
      // At 6 times with e = 3 and repeat = 2, block row 1 of frame row 10 fills window rows (30 +
      // 1) * 2 = 62 and 63, counted from the top of the area.
      const int first = area_.y + (e * y + k) * repeat;
      repeatPixels(upscaled_.data() + static_cast<std::size_t>(k) * e * kFrameWidth, e * rect.w,
                   repeat, window.row(first) + out.x);
      for (int j = 1; j < repeat; ++j)
        std::memcpy(window.row(first + j) + out.x, window.row(first) + out.x, rowBytes);
    }
  }
  return out;
}

// The direct path needs 24-bit pixels, a whole multiple and no edge upscale: widening and
// repeating then do the whole job, without a converted row in between.
bool FrameScaler::drawsFromSource(const PixelFormat& format, const WindowPixels& window) {
  prepare(window.width, window.height);
  return format.bitsPerPixel == 24 && wholeScale(area_) != 0 && edges_ == 0;
}

// Call it only after drawsFromSource has returned true for the same window: it takes three bytes a
// pixel for granted and needs a factor that is not 0.
PixelRect FrameScaler::drawFromSource(const void* pixels, int pitch, const PixelRect& rect,
                                      const WindowPixels& window) {
  prepare(window.width, window.height);
  const int factor = wholeScale(area_);
  const PixelRect out{area_.x + rect.x * factor, area_.y + rect.y * factor, rect.w * factor,
                      rect.h * factor};
  const std::size_t rowBytes = static_cast<std::size_t>(out.w) * 4;
  for (int y = 0; y < rect.h; ++y) {
    const std::uint8_t* from = static_cast<const std::uint8_t*>(pixels) +
                               static_cast<std::ptrdiff_t>(rect.y + y) * pitch +
                               static_cast<std::ptrdiff_t>(rect.x) * 3;
    std::uint32_t* first = window.row(out.y + y * factor) + out.x;
    repeatBgrPixels(from, rect.w, factor, first);
    for (int k = 1; k < factor; ++k)
      std::memcpy(window.row(out.y + y * factor + k) + out.x, first, rowBytes);
  }
  return out;
}

// Blends a source that is sourceWidth_ pixels wide, the frame or its upscale, into the window.
// rect counts source pixels, the result window pixels.
PixelRect FrameScaler::drawSmooth(const std::uint32_t* source, const PixelRect& rect,
                                  const WindowPixels& window) {
  if (area_.w <= 0 || area_.h <= 0 || rect.w <= 0 || rect.h <= 0) return {};
  // Every window pixel that reads a pixel of the rectangle: the first whose second tap reaches
  // it, up to the last whose first tap is still inside.
  const auto span = [](const std::vector<Tap>& taps, int from, int to) {
    // Both taps never decrease along the table, which is what a binary search needs. At 960 over
    // 640, source column 1 alone gives window columns 0 to 3: column 0 is the first whose second
    // tap is 1, and column 4 already starts at 2.
    const auto begin = std::partition_point(taps.begin(), taps.end(),
                                            [&](const Tap& t) { return t.second < from; });
    const auto end =
        std::partition_point(begin, taps.end(), [&](const Tap& t) { return t.first < to; });
    return std::pair<int, int>(static_cast<int>(begin - taps.begin()),
                               static_cast<int>(end - taps.begin()));
  };
  const auto [x0, x1] = span(columns_, rect.x, rect.x + rect.w);
  const auto [y0, y1] = span(rows_, rect.y, rect.y + rect.h);
  for (int y = y0; y < y1; ++y) {
    const Tap& ty = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* top = source + static_cast<std::size_t>(ty.first) * sourceWidth_;
    const std::uint32_t* bottom = source + static_cast<std::size_t>(ty.second) * sourceWidth_;
    std::uint32_t* out = window.row(area_.y + y) + area_.x;
    for (int x = x0; x < x1; ++x) {
      const Tap& tx = columns_[static_cast<std::size_t>(x)];
      // Across first, then down. Each mix rounds down, so another order could give other values;
      // drawWholePlain nests its mixes the same way to match.
      out[x] = mix(mix(top[tx.first], top[tx.second], tx.weight),
                   mix(bottom[tx.first], bottom[tx.second], tx.weight), ty.weight);
    }
  }
  return {area_.x + x0, area_.y + y0, x1 - x0, y1 - y0};
}

// Blackens what lies outside the picture: full rows above and below it, and the two sides of the
// rows between. It works out the area itself, so it does not depend on prepare.
void FrameScaler::drawBorders(const WindowPixels& window) {
  const PixelRect area = frameArea(window.width, window.height);
  for (int y = 0; y < window.height; ++y) {
    std::uint32_t* row = window.row(y);
    if (y < area.y || y >= area.y + area.h) {
      std::fill(row, row + window.width, 0u);
      continue;
    }
    std::fill(row, row + area.x, 0u);
    std::fill(row + area.x + area.w, row + window.width, 0u);
  }
}

// Works out each window pixel on its own, borders included, without tiles, cached taps or vector
// loops. It shares mix, tapFor and the factor choice with FrameScaler, so a change to the drawing
// rules there has to be made here too.
void drawWholePlain(const std::uint32_t* frame, const WindowPixels& window, bool smoothEdges) {
  const PixelRect area = frameArea(window.width, window.height);
  const int factor = wholeScale(area);
  const int edges = smoothEdges ? edgeFactor(area) : 0;
  // The source the window shows: the frame, or its edge-directed upscale.
  const int scale = std::max(edges, 1);
  const int sourceWidth = scale * kFrameWidth, sourceHeight = scale * kFrameHeight;
  std::vector<std::uint32_t> upscaled;
  const std::uint32_t* source = frame;
  if (edges != 0) {
    upscaled.resize(static_cast<std::size_t>(sourceWidth) * sourceHeight);
    FrameRows rows(frame);
    upscaleRect(
        rows, {0, 0, kFrameWidth, kFrameHeight}, edges,
        [&](int y, int k) {
          return upscaled.data() + static_cast<std::size_t>(edges * y + k) * sourceWidth;
        },
        EdgeKernel::Plain);
    source = upscaled.data();
  }
  const auto at = [&](int r, int c) {
    return source[static_cast<std::size_t>(r) * sourceWidth + c];
  };
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      std::uint32_t value = 0;
      if (area.contains(x, y)) {
        const int ax = x - area.x, ay = y - area.y;
        if (factor != 0) {
          // Without an edge upscale scale is 1 and repeat is the whole factor. At 6 times with
          // edges 3, repeat is 2: column 13 of the area reads upscaled column 6, which belongs to
          // frame pixel 2.
          const int repeat = factor / scale;
          value = at(ay / repeat, ax / repeat);
        } else {
          int c0 = 0, c1 = 0, cw = 0, r0 = 0, r1 = 0, rw = 0;
          // The taps prepare would store for this column and row, worked out afresh for the pixel.
          tapFor(ax, area.w, sourceWidth, c0, c1, cw);
          tapFor(ay, area.h, sourceHeight, r0, r1, rw);
          value = mix(mix(at(r0, c0), at(r0, c1), cw), mix(at(r1, c0), at(r1, c1), cw), rw);
        }
      }
      window.row(y)[x] = value;
    }
  }
}

// Setting the same value again costs no repaint. A real change can alter pixels all over the
// picture, so the next present draws the whole window.
void FramePresenter::setSmoothEdges(bool on) {
  if (on == scaler_.smoothEdges()) return;
  scaler_.setSmoothEdges(on);
  whole_ = true;
}

// Brings the window up to date and returns the rectangles to push. The list is a member that the
// next call overwrites, and it is empty when nothing changed or the input cannot be drawn. Apart
// from full repaints just the changed parts are written, so the window's pixels must survive
// between calls.
const std::vector<PixelRect>& FramePresenter::present(const void* pixels, int pitch,
                                                      const PixelFormat& format,
                                                      const WindowPixels& window,
                                                      const FrameChanges* changes) {
  pushed_.clear();
  tiles_.clear();
  if (!pixels || !window.pixels || window.width <= 0 || window.height <= 0) return pushed_;
  const PixelFormat& known = converter_ ? converter_->format() : format;
  if (!converter_ || known.bitsPerPixel != format.bitsPerPixel || known.redMask != format.redMask ||
      known.greenMask != format.greenMask || known.blueMask != format.blueMask) {
    // known may refer into the converter replaced here, so it must not be read further down.
    converter_.emplace(format);
    whole_ = true;
  }
  // whole_ stays set on this way out, so the first frame in a usable format repaints everything.
  if (!converter_->valid()) return pushed_;
  if (window.width != width_ || window.height != height_) {
    width_ = window.width;
    height_ = window.height;
    whole_ = true;
  }
  // Has to come before compare. A full repaint needs the whole frame listed as changed, because
  // the conversion into frame_ below covers just the rectangles in tiles_.
  if (whole_) finder_.forget();
  finder_.compare(pixels, pitch, format, tiles_, changes);
  // The display's own format at a whole multiple goes from the frame to the window in one pass;
  // other formats and smooth edges convert the rows they draw as they draw them, and the smooth
  // step straight from the frame, which reads it anywhere, keeps the frame converted whole. A
  // change between them repaints everything, so the converted frame is whole when it is used.
  if (scaler_.drawsFromSource(format, window)) {
    // Borders are painted on a full repaint alone, since the draws of single rectangles stay
    // inside the picture.
    if (whole_) {
      FrameScaler::drawBorders(window);
      scaler_.drawFromSource(pixels, pitch, {0, 0, kFrameWidth, kFrameHeight}, window);
      pushed_.push_back({0, 0, window.width, window.height});
      whole_ = false;
      return pushed_;
    }
    for (const PixelRect& t : tiles_)
      pushed_.push_back(scaler_.drawFromSource(pixels, pitch, t, window));
    return pushed_;
  }
  FrameRows converted;
  FrameRows* source = &rows_;
  if (scaler_.needsWholeFrame(window)) {
    // frame_ lives on between calls, so converting the changed rectangles is enough to keep it
    // current.
    frame_.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    const int bpp = bytesPerPixel(format);
    for (const PixelRect& t : tiles_) {
      for (int y = t.y; y < t.y + t.h; ++y)
        converter_->convertRow(
            static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch +
                static_cast<std::ptrdiff_t>(t.x) * bpp,
            t.w, frame_.data() + static_cast<std::size_t>(y) * kFrameWidth + t.x);
    }
    // Points into frame_, so it has to be made after the resize.
    converted = FrameRows(frame_.data());
    source = &converted;
  } else {
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    if (!frame_.empty()) std::vector<std::uint32_t>().swap(frame_);
    // Needed on each call, as the cached rows belong to the frame before.
    rows_.convertFrom(pixels, pitch, *converter_);
  }
  if (whole_) {
    FrameScaler::drawBorders(window);
    scaler_.draw(*source, {0, 0, kFrameWidth, kFrameHeight}, window);
    pushed_.push_back({0, 0, window.width, window.height});
    whole_ = false;
    return pushed_;
  }
  for (const PixelRect& t : tiles_) {
    const PixelRect out = scaler_.draw(*source, t, window);
    // In a window much smaller than the frame, a rectangle may reach no window pixel at all; then
    // there is nothing to push.
    if (out.w > 0 && out.h > 0) pushed_.push_back(out);
  }
  return pushed_;
}

}  // namespace platform
