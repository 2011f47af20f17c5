#include "toolkit/display/surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_KEYED24_X86 1
#else
#define VX_KEYED24_X86 0
#endif

#include "platform/platform.h"
#include "toolkit/display/debug_log.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/pixel_access_p.h"


namespace {

bool insideSurface(const VX_Rect& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
         r.bottom <= height;
}

bool overlaps(const VX_Rect& a, const VX_Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Copies a row of a keyed blit: source pixels inside [low, high] are skipped.
template <int Bytes>
void keyedRowScalar(std::uint8_t* dst, const std::uint8_t* src, int count, VX_ColorKey key) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t v = vx_pixel::load<Bytes>(src + i * Bytes);
    if (v >= key.low && v <= key.high) continue;
    vx_pixel::store<Bytes>(dst + i * Bytes, v);
  }
}

#if defined(__SSE2__)
// Sixteen bytes at a time: where the source equals the key the destination stays.
template <int Bytes>
int keyedRowVector(std::uint8_t* dst, const std::uint8_t* src, int count, std::uint32_t key) {
  __m128i k;
  if constexpr (Bytes == 1) k = _mm_set1_epi8(static_cast<char>(key));
  if constexpr (Bytes == 2) k = _mm_set1_epi16(static_cast<short>(key));
  if constexpr (Bytes == 4) k = _mm_set1_epi32(static_cast<int>(key));
  constexpr int perVector = 16 / Bytes;
  auto group = [&](int i) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * Bytes));
    __m128i* out = reinterpret_cast<__m128i*>(dst + i * Bytes);
    __m128i equal;
    if constexpr (Bytes == 1) equal = _mm_cmpeq_epi8(s, k);
    if constexpr (Bytes == 2) equal = _mm_cmpeq_epi16(s, k);
    if constexpr (Bytes == 4) equal = _mm_cmpeq_epi32(s, k);
    const __m128i d = _mm_loadu_si128(out);
    _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(equal, d), _mm_andnot_si128(equal, s)));
  };
  if (count < perVector) return 0;
  for (int i = 0; i + perVector <= count; i += perVector) group(i);
  // The rest as one more group ending at the last pixel: copying a pixel twice gives the same
  // result, since source and destination never overlap here.
  if (count % perVector) group(count - perVector);
  return count;
}
#endif

}  // namespace

namespace vx_pixel {

KeyedRows24::KeyedRows24(std::uint32_t low, std::uint32_t high)
    : low_(low),
      high_(high),
      best_(low != high                  ? Kernel::Plain
            : available(Kernel::Avx2)  ? Kernel::Avx2
            : available(Kernel::Sse41) ? Kernel::Sse41
            : available(Kernel::Sse2)  ? Kernel::Sse2
                                       : Kernel::Plain) {
  for (int i = 0; i < 32; ++i) {
    pattern_[3 * i] = static_cast<std::uint8_t>(low);
    pattern_[3 * i + 1] = static_cast<std::uint8_t>(low >> 8);
    pattern_[3 * i + 2] = static_cast<std::uint8_t>(low >> 16);
  }
}

}  // namespace vx_pixel

namespace {

void keyedRow24Plain(std::uint8_t* dst, const std::uint8_t* src, int count, std::uint32_t low,
                     std::uint32_t high) {
  // Runs of visible pixels are copied whole. Every surface has slack after its last row, so
  // the four-byte load of a last pixel stays inside the memory.
  auto isKey = [&](int x) {
    std::uint32_t v;
    std::memcpy(&v, src + x * 3, 4);
    v &= 0xFFFFFF;
    return v >= low && v <= high;
  };
  int i = 0;
  while (i < count) {
    while (i < count && isKey(i)) ++i;
    const int start = i;
    while (i < count && !isKey(i)) ++i;
    if (i > start) std::memcpy(dst + start * 3, src + start * 3, static_cast<std::size_t>(i - start) * 3);
  }
}

#if defined(__SSE2__)
// Eight byte masks for every eight bits: byte j is 0xFF where bit j is set.
struct ByteMasks {
  std::uint64_t of[256];
};
constexpr ByteMasks kByteMasks = [] {
  ByteMasks t{};
  for (int b = 0; b < 256; ++b)
    for (int j = 0; j < 8; ++j)
      if (b & (1 << j)) t.of[b] |= std::uint64_t{0xFF} << (8 * j);
  return t;
}();

struct Group24 {
  __m128i v0, v1, v2;
};

inline Group24 loadGroup24(const std::uint8_t* p) {
  return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32))};
}

// Sixteen byte masks from sixteen bits of m, from the bit at shift up.
inline __m128i byteMasks(std::uint64_t m, int shift) {
  return _mm_set_epi64x(static_cast<long long>(kByteMasks.of[(m >> (shift + 8)) & 0xFF]),
                        static_cast<long long>(kByteMasks.of[(m >> shift) & 0xFF]));
}

inline __m128i select(__m128i keep, __m128i d, __m128i s) {
  return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s));
}

// One group of sixteen pixels: the source where it is not the key, else the destination as
// it was (d). Byte equality with the key pattern, folded into whole pixels on the 48-bit
// movemask, marks the key bytes; whole vectors are stored, with no branch on the pixels.
inline void blendGroup24(std::uint8_t* dst, const std::uint8_t* src, const Group24& k,
                         const Group24& d) {
  constexpr std::uint64_t kPixelStarts = 0x249249249249ull;  // every third bit of 48
  const Group24 s = loadGroup24(src);
  const std::uint64_t equal =
      static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(s.v0, k.v0)))) |
      static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(s.v1, k.v1)))) << 16 |
      static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(s.v2, k.v2)))) << 32;
  const std::uint64_t pixels = equal & (equal >> 1) & (equal >> 2) & kPixelStarts;
  const std::uint64_t key = pixels | (pixels << 1) | (pixels << 2);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), select(byteMasks(key, 0), d.v0, s.v0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), select(byteMasks(key, 16), d.v1, s.v1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), select(byteMasks(key, 32), d.v2, s.v2));
}

// A row of at least sixteen pixels in groups of sixteen; a last part group is done as the
// group ending at the row's end, blended with the destination as it was before the row, so
// that the pixels it shares with the group before come out the same and its loads never wait
// on that group's stores.
void keyedRow24Vector(std::uint8_t* dst, const std::uint8_t* src, int count, const Group24& k) {
  const int tail = (count - 16) * 3;
  const Group24 before = loadGroup24(dst + tail);
  const int whole = count / 16 * 48;
  for (int b = 0; b < whole; b += 48) blendGroup24(dst + b, src + b, k, loadGroup24(dst + b));
  if (whole != count * 3) blendGroup24(dst + tail, src + tail, k, before);
}
#endif


#if VX_KEYED24_X86
// With byte shuffles the key mask stays in vectors. f marks the bytes g of the group whose
// three bytes from g on all equal the key pattern; the byte masks take, for every byte, f at
// its pixel's first byte, from a window of f that holds all those first bytes.
#define VX_SSE41 __attribute__((target("sse4.1")))

VX_SSE41 inline void blendGroup24Sse41(std::uint8_t* dst, const std::uint8_t* src,
                                       const Group24& k, const Group24& d) {
  const Group24 s = loadGroup24(src);
  const __m128i e0 = _mm_cmpeq_epi8(s.v0, k.v0);
  const __m128i e1 = _mm_cmpeq_epi8(s.v1, k.v1);
  const __m128i e2 = _mm_cmpeq_epi8(s.v2, k.v2);
  const __m128i f0 = _mm_and_si128(e0, _mm_and_si128(_mm_alignr_epi8(e1, e0, 1), _mm_alignr_epi8(e1, e0, 2)));
  const __m128i f1 = _mm_and_si128(e1, _mm_and_si128(_mm_alignr_epi8(e2, e1, 1), _mm_alignr_epi8(e2, e1, 2)));
  const __m128i f2 = _mm_and_si128(e2, _mm_and_si128(_mm_srli_si128(e2, 1), _mm_srli_si128(e2, 2)));
  // Byte 16v + j of the group starts its pixel at 16v + j - (16v + j) % 3; the windows begin
  // at bytes 0, 15 and 30.
  const __m128i first0 = _mm_setr_epi8(0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15);
  const __m128i first1 = _mm_setr_epi8(0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15);
  const __m128i first2 = _mm_setr_epi8(0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, 15);
  const __m128i m0 = _mm_shuffle_epi8(f0, first0);
  const __m128i m1 = _mm_shuffle_epi8(_mm_alignr_epi8(f1, f0, 15), first1);
  const __m128i m2 = _mm_shuffle_epi8(_mm_alignr_epi8(f2, f1, 14), first2);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_blendv_epi8(s.v0, d.v0, m0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_blendv_epi8(s.v1, d.v1, m1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), _mm_blendv_epi8(s.v2, d.v2, m2));
}

VX_SSE41 void keyedRow24Sse41(std::uint8_t* dst, const std::uint8_t* src, int count,
                              const Group24& k) {
  const int tail = (count - 16) * 3;
  const Group24 before = loadGroup24(dst + tail);
  const int whole = count / 16 * 48;
  for (int b = 0; b < whole; b += 48) blendGroup24Sse41(dst + b, src + b, k, loadGroup24(dst + b));
  if (whole != count * 3) blendGroup24Sse41(dst + tail, src + tail, k, before);
}
#undef VX_SSE41

// Thirty-two pixels (three 32-byte vectors) at a time. The byte shuffles work within 16-byte
// lanes, so the marks are moved across the vectors with lane permutes and byte shifts instead:
// f as above, kept at each pixel's first byte, then spread to its second and third.
#define VX_AVX2 __attribute__((target("avx2")))

struct Group24Wide {
  __m256i v0, v1, v2;
};

// 0xFF at the first byte of every pixel of a 96-byte group.
struct FirstBytes {
  alignas(32) std::uint8_t of[96];
};
constexpr FirstBytes kPixelFirstBytes = [] {
  FirstBytes t{};
  for (int i = 0; i < 96; i += 3) t.of[i] = 0xFF;
  return t;
}();

VX_AVX2 inline Group24Wide loadGroup24Wide(const std::uint8_t* p) {
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64))};
}

// a and b shifted towards the low bytes as one 64-byte value, by one and two bytes, anded.
VX_AVX2 inline __m256i withNextTwo(__m256i a, __m256i b) {
  const __m256i t = _mm256_permute2x128_si256(a, b, 0x21);
  return _mm256_and_si256(a, _mm256_and_si256(_mm256_alignr_epi8(t, a, 1), _mm256_alignr_epi8(t, a, 2)));
}

// b or b with the bytes before it (the end of a) shifted up by one and two bytes.
VX_AVX2 inline __m256i withLastTwo(__m256i a, __m256i b) {
  const __m256i t = _mm256_permute2x128_si256(a, b, 0x21);
  return _mm256_or_si256(b, _mm256_or_si256(_mm256_alignr_epi8(b, t, 15), _mm256_alignr_epi8(b, t, 14)));
}

VX_AVX2 inline void blendGroup24Avx2(std::uint8_t* dst, const std::uint8_t* src,
                                     const Group24Wide& k, const Group24Wide& starts,
                                     const Group24Wide& d) {
  const Group24Wide s = loadGroup24Wide(src);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i e0 = _mm256_cmpeq_epi8(s.v0, k.v0);
  const __m256i e1 = _mm256_cmpeq_epi8(s.v1, k.v1);
  const __m256i e2 = _mm256_cmpeq_epi8(s.v2, k.v2);
  const __m256i p0 = _mm256_and_si256(withNextTwo(e0, e1), starts.v0);
  const __m256i p1 = _mm256_and_si256(withNextTwo(e1, e2), starts.v1);
  const __m256i p2 = _mm256_and_si256(withNextTwo(e2, zero), starts.v2);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_blendv_epi8(s.v0, d.v0, withLastTwo(zero, p0)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32), _mm256_blendv_epi8(s.v1, d.v1, withLastTwo(p0, p1)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 64), _mm256_blendv_epi8(s.v2, d.v2, withLastTwo(p1, p2)));
}

// Rows of at least thirty-two pixels, with the last part group done as for sixteen.
VX_AVX2 void keyedRow24Avx2(std::uint8_t* dst, const std::uint8_t* src, int count,
                            const std::uint8_t* pattern) {
  const Group24Wide k = loadGroup24Wide(pattern), starts = loadGroup24Wide(kPixelFirstBytes.of);
  const int tail = (count - 32) * 3;
  const Group24Wide before = loadGroup24Wide(dst + tail);
  const int whole = count / 32 * 96;
  for (int b = 0; b < whole; b += 96) blendGroup24Avx2(dst + b, src + b, k, starts, loadGroup24Wide(dst + b));
  if (whole != count * 3) blendGroup24Avx2(dst + tail, src + tail, k, starts, before);
}
#undef VX_AVX2
#endif

}  // namespace

namespace vx_pixel {

bool KeyedRows24::available(Kernel kernel) {
  switch (kernel) {
    case Kernel::Plain: return true;
    case Kernel::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Kernel::Sse41: {
#if VX_KEYED24_X86
      static const bool has = __builtin_cpu_supports("sse4.1");
      return has;
#else
      return false;
#endif
    }
    case Kernel::Avx2: {
#if VX_KEYED24_X86
      static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("sse4.1");
      return has;
#else
      return false;
#endif
    }
  }
  return false;
}

void KeyedRows24::copy(std::uint8_t* dst, const std::uint8_t* src, int count) const {
  copyWith(best_, dst, src, count);
}

void KeyedRows24::copyWith(Kernel kernel, std::uint8_t* dst, const std::uint8_t* src,
                           int count) const {
  // The vector kernels need a single key colour and at least one whole group.
  if (low_ == high_ && count >= 16) {
    switch (kernel) {
      case Kernel::Plain: break;
      case Kernel::Sse2:
#if defined(__SSE2__)
        keyedRow24Vector(dst, src, count, loadGroup24(pattern_));
        return;
#else
        break;
#endif
      case Kernel::Avx2:
#if VX_KEYED24_X86
        if (count >= 32) {
          keyedRow24Avx2(dst, src, count, pattern_);
        } else {
          keyedRow24Sse41(dst, src, count, loadGroup24(pattern_));
        }
        return;
#else
        break;
#endif
      case Kernel::Sse41:
#if VX_KEYED24_X86
        keyedRow24Sse41(dst, src, count, loadGroup24(pattern_));
        return;
#else
        break;
#endif
    }
  }
  keyedRow24Plain(dst, src, count, low_, high_);
}

}  // namespace vx_pixel

namespace {

// Rows of destination fetched ahead of a keyed copy.
constexpr int kPrefetchRows = 6;

// A keyed copy of h rows of w pixels.
template <int Bytes>
void keyedCopy(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch, int w,
               int h, VX_ColorKey key) {
  if constexpr (Bytes == 3) {
    const vx_pixel::KeyedRows24 rows(key.low, key.high);
    const int rowBytes = w * 3;
    // Short rows far apart defeat the hardware's prefetching: ask for the destination rows a
    // few ahead, or every row waits out the cache misses of its few lines.
    const auto prefetchRow = [&](int y) {
      std::uint8_t* row = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
      for (int b = 0; b < rowBytes; b += 64) __builtin_prefetch(row + b, 1);
      __builtin_prefetch(row + rowBytes - 1, 1);
    };
    for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
      if (y + kPrefetchRows < h) prefetchRow(kPrefetchRows);
      rows.copy(dst, src, w);
    }
    return;
  } else {
    const bool single = key.low == key.high;
    for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
      int done = 0;
#if defined(__SSE2__)
      if (single) done = keyedRowVector<Bytes>(dst, src, w, key.low);
#endif
      keyedRowScalar<Bytes>(dst + done * Bytes, src + done * Bytes, w - done, key);
    }
  }
}

template <int Bytes>
void scaledRow(std::uint8_t* dst, const std::uint8_t* src, const int* columns, int count,
               bool keyed, VX_ColorKey key) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t v = vx_pixel::load<Bytes>(src + columns[i] * Bytes);
    if (keyed && v >= key.low && v <= key.high) continue;
    vx_pixel::store<Bytes>(dst + i * Bytes, v);
  }
}

template <int Bytes>
void fillRow(std::uint8_t* dst, int count, std::uint32_t value) {
  for (int i = 0; i < count; ++i) vx_pixel::store<Bytes>(dst + i * Bytes, value);
}

}  // namespace

VX_ddSurface::VX_ddSurface(_VX_DisplayDeviceI* device, const VX_SurfaceDescription& description,
                           const char* name)
    : device_(device), description_(description) {
  std::strncpy(name_, name ? name : "", sizeof name_ - 1);
}

VX_ddSurface::~VX_ddSurface() { release(); }

void VX_ddSurface::release() {
  backBuffer_.reset();
  if (ownsMemory_) memory_.reset();
  pixels_ = nullptr;
}

bool VX_ddSurface::allocate() {
  release();
  displayFormat_ = device_ ? device_->displayFormat() : description_.format;
  format_ = description_.hasFormat ? description_.format : displayFormat_;
  if (format_.bitCount != 8 && format_.bitCount != 15 && format_.bitCount != 16 &&
      format_.bitCount != 24 && format_.bitCount != 32) {
    return false;
  }
  int w = description_.width, h = description_.height;
  if (description_.kind != VX_SurfaceDescription::Kind::Offscreen && w == 0 && h == 0 &&
      device_) {
    w = device_->width();
    h = device_->height();
  }
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  // Rows start on 4-byte boundaries, as the platform's surfaces do.
  pitch_ = (w * format_.bytesPerPixel() + 3) & ~3;
  // Four bytes of slack after the last row let pixel loops load whole words at any pixel.
  memory_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(pitch_) * h + 4]());
  if (!memory_) return false;
  pixels_ = memory_.get();
  ownsMemory_ = 1;
  width_ = w;
  height_ = h;
  formatInfo_ = VX_MakeFormatInfo(format_);
  backBuffered_ = description_.backBufferCount > 0;
  hasColorKey_ = description_.useKey;
  colorKey_ = description_.key;
  if (hasColorKey_ && description_.keyFromTriple) {
    const std::uint32_t key = VX_MapColorToFormat(format_, description_.keyTriple);
    colorKey_ = {key, key};
    description_.key = colorKey_;
  }
  if (backBuffered_) {
    VX_SurfaceDescription back = description_;
    back.kind = VX_SurfaceDescription::Kind::Offscreen;
    back.width = w;
    back.height = h;
    back.backBufferCount = 0;
    backBuffer_.reset(new VX_ddSurface(device_, back, "backSurface"));
    if (!backBuffer_->allocate()) backBuffer_.reset();
  }
  return true;
}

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

std::unique_ptr<VX_ddSurface> VX_ddSurface::createCopiedSurface(const VX_ddSurface* reference,
                                                                int width, int height,
                                                                bool useKey, VX_ColorKey key) {
  if (!reference) return nullptr;
  return createOffscreen(reference->getDevice(), width, height, nullptr, useKey, key,
                         "copiedSurface", reference);
}

std::unique_ptr<VX_ddSurface> VX_ddSurface::createKeyedCopy(const VX_ddSurface* reference,
                                                            VX_ColorTriple color, int width,
                                                            int height) {
  if (!reference || !reference->hasMemory()) return nullptr;
  const std::uint32_t key = reference->getDevice()
                                ? reference->getDevice()->mapColor(color)
                                : VX_MapColorToFormat(reference->format(), color);
  auto surface = createCopiedSurface(reference, width, height, true, {key, key});
  if (surface) {
    surface->description_.keyFromTriple = true;
    surface->description_.keyTriple = color;
  }
  return surface;
}

std::unique_ptr<VX_ddSurface> VX_ddSurface::getBackSurface(VX_ddSurface* surface) {
  if (!surface || !surface->backBuffer_) return nullptr;
  VX_ddSurface* back = surface->backBuffer_.get();
  std::unique_ptr<VX_ddSurface> wrapper(
      new VX_ddSurface(surface->device_, back->description_, "backSurface"));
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

std::uint8_t* VX_ddSurface::lock(int* pitch) {
  if (pitch) *pitch = pitch_;
  return pixels_;
}

int VX_ddSurface::recreate() {
  // A wrapper of borrowed memory cannot make it again; it keeps what it has.
  if (!ownsMemory_) return kVX_Failed;
  return allocate() ? kVX_Ok : kVX_Failed;
}

void VX_ddSurface::guardDisplayFormat() {
  if (device_ && device_->getBitCount() != displayFormat_.bitCount) recreate();
}

int VX_ddSurface::copyPixels(VX_ddSurface* source, const VX_Rect& sourceRect,
                             const VX_Rect& destRect, std::uint32_t flags) {
  if (!pixels_ || !source || !source->pixels_) return kVX_Failed;
  if (!insideSurface(sourceRect, source->width_, source->height_) ||
      !insideSurface(destRect, width_, height_)) {
    return kVX_InvalidRect;
  }
  const int bytes = format_.bytesPerPixel();
  if (source->format_.bytesPerPixel() != bytes) return kVX_Failed;
  const bool keyed = (flags & kVX_BltKeySrc) != 0;
  if (keyed && !source->hasColorKey_) return kVX_Failed;
  const VX_ColorKey key = source->colorKey_;

  const int sw = sourceRect.width(), sh = sourceRect.height();
  const int dw = destRect.width(), dh = destRect.height();

  // A copy within one surface whose rectangles overlap reads from a snapshot.
  std::vector<std::uint8_t> snapshot;
  const std::uint8_t* srcBase = source->pixels_ + sourceRect.top * source->pitch_ +
                                sourceRect.left * bytes;
  int srcPitch = source->pitch_;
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
    if (!keyed) {
      for (int y = 0; y < dh; ++y) {
        std::memcpy(dstBase + y * pitch_, srcBase + y * srcPitch,
                    static_cast<std::size_t>(dw) * bytes);
      }
      return kVX_Ok;
    }
    switch (bytes) {
      case 1: keyedCopy<1>(dstBase, pitch_, srcBase, srcPitch, dw, dh, key); break;
      case 2: keyedCopy<2>(dstBase, pitch_, srcBase, srcPitch, dw, dh, key); break;
      case 3: keyedCopy<3>(dstBase, pitch_, srcBase, srcPitch, dw, dh, key); break;
      default: keyedCopy<4>(dstBase, pitch_, srcBase, srcPitch, dw, dh, key); break;
    }
    return kVX_Ok;
  }

  std::vector<int> columns(dw);
  for (int x = 0; x < dw; ++x) {
    columns[x] = static_cast<int>(static_cast<std::int64_t>(x) * sw / dw);
  }
  for (int y = 0; y < dh; ++y) {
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

int VX_ddSurface::recoverAndRepeat(VX_ddSurface* source, const VX_Rect& sourceRect,
                                   const VX_Rect& destRect, std::uint32_t flags,
                                   const char* what, bool returnLost) {
  for (;;) {
    int result = copyPixels(source, sourceRect, destRect, flags);
    if (result == kVX_Ok) return kVX_Ok;
    if (result == kVX_Lost) {
      if (isLost()) recreate();
      if (isLost()) source->recreate();
      result = copyPixels(source, sourceRect, destRect, flags);
      if (result == kVX_Lost && returnLost) return result;
    }
    if (result != kVX_Ok && result != kVX_StillDrawing) {
      VX_LogBltEngine("  VX_ddSurface(%s): %s ERROR!\n", name_, what);
    }
    if (result != kVX_StillDrawing) return result;
  }
}

int VX_ddSurface::bltRectangle(VX_ddSurface* source, const VX_Rect& s, const VX_Rect& d,
                               std::uint32_t flags) {
  VX_LogBltEngine(
      "  VX_ddSurface(%s): bltRectangle srcRect=(%d,%d-%d,%d), dstRect=(%d,%d-%d,%d)\n", name_,
      s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom);
  guardDisplayFormat();
  if (source) source->guardDisplayFormat();
  return recoverAndRepeat(source, s, d, flags, "bltRectangle", false);
}

int VX_ddSurface::bltRegular2(const VX_Rect& d, VX_ddSurface* source, const VX_Rect& s,
                              std::uint32_t flags, const void* /*effects*/) {
  if (!source || !source->pixels_ || !pixels_) return kVX_Ok;
  VX_LogBltEngine(
      "  VX_ddSurface(%s): bltRegular2 srcRect=(%d,%d-%d,%d), dstRect=(%d,%d-%d,%d)\n", name_,
      s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom);
  guardDisplayFormat();
  source->guardDisplayFormat();
  return recoverAndRepeat(source, s, d, flags, "bltRegular2", true);
}

int VX_ddSurface::blt(VX_ddSurface* source, int dx, int dy, int sx, int sy, int width,
                      int height, int keyed) {
  if (width == 0 || height == 0) return kVX_Ok;
  return bltRegular2({dx, dy, dx + width, dy + height}, source,
                     {sx, sy, sx + width, sy + height}, keyed ? kVX_BltKeySrc : 0, nullptr);
}

int VX_ddSurface::bltScaled(VX_ddSurface* source, int dx, int dy, int dw, int dh, int sx,
                            int sy, int sw, int sh) {
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return kVX_Ok;
  return bltRegular2({dx, dy, dx + dw, dy + dh}, source, {sx, sy, sx + sw, sy + sh}, 0,
                     nullptr);
}

int VX_ddSurface::bltTiled(VX_ddSurface* source, int x, int y, int width, int height, int sx,
                           int sy, int tileWidth, int tileHeight, int keyed) {
  if (tileWidth <= 0 || tileHeight <= 0) return kVX_Ok;
  int status = kVX_Ok;
  for (int ty = 0; ty < height; ty += tileHeight) {
    const int h = std::min(tileHeight, height - ty);
    for (int tx = 0; tx < width; tx += tileWidth) {
      const int w = std::min(tileWidth, width - tx);
      const int result = blt(source, x + tx, y + ty, sx, sy, w, h, keyed);
      if (result != kVX_Ok) status = result;
    }
  }
  return status;
}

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
      recreate();
      result = fillPixels(*rect, color);
      if (result != kVX_Ok) return result;
      continue;
    }
    if (result == kVX_StillDrawing) continue;
    VX_LogBltEngine("  VX_ddSurface(%s): fillRect  FAILED!\n", name_);
    return result;
  }
}

int VX_ddSurface::fillSurface(VX_ColorTriple color) {
  VX_LogBltEngine("  VX_ddSurface(%s): fillSurface  color=%d,%d,%d\n", name_, color.red,
                  color.green, color.blue);
  if (!device_) return kVX_Failed;
  if (!pixels_) return kVX_Failed;
  const std::uint32_t native = device_->mapColor(color);
  for (;;) {
    int result = fillPixels({0, 0, width_, height_}, native);
    if (result == kVX_Lost) {
      recreate();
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
  return kVX_Ok;
}

void VX_ddSurface::readRow(int y, std::uint32_t* out) const {
  if (!pixels_ || !out || y < 0 || y >= height_) return;
  const std::uint8_t* r = row(y);
  switch (format_.bytesPerPixel()) {
    case 1: for (int x = 0; x < width_; ++x) out[x] = r[x]; break;
    case 2: for (int x = 0; x < width_; ++x) out[x] = vx_pixel::load<2>(r + 2 * x); break;
    case 3: for (int x = 0; x < width_; ++x) out[x] = vx_pixel::load<3>(r + 3 * x); break;
    default: for (int x = 0; x < width_; ++x) out[x] = vx_pixel::load<4>(r + 4 * x); break;
  }
}

std::uint32_t VX_ddSurface::getPixelRaw(int x, int y) const {
  if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return vx_pixel::load(row(y) + x * bytesPerPixel(), bytesPerPixel());
}

void VX_ddSurface::setPixelRaw(int x, int y, std::uint32_t value) {
  if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  vx_pixel::store(row(y) + x * bytesPerPixel(), bytesPerPixel(), value);
}

VX_ColorTriple VX_ddSurface::getPixelColor(int x, int y) const {
  return VX_ColorFromFormat(format_, getPixelRaw(x, y));
}

void VX_ddSurface::setPixelColor(int x, int y, VX_ColorTriple color) {
  setPixelRaw(x, y, VX_MapColorToFormat(format_, color));
}

VX_WinSurfaceI::VX_WinSurfaceI(_VX_DisplayDeviceI* device,
                               const VX_SurfaceDescription& description, const char* name,
                               platform::Window* window)
    : VX_ddSurface(device, description, name), window_(window) {
  VX_LogStartup("VX_WinSurfaceI: constructor - hwnd=%d, surfaceName=%s\n",
                vx_windowNumber(window), this->name());
}

VX_WinSurfaceI::~VX_WinSurfaceI() = default;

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
  if (result == kVX_Ok) present();
  return result;
}

int VX_WinSurfaceI::bltRegular2(const VX_Rect& destRect, VX_ddSurface* source,
                                const VX_Rect& sourceRect, std::uint32_t flags,
                                const void* effects) {
  const int result = VX_ddSurface::bltRegular2(destRect, source, sourceRect, flags, effects);
  if (result == kVX_Ok && source && source->hasMemory()) present();
  return result;
}

int VX_WinSurfaceI::fillRect(const VX_Rect* rect, std::uint32_t nativeColor) {
  const int result = VX_ddSurface::fillRect(rect, nativeColor);
  if (result == kVX_Ok && rect && hasMemory()) present();
  return result;
}

void VX_WinSurfaceI::present() {
  // The platform shows 640 x 480 frames of 15 to 32 bits only.
  if (!window_ || !hasMemory() || bitCount() == 8) return;
  if (width() < platform::kFrameWidth || height() < platform::kFrameHeight) return;
  platform::PixelFormat format;
  format.bitsPerPixel = this->format().bitCount;
  format.redMask = this->format().redMask;
  format.greenMask = this->format().greenMask;
  format.blueMask = this->format().blueMask;
  window_->present(pixels(), pitch(), format);
}
