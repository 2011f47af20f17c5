// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// The readers rely on short reads giving zeros and on seeks past the end being harmless.
template <class Make>
void expectZeroFilledShortReads(Make make) {
  auto stream = make(std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0});
  EXPECT_EQ(stream->size(), 6u);
  EXPECT_EQ(stream->readU32(), 1u);
  EXPECT_EQ(stream->remaining(), 2u);
  EXPECT_EQ(stream->readU32(), 2u);  // two bytes, then zeros
  EXPECT_TRUE(stream->atEnd());
  EXPECT_EQ(stream->readU32(), 0u);
  // remaining() has to stop at 0 here: an unsigned 6 - 1000 would wrap to a huge count.
  stream->seek(1000);
  EXPECT_EQ(stream->remaining(), 0u);
  EXPECT_EQ(stream->readI32(), 0);
  stream->seek(4);
  // In 32-bit arithmetic 4 + 0xFFFFFFFF would wrap to 3, a place inside the stream.
  stream->skip(0xFFFFFFFFull);
  EXPECT_TRUE(stream->atEnd());
}

TEST(Stream, MemoryViewReadsShortAsZeros) {
  // The stream is only a view, so the bytes have to live here, outside the lambda that makes it.
  std::vector<std::uint8_t> keep;
  expectZeroFilledShortReads([&keep](std::vector<std::uint8_t> bytes) {
    keep = std::move(bytes);
    return std::make_unique<VX_MemoryStream>(keep.data(), keep.size());
  });
}

TEST(Stream, FileReadsShortAsZerosAndGrowsWhenWritten) {
  const auto path = (std::filesystem::temp_directory_path() / "mealgrid_stream_test.bin").string();
  expectZeroFilledShortReads([&path](std::vector<std::uint8_t> bytes) {
    {
      // The block ends the writer before the path is opened again for reading.
      VX_FileStream out(path, "wb");
      out.write(bytes.data(), bytes.size());
    }
    return std::make_unique<VX_FileStream>(path, "rb");
  });
  // Mode w+b empties the file left from above; otherwise its bytes 2, 0 at offset 4 would show up
  // in the gap.
  VX_FileStream rw(path, "w+b");
  rw.writeU32(7);
  rw.seek(12);
  rw.writeU32(9);
  EXPECT_EQ(rw.size(), 16u);
  rw.seek(4);
  EXPECT_EQ(rw.readU32(), 0u);  // the gap reads as zeros
  rw.seek(12);
  EXPECT_EQ(rw.readU32(), 9u);
  rw.close();
  std::filesystem::remove(path);
  VX_FileStream missing("/nonexistent/dir/file", "rb");
  EXPECT_FALSE(missing.isOpen());
  EXPECT_EQ(missing.readU32(), 0u);
}

TEST(Stream, OwnedMemoryGrowsAndViewsRefuseWrites) {
  VX_MemoryStream owned;
  owned.seek(4);
  owned.writeU32(0x01020304);
  ASSERT_EQ(owned.bytes().size(), 8u);
  EXPECT_EQ(owned.bytes()[0], 0);
  // Little-endian: the lowest byte, 4, comes first, after four bytes of zeros from the seek.
  EXPECT_EQ(owned.bytes()[4], 4);
  const std::uint8_t data[4] = {};
  VX_MemoryStream view(data, 4);
  EXPECT_EQ(view.write(data, 4), 0u);
}

}  // namespace
