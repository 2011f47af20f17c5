// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/compression.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_RLE_WIDE 1
#else
#define VX_RLE_WIDE 0
#endif

namespace {

VX_Compression*& registryHead() {
  static VX_Compression* head = nullptr;
  return head;
}
int& registrySize() {
  static int n = 0;
  return n;
}

}  // namespace

VX_Compression::VX_Compression(std::int32_t id) : id_(id) {
  next_ = registryHead();
  registryHead() = this;
  ++registrySize();
}

VX_Compression::~VX_Compression() {
  for (VX_Compression** link = &registryHead(); *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      --registrySize();
      break;
    }
  }
}

VX_Compression* VX_Compression::registryFirst() { return registryHead(); }
int VX_Compression::registryCount() { return registrySize(); }

VX_RLE& VX_RLE::instance() {
  static VX_RLE rle(1);
  return rle;
}

namespace {
// Built with the program's static objects, so the registry holds id 1 before any image is read.
[[maybe_unused]] const VX_RLE& kStartupRle = VX_RLE::instance();
}  // namespace

VX_Compression* findCompression(std::int32_t id) {
  for (VX_Compression* c = VX_Compression::registryFirst(); c; c = c->registryNext())
    if (c->id() == id) return c;
  return id == 1 ? &VX_RLE::instance() : nullptr;
}

std::unique_ptr<std::uint8_t[]> VX_RLE::compress(const std::uint8_t* input, std::int32_t n,
                                                 std::int32_t* usedLength) {
  if (n <= 0 || !input) {
    if (usedLength) *usedLength = 0;
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[1]);
  }
  // Worst case four bytes for every three, plus two for a final lone byte.
  const std::int64_t reserve =
      static_cast<std::int64_t>(n) + (4 * static_cast<std::int64_t>(n)) / 3;
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[reserve]);
  std::uint8_t* o = out.get();
  const std::uint8_t* in = input;
  const std::uint8_t* const end = input + n;

  std::uint8_t p = *in++;
  if (in == end) {
    *o++ = 0x00;
    *o++ = p;
    *usedLength = static_cast<std::int32_t>(o - out.get());
    return out;
  }

  std::uint8_t lit[128];
  for (;;) {
    // Step 3: the next byte decides between a run and a literal.
    std::uint8_t c = *in++;
    int runLength = 0;
    if (c == p) {
      runLength = 2;
    } else {
      lit[0] = p;
      lit[1] = c;
      int len = 2;
      while (in != end && lit[len - 1] != lit[len - 2] && len < 128) lit[len++] = *in++;
      if (lit[len - 1] == lit[len - 2]) {
        // The equal pair at the end starts a run.
        *o++ = static_cast<std::uint8_t>(len - 3);
        std::memcpy(o, lit, static_cast<std::size_t>(len - 2));
        o += len - 2;
        p = lit[len - 1];
        runLength = 2;
      } else {
        *o++ = static_cast<std::uint8_t>(len - 1);
        std::memcpy(o, lit, static_cast<std::size_t>(len));
        o += len;
        if (in == end) break;
        p = *in++;
        if (in == end) {
          *o++ = 0x00;
          *o++ = p;
          break;
        }
        continue;
      }
    }
    // Step 4: extend the run of p.
    bool differs = false;
    while (in != end && runLength < 129) {
      const std::uint8_t b = *in++;
      if (b == p) {
        ++runLength;
      } else {
        *o++ = static_cast<std::uint8_t>(0x80 | (runLength - 2));
        *o++ = p;
        p = b;
        differs = true;
        break;
      }
    }
    if (!differs) {
      *o++ = static_cast<std::uint8_t>(0x80 | (runLength - 2));
      *o++ = p;
      if (in == end) break;
      p = *in++;
    }
    // Step 7.
    if (in == end) {
      *o++ = 0x00;
      *o++ = p;
      break;
    }
  }
  *usedLength = static_cast<std::int32_t>(o - out.get());
  return out;
}

namespace {

// Sixteen output bytes at a time, for the decoder's fast path.
#if defined(__SSE2__)
struct Block16 {
  __m128i v;
  static Block16 load(const std::uint8_t* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
  }
  void store(std::uint8_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};
#else
struct Block16 {
  std::uint8_t v[16];
  static Block16 load(const std::uint8_t* p) {
    Block16 r;
    std::memcpy(r.v, p, sizeof r.v);
    return r;
  }
  void store(std::uint8_t* p) const { std::memcpy(p, v, sizeof v); }
};
#endif

// The bytes a packet expands to, by its control byte.
constexpr auto kPacketLength = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(c < 0x80 ? c + 1 : (c & 0x7F) + 2);
  return t;
}();

// Sixteen copies of every byte value, so that a run's block is a single load.
struct SplatTable {
  alignas(16) std::uint8_t bytes[256][16];
};
constexpr SplatTable kSplat = [] {
  SplatTable t{};
  for (int v = 0; v < 256; ++v)
    for (int k = 0; k < 16; ++k) t.bytes[v][k] = static_cast<std::uint8_t>(v);
  return t;
}();

// Far from both ends of the buffers every packet is written in whole blocks of 32 bytes or
// more, which may run up to 31 bytes past the packet; the packets after it write over them.
//
// A run and a one-byte literal (control 0) both take two packed bytes and write copies of the
// byte after the control (one copy for the literal), so they share one path that advances by
// two without waiting for the control byte: on picture data, where runs and single odd bytes
// are nearly every packet, the next packet's position is known before this one is decoded.
// Only longer literals depend on their control byte.
//
// The loop stops with at least kInputMargin packed bytes left. Every packet makes at least
// half the packed bytes it takes, so the exact path after it makes at least 79 more bytes,
// covering every byte the blocks wrote past the count, unless it stops at the capacity, which
// it then fills (the blocks never pass produced + kOutputMargin <= capacity). No byte outside
// what a byte-by-byte decoder writes is left changed.
constexpr std::int32_t kInputMargin = 160, kOutputMargin = 129 + 31;

void decodeFarFromEnds16(const std::uint8_t* packed, std::int32_t packedLength,
                         std::uint8_t* output, std::int32_t capacity, std::int32_t& position,
                         std::int32_t& length) {
  if (packedLength - position < kInputMargin || capacity - length < kOutputMargin) return;
  // Pointers rather than indices, and locals, since the byte stores could otherwise alias
  // the caller's counters.
  const std::uint8_t* in = packed + position;
  std::uint8_t* out = output + length;
  const std::uint8_t* const lastIn = packed + (packedLength - kInputMargin);
  std::uint8_t* const lastOut = output + (capacity - kOutputMargin);
  while (in <= lastIn && out <= lastOut) {
    const std::uint8_t c = *in;
    const std::int32_t len = kPacketLength[c];
    if (static_cast<std::uint8_t>(c - 1) >= 0x7F) {
      const Block16 block = Block16::load(kSplat.bytes[in[1]]);
      block.store(out);
      block.store(out + 16);
      if (len > 32)
        for (std::int32_t k = 32; k < len; k += 16) block.store(out + k);
      in += 2;
    } else {
      Block16::load(in + 1).store(out);
      Block16::load(in + 17).store(out + 16);
      if (len > 32)
        for (std::int32_t k = 32; k < len; k += 16) Block16::load(in + 1 + k).store(out + k);
      in += len + 1;
    }
    out += len;
  }
  position = static_cast<std::int32_t>(in - packed);
  length = static_cast<std::int32_t>(out - output);
}

#if VX_RLE_WIDE
// The same with 32-byte blocks, for processors that have them.
__attribute__((target("avx2"))) void decodeFarFromEnds32(
    const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
    std::int32_t capacity, std::int32_t& position, std::int32_t& length) {
  if (packedLength - position < kInputMargin || capacity - length < kOutputMargin) return;
  const std::uint8_t* in = packed + position;
  std::uint8_t* out = output + length;
  const std::uint8_t* const lastIn = packed + (packedLength - kInputMargin);
  std::uint8_t* const lastOut = output + (capacity - kOutputMargin);
  while (in <= lastIn && out <= lastOut) {
    const std::uint8_t c = *in;
    const std::int32_t len = kPacketLength[c];
    if (static_cast<std::uint8_t>(c - 1) >= 0x7F) {
      const __m256i block = _mm256_set1_epi8(static_cast<char>(in[1]));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), block);
      if (len > 32)
        for (std::int32_t k = 32; k < len; k += 32)
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), block);
      in += 2;
    } else {
      for (std::int32_t k = 0; k < len; k += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 1 + k)));
      in += len + 1;
    }
    out += len;
  }
  position = static_cast<std::int32_t>(in - packed);
  length = static_cast<std::int32_t>(out - output);
}

bool hasWideBlocks() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Whole packets at once near the ends; a packet that would pass the capacity fills the output
// up to it and fails, exactly as a byte-by-byte check would.
int decodeExact(const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
                std::int32_t* count, std::int32_t i, std::int32_t produced) {
  const std::int32_t capacity = *count;
  while (i < packedLength) {
    const std::uint8_t c = packed[i++];
    if (c < 0x80) {
      std::int32_t len = c + 1;
      if (len > packedLength - i) {
        const std::int32_t avail = packedLength - i;
        const std::int32_t room = capacity - produced;
        const std::int32_t copy = avail < room ? avail : room;
        if (copy > 0) std::memcpy(output + produced, packed + i, static_cast<std::size_t>(copy));
        return -1;
      }
      if (len > capacity - produced) {
        const std::int32_t room = capacity - produced;
        if (room > 0) std::memcpy(output + produced, packed + i, static_cast<std::size_t>(room));
        return -1;
      }
      std::memcpy(output + produced, packed + i, static_cast<std::size_t>(len));
      produced += len;
      i += len;
    } else {
      if (i >= packedLength) return -1;
      const std::uint8_t v = packed[i++];
      const std::int32_t len = (c & 0x7F) + 2;
      if (len > capacity - produced) {
        const std::int32_t room = capacity - produced;
        if (room > 0) std::memset(output + produced, v, static_cast<std::size_t>(room));
        return -1;
      }
      std::memset(output + produced, v, static_cast<std::size_t>(len));
      produced += len;
    }
  }
  *count = produced;
  return 0;
}

}  // namespace

int VX_RLE::decompress(const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
                       std::int32_t* count) {
  if (!count) return -1;
  std::int32_t i = 0, produced = 0;
#if VX_RLE_WIDE
  if (hasWideBlocks()) {
    decodeFarFromEnds32(packed, packedLength, output, *count, i, produced);
    return decodeExact(packed, packedLength, output, count, i, produced);
  }
#endif
  decodeFarFromEnds16(packed, packedLength, output, *count, i, produced);
  return decodeExact(packed, packedLength, output, count, i, produced);
}

int VX_RLEDecodeNarrow(const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
                       std::int32_t* count) {
  if (!count) return -1;
  std::int32_t i = 0, produced = 0;
  decodeFarFromEnds16(packed, packedLength, output, *count, i, produced);
  return decodeExact(packed, packedLength, output, count, i, produced);
}
