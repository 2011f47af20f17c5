// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/stream.h"

namespace {

// The image takes over the new bitmap, and the caller takes over the image: each one must end up
// in a handle, a frame, a table slot or a unique_ptr. The tests below look at its sizes, palettes
// and transparency, not at pixel values.
VX_StaticImageI* picture(int w, int h, int bits) {
  return new VX_StaticImageI(new DIB_Section(w, h, bits));
}

// One grid cut. The number of rects is the frame count the result must have, and their edges are
// inclusive, so a 10 wide frame at 0 ends at 9.
struct Cut {
  const char* name;
  int columns, frameWidth, frameHeight, frameCount;
  std::vector<VX_FrameRect> rects;
};

TEST(CreateAnimatedImage, CutsTheGridRowByRow) {
  // Frame i sits at column i % columns and row i / columns. In TwoByTwo, frame 2 is column 0, row
  // 1, hence 0,5 to 4,9. With zero columns there is nothing to divide by, and the frames run on in
  // a single row: frame 2 starts at 2 * 10 = 20.
  const Cut cuts[] = {
      {"Mascot",
       4,
       130,
       170,
       4,
       {{0, 0, 129, 169}, {130, 0, 259, 169}, {260, 0, 389, 169}, {390, 0, 519, 169}}},
      {"OneColumnStacks", 1, 10, 20, 3, {{0, 0, 9, 19}, {0, 20, 9, 39}, {0, 40, 9, 59}}},
      {"ZeroColumnsOneRow", 0, 10, 20, 3, {{0, 0, 9, 19}, {10, 0, 19, 19}, {20, 0, 29, 19}}},
      {"TwoByTwo", 2, 5, 5, 3, {{0, 0, 4, 4}, {5, 0, 9, 4}, {0, 5, 4, 9}}},
      {"NoFrames", 4, 10, 10, 0, {}},
  };
  // 520 is 4 * 130, so the Mascot case covers the strip exactly and the others use its top left
  // part. The strip serves every case in turn, so destroying one animated image must leave it
  // intact.
  VX_StaticImage strip(picture(520, 170, 8));
  strip.setTransparentIndex(4);
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.name);
    auto animated =
        createAnimatedImage(strip, c.columns, c.frameWidth, c.frameHeight, c.frameCount);
    ASSERT_TRUE(animated);
    VX_AnimatedImageI* body = animated->animatedBody();
    ASSERT_EQ(body->frameCount(), static_cast<int>(c.rects.size()));
    for (std::size_t i = 0; i < c.rects.size(); ++i) {
      const VX_FrameRect& r = body->frameAt(static_cast<int>(i))->rect();
      EXPECT_EQ(r.left, c.rects[i].left) << i;
      EXPECT_EQ(r.top, c.rects[i].top) << i;
      EXPECT_EQ(r.right, c.rects[i].right) << i;
      EXPECT_EQ(r.bottom, c.rects[i].bottom) << i;
      // Frames share the body of the strip instead of holding a cut-out copy.
      EXPECT_EQ(body->frameAt(static_cast<int>(i))->image(), strip.imageBody());
    }
    // Size and palette flag come from the frames and drop to 0 without any, while transparency
    // comes from the strip and holds even in the NoFrames case.
    EXPECT_EQ(animated->getWidth(), c.rects.empty() ? 0 : c.frameWidth);
    EXPECT_EQ(animated->getHeight(), c.rects.empty() ? 0 : c.frameHeight);
    EXPECT_EQ(animated->isPalettized(), c.rects.empty() ? 0 : 1);
    EXPECT_TRUE(animated->isTransparent());
    EXPECT_EQ(animated->getTransparentIndex(), 4);
  }
  // A handle without a body gives nothing to cut from, so the result is empty.
  VX_Image none(nullptr, true);
  EXPECT_FALSE(createAnimatedImage(none, 1, 1, 1, 1));
}

TEST(ImageFrame, SizeFromTheRectangleOrTheWholeImage) {
  std::unique_ptr<VX_StaticImageI> image(picture(64, 48, 24));
  const VX_FrameRect rect{10, 20, 19, 29};
  // With the third argument 0 the rectangle counts, edges included: 19 - 10 + 1 = 10. The last
  // argument 0 leaves the picture with the unique_ptr, which lets several frames here refer to it.
  VX_ImageFrameI part(&rect, image.get(), 0, 0);
  EXPECT_EQ(part.getWidth(), 10);
  EXPECT_EQ(part.getHeight(), 10);
  // With the third argument 1 the rectangle is ignored and the size is that of the picture.
  VX_ImageFrameI whole(&rect, image.get(), 1, 0);
  EXPECT_EQ(whole.getWidth(), 64);
  EXPECT_EQ(whole.getHeight(), 48);
  // Rectangles from a damaged record: inverted, or wider than an int.
  const VX_FrameRect inverted{10, 20, 5, 19};
  // 5 - 10 + 1 is -4, which is held at 0 so that no caller sees a negative width.
  EXPECT_EQ(VX_ImageFrameI(&inverted, image.get(), 0, 0).getWidth(), 0);
  // The width would be 3 + 2147483648 + 1 and the height 2147483647 + 1. Both exceed an int, so
  // the sum needs a wider type before it is capped at INT32_MAX.
  const VX_FrameRect huge{INT32_MIN, 0, 3, INT32_MAX};
  EXPECT_EQ(VX_ImageFrameI(&huge, image.get(), 0, 0).getWidth(), INT32_MAX);
  EXPECT_EQ(VX_ImageFrameI(&huge, image.get(), 0, 0).getHeight(), INT32_MAX);
  VX_ImageFrameI empty(nullptr, nullptr, 1, 0);
  EXPECT_EQ(empty.getWidth(), 0);
  EXPECT_EQ(empty.rect().right, 0);
  empty.setColourKey(5);  // no image: nothing
  EXPECT_EQ(empty.isTransparent(), 0);
}

TEST(AnimatedImage, TransparencyReachesTheBaseImageOfTheTable) {
  auto table = createImageTable(1);
  // The table owns the handle from here on. The pointer from getImage is only borrowed and dies
  // with the table.
  table->setImage(0, std::make_unique<VX_StaticImage>(picture(40, 10, 8)));
  VX_Image* strip = table->getImage(0);
  ASSERT_TRUE(strip);
  auto animated = createAnimatedImage(*strip, 4, 10, 10, 4);
  // The setting is passed on to the shared base, so everything else that uses the strip sees it
  // too.
  animated->setTransparentIndex(7);
  EXPECT_TRUE(strip->isTransparent());
  EXPECT_EQ(strip->getTransparentIndex(), 7);
  animated->setColourKey(0x00FF00FF);
  std::uint32_t key = 0;
  strip->getColourKey(&key);
  EXPECT_EQ(key, 0x00FF00FFu);
  animated->clearTransparency();
  EXPECT_FALSE(strip->isTransparent());
  // The table goes first, as at shutdown: the animated image never touches the base again.
  table.reset();
  animated.reset();
}

TEST(AnimatedImage, AppendingFramesAdoptsTheFirstTransparencyAndTakesPalettes) {
  auto animated = createAnimatedImage();
  auto* first = picture(3, 3, 8);
  first->setTransparentIndex(2);
  auto* second = picture(3, 3, 8);
  second->setTransparentIndex(9);
  // Remembered before appending, because the append takes the set away from the picture.
  VX_PaletteSetI* firstSet = first->getPaletteSet();
  ASSERT_NE(firstSet, nullptr);
  animated->appendFrame(
      std::make_unique<VX_ImageFrame>(new VX_ImageFrameI(nullptr, first, 1, 1), true));
  animated->appendFrame(
      std::make_unique<VX_ImageFrame>(new VX_ImageFrameI(nullptr, second, 1, 1), true));
  EXPECT_EQ(animated->getFrameCount(), 2);
  EXPECT_TRUE(animated->isTransparent());
  EXPECT_EQ(animated->getTransparentIndex(), 2);
  EXPECT_EQ(second->getTransparentIndex(), 9);  // a later frame keeps its own
  // The very same set object has moved from the first frame to the animated image. The second
  // picture loses its set as well, although the first one stays in use.
  EXPECT_EQ(animated->getPaletteSet(), firstSet);
  EXPECT_EQ(first->getPaletteSet(), nullptr);
  EXPECT_EQ(second->getPaletteSet(), nullptr);

  // A frame already in an animated image is refused elsewhere.
  VX_ImageFrame* handle = animated->getFrame(1);
  ASSERT_TRUE(handle);
  // The handle of a frame is made once and kept. removeFrame then hands out that same object, now
  // owned by the caller.
  EXPECT_EQ(animated->getFrame(1), handle);
  auto other = createAnimatedImage();
  auto removed = animated->removeFrame(1);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed.get(), handle);
  EXPECT_EQ(animated->getFrameCount(), 1);
  // The parent link has to be cleared on removal, since the frame goes into another animated image
  // next.
  EXPECT_EQ(removed->frameBody()->parent(), nullptr);
  other->insertFrame(5, std::move(removed));  // past the end: appended
  EXPECT_EQ(other->getFrameCount(), 1);
  EXPECT_EQ(other->animatedBody()->frameAt(0)->parent(), other->animatedBody());
  EXPECT_EQ(animated->getFrame(3), nullptr);
}

// Writes in binary mode so that no byte is translated, replaces a file of the same name, and
// leaves removal to the caller.
std::string writeTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path.string();
}

// The bare record of one image, without the directory an archive puts in front; this is what a
// .cim file holds.
std::vector<std::uint8_t> recordOf(const VX_ImageI& image) {
  VX_MemoryStream out;
  image.write(out);
  return out.bytes();
}

TEST(LoadImageFile, PicksTheReaderByExtensionInAnyCase) {
  std::unique_ptr<VX_StaticImageI> base(picture(8, 4, 8));
  // The animated image only refers to base, which is declared first and so outlives it.
  VX_AnimatedImageI animated(base.get(), 2, 4, 4, 2);
  const std::string can = writeTemp("mealgrid_anim.CIM", recordOf(animated));
  const std::string cim = writeTemp("mealgrid_still.cim", recordOf(*base));
  // A minimal PCX: a 128 byte header with 8 bits per pixel, one plane and 2 bytes per line. The
  // right edge is inclusive, so 1 means 1 - 0 + 1 = 2 pixels, and the bottom edge 0 means one row.
  // The two bytes after the header are that row.
  std::vector<std::uint8_t> pcx(128, 0);
  pcx[3] = 8;
  pcx[8] = 1;  // 2 x 1
  pcx[65] = 1;
  pcx[66] = 2;
  pcx.insert(pcx.end(), {5, 6});
  const std::string pcxName = writeTemp("mealgrid_pic.PcX", pcx);
  // Same bytes as the PCX file, so the refusal below can only come from the extension.
  const std::string other = writeTemp("mealgrid_pic.gif", pcx);

  auto a = loadImageFile(can.c_str(), nullptr);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->isAnimated());
  EXPECT_EQ(loadStaticImageFile(can.c_str(), nullptr),
            nullptr);  // an animated record has no pixels here
  auto s = loadImageFile(cim.c_str(), nullptr);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->isAnimated());
  // The static loader returns a bare pointer that the caller must delete.
  std::unique_ptr<VX_StaticImageI> still(loadStaticImageFile(cim.c_str(), nullptr));
  ASSERT_TRUE(still);
  EXPECT_EQ(still->getWidth(), 8);
  auto p = loadImageFile(pcxName.c_str(), nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getWidth(), 2);
  // The file ends right after its pixels, yet the picture still gets a palette.
  EXPECT_EQ(p->getPaletteCount(), 1);
  EXPECT_FALSE(loadImageFile(other.c_str(), nullptr));
  EXPECT_FALSE(loadImageFile("/nonexistent/x.cim", nullptr));
  EXPECT_FALSE(loadImageFile(nullptr, nullptr));
  // Ten bytes are fewer than the 128 of a PCX header.
  const std::string badPcx = writeTemp("mealgrid_bad.pcx", std::vector<std::uint8_t>(10, 0));
  EXPECT_FALSE(loadImageFile(badPcx.c_str(), nullptr));
  for (const std::string& f : {can, cim, pcxName, other, badPcx}) std::filesystem::remove(f);
}

TEST(ImageTable, HandlesAreCachedAndEntriesReload) {
  VX_ImageDir source(3);
  source.setImageAt(0, picture(4, 4, 8));
  source.setImageAt(2, picture(6, 2, 24));
  VX_MemoryStream stream;
  source.attachStream(&stream);
  source.writeArchive();
  // Writing leaves the position at the end, and the table reads the directory from the current
  // position.
  stream.seek(0);

  auto table = createImageTable(&stream);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->getCount(), 3);
  VX_Image* first = table->getImage(2);
  ASSERT_TRUE(first);
  EXPECT_EQ(table->getImage(2), first);
  EXPECT_EQ(first->getWidth(), 6);
  // An empty slot and an index out of range on either side look the same to the caller.
  EXPECT_EQ(table->getImage(1), nullptr);
  EXPECT_EQ(table->getImage(3), nullptr);
  EXPECT_EQ(table->getImage(-1), nullptr);
  table->unload(2);
  EXPECT_EQ(first->imageBody(), nullptr);  // the handle lost its body with the image
  // The entry is read from the stream again, so the stream must stay attached for as long as
  // entries may be unloaded.
  VX_Image* again = table->getImage(2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getWidth(), 6);
  table->attachStream(nullptr);
  table->unloadAll();
  EXPECT_EQ(table->getImage(0), nullptr);  // no stream: nothing loads
  EXPECT_FALSE(createImageTable(static_cast<VX_Stream*>(nullptr)));

  // The literal 0 is an int and selects the overload taking a count, giving a valid table with no
  // slots, unlike the null stream above.
  auto empty = createImageTable(0);
  EXPECT_EQ(empty->getCount(), 0);
  empty->appendImage(std::make_unique<VX_StaticImage>(picture(1, 1, 8)));
  EXPECT_EQ(empty->getCount(), 1);
  ASSERT_TRUE(empty->getImage(0));
  EXPECT_EQ(empty->getImage(0)->getWidth(), 1);
}

TEST(ImageHandle, MoveKeepsTheBackPointer) {
  VX_StaticImage a(picture(2, 2, 8));
  VX_ImageI* body = a.imageBody();
  VX_StaticImage b(std::move(a));
  EXPECT_EQ(b.imageBody(), body);
  // The body points back at its handle, so a move must redirect that pointer or it would still
  // name the emptied one.
  EXPECT_EQ(body->handle(), &b);
  EXPECT_EQ(a.imageBody(), nullptr);
  // A handle without a body answers 0 instead of following the null pointer.
  VX_StaticImage c(nullptr);
  EXPECT_EQ(c.getWidth(), 0);
  EXPECT_EQ(c.getPaletteCount(), 0);
}

}  // namespace
