// The decoder against two others on random streams, valid and damaged: a plain
// byte-at-a-time decoder and the block decoder it replaced, kept here as it was.
#include "toolkit/graphics/compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The packet rules one byte at a time: a literal cut off by the end of the packed bytes keeps
// what it copied, a run without its value byte writes nothing; both fail.
int byteByByte(const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
               std::int32_t* count) {
  const std::int32_t capacity = *count;
  std::int32_t produced = 0, i = 0;
  while (i < packedLength) {
    const std::uint8_t c = packed[i++];
    if (c < 0x80) {
      for (int k = 0; k <= c; ++k) {
        if (i >= packedLength || produced >= capacity) return -1;
        output[produced++] = packed[i++];
      }
    } else {
      if (i >= packedLength) return -1;
      const std::uint8_t v = packed[i++];
      for (int k = 0; k < (c & 0x7F) + 2; ++k) {
        if (produced >= capacity) return -1;
        output[produced++] = v;
      }
    }
  }
  *count = produced;
  return 0;
}

int previousDecompress(const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
                       std::int32_t* count) {
  if (!count) return -1;
  const std::int32_t capacity = *count;
  std::int32_t produced = 0;
  std::int32_t i = 0;
  // Far from both ends, packets are written in whole 16-byte blocks: a block may run up to 15
  // bytes past its packet, and the next packet's first block covers exactly those bytes. The
  // last packets, and any that could reach the capacity, take the exact path below; bytes the
  // blocks wrote past the final count are zeroed again at the end.
  constexpr std::int32_t kBlock = 16, kInputMargin = 160, kOutputMargin = 129 + kBlock;
  std::int32_t written = 0;  // the furthest byte the blocks reached
  while (packedLength - i >= kInputMargin && capacity - produced >= kOutputMargin) {
    const std::uint8_t c = packed[i++];
    std::uint8_t* out = output + produced;
    if (c < 0x80) {
      const std::int32_t len = c + 1;
      const std::uint8_t* in = packed + i;
      for (std::int32_t k = 0; k < len; k += kBlock) std::memcpy(out + k, in + k, kBlock);
      produced += len;
      written = produced + (kBlock - 1 - (len - 1) % kBlock);
      i += len;
    } else {
      const std::int32_t len = (c & 0x7F) + 2;
      std::uint8_t block[kBlock];
      std::memset(block, packed[i++], kBlock);
      for (std::int32_t k = 0; k < len; k += kBlock) std::memcpy(out + k, block, kBlock);
      produced += len;
      written = produced + (kBlock - 1 - (len - 1) % kBlock);
    }
  }
  const auto tidy = [&](std::int32_t end) {
    if (written > end) std::memset(output + end, 0, static_cast<std::size_t>(written - end));
  };
  // Whole packets are copied at once; a packet that would pass the capacity fills the output
  // up to it and fails, exactly as a byte-by-byte check would.
  while (i < packedLength) {
    const std::uint8_t c = packed[i++];
    if (c < 0x80) {
      std::int32_t len = c + 1;
      if (len > packedLength - i) {
        const std::int32_t avail = packedLength - i;
        const std::int32_t room = capacity - produced;
        const std::int32_t copy = avail < room ? avail : room;
        if (copy > 0) std::memcpy(output + produced, packed + i, static_cast<std::size_t>(copy));
        tidy(produced + copy);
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
      if (i >= packedLength) {
        tidy(produced);
        return -1;
      }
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
  tidy(produced);
  *count = produced;
  return 0;
}

// Picture-like bytes: runs of all lengths, single odd bytes, noise and long flat stretches.
Bytes randomPicture(std::mt19937& rng, std::size_t n) {
  Bytes in(n);
  for (std::size_t i = 0; i < n;) {
    const int kind = static_cast<int>(rng() % 4);
    const std::size_t len = std::min<std::size_t>(n - i, 1 + rng() % (kind == 3 ? 400 : 40));
    const auto v = static_cast<std::uint8_t>(rng());
    for (std::size_t k = 0; k < len; ++k, ++i) {
      in[i] = kind == 1                     ? static_cast<std::uint8_t>(rng())
              : kind == 2 && rng() % 8 == 0 ? v ^ 1
                                            : v;
    }
  }
  return in;
}

Bytes pack(const Bytes& in) {
  std::int32_t used = 0;
  auto out = VX_RLE::instance().compress(in.data(), static_cast<std::int32_t>(in.size()), &used);
  return Bytes(out.get(), out.get() + used);
}

// One damage of a valid stream: cut short, bytes changed, or random bytes throughout.
void damage(std::mt19937& rng, Bytes& packed) {
  switch (rng() % 4) {
    case 0: break;
    case 1:
      if (!packed.empty()) packed.resize(rng() % packed.size());
      break;
    case 2:
      for (int k = 0, n = 1 + static_cast<int>(rng() % 8); k < n && !packed.empty(); ++k)
        packed[rng() % packed.size()] = static_cast<std::uint8_t>(rng());
      break;
    default:
      for (auto& b : packed) b = static_cast<std::uint8_t>(rng());
      break;
  }
}

using Decoder = int (*)(const std::uint8_t*, std::int32_t, std::uint8_t*, std::int32_t*);

int currentDecompress(const std::uint8_t* packed, std::int32_t length, std::uint8_t* output,
                      std::int32_t* count) {
  return VX_RLE::instance().decompress(packed, length, output, count);
}

struct Outcome {
  int result;
  std::int32_t count;
  Bytes output;  // the whole buffer, guard bytes past the capacity included
};

Outcome run(Decoder decode, const Bytes& packed, std::int32_t capacity, std::uint8_t fill) {
  // The packed bytes in a buffer of exactly their size, so that reading past them shows under
  // the address sanitizer.
  std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[packed.size() + (packed.empty() ? 1 : 0)]);
  if (!packed.empty()) std::memcpy(exact.get(), packed.data(), packed.size());
  Outcome o{0, capacity, Bytes(static_cast<std::size_t>(capacity) + 64, fill)};
  o.result =
      decode(exact.get(), static_cast<std::int32_t>(packed.size()), o.output.data(), &o.count);
  return o;
}

TEST(RleDecodeDifferential, MatchesByteByByteAndPreviousDecoderOnRandomStreams) {
  std::mt19937 rng(20261218);
  const struct {
    const char* name;
    Decoder decode;
  } decoders[] = {{"decompress", currentDecompress},
                  {"narrow", VX_RLEDecodeNarrow},
                  {"previous", previousDecompress}};
  int failures = 0;
  for (int trial = 0; trial < 6000 && failures < 5; ++trial) {
    const Bytes raw = randomPicture(rng, rng() % (trial % 10 == 0 ? 20000 : 2500));
    Bytes packed = pack(raw);
    damage(rng, packed);
    const std::int32_t size = static_cast<std::int32_t>(raw.size());
    std::int32_t capacity;
    switch (rng() % 4) {
      case 0: capacity = size; break;
      case 1:
        capacity = size > 0 ? static_cast<std::int32_t>(rng() % static_cast<unsigned>(size)) : 0;
        break;
      case 2: capacity = size + static_cast<std::int32_t>(rng() % 300); break;
      default: capacity = size - static_cast<std::int32_t>(rng() % 200); break;
    }
    if (capacity < 0) capacity = 0;
    const auto fill = static_cast<std::uint8_t>(rng());
    const Outcome want = run(byteByByte, packed, capacity, fill);
    for (const auto& d : decoders) {
      const Outcome got = run(d.decode, packed, capacity, fill);
      const bool same =
          got.result == want.result && got.count == want.count && got.output == want.output;
      EXPECT_TRUE(same) << d.name << " trial " << trial << ": result " << got.result << " vs "
                        << want.result << ", count " << got.count << " vs " << want.count;
      if (!same) ++failures;
    }
  }
}

// Long runs and long literals back to back, far from the buffer ends, where blocks are used.
TEST(RleDecodeDifferential, LongPacketsAwayFromTheEnds) {
  std::mt19937 rng(5);
  Bytes raw;
  for (int k = 0; k < 400; ++k) {
    const int len = 1 + static_cast<int>(rng() % 129);
    const auto v = static_cast<std::uint8_t>(rng());
    for (int j = 0; j < len; ++j) raw.push_back(k % 2 ? static_cast<std::uint8_t>(rng()) : v);
  }
  const Bytes packed = pack(raw);
  for (const std::int32_t capacity :
       {static_cast<std::int32_t>(raw.size()), static_cast<std::int32_t>(raw.size() / 2)}) {
    const Outcome want = run(byteByByte, packed, capacity, 0xA5);
    for (Decoder d : {Decoder{currentDecompress}, Decoder{VX_RLEDecodeNarrow}}) {
      const Outcome got = run(d, packed, capacity, 0xA5);
      EXPECT_EQ(got.result, want.result);
      EXPECT_EQ(got.count, want.count);
      EXPECT_EQ(got.output, want.output);
    }
  }
}

}  // namespace
