// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a language's overlay: the rows it holds laid over the base pictures they were made
// against, read only from one sealed, whole file, and refused whole when anything of it is
// damaged, too large or made against other pictures.
#include "toolkit/graphics/overlay_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/regular_file.h"
#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/stream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Tightly packed 24-bit rows of a picture in shades that vary along the row.
Bytes rows(int width, int height, std::uint8_t shade) {
  Bytes out(static_cast<std::size_t>(width) * 3 * height);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint8_t>(shade + i % (static_cast<std::size_t>(width) * 3));
  return out;
}

VX_StaticImageI* picture(int width, int height, const Bytes& pixels, bool compressed) {
  auto* dib = new DIB_Section(width, height, 24);
  for (int y = 0; y < height; ++y)
    std::memcpy(dib->row(y), &pixels[static_cast<std::size_t>(y) * width * 3],
                static_cast<std::size_t>(width) * 3);
  auto* image = new VX_StaticImageI(dib);
  image->setColourKey(0x00FF00FF);
  if (compressed) image->setCompression(findCompression(1));
  return image;
}

// The rows of the picture at id in an archive's bytes; empty when it has none.
Bytes rowsIn(const Bytes& archive, int id) {
  VX_MemoryStream stream(archive.data(), archive.size());
  VX_ImageDir dir(stream);
  Bytes out;
  const auto* body = dynamic_cast<const VX_StaticImageI*>(dir.imageAt(id));
  if (body && body->dib())
    for (int y = 0; y < body->getHeight(); ++y)
      out.insert(out.end(), body->dib()->row(y), body->dib()->row(y) + body->getWidth() * 3);
  dir.attachStream(nullptr);
  return out;
}

std::uint32_t colourKeyIn(const Bytes& archive, int id) {
  VX_MemoryStream stream(archive.data(), archive.size());
  VX_ImageDir dir(stream);
  std::uint32_t key = 0;
  if (VX_ImageI* body = dir.imageAt(id)) body->getColourKey(&key);
  dir.attachStream(nullptr);
  return key;
}

void putU32(Bytes& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// An overlay file of any payload, with the size it says, packed and sealed as the encoder does.
Bytes overlayOf(const Bytes& payload, std::uint32_t saidSize) {
  Bytes file = {'M', 'G', 'O', 'Z'};
  putU32(file, saidSize);
  uLongf packed = compressBound(static_cast<uLong>(payload.size()));
  const std::size_t at = file.size();
  file.resize(at + packed);
  EXPECT_EQ(compress(file.data() + at, &packed, payload.data(), static_cast<uLong>(payload.size())),
            Z_OK);
  file.resize(at + packed);
  return VX_SealOverlay(file);
}

class OverlayFile : public ::testing::Test {
 protected:
  // Base pictures at ids 1 (9 x 4, packed) and 3 (6 x 5, plain) of five.
  void SetUp() override {
    base1_ = rows(9, 4, 20);
    base3_ = rows(6, 5, 40);
    VX_ImageDir dir(5);
    dir.setImageAt(1, picture(9, 4, base1_, true));
    dir.setImageAt(3, picture(6, 5, base3_, false));
    VX_MemoryStream out;
    ASSERT_EQ(writeArchiveTo(dir, out), 5);
    baseBytes_ = out.bytes();
    VX_MemoryStream in(baseBytes_.data(), baseBytes_.size());
    base = createImageTable(&in);
    base->loadAll();
    base->attachStream(nullptr);
    // The second row of picture 1 and the last of picture 3 are the language's own.
    mine1_ = base1_;
    for (int x = 0; x < 27; ++x) mine1_[27 + x] ^= 0x5A;
    mine3_ = base3_;
    mine3_.back() ^= 1;
  }
  void TearDown() override { std::filesystem::remove(path_); }

  std::vector<VX_OverlayPicture> pictures() const {
    return {{1, 9, 4, 3, base1_.data(), mine1_.data()}, {3, 6, 5, 3, base3_.data(), mine3_.data()}};
  }
  void write(const Bytes& bytes) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  VX_OverlayRead read(Bytes* out = nullptr) const {
    Bytes archive;
    const VX_OverlayRead result = VX_ReadOverlayFile(path_, *base, archive);
    if (out) *out = archive;
    return result;
  }

  const std::string path_ =
      ::testing::TempDir() + "/overlay-file-" + std::to_string(::getpid()) + ".dat";
  std::unique_ptr<VX_ImageTable> base;
  Bytes base1_, base3_, mine1_, mine3_, baseBytes_;
};

TEST_F(OverlayFile, AnOverlayReadsAsTheBasePicturesWithItsRows) {
  const Bytes encoded = VX_EncodeOverlay(pictures());
  ASSERT_FALSE(encoded.empty());
  write(encoded);
  Bytes archive;
  ASSERT_EQ(read(&archive), VX_OverlayRead::Read);
  EXPECT_EQ(rowsIn(archive, 1), mine1_);
  EXPECT_EQ(rowsIn(archive, 3), mine3_);
  EXPECT_TRUE(rowsIn(archive, 0).empty());
  EXPECT_TRUE(rowsIn(archive, 2).empty());
  EXPECT_EQ(colourKeyIn(archive, 1), 0x00FF00FFu) << "the base picture's key";
  // A picture equal to its base costs no row: only its header and its row bits.
  const Bytes same = VX_EncodeOverlay({{1, 9, 4, 3, base1_.data(), base1_.data()}});
  EXPECT_LT(same.size(), 60u);
  write(same);
  ASSERT_EQ(read(&archive), VX_OverlayRead::Read);
  EXPECT_EQ(rowsIn(archive, 1), base1_);
  // The encoder takes pictures in increasing id only.
  std::vector<VX_OverlayPicture> backwards = pictures();
  std::swap(backwards[0], backwards[1]);
  EXPECT_TRUE(VX_EncodeOverlay(backwards).empty());

  std::filesystem::remove(path_);
  EXPECT_EQ(read(), VX_OverlayRead::Missing);
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_EQ(read(), VX_OverlayRead::Missing) << "a named pipe is not opened";
}

// Any one bit flipped anywhere, the seal included, is refused, and the base stays as it was.
TEST_F(OverlayFile, EveryFlippedBitIsRefused) {
  const Bytes sealed = VX_EncodeOverlay(pictures());
  for (std::size_t bit = 0; bit < sealed.size() * 8; ++bit) {
    Bytes flipped = sealed;
    flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    Bytes archive;
    ASSERT_EQ(VX_DecodeOverlay(flipped.data(), flipped.size(), *base, archive),
              VX_OverlayRead::Damaged)
        << "bit " << bit;
    ASSERT_TRUE(archive.empty());
  }
  const auto* body = dynamic_cast<const VX_StaticImageI*>(base->getImage(1)->imageBody());
  ASSERT_TRUE(body && body->dib());
  EXPECT_EQ(Bytes(body->dib()->row(1), body->dib()->row(1) + 27),
            Bytes(base1_.begin() + 27, base1_.begin() + 54));
}

// Well sealed but wrong inside: each is refused.
TEST_F(OverlayFile, APayloadThatDoesNotFitTheBaseIsRefused) {
  // The payload of one picture at id 1 with the given header and bytes after it.
  const auto one = [&](std::uint32_t id, std::uint32_t width, std::uint32_t height,
                       std::uint32_t crc, const Bytes& rest) {
    Bytes p;
    putU32(p, 1);
    for (std::uint32_t v : {id, width, height, 3u, crc}) putU32(p, v);
    p.insert(p.end(), rest.begin(), rest.end());
    return p;
  };
  const std::uint32_t crc1 = VX_Crc32(base1_.data(), base1_.size());
  Bytes secondRow(mine1_.begin() + 26, mine1_.begin() + 54);
  secondRow[0] = 0x02;  // row bits: row 1 only, then its 27 bytes
  const auto sealed = [](const Bytes& payload) {
    return overlayOf(payload, static_cast<std::uint32_t>(payload.size()));
  };
  const Bytes good = one(1, 9, 4, crc1, secondRow);
  Bytes archive;
  const Bytes goodFile = sealed(good);
  ASSERT_EQ(VX_DecodeOverlay(goodFile.data(), goodFile.size(), *base, archive),
            VX_OverlayRead::Read);
  EXPECT_EQ(rowsIn(archive, 1), mine1_);

  const Bytes cut(good.begin(), good.end() - 1);
  Bytes longer(good.size() + 1, 0);
  std::copy(good.begin(), good.end(), longer.begin());
  Bytes twice = good;
  twice[0] = 2;
  twice.insert(twice.end(), good.begin() + 4, good.end());  // id 1 again
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"a size said smaller than the payload", overlayOf(good, std::uint32_t(good.size() - 1))},
      {"a size said larger than the payload", overlayOf(good, std::uint32_t(good.size() + 1))},
      {"a size above the bound", overlayOf(good, kVX_OverlayPayloadBound + 1)},
      {"a row cut short", sealed(cut)},
      {"a byte after the pictures", sealed(longer)},
      {"an id twice", sealed(twice)},
      {"an id without a picture", sealed(one(2, 9, 4, crc1, secondRow))},
      {"an id past the archive", sealed(one(7, 9, 4, crc1, secondRow))},
      {"another width", sealed(one(1, 8, 4, crc1, secondRow))},
      {"made against another picture", sealed(one(1, 9, 4, crc1 ^ 1, secondRow))},
      {"more pictures than the archive", sealed(Bytes{6, 0, 0, 0})},
      {"no count", sealed(Bytes{})},
      {"not an overlay", VX_SealOverlay(Bytes(40, 'x'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VX_DecodeOverlay(c.file.data(), c.file.size(), *base, archive),
              VX_OverlayRead::Damaged);
    EXPECT_TRUE(archive.empty());
  }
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

// Bytes after the seal refused, and a file above the bound (sparse, so that making it costs
// nothing) refused before any of it is read.
TEST_F(OverlayFile, BytesAfterTheSealOrTooManyAreRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::uint64_t truncateTo;
  };
  Bytes after = VX_EncodeOverlay(pictures());
  after.push_back(0);
  const std::vector<Case> cases = {
      {"a byte after the seal", after, 0},
      {"padded to 1 GiB", VX_EncodeOverlay(pictures()), std::uint64_t{1} << 30},
      {"padded to 4 GiB less one byte", VX_EncodeOverlay(pictures()), (std::uint64_t{4} << 30) - 1},
      {"one byte over the bound", VX_EncodeOverlay(pictures()), VX_Bound::kOverlay + 1},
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
