// SPDX-License-Identifier: GPL-3.0-or-later
// The keyed copy kernels of blits: a plain one for every pixel size, sixteen bytes at a time for
// 1-, 2- and 4-byte pixels, and for 3-byte pixels (the display format) vector kernels that pick
// the widest instructions the processor has while it runs.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_KEYED24_X86 1
#else
#define VX_KEYED24_X86 0
#endif

#include "toolkit/display/pixel_access_p.h"

namespace {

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
      best_(low != high                ? Kernel::Plain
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
    if (i > start)
      std::memcpy(dst + start * 3, src + start * 3, static_cast<std::size_t>(i - start) * 3);
  }
}

// The rows of a keyed copy: rows rows of count pixels, each pitch bytes after the one before.
// Short rows far apart defeat the hardware's prefetching, so each kernel asks for the
// destination row ahead rows on as it copies one (none where ahead is 0).
struct RowRun {
  std::uint8_t* dst;
  std::ptrdiff_t dstPitch;
  const std::uint8_t* src;
  std::ptrdiff_t srcPitch;
  int count, rows, ahead;
};

inline void fetchAhead(const RowRun& run, int y) {
  if (run.ahead == 0 || y + run.ahead >= run.rows) return;
  std::uint8_t* row = run.dst + (y + run.ahead) * run.dstPitch;
  const int bytes = run.count * 3;
  for (int b = 0; b < bytes; b += 64) __builtin_prefetch(row + b, 1);
  __builtin_prefetch(row + bytes - 1, 1);
}

void keyedRows24Plain(const RowRun& run, std::uint32_t low, std::uint32_t high) {
  for (int y = 0; y < run.rows; ++y) {
    fetchAhead(run, y);
    keyedRow24Plain(run.dst + y * run.dstPitch, run.src + y * run.srcPitch, run.count, low, high);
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
// it was. Byte equality with the key pattern, folded into whole pixels on the 48-bit
// movemask, marks the key bytes. A group with no key byte at all is stored as it is and one
// that is all key left alone, neither reading the destination; the others store whole
// vectors with no branch on the pixels, the destination read from before where that is given.
inline void blendGroup24(std::uint8_t* dst, const std::uint8_t* src, const Group24& k,
                         const Group24* before) {
  constexpr std::uint64_t kPixelStarts = 0x249249249249ull;  // every third bit of 48
  const Group24 s = loadGroup24(src);
  const std::uint64_t equal =
      static_cast<std::uint64_t>(
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(s.v0, k.v0)))) |
      static_cast<std::uint64_t>(
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(s.v1, k.v1))))
          << 16 |
      static_cast<std::uint64_t>(
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(s.v2, k.v2))))
          << 32;
  auto* out = reinterpret_cast<__m128i*>(dst);
  if (equal == 0) {
    _mm_storeu_si128(out, s.v0);
    _mm_storeu_si128(out + 1, s.v1);
    _mm_storeu_si128(out + 2, s.v2);
    return;
  }
  if (equal == 0xFFFFFFFFFFFFull) return;
  const Group24 d = before ? *before : loadGroup24(dst);
  const std::uint64_t pixels = equal & (equal >> 1) & (equal >> 2) & kPixelStarts;
  const std::uint64_t key = pixels | (pixels << 1) | (pixels << 2);
  _mm_storeu_si128(out, select(byteMasks(key, 0), d.v0, s.v0));
  _mm_storeu_si128(out + 1, select(byteMasks(key, 16), d.v1, s.v1));
  _mm_storeu_si128(out + 2, select(byteMasks(key, 32), d.v2, s.v2));
}

// Rows of at least sixteen pixels in groups of sixteen; a last part group is done as the
// group ending at the row's end, blended with the destination as it was before the row, so
// that the pixels it shares with the group before come out the same and its loads never wait
// on that group's stores.
void keyedRows24Vector(const RowRun& run, const Group24& k) {
  const int tail = (run.count - 16) * 3;
  const int whole = run.count / 16 * 48;
  std::uint8_t* dst = run.dst;
  const std::uint8_t* src = run.src;
  for (int y = 0; y < run.rows; ++y, dst += run.dstPitch, src += run.srcPitch) {
    fetchAhead(run, y);
    const Group24 before = loadGroup24(dst + tail);
    for (int b = 0; b < whole; b += 48) blendGroup24(dst + b, src + b, k, nullptr);
    if (whole != run.count * 3) blendGroup24(dst + tail, src + tail, k, &before);
  }
}
#endif

#if VX_KEYED24_X86
// With byte shuffles the key mask stays in vectors. f marks the bytes g of the group whose
// three bytes from g on all equal the key pattern; the byte masks take, for every byte, f at
// its pixel's first byte, from a window of f that holds all those first bytes.
#define VX_SSE41 __attribute__((target("sse4.1")))

VX_SSE41 inline void blendGroup24Sse41(std::uint8_t* dst, const std::uint8_t* src, const Group24& k,
                                       const Group24* before) {
  const Group24 s = loadGroup24(src);
  const __m128i e0 = _mm_cmpeq_epi8(s.v0, k.v0);
  const __m128i e1 = _mm_cmpeq_epi8(s.v1, k.v1);
  const __m128i e2 = _mm_cmpeq_epi8(s.v2, k.v2);
  // As in blendGroup24: no key byte, or all key, needs neither the destination nor a blend.
  auto* out = reinterpret_cast<__m128i*>(dst);
  const __m128i any = _mm_or_si128(e0, _mm_or_si128(e1, e2));
  if (_mm_testz_si128(any, any)) {
    _mm_storeu_si128(out, s.v0);
    _mm_storeu_si128(out + 1, s.v1);
    _mm_storeu_si128(out + 2, s.v2);
    return;
  }
  const __m128i all = _mm_and_si128(e0, _mm_and_si128(e1, e2));
  if (_mm_testc_si128(all, _mm_set1_epi8(-1))) return;
  const Group24 d = before ? *before : loadGroup24(dst);
  const __m128i f0 =
      _mm_and_si128(e0, _mm_and_si128(_mm_alignr_epi8(e1, e0, 1), _mm_alignr_epi8(e1, e0, 2)));
  const __m128i f1 =
      _mm_and_si128(e1, _mm_and_si128(_mm_alignr_epi8(e2, e1, 1), _mm_alignr_epi8(e2, e1, 2)));
  const __m128i f2 = _mm_and_si128(e2, _mm_and_si128(_mm_srli_si128(e2, 1), _mm_srli_si128(e2, 2)));
  // Byte 16v + j of the group starts its pixel at 16v + j - (16v + j) % 3; the windows begin
  // at bytes 0, 15 and 30.
  const __m128i first0 = _mm_setr_epi8(0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15);
  const __m128i first1 = _mm_setr_epi8(0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15);
  const __m128i first2 = _mm_setr_epi8(0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, 15);
  const __m128i m0 = _mm_shuffle_epi8(f0, first0);
  const __m128i m1 = _mm_shuffle_epi8(_mm_alignr_epi8(f1, f0, 15), first1);
  const __m128i m2 = _mm_shuffle_epi8(_mm_alignr_epi8(f2, f1, 14), first2);
  _mm_storeu_si128(out, _mm_blendv_epi8(s.v0, d.v0, m0));
  _mm_storeu_si128(out + 1, _mm_blendv_epi8(s.v1, d.v1, m1));
  _mm_storeu_si128(out + 2, _mm_blendv_epi8(s.v2, d.v2, m2));
}

VX_SSE41 void keyedRows24Sse41(const RowRun& run, const Group24& k) {
  const int tail = (run.count - 16) * 3;
  const int whole = run.count / 16 * 48;
  std::uint8_t* dst = run.dst;
  const std::uint8_t* src = run.src;
  for (int y = 0; y < run.rows; ++y, dst += run.dstPitch, src += run.srcPitch) {
    fetchAhead(run, y);
    const Group24 before = loadGroup24(dst + tail);
    for (int b = 0; b < whole; b += 48) blendGroup24Sse41(dst + b, src + b, k, nullptr);
    if (whole != run.count * 3) blendGroup24Sse41(dst + tail, src + tail, k, &before);
  }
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
  return _mm256_and_si256(
      a, _mm256_and_si256(_mm256_alignr_epi8(t, a, 1), _mm256_alignr_epi8(t, a, 2)));
}

// b or b with the bytes before it (the end of a) shifted up by one and two bytes.
VX_AVX2 inline __m256i withLastTwo(__m256i a, __m256i b) {
  const __m256i t = _mm256_permute2x128_si256(a, b, 0x21);
  return _mm256_or_si256(
      b, _mm256_or_si256(_mm256_alignr_epi8(b, t, 15), _mm256_alignr_epi8(b, t, 14)));
}

// One group of thirty-two pixels. The blend itself has no branch on the pixels, but a group
// with no byte equal to the key's has no key pixel and is stored as it is, without reading the
// destination, and a group whose bytes all are the key's is left alone: sprites are mostly runs
// of one or the other. The destination as it was is read only for a group that mixes them,
// from before where that is given.
VX_AVX2 inline void blendGroup24Avx2(std::uint8_t* dst, const std::uint8_t* src,
                                     const Group24Wide& k, const Group24Wide& starts,
                                     const Group24Wide* before) {
  const Group24Wide s = loadGroup24Wide(src);
  const __m256i e0 = _mm256_cmpeq_epi8(s.v0, k.v0);
  const __m256i e1 = _mm256_cmpeq_epi8(s.v1, k.v1);
  const __m256i e2 = _mm256_cmpeq_epi8(s.v2, k.v2);
  auto* out = reinterpret_cast<__m256i*>(dst);
  const __m256i any = _mm256_or_si256(e0, _mm256_or_si256(e1, e2));
  if (_mm256_testz_si256(any, any)) {
    _mm256_storeu_si256(out, s.v0);
    _mm256_storeu_si256(out + 1, s.v1);
    _mm256_storeu_si256(out + 2, s.v2);
    return;
  }
  const __m256i all = _mm256_and_si256(e0, _mm256_and_si256(e1, e2));
  if (_mm256_testc_si256(all, _mm256_set1_epi8(-1))) return;
  const Group24Wide d = before ? *before : loadGroup24Wide(dst);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i p0 = _mm256_and_si256(withNextTwo(e0, e1), starts.v0);
  const __m256i p1 = _mm256_and_si256(withNextTwo(e1, e2), starts.v1);
  const __m256i p2 = _mm256_and_si256(withNextTwo(e2, zero), starts.v2);
  _mm256_storeu_si256(out, _mm256_blendv_epi8(s.v0, d.v0, withLastTwo(zero, p0)));
  _mm256_storeu_si256(out + 1, _mm256_blendv_epi8(s.v1, d.v1, withLastTwo(p0, p1)));
  _mm256_storeu_si256(out + 2, _mm256_blendv_epi8(s.v2, d.v2, withLastTwo(p1, p2)));
}

// Rows of at least thirty-two pixels, with the last part group done as for sixteen.
VX_AVX2 void keyedRows24Avx2(const RowRun& run, const std::uint8_t* pattern) {
  const Group24Wide k = loadGroup24Wide(pattern), starts = loadGroup24Wide(kPixelFirstBytes.of);
  const int tail = (run.count - 32) * 3;
  const int whole = run.count / 32 * 96;
  std::uint8_t* dst = run.dst;
  const std::uint8_t* src = run.src;
  for (int y = 0; y < run.rows; ++y, dst += run.dstPitch, src += run.srcPitch) {
    fetchAhead(run, y);
    const Group24Wide before = loadGroup24Wide(dst + tail);
    for (int b = 0; b < whole; b += 96) blendGroup24Avx2(dst + b, src + b, k, starts, nullptr);
    if (whole != run.count * 3) blendGroup24Avx2(dst + tail, src + tail, k, starts, &before);
  }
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
  copyRowsWith(best_, dst, 0, src, 0, count, 1, 0);
}

void KeyedRows24::copyWith(Kernel kernel, std::uint8_t* dst, const std::uint8_t* src,
                           int count) const {
  copyRowsWith(kernel, dst, 0, src, 0, count, 1, 0);
}

void KeyedRows24::copyRows(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch,
                           int count, int rows, int ahead) const {
  copyRowsWith(best_, dst, dstPitch, src, srcPitch, count, rows, ahead);
}

void KeyedRows24::copyRowsWith(Kernel kernel, std::uint8_t* dst, int dstPitch,
                               const std::uint8_t* src, int srcPitch, int count, int rows,
                               int ahead) const {
  const RowRun run{dst, dstPitch, src, srcPitch, count, rows, ahead};
  // The vector kernels need a single key colour and at least one whole group.
  if (low_ == high_ && count >= 16) {
    switch (kernel) {
      case Kernel::Plain: break;
      case Kernel::Sse2:
#if defined(__SSE2__)
        keyedRows24Vector(run, loadGroup24(pattern_));
        return;
#else
        break;
#endif
      case Kernel::Avx2:
#if VX_KEYED24_X86
        if (count >= 32) {
          keyedRows24Avx2(run, pattern_);
        } else {
          keyedRows24Sse41(run, loadGroup24(pattern_));
        }
        return;
#else
        break;
#endif
      case Kernel::Sse41:
#if VX_KEYED24_X86
        keyedRows24Sse41(run, loadGroup24(pattern_));
        return;
#else
        break;
#endif
    }
  }
  keyedRows24Plain(run, low_, high_);
}

}  // namespace vx_pixel

namespace {

// Rows of destination fetched ahead of a keyed copy.
constexpr int kPrefetchRows = 6;

// A keyed copy of h rows of w pixels.
template <int Bytes>
void keyedCopy(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch, int w, int h,
               VX_ColorKey key) {
  if constexpr (Bytes == 3) {
    vx_pixel::KeyedRows24(key.low, key.high)
        .copyRows(dst, dstPitch, src, srcPitch, w, h, kPrefetchRows);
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

}  // namespace

namespace vx_pixel {

void keyedCopy(int bytes, std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch,
               int w, int h, VX_ColorKey key) {
  switch (bytes) {
    case 1: ::keyedCopy<1>(dst, dstPitch, src, srcPitch, w, h, key); break;
    case 2: ::keyedCopy<2>(dst, dstPitch, src, srcPitch, w, h, key); break;
    case 3: ::keyedCopy<3>(dst, dstPitch, src, srcPitch, w, h, key); break;
    default: ::keyedCopy<4>(dst, dstPitch, src, srcPitch, w, h, key); break;
  }
}

}  // namespace vx_pixel
