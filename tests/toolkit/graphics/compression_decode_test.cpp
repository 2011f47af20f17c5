// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder, and its portable path, against an oracle on random streams, valid and damaged.
// The oracle is a byte-at-a-time decoder written from the packet format, not from either path,
// so a fault in the blocks or the tails of the real decoder shows as a difference.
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

// The oracle, written from the packet format alone and kept as plain as it can be: one byte
// taken, one byte put at a time. A control byte c below 0x80 is followed by c + 1 bytes that are
// put as they are; any other by one byte v that is put (c & 0x7F) + 2 times. Every byte put is
// first checked against the capacity, and a packet that the packed bytes end inside fails too;
// a failure keeps the bytes already put and leaves the count alone.
int oracle(const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
           std::int32_t* count) {
  std::int32_t taken = 0, put = 0;
  const auto take = [&](std::uint8_t& byte) {
    if (taken == packedLength) return false;
    byte = packed[taken];
    taken = taken + 1;
    return true;
  };
  const auto give = [&](std::uint8_t byte) {
    if (put == *count) return false;
    output[put] = byte;
    put = put + 1;
    return true;
  };
  std::uint8_t control = 0;
  while (take(control)) {
    if (control <= 0x7F) {
      for (int n = 0; n < control + 1; n = n + 1) {
        std::uint8_t literal = 0;
        if (!take(literal)) return -1;
        if (!give(literal)) return -1;
      }
    } else {
      std::uint8_t value = 0;
      if (!take(value)) return -1;
      for (int n = 0; n < (control & 0x7F) + 2; n = n + 1)
        if (!give(value)) return -1;
    }
  }
  *count = put;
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

TEST(RleDecodeDifferential, MatchesTheOracleOnRandomStreams) {
  std::mt19937 rng(20261218);
  const struct {
    const char* name;
    Decoder decode;
  } decoders[] = {{"decompress", currentDecompress}, {"narrow", VX_RLEDecodeNarrow}};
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
    const Outcome want = run(oracle, packed, capacity, fill);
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
    const Outcome want = run(oracle, packed, capacity, 0xA5);
    for (Decoder d : {Decoder{currentDecompress}, Decoder{VX_RLEDecodeNarrow}}) {
      const Outcome got = run(d, packed, capacity, 0xA5);
      EXPECT_EQ(got.result, want.result);
      EXPECT_EQ(got.count, want.count);
      EXPECT_EQ(got.output, want.output);
    }
  }
}

}  // namespace
