// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a language's overlay: only a sealed archive that ends after its last record is read,
// and one that is too large or padded is refused before its bulk is read.
#include "toolkit/graphics/overlay_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/core/regular_file.h"
#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/stream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

VX_StaticImageI* picture(int width, int height, std::uint8_t shade, bool compressed) {
  auto* dib = new DIB_Section(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x) dib->row(y)[x] = static_cast<std::uint8_t>(shade + x);
  auto* image = new VX_StaticImageI(dib);
  if (compressed) image->setCompression(findCompression(1));
  return image;
}

// Bytes read by this process so far, as the kernel counts them.
std::uint64_t bytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

class OverlayFile : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_ImageDir dir(5);
    dir.setImageAt(1, picture(9, 4, 20, true));
    dir.setImageAt(3, picture(6, 5, 40, false));
    ASSERT_EQ(writeArchiveFile(dir, path_), 5);
    ASSERT_TRUE(readWholeFile(path_, archive_));
  }
  void TearDown() override { std::filesystem::remove(path_); }

  void write(const Bytes& bytes) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  VX_OverlayRead read(Bytes* out = nullptr) const {
    Bytes archive;
    const VX_OverlayRead result = VX_ReadOverlayFile(path_, archive);
    if (out) *out = archive;
    return result;
  }

  const std::string path_ =
      ::testing::TempDir() + "/overlay-file-" + std::to_string(::getpid()) + ".dat";
  Bytes archive_;
};

TEST_F(OverlayFile, ASealedOverlayReadsAsTheArchiveAndTheBuilderSealsInPlace) {
  write(VX_SealOverlay(archive_));
  Bytes got;
  EXPECT_EQ(read(&got), VX_OverlayRead::Read);
  EXPECT_EQ(got, archive_);

  write(archive_);
  EXPECT_EQ(read(), VX_OverlayRead::Damaged) << "an overlay without its seal";
  ASSERT_TRUE(VX_SealOverlayFile(path_));
  EXPECT_EQ(read(&got), VX_OverlayRead::Read);
  EXPECT_EQ(got, archive_);

  std::filesystem::remove(path_);
  EXPECT_EQ(read(), VX_OverlayRead::Missing);
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_EQ(read(), VX_OverlayRead::Missing) << "a named pipe is not opened";
}

// Any one bit flipped anywhere, the seal included, is refused.
TEST_F(OverlayFile, EveryFlippedBitIsRefused) {
  const Bytes sealed = VX_SealOverlay(archive_);
  for (std::size_t bit = 0; bit < sealed.size() * 8; ++bit) {
    Bytes flipped = sealed;
    flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    write(flipped);
    ASSERT_EQ(read(), VX_OverlayRead::Damaged) << "bit " << bit;
  }
}

// Padding refused whether the seal was made over it or not, and a file above the bound (sparse,
// so that making it costs nothing) refused before anything but its records is read.
TEST_F(OverlayFile, BytesAfterTheLastRecordOrTooManyAreRefusedWithoutReadingThem) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::uint64_t truncateTo;
  };
  Bytes padded = archive_;
  padded.resize(padded.size() + (std::size_t{3} << 20), 0);
  Bytes after = VX_SealOverlay(archive_);
  after.push_back(0);
  const std::vector<Case> cases = {
      {"padded, then sealed", VX_SealOverlay(padded), 0},
      {"a byte after the seal", after, 0},
      {"padded to 1 GiB", VX_SealOverlay(archive_), std::uint64_t{1} << 30},
      {"padded to 4 GiB less one byte", VX_SealOverlay(archive_), (std::uint64_t{4} << 30) - 1},
      {"one byte over the bound", VX_SealOverlay(archive_), VX_Bound::kOverlay + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.bytes);
    if (c.truncateTo) {
      ASSERT_EQ(::truncate(path_.c_str(), off_t(c.truncateTo)), 0);
    }
    const std::uint64_t before = bytesRead();
    EXPECT_EQ(read(), VX_OverlayRead::Damaged);
    EXPECT_LT(bytesRead() - before, std::uint64_t{1} << 20) << "the padding was read";
  }
}

}  // namespace
