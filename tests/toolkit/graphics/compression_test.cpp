// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/compression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes repeat(std::uint8_t v, int n) { return Bytes(static_cast<std::size_t>(n), v); }
// Neighbours never match, so the packer has no run to find. Even places count up from 0 and odd
// places from 0x80, giving 0x00, 0x80, 0x01, 0x81 and so on. No value repeats until n passes 256.
Bytes distinct(int n) {
  Bytes out;
  for (int i = 0; i < n; ++i)
    out.push_back(static_cast<std::uint8_t>(i % 2 ? 0x80 + i / 2 : i / 2));
  return out;
}
Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The returned buffer is released when this function ends, so the used bytes are copied into a
// vector first. An empty input has to set used to 0 for the range to be empty.
Bytes pack(const Bytes& in) {
  std::int32_t used = -1;
  auto out = VX_RLE::instance().compress(in.data(), static_cast<std::int32_t>(in.size()), &used);
  return Bytes(out.get(), out.get() + used);
}

struct EncodeCase {
  const char* name;
  Bytes input;
  Bytes packed;
};

// GoogleTest picks this overload up by argument type and shows the case name in a failure instead
// of a dump of the struct.
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class RleEncode : public testing::TestWithParam<EncodeCase> {};

TEST_P(RleEncode, PacksExactlyAndUnpacksBack) {
  const EncodeCase& c = GetParam();
  const Bytes packed = pack(c.input);
  EXPECT_EQ(packed, c.packed);
  // One byte more than needed, so that count goes in larger than the answer. The check on count
  // below then passes only if decompress writes back the real length.
  Bytes out(c.input.size() + 1, 0xEE);
  std::int32_t count = static_cast<std::int32_t>(out.size());
  ASSERT_EQ(VX_RLE::instance().decompress(packed.data(), static_cast<std::int32_t>(packed.size()),
                                          out.data(), &count),
            0);
  ASSERT_EQ(count, static_cast<std::int32_t>(c.input.size()));
  out.resize(static_cast<std::size_t>(count));
  EXPECT_EQ(out, c.input);
}

// Builds the literal packet expected for these bytes: the length less one, then the bytes. It
// holds for 1 to 128 bytes, where 128 gives 0x7F; a longer list would set the top bit and read as
// a run.
Bytes literal(const Bytes& bytes) {
  Bytes out{static_cast<std::uint8_t>(bytes.size() - 1)};
  return cat(out, bytes);
}

const Bytes k128 = distinct(128);
// One byte more than a literal packet can carry, so the last byte, 0x40, has to open a second
// packet.
const Bytes k129 = distinct(129);
// 126 different bytes followed by an equal pair: the literal stops at 126 and the pair runs.
const Bytes k126Pair = cat(distinct(126), Bytes{0x7E, 0x7E});

// A run's control byte is 0x80 plus the length less two, so four equal bytes give 0x82 and the
// longest run, 129, gives 0xFF. Run130 leaves one byte over, too short for a run, which becomes
// the literal 0x00, 0x41; Run131 leaves two, which still make a run, 0x80, 0x41.
INSTANTIATE_TEST_SUITE_P(
    Examples, RleEncode,
    testing::Values(
        EncodeCase{"RunThenLone", {0x41, 0x41, 0x41, 0x41, 0x42}, {0x82, 0x41, 0x00, 0x42}},
        EncodeCase{"ThreeDifferent", {0x41, 0x42, 0x43}, {0x02, 0x41, 0x42, 0x43}},
        EncodeCase{"LiteralThenPair", {0x41, 0x42, 0x42}, {0x00, 0x41, 0x80, 0x42}},
        EncodeCase{"PairThenLone", {0x41, 0x41, 0x42}, {0x80, 0x41, 0x00, 0x42}},
        EncodeCase{"SingleByte", {0x41}, {0x00, 0x41}}, EncodeCase{"Empty", {}, {}},
        EncodeCase{"Run129", repeat(0x41, 129), {0xFF, 0x41}},
        EncodeCase{"Run130", repeat(0x41, 130), {0xFF, 0x41, 0x00, 0x41}},
        EncodeCase{"Run131", repeat(0x41, 131), {0xFF, 0x41, 0x80, 0x41}},
        EncodeCase{"Run258", repeat(0x07, 258), {0xFF, 0x07, 0xFF, 0x07}},
        EncodeCase{"Literal128", k128, literal(k128)},
        EncodeCase{"Literal129", k129, cat(literal(k128), Bytes{0x00, k129.back()})},
        EncodeCase{"Literal126EndsWithPair", k126Pair,
                   cat(literal(distinct(126)), Bytes{0x80, 0x7E})},
        EncodeCase{"RunInterruptedTwice", {1, 1, 1, 2, 2, 3}, {0x81, 1, 0x80, 2, 0x00, 3}},
        EncodeCase{
            "LiteralThenRunThenLiteral", {1, 2, 3, 3, 3, 4, 5}, {0x01, 1, 2, 0x81, 3, 0x01, 4, 5}}),
    [](const testing::TestParamInfo<EncodeCase>& testInfo) {
      // GoogleTest builds the test's full name from this, so each name must be unique in its list
      // and hold just letters, digits or underscores.
      return std::string(testInfo.param.name);
    });

struct DecodeCase {
  const char* name;
  Bytes packed;
  // Sizes the output buffer and is also the value count holds going in.
  std::int32_t capacity;
  int result;
  std::int32_t count;  // after the call
  Bytes produced;      // the first bytes of the output after the call
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class RleDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(RleDecode, HonoursCapacityAndInputEnd) {
  const DecodeCase& c = GetParam();
  Bytes out(static_cast<std::size_t>(c.capacity) + 4, 0xEE);  // guard bytes past the capacity
  std::int32_t count = c.capacity;
  EXPECT_EQ(VX_RLE::instance().decompress(
                c.packed.data(), static_cast<std::int32_t>(c.packed.size()), out.data(), &count),
            c.result);
  EXPECT_EQ(count, c.count);
  // Compares just the expected prefix. Bytes between it and the capacity are left unchecked, as in
  // LiteralCutByInputEnd, where two of eight are produced.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.produced.size())),
            c.produced);
  for (std::size_t i = static_cast<std::size_t>(c.capacity); i < out.size(); ++i)
    EXPECT_EQ(out[i], 0xEE) << "guard " << i;
}

// On failure the bytes already written stay and count keeps the capacity, so it doesn't tell how
// many were produced. RunPastCapacity asks for 3 + 2 = 5 copies with room for 3: three are
// written, then the result is -1. RunWithoutValue writes the literal 7, then fails because 0x85
// has no value byte after it, and count is still 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RleDecode,
    testing::Values(
        DecodeCase{
            "ExactCapacity", {0x82, 0x41, 0x00, 0x42}, 5, 0, 5, {0x41, 0x41, 0x41, 0x41, 0x42}},
        DecodeCase{"OneByteShortFillsThenFails",
                   {0x82, 0x41, 0x00, 0x42},
                   4,
                   -1,
                   4,
                   {0x41, 0x41, 0x41, 0x41}},
        DecodeCase{"RunPastCapacity", {0x83, 0x09}, 3, -1, 3, {0x09, 0x09, 0x09}},
        DecodeCase{"LiteralPastCapacity", {0x03, 1, 2, 3, 4}, 2, -1, 2, {1, 2}},
        DecodeCase{"EmptyInput", {}, 8, 0, 0, {}},
        DecodeCase{"ZeroCapacity", {0x00, 0x41}, 0, -1, 0, {}},
        DecodeCase{"LiteralCutByInputEnd", {0x05, 1, 2}, 8, -1, 8, {1, 2}},
        DecodeCase{"RunWithoutValue", {0x00, 7, 0x85}, 8, -1, 8, {7}},
        DecodeCase{"ShortOutputReported", {0x80, 0x05}, 100, 0, 2, {5, 5}}),
    [](const testing::TestParamInfo<DecodeCase>& testInfo) {
      return std::string(testInfo.param.name);
    });

TEST(Rle, RandomPicturesRoundTripWithinTheReservedBound) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    Bytes in(static_cast<std::size_t>(rng() % 3000));
    // Mixed runs and noise, with worst cases (alternating pairs) in some trials.
    for (std::size_t i = 0; i < in.size();) {
      const int kind = static_cast<int>(rng() % 3);
      // Cut to what is left of the picture, so the inner loop, which also moves i, can't write
      // past the end.
      const std::size_t len = std::min<std::size_t>(in.size() - i, 1 + rng() % 200);
      const std::uint8_t v = static_cast<std::uint8_t>(rng());
      // Kind 2 gives 0, 1, 1, 1, 1, 2, 1, 1, 2, 0, 1, 1 and then repeats, mixing lone bytes with
      // short runs so that packets change often.
      for (std::size_t k = 0; k < len; ++k, ++i)
        in[i] = kind == 0   ? v
                : kind == 1 ? static_cast<std::uint8_t>(rng())
                            : static_cast<std::uint8_t>((k / 2) % 2 ? 1 : (k % 3));
    }
    const Bytes packed = pack(in);
    // The division rounds down, which makes the bound tight for tiny inputs: one byte may take 1 +
    // 1 = 2, exactly a control byte and its literal, and an empty input must pack to nothing.
    EXPECT_LE(packed.size(), in.size() + (4 * in.size()) / 3);
    Bytes out(in.size());
    std::int32_t count = static_cast<std::int32_t>(out.size());
    ASSERT_EQ(VX_RLE::instance().decompress(packed.data(), static_cast<std::int32_t>(packed.size()),
                                            out.data(), &count),
              0);
    ASSERT_EQ(out, in) << "trial " << trial;
  }
}

class OtherMethod : public VX_Compression {
 public:
  explicit OtherMethod(std::int32_t id) : VX_Compression(id) {}
  std::unique_ptr<std::uint8_t[]> compress(const std::uint8_t*, std::int32_t,
                                           std::int32_t* used) override {
    *used = 0;
    return nullptr;
  }
  int decompress(const std::uint8_t*, std::int32_t, std::uint8_t*, std::int32_t*) override {
    return 0;
  }
};

TEST(CompressionRegistry, NewestMethodWinsAndLeavesOnDestruction) {
  EXPECT_EQ(findCompression(1), &VX_RLE::instance());
  EXPECT_EQ(findCompression(2), nullptr);
  EXPECT_EQ(findCompression(0), nullptr);
  // Counts are compared with this starting value, since VX_RLE is registered already.
  const int before = VX_Compression::registryCount();
  {
    OtherMethod first(1);
    // Shares id 1 with both the object above and VX_RLE, so the lookup must choose the latest.
    // Leaving the block destroys the three in reverse order, after which id 1 must lead back to
    // VX_RLE and id 2 to nothing.
    OtherMethod second(1);
    OtherMethod two(2);
    EXPECT_EQ(VX_Compression::registryCount(), before + 3);
    EXPECT_EQ(findCompression(1), &second);
    EXPECT_EQ(findCompression(2), &two);
  }
  EXPECT_EQ(VX_Compression::registryCount(), before);
  EXPECT_EQ(findCompression(1), &VX_RLE::instance());
  EXPECT_EQ(findCompression(2), nullptr);
}

}  // namespace
