// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/image_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/stream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t u32At(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A picture whose every pixel byte depends on its position, so misplaced rows show.
DIB_Section* patternDib(int w, int h, int bits, int seed) {
  auto* dib = new DIB_Section(w, h, bits);
  const int rowBytes = w * bits / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < rowBytes; ++x)
      dib->row(y)[x] =
          static_cast<std::uint8_t>((x / 5) * 3 + y * 7 + seed + ((x % 5 == 0) ? 0 : 40));
  if (bits == 8) {
    std::uint32_t table[256];
    for (int i = 0; i < 256; ++i)
      table[i] = static_cast<std::uint32_t>(i * 0x010203 + seed) & 0xFFFFFF;
    dib->setColourTable(table);
  }
  return dib;
}

VX_StaticImageI* staticImage(int w, int h, int bits, int seed, VX_Compression* method) {
  auto* image = new VX_StaticImageI(patternDib(w, h, bits, seed));
  image->setCompression(method);
  return image;
}

// The stream is local, so it is detached before returning; otherwise dir would keep a pointer to a
// dead object. This also drops a stream that dir was loading from, so its entries should be loaded
// beforehand.
Bytes writeDir(VX_ImageDir& dir) {
  VX_MemoryStream out;
  dir.attachStream(&out);
  dir.writeArchive();
  dir.attachStream(nullptr);
  return out.bytes();
}

TEST(ImageArchive, WorkedExampleByteForByte) {
  VX_ImageDir dir(1);
  auto* dib = new DIB_Section(2, 2, 8);
  dib->row(0)[0] = 0x11;  // top row
  dib->row(0)[1] = 0x12;
  dib->row(1)[0] = 0x21;  // bottom row
  dib->row(1)[1] = 0x22;
  auto* image = new VX_StaticImageI(dib);
  delete image->setPaletteSet(nullptr);  // the example has no palette set
  dir.setImageAt(0, image);
  const Bytes b = writeDir(dir);

  ASSERT_EQ(b.size(), 1164u);
  EXPECT_EQ(u32At(b, 0), 1u);
  EXPECT_EQ(u32At(b, 4), 1u);
  EXPECT_EQ(u32At(b, 8), 32u);
  EXPECT_EQ(u32At(b, 12), 0u);
  for (std::size_t i = 16; i < 32; ++i) EXPECT_EQ(b[i], 0) << i;
  const std::uint32_t imageRecord[] = {5, 1, 0, 0, 0, 0, 0, 0, 1};
  for (std::size_t i = 0; i < 9; ++i)
    EXPECT_EQ(u32At(b, 32 + 4 * i), imageRecord[i]) << "image field " << i;
  const std::uint32_t dibRecord[] = {0x39041125, 1, 1, 40, 2, 2};
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(u32At(b, 68 + 4 * i), dibRecord[i]) << "dib field " << i;
  EXPECT_EQ(b[92] | (b[93] << 8), 1);  // planes
  EXPECT_EQ(b[94] | (b[95] << 8), 8);  // bit count
  EXPECT_EQ(u32At(b, 96), 0u);         // compression
  EXPECT_EQ(u32At(b, 100), 8u);        // image size
  for (std::size_t at = 104; at < 120; at += 4) EXPECT_EQ(u32At(b, at), 0u) << at;
  EXPECT_EQ(u32At(b, 120), 256u);
  EXPECT_EQ(u32At(b, 1148), 2u);
  EXPECT_EQ(u32At(b, 1152), 4u);
  const Bytes pixels(b.begin() + 1156, b.end());
  EXPECT_EQ(pixels, (Bytes{0x21, 0x22, 0, 0, 0x11, 0x12, 0, 0}));
}

// Every image kind in one archive, written, read back and written again.
class ArchiveRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    VX_Compression* rle = findCompression(1);
    dir_ = std::make_unique<VX_ImageDir>(9);
    // 0: paletted, packed, transparent index, two palettes.
    auto* paletted = staticImage(13, 7, 8, 1, rle);
    paletted->setTransparentIndex(3);
    VX_PaletteSetI* two = new VX_PaletteSetI(2);
    std::uint32_t t[256];
    for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint32_t>(255 - i);
    VX_PaletteI p1(paletted->dib()->colourTable()), p2(t);
    two->setItem(&p1, 0);
    two->setItem(&p2, 1);
    delete paletted->setPaletteSet(two);
    dir_->setImageAt(0, paletted);
    // 1: true colour 24-bit, packed by planes; width 3 so the row has padding.
    auto* rgb = staticImage(3, 5, 24, 2, rle);
    rgb->setColourKey(0x00FF00FF);
    dir_->setImageAt(1, rgb);
    // 2: 32-bit, not packed.
    dir_->setImageAt(2, staticImage(6, 4, 32, 3, nullptr));
    // 3: left empty. 4: 16-bit packed.
    dir_->setImageAt(4, staticImage(5, 3, 16, 4, rle));
    // 5: an animated image cut from a base image of its own, with a frame rate.
    {
      auto* base = staticImage(40, 10, 8, 5, nullptr);
      base->setTransparentIndex(9);
      auto* animated = new VX_AnimatedImageI(base, 4, 10, 10, 4);
      animated->setFrameRate(12);
      // The cut image refers to base; read back, the base belongs to the animated image.
      cutBase_.reset(base);
      dir_->setImageAt(5, animated);
    }
    // 6: an animated image whose frames own their pictures, packed.
    {
      auto* animated = new VX_AnimatedImageI();
      for (int i = 0; i < 3; ++i) {
        auto* own = staticImage(4 + i, 3, 24, 10 + i, nullptr);
        own->setColourKey(0x123456);
        // The null rectangle with the first 1 makes the frame cover the whole picture; the second
        // 1 makes the frame its owner, so own is not deleted here.
        animated->appendFrame(new VX_ImageFrameI(nullptr, own, 1, 1));
      }
      animated->setCompression(rle);
      dir_->setImageAt(6, animated);
    }
    // 7: an image without pixels; 8: a paletted image with an empty palette slot.
    dir_->setImageAt(7, new VX_StaticImageI(static_cast<DIB_Section*>(nullptr)));
    {
      auto* image = staticImage(2, 2, 8, 6, rle);
      delete image->setPaletteSet(new VX_PaletteSetI(3));
      dir_->setImageAt(8, image);
    }
  }

  // Declared before dir_ so that it is destroyed after it: members go in reverse order, and the
  // animated image in slot 5 still refers to this base.
  std::unique_ptr<VX_StaticImageI> cutBase_;
  std::unique_ptr<VX_ImageDir> dir_;
};

// Compares two static images down to the pixel memory, row padding included. The ASSERT checks
// guard the dereferences after them, but they leave only this function, so a caller carries on
// with its next entry.
void expectSameStatic(VX_StaticImageI* a, VX_StaticImageI* b, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->getWidth(), b->getWidth());
  EXPECT_EQ(a->getHeight(), b->getHeight());
  EXPECT_EQ(a->getBitsPerPixel(), b->getBitsPerPixel());
  EXPECT_EQ(a->isTransparent(), b->isTransparent());
  EXPECT_EQ(a->getTransparentIndex(), b->getTransparentIndex());
  std::uint32_t ka = 0, kb = 0;
  a->getColourKey(&ka);
  b->getColourKey(&kb);
  EXPECT_EQ(ka, kb);
  ASSERT_EQ(a->dib() != nullptr, b->dib() != nullptr);
  if (a->dib()) {
    ASSERT_EQ(a->dib()->imageBytes(), b->dib()->imageBytes());
    EXPECT_EQ(std::memcmp(a->dib()->bits(), b->dib()->bits(), a->dib()->imageBytes()), 0);
    EXPECT_EQ(std::memcmp(a->dib()->colourTable(), b->dib()->colourTable(), 1024), 0);
  }
  ASSERT_EQ(a->getPaletteSet() != nullptr, b->getPaletteSet() != nullptr);
  if (a->getPaletteSet()) {
    ASSERT_EQ(a->getPaletteSet()->count(), b->getPaletteSet()->count());
    for (int i = 0; i < a->getPaletteSet()->count(); ++i) {
      VX_PaletteI* pa = a->getPaletteSet()->getItem(i);
      VX_PaletteI* pb = b->getPaletteSet()->getItem(i);
      ASSERT_EQ(pa != nullptr, pb != nullptr);
      if (pa) {
        EXPECT_EQ(pa->table(), pb->table());  // interned: equal tables are one table
      }
    }
  }
}

TEST_F(ArchiveRoundTrip, ReadsBackEveryKindAndWritesTheSameBytes) {
  const Bytes first = writeDir(*dir_);
  // Images follow the directory in index order, without gaps.
  std::uint32_t expected = 8 + 24 * 9;
  for (int i = 0; i < 9; ++i) {
    const std::uint32_t offset = u32At(first, 8 + 24 * static_cast<std::size_t>(i));
    if (i == 3) {
      EXPECT_EQ(offset, 0u);
      continue;
    }
    EXPECT_EQ(offset, expected) << "entry " << i;
    VX_MemoryStream record;
    dir_->imageAt(i)->write(record);
    expected += static_cast<std::uint32_t>(record.bytes().size());
  }
  EXPECT_EQ(expected, first.size());

  VX_MemoryStream in(first);
  VX_ImageDir back(in);
  ASSERT_EQ(back.count(), 9);
  for (int i : {0, 1, 2, 4, 7, 8})
    expectSameStatic(static_cast<VX_StaticImageI*>(dir_->imageAt(i)),
                     static_cast<VX_StaticImageI*>(back.imageAt(i)),
                     ("entry " + std::to_string(i)).c_str());
  EXPECT_EQ(back.imageAt(3), nullptr);
  EXPECT_EQ(back.entryAt(1)->compressionId(), 1u);
  EXPECT_EQ(back.entryAt(2)->compressionId(), 0u);

  auto* cut = static_cast<VX_AnimatedImageI*>(back.imageAt(5));
  ASSERT_TRUE(cut && cut->isAnimated());
  EXPECT_EQ(cut->getFrameRate(), 12);
  EXPECT_EQ(cut->columns(), 4);
  ASSERT_EQ(cut->frameCount(), 4);
  EXPECT_EQ(cut->frameAt(3)->rect().left, 30);
  EXPECT_EQ(cut->frameAt(3)->rect().right, 39);
  EXPECT_EQ(cut->frameAt(2)->image(), cut->baseImage());
  EXPECT_TRUE(cut->isTransparent());
  EXPECT_EQ(cut->getTransparentIndex(), 9);
  expectSameStatic(cutBase_.get(), static_cast<VX_StaticImageI*>(cut->baseImage()), "cut base");

  auto* own = static_cast<VX_AnimatedImageI*>(back.imageAt(6));
  ASSERT_TRUE(own && own->isAnimated());
  ASSERT_EQ(own->frameCount(), 3);
  auto* original = static_cast<VX_AnimatedImageI*>(dir_->imageAt(6));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(own->frameAt(i)->getWidth(), 4 + i);
    expectSameStatic(static_cast<VX_StaticImageI*>(original->frameAt(i)->image()),
                     static_cast<VX_StaticImageI*>(own->frameAt(i)->image()), "own frame");
  }
  EXPECT_EQ(own->getCompression(), findCompression(1));

  // Loaded entries keep their offsets and reserved bytes: a second write is identical.
  EXPECT_EQ(writeDir(back), first);
}

TEST_F(ArchiveRoundTrip, ReservedBytesAndUnloadedEntriesSurviveRewriting) {
  Bytes bytes = writeDir(*dir_);
  for (std::size_t i = 0; i < 16; ++i)
    bytes[8 + 24 * 2 + 8 + i] = static_cast<std::uint8_t>(0xA0 + i);
  VX_MemoryStream stream(bytes);
  VX_ImageDir back(stream);
  // Rewriting in place with only entry 2 loaded must not bury the other entries.
  ASSERT_NE(back.imageAt(2), nullptr);
  stream.seek(0);
  back.attachStream(&stream);
  back.writeArchive();
  const Bytes& rewritten = stream.bytes();
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(rewritten[8 + 24 * 2 + 8 + i], 0xA0 + i);
  VX_MemoryStream again(rewritten);
  VX_ImageDir third(again);
  for (int i : {0, 1, 2, 4, 7, 8})
    expectSameStatic(static_cast<VX_StaticImageI*>(dir_->imageAt(i)),
                     static_cast<VX_StaticImageI*>(third.imageAt(i)),
                     ("entry " + std::to_string(i)).c_str());
}

TEST_F(ArchiveRoundTrip, WritesAFileThatReadsBack) {
  const auto path = std::filesystem::temp_directory_path() / "mealgrid_archive_test.dat";
  ASSERT_EQ(writeArchiveFile(*dir_, path.string()), 9);
  VX_FileStream file(path.string(), "rb");
  ASSERT_TRUE(file.isOpen());
  VX_ImageDir back(file);
  expectSameStatic(static_cast<VX_StaticImageI*>(dir_->imageAt(1)),
                   static_cast<VX_StaticImageI*>(back.imageAt(1)), "file");
  back.attachStream(nullptr);
  file.close();
  std::filesystem::remove(path);
}

// Shows what packing by planes drops: raw bytes beyond a multiple of three are not stored. The
// packed 24-bit picture in slot 1 of the round trip avoids this, as 5 rows of 12 bytes make 60, or
// 20 per plane. Another one compared with expectSameStatic needs a raw size divisible by three as
// well.
TEST(ImageArchive, PlanePaddingReadsBackAsZero) {
  // 24-bit, width 1: rows of 3 bytes padded to 4, raw size 8 with 8 / 3 = 2 bytes per plane.
  VX_ImageDir dir(1);
  auto* image = staticImage(1, 2, 24, 1, findCompression(1));
  dir.setImageAt(0, image);
  const Bytes b = writeDir(dir);
  VX_MemoryStream in(b);
  VX_ImageDir back(in);
  auto* read = static_cast<VX_StaticImageI*>(back.imageAt(0));
  ASSERT_TRUE(read && read->dib());
  const std::uint8_t* got = read->dib()->bits();
  const std::uint8_t* want = image->dib()->bits();
  // Plane p holds raw bytes p, p + 3: bytes 0..5 come back, 6 and 7 (row padding and the last
  // blue byte's neighbour) are not stored.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << i;
  EXPECT_EQ(got[6], 0);
  EXPECT_EQ(got[7], 0);
}

// Packed pictures stay packed until their pixels are used, expand to the same bytes as often as
// they are released and used again, and a written picture keeps what was written.
TEST(ImageArchive, PackedPixelsExpandWhenUsedAndAgainAfterRelease) {
  for (int bits : {8, 24, 32}) {
    SCOPED_TRACE(bits);
    VX_ImageDir dir(1);
    auto* image = staticImage(36, 11, bits, 3, findCompression(1));  // rows without padding
    dir.setImageAt(0, image);
    const Bytes b = writeDir(dir);
    const std::size_t n = image->dib()->imageBytes();
    const Bytes want(image->dib()->bits(), image->dib()->bits() + n);
    VX_MemoryStream in(b);
    VX_ImageDir back(in);
    auto* read = static_cast<VX_StaticImageI*>(back.imageAt(0));
    ASSERT_TRUE(read && read->dib());
    const DIB_Section& dib = *read->dib();
    EXPECT_FALSE(dib.pixelsExpanded());
    EXPECT_EQ(dib.imageBytes(), n);
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(Bytes(dib.bits(), dib.bits() + n), want) << "round " << round;
      EXPECT_TRUE(dib.pixelsExpanded());
      dib.releaseExpandedPixels();
      EXPECT_FALSE(dib.pixelsExpanded());
    }
    read->dib()->row(0)[0] ^= 0xFF;
    dib.releaseExpandedPixels();
    EXPECT_TRUE(dib.pixelsExpanded());
    EXPECT_EQ(dib.row(0)[0], static_cast<std::uint8_t>(image->dib()->row(0)[0] ^ 0xFF));
  }
}

struct Damage {
  const char* name;
  std::size_t at;  // byte to overwrite, from the start of the file
  std::uint32_t value;
  bool loads;  // entry 0 still yields an image
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedArchive : public testing::TestWithParam<Damage> {};

// Two slots put the first record at 8 + 24 * 2 = 56, which the case offsets rely on. An unknown
// method id in the directory, at 12, loses the image, while one inside the record, at 68, does
// not. A huge count still lets slot 0 load; one that is negative as a signed number does not.
TEST_P(DamagedArchive, ReadsSafely) {
  VX_ImageDir dir(2);
  dir.setImageAt(0, staticImage(9, 4, 8, 1, findCompression(1)));
  dir.setImageAt(1, staticImage(5, 5, 24, 2, findCompression(1)));
  Bytes b = writeDir(dir);
  const Damage& d = GetParam();
  if (d.at + 4 <= b.size()) putU32(b, d.at, d.value);
  VX_MemoryStream in(b);
  VX_ImageDir back(in);
  VX_ImageI* image = back.imageAt(0);
  EXPECT_EQ(image != nullptr, d.loads);
  if (image) (void)image->getWidth();
  back.imageAt(1);
}

// Offsets within the first entry's record (at 56): kind 56, compressed 64, id 68, has
// palette set 84, palette set kind 88, count 92; has pixels follows the palette.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedArchive,
                         testing::Values(Damage{"NegativeCount", 4, 0x80000000u, false},
                                         Damage{"HugeCount", 4, 0x7FFFFFFFu, true},
                                         Damage{"OffsetPastEnd", 8, 0x7FFFFFF0u, false},
                                         Damage{"UnknownMethod", 12, 77, false},
                                         Damage{"WrongKind", 56, 9, false},
                                         Damage{"UnknownRecordMethod", 68, 99, true},
                                         Damage{"PaletteSetCountHuge", 92, 0x7FFFFFFFu, true},
                                         Damage{"PaletteSetWrongKind", 88, 1, true}),
                         [](const testing::TestParamInfo<Damage>& testInfo) {
                           return std::string(testInfo.param.name);
                         });

TEST(ImageArchive, HostilePixelFieldsOfAPackedEightBitPicture) {
  VX_ImageDir dir(2);
  auto* image = staticImage(9, 4, 8, 1, findCompression(1));
  delete image->setPaletteSet(nullptr);
  dir.setImageAt(0, image);
  dir.setImageAt(1, staticImage(3, 3, 24, 2, nullptr));
  const Bytes good = writeDir(dir);
  std::size_t magic = 0;
  while (magic + 4 <= good.size() && u32At(good, magic) != DIB_Section::kRecordMagic) magic += 4;
  ASSERT_LT(magic, good.size());
  // From the magic: version 4, has pixels 8, header 12..51, colour count 52, the table, then
  // rows, stride, raw size and packed size.
  const std::size_t rows = magic + 56 + 1024;
  const struct {
    const char* name;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"ColourTableOf300Entries", magic + 52, 300},
      {"ColourTableHuge", magic + 52, 0xFFFFFFF0u},
      {"RowsHuge", rows, 0x7FFFFFFF},
      {"StrideNegative", rows + 4, 0xFFFFFFFC},
      {"RawSizeLargerThanTheMemory", rows + 8, 1u << 30},
      {"PackedSizeHuge", rows + 12, 0x7FFFFFFF},
      {"PackedSizeNegative", rows + 12, 0x80000000u},
      {"WidthHuge", magic + 16, 0x40000000},
      {"HeightNegative", magic + 20, 0xFFFFFFFC},
      {"BitCountZero", magic + 26, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = good;
    putU32(b, c.at, c.value);
    VX_MemoryStream in(b);
    VX_ImageDir back(in);
    VX_ImageI* read = back.imageAt(0);
    ASSERT_NE(read, nullptr);
    auto* still = static_cast<VX_StaticImageI*>(read);
    if (still->dib() && still->dib()->hasBitmap()) {
      EXPECT_LE(still->dib()->imageBytes(), static_cast<std::size_t>(DIB_Section::kMaxPixelBytes));
    }
    // The other entry has its own offset and still reads whole.
    VX_ImageI* other = back.imageAt(1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getWidth(), 3);
  }
}

// A picture read from damaged bytes is none, or one whose pixel memory holds every row its
// header claims: |height| rows of a stride that covers a row of pixels, within the reader's
// bound, so whoever draws it by its header stays inside it. (A reader that wrote past the memory
// or read past the bytes shows under the address sanitizer.)
void expectWithinItsMemory(VX_ImageI* image) {
  const auto* still = dynamic_cast<VX_StaticImageI*>(image);
  if (!still || !still->dib() || !still->dib()->hasBitmap()) return;
  const DIB_Section& dib = *still->dib();
  ASSERT_GT(dib.getWidth(), 0);
  ASSERT_GT(dib.getHeight(), 0);
  ASSERT_GE(static_cast<std::int64_t>(dib.stride()) * 8,
            static_cast<std::int64_t>(dib.getWidth()) * dib.getBitsPerPixel());
  ASSERT_EQ(dib.imageBytes(), static_cast<std::size_t>(dib.stride()) * dib.getHeight());
  ASSERT_LE(dib.imageBytes(), static_cast<std::size_t>(DIB_Section::kMaxPixelBytes));
}

TEST(ImageArchive, DamagedDibFieldsStayInsideThePixelMemory) {
  VX_ImageDir dir(1);
  dir.setImageAt(0, staticImage(6, 3, 24, 1, findCompression(1)));
  const Bytes good = writeDir(dir);
  {
    // The undamaged archive reads back whole, pixel for pixel: the cases below start from it.
    VX_MemoryStream in(good);
    VX_ImageDir back(in);
    const auto* read = dynamic_cast<VX_StaticImageI*>(back.imageAt(0));
    ASSERT_TRUE(read && read->dib() && read->dib()->hasBitmap());
    const DIB_Section* want = patternDib(6, 3, 24, 1);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(read->dib()->colourAt(x, y), want->colourAt(x, y)) << x << ", " << y;
    delete want;
  }
  // Each 4-byte field of the archive in turn overwritten with hostile values.
  for (std::size_t at = 0; at + 4 <= good.size(); at += 4) {
    for (std::uint32_t v : {0u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000u}) {
      SCOPED_TRACE(testing::Message() << "field at " << at << " = " << v);
      Bytes b = good;
      putU32(b, at, v);
      VX_MemoryStream in(b);
      VX_ImageDir back(in);
      expectWithinItsMemory(back.imageAt(0));
    }
  }
  // Cut short at every length.
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(testing::Message() << "cut to " << n << " bytes");
    VX_MemoryStream in(good.data(), n);
    VX_ImageDir back(in);
    expectWithinItsMemory(back.imageAt(0));
  }
}

// Walks slots through their states. unloadImageAt forgets the image and keeps the offset, so the
// next imageAt reads it again; setImageAt with null also drops the offset and marks the slot
// cleared, after which it stays empty although the stream is still attached.
TEST(ImageArchive, EntryStates) {
  VX_ImageDir dir(2);
  EXPECT_EQ(dir.imageAt(-1), nullptr);
  EXPECT_EQ(dir.imageAt(2), nullptr);
  dir.unloadImageAt(5);  // ignored
  auto* image = staticImage(2, 2, 8, 0, findCompression(1));
  dir.setImageAt(1, image);
  EXPECT_EQ(dir.entryAt(1)->compressionId(), 1u);
  EXPECT_FALSE(dir.entryAt(1)->cleared());
  const Bytes b = writeDir(dir);

  VX_MemoryStream in(b);
  VX_ImageDir back(in);
  VX_ImageI* first = back.imageAt(1);
  ASSERT_NE(first, nullptr);
  back.unloadImageAt(1);
  EXPECT_NE(back.imageAt(1), nullptr);  // loads again from the stream
  back.setImageAt(1, nullptr);
  EXPECT_TRUE(back.entryAt(1)->cleared());
  EXPECT_EQ(back.entryAt(1)->dataOffset(), 0u);
  EXPECT_EQ(back.imageAt(1), nullptr);  // a cleared entry never reads the file
  back.appendSlots(2);
  EXPECT_EQ(back.count(), 4);
  EXPECT_EQ(back.imageAt(3), nullptr);

  VX_MemoryStream empty(Bytes{1, 0, 0, 0, 0, 0, 0, 0});
  VX_ImageDir none(empty);
  EXPECT_EQ(none.count(), 0);
  EXPECT_EQ(none.imageAt(0), nullptr);
}

}  // namespace
