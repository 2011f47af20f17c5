// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "toolkit/display/bitmap_p.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/surface.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/stream.h"

#include "tests/toolkit/display/pixel_formats.h"

namespace {

using pixeltest::Format;

// Checks that bitmaps built from images put the right pixels on a display surface. Small pictures
// whose colours follow from their coordinates are wrapped in bitmaps for a device and drawn onto
// an off-screen surface. Raw pixels are then read back and compared with the expected colour
// mapped to that surface's format. The drawing tests share a fixture and run once per pixel
// format. The plain tests after them use a default device and cover rectangle clipping, animation
// frames and the bitmap table's caching.
constexpr std::uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808000, 0x00FFFF};
// Differs from each entry of kColours and from the black background, so a diagonal pixel cannot be
// mistaken for either.
constexpr std::uint32_t kMagenta = 0xFF00FF;

// Splits 0xRRGGBB lowest byte first, the same order in which trueColour stores its pixel bytes.
// Expected values and picture contents therefore agree.
VX_ColorTriple triple(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c >> 16)};
}

// 24-bit picture: column x has colour x % 6, except magenta on the diagonal x == y.
VX_StaticImageI* trueColour(int w, int h) {
  auto* dib = new DIB_Section(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixel (7, 2) gets kColours[1], green, while (3, 3) lies on the diagonal and gets magenta.
      const std::uint32_t c = x == y ? kMagenta : kColours[x % 6];
      std::uint8_t* p = dib->row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(c);
      p[1] = static_cast<std::uint8_t>(c >> 8);
      p[2] = static_cast<std::uint8_t>(c >> 16);
    }
  return new VX_StaticImageI(dib);
}

// 8-bit picture: index x % 6 + 1, index 0 transparent in row 0.
VX_StaticImageI* paletted(int w, int h) {
  auto* dib = new DIB_Section(w, h, 8);
  std::uint32_t table[256] = {};
  // Colours are shifted up by one so that index 0 stays free for transparency: index 1 is
  // kColours[0] and index 6 is kColours[5].
  for (int i = 0; i < 6; ++i) table[i + 1] = kColours[i];
  dib->setColourTable(table);
  // The condition groups as (y == 0 && x % 2), so index 0 appears only in the odd columns of row
  // 0. Pixel (1, 0) is 0, (2, 0) is 3 and (1, 1) is 2.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      dib->row(y)[x] = y == 0 && x % 2 ? 0 : static_cast<std::uint8_t>(x % 6 + 1);
  return new VX_StaticImageI(dib);
}

class StaticBitmapDraw : public testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    // Has to be set first, because both the device and the target surface are created from this
    // format.
    format_ = GetParam().format;
    device_ = createEmptyDisplayDevice(nullptr, &format_);
    target_ =
        VX_ddSurface::createOffscreen(body(), 640, 480, &format_, false, {}, "target", nullptr);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // target; clear() below would also dereference it.
    ASSERT_TRUE(target_);
    clear();
  }
  _VX_DisplayDeviceI* body() { return bodyOf<_VX_DisplayDeviceI>(device_); }
  void clear() { target_->fillRect(&full_, background()); }
  std::uint32_t background() const { return VX_MapColorToFormat(format_, triple(0x000000)); }
  std::uint32_t mapped(std::uint32_t c) const { return VX_MapColorToFormat(format_, triple(c)); }
  // Returns the value as stored in the surface's format, so compare it with mapped() or
  // background(), not with a 0xRRGGBB constant.
  std::uint32_t at(int x, int y) const { return target_->getPixelRaw(x, y); }

  VX_PixelFormat format_;
  // Declared before target_, so the surface made for this device is destroyed before the device.
  VX_DisplayDevice device_;
  std::unique_ptr<VX_ddSurface> target_;
  VX_Rect full_{0, 0, 640, 480};
};

TEST_P(StaticBitmapDraw, TrueColourClipsAtBothEdges) {
  std::unique_ptr<VX_StaticImageI> image(trueColour(50, 20));
  VX_StaticBitmapI bitmap(body(), image.get(), "");
  ASSERT_NE(bitmap.surface(), nullptr);
  EXPECT_EQ(bitmap.getWidth(), 50);
  EXPECT_FALSE(bitmap.isPaletted());
  const struct {
    const char* name;
    // With dx = -10, target columns 0 to 39 show source columns 10 to 49. With dx = 600, columns
    // 600 to 639 show source columns 0 to 39 and the last ten are cut off.
    int dx, firstColumn, columns, sourceColumn;
  } cases[] = {
      {"LeftEdge", -10, 0, 40, 10}, {"RightEdge", 600, 600, 40, 0}, {"Inside", 100, 100, 50, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    bitmap.draw(target_.get(), c.dx, 5, 0, 0, 50, 20, 0);
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= c.firstColumn && x < c.firstColumn + c.columns;
      const int sx = c.sourceColumn + x - c.firstColumn;
      // The picture is drawn at y = 5, so target row 8 shows source row 3. The expected value
      // comes from the bitmap's own surface and needs no mapping here.
      const std::uint32_t want = inside ? bitmap.surface()->getPixelRaw(sx, 3) : background();
      ASSERT_EQ(at(x, 8), want) << x;
    }
    // Rows 4 and 25 are the ones just above and just below the 20 rows drawn from y = 5.
    EXPECT_EQ(at(c.firstColumn, 4), background());
    EXPECT_EQ(at(c.firstColumn, 25), background());
  }
  // A width and height of 0 draw the whole picture.
  clear();
  bitmap.draw(target_.get(), 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(at(49, 19), bitmap.surface()->getPixelRaw(49, 19));
  EXPECT_EQ(at(50, 19), background());
}

TEST_P(StaticBitmapDraw, ColourKeySkipsKeyedPixels) {
  std::unique_ptr<VX_StaticImageI> image(trueColour(20, 20));
  image->setColourKey(kMagenta);
  VX_StaticBitmapI bitmap(body(), image.get(), "");
  ASSERT_TRUE(bitmap.isTransparent());
  bitmap.draw(target_.get(), 0, 0, 0, 0, 0, 0, 0);
  // Source pixel (3, 3) is on the magenta diagonal and must leave the background alone; its
  // neighbour (4, 3) is not keyed.
  EXPECT_EQ(at(3, 3), background());
  EXPECT_EQ(at(4, 3), mapped(kColours[4]));
  // Scaled drawing ignores the key.
  clear();
  bitmap.drawScaled(target_.get(), 0, 0, 40, 40, 0, 0, 20, 20, 0);
  // At double size, target pixel (6, 6) comes from source pixel (3, 3), which the unscaled draw
  // above skipped.
  EXPECT_EQ(at(6, 6), mapped(kMagenta));
}

TEST_P(StaticBitmapDraw, PalettedDrawsThroughTheChosenPalette) {
  std::unique_ptr<VX_StaticImageI> image(paletted(12, 4));
  image->setTransparentIndex(0);
  // A second palette with the colours in reverse order.
  VX_PaletteSetI* set = new VX_PaletteSetI(2);
  // Item 0 must be taken over before the swap below, since the set it comes from is deleted there.
  set->setItem(image->getPaletteSet()->getItem(0), 0);
  std::uint32_t reversed[256] = {};
  for (int i = 0; i < 6; ++i) reversed[i + 1] = kColours[5 - i];
  VX_PaletteI second(reversed);
  set->setItem(&second, 1);
  // setPaletteSet hands back the set it replaces, and the caller has to delete it.
  delete image->setPaletteSet(set);
  VX_StaticBitmapI bitmap(body(), image.get(), "");
  ASSERT_TRUE(bitmap.isPaletted());
  EXPECT_EQ(bitmap.getPaletteCount(), 2);
  bitmap.draw(target_.get(), 10, 10, 0, 0, 0, 0, 0);
  // Target (10, 11) is source (0, 1) with index 1, which is kColours[0] in palette 0. The same
  // index gives kColours[5] in palette 1 further down.
  EXPECT_EQ(at(10, 11), mapped(kColours[0]));
  EXPECT_EQ(at(11, 10), background());  // transparent
  EXPECT_EQ(at(12, 10), mapped(kColours[2]));
  bitmap.draw(target_.get(), 10, 20, 0, 0, 0, 0, 1);
  EXPECT_EQ(at(10, 21), mapped(kColours[5]));
  clear();
  bitmap.draw(target_.get(), 10, 10, 0, 0, 0, 0, 2);  // no such palette: nothing
  bitmap.draw(target_.get(), 10, 10, 0, 0, 0, 0, -1);
  // Row 11 shows source row 1, which has no transparent pixels, so a draw with either bad palette
  // number would leave a colour here.
  for (int x = 10; x < 22; ++x) EXPECT_EQ(at(x, 11), background());
  // Starts at a value other than the expected 0, so a call that writes nothing fails the check.
  std::uint8_t index = 0xFF;
  bitmap.getPixelIndex(1, 0, &index);
  EXPECT_EQ(index, 0);
}

TEST_P(StaticBitmapDraw, TilesCoverTheArea) {
  std::unique_ptr<VX_StaticImageI> image(trueColour(30, 20));
  VX_StaticBitmapI bitmap(body(), image.get(), "");
  bitmap.drawTiled(target_.get(), 0, 0, 100, 50, 0, 0, 0, 0, 0);
  // Tiles are 30 by 20, so (95, 45) falls on source pixel (95 % 30, 45 % 20) = (5, 5). The two
  // checks below show that these tiles are cut at the area's edges.
  EXPECT_EQ(at(95, 45), bitmap.surface()->getPixelRaw(5, 5));
  EXPECT_EQ(at(100, 45), background());
  EXPECT_EQ(at(95, 50), background());
  std::unique_ptr<VX_StaticImageI> pal(paletted(30, 4));
  VX_StaticBitmapI palBitmap(body(), pal.get(), "");
  clear();
  palBitmap.drawTiled(target_.get(), 0, 100, 100, 8, 0, 0, 0, 0, 0);
  // Paletted tiles start at columns 0, 30, 60 and 90 and are drawn whole, so the last one reaches
  // column 119 although the area ends at 100.
  EXPECT_EQ(at(119, 103), mapped(kColours[29 % 6]));  // the last tile overhangs the area
  EXPECT_EQ(at(120, 103), background());
}

TEST_P(StaticBitmapDraw, FollowsAChangeOfDisplayDepth) {
  std::unique_ptr<VX_StaticImageI> image(trueColour(8, 8));
  std::unique_ptr<VX_StaticImageI> pal(paletted(8, 8));
  VX_StaticBitmapI bitmap(body(), image.get(), "");
  VX_StaticBitmapI palBitmap(body(), pal.get(), "");
  // Picks a format whose bit count always differs from the current one, so both bitmaps, built
  // before the switch, have to adapt when drawn.
  const VX_PixelFormat other =
      format_.bitCount == 16 ? VX_PixelFormat::xrgb32() : VX_PixelFormat::rgb565();
  body()->setDisplayFormat(other);
  auto target = VX_ddSurface::createOffscreen(body(), 64, 64, &other, false, {}, "other", nullptr);
  ASSERT_TRUE(target);
  bitmap.draw(target.get(), 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(target->getPixelRaw(1, 5), VX_MapColorToFormat(other, triple(kColours[1])));
  palBitmap.draw(target.get(), 0, 10, 0, 0, 0, 0, 0);
  EXPECT_EQ(target->getPixelRaw(2, 11), VX_MapColorToFormat(other, triple(kColours[2])));
}

TEST_P(StaticBitmapDraw, MissingPiecesGiveAnEmptyBitmap) {
  VX_StaticBitmapI noImage(body(), nullptr, "");
  EXPECT_EQ(noImage.getWidth(), 0);
  noImage.draw(target_.get(), 0, 0, 0, 0, 0, 0, 0);
  std::unique_ptr<VX_StaticImageI> image(trueColour(4, 4));
  VX_StaticBitmapI noDevice(nullptr, image.get(), "");
  EXPECT_EQ(noDevice.getWidth(), 0);
  // The cast gives the null pointer a type, which selects the constructor taking a DIB_Section.
  std::unique_ptr<VX_StaticImageI> noPixels(
      new VX_StaticImageI(static_cast<DIB_Section*>(nullptr)));
  VX_StaticBitmapI empty(body(), noPixels.get(), "");
  empty.draw(target_.get(), 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(at(0, 0), background());
  // Source blocks outside the picture, as damaged frame rectangles give, draw nothing.
  std::unique_ptr<VX_StaticImageI> small(trueColour(8, 8));
  VX_StaticBitmapI bitmap(body(), small.get(), "");
  const int big = std::numeric_limits<int>::max();
  // Adding the width 8 to big - 2 would overflow int, so the block's end cannot be found by a
  // plain sum.
  bitmap.draw(target_.get(), 0, 0, big - 2, 0, 8, 8, 0);
  // This block overlaps the 8 by 8 picture but runs to 12. It is dropped whole, not clipped.
  bitmap.draw(target_.get(), 0, 0, 4, 4, 8, 8, 0);
  bitmap.drawTiled(target_.get(), 0, 0, 20, 20, big - 1, 0, 8, 8, 0);
  bitmap.drawScaled(target_.get(), big - 1, 0, 8, 8, 0, 0, 8, 8, 0);
  // The frame's x of big - 4 and the source x of 10 passed to draw also exceed int when added.
  VX_BitmapFrameI frame(big - 4, 0, 8, 8, &bitmap, 0);
  frame.draw(target_.get(), 0, 0, 10, 0, 8, 8, 0);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(at(x, 1), background()) << x;
}

INSTANTIATE_TEST_SUITE_P(Formats, StaticBitmapDraw, testing::ValuesIn(pixeltest::kFormats),
                         pixeltest::formatName);

TEST(Bitmap, ClipRectFitsTheSourceIntoThePicture) {
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr);
  std::unique_ptr<VX_StaticImageI> image(trueColour(10, 10));
  VX_StaticBitmap bitmap(new VX_StaticBitmapI(bodyOf<_VX_DisplayDeviceI>(device), image.get(), ""),
                         true);
  const struct {
    // The first four numbers go in and the last four are expected. A start of 12 in the 10-pixel
    // picture moves back to the last column, 9, leaving width 1; a start of 2 with width 9 is cut
    // to 8.
    int x, y, w, h, ex, ey, ew, eh;
  } cases[] = {{-5, -5, 20, 20, 0, 0, 10, 10},
               {3, 4, 5, 5, 3, 4, 5, 5},
               {12, 3, 4, 4, 9, 3, 1, 4},
               {2, 2, 9, 1, 2, 2, 8, 1}};
  for (const auto& c : cases) {
    // clipRect changes its arguments through pointers, so it works on copies.
    int x = c.x, y = c.y, w = c.w, h = c.h;
    bitmap.clipRect(&x, &y, &w, &h);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
    EXPECT_EQ(w, c.ew);
    EXPECT_EQ(h, c.eh);
  }
}

TEST(Animation, CompositeFramesAndStepping) {
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr);
  auto* d = bodyOf<_VX_DisplayDeviceI>(device);
  VX_StaticImage strip(trueColour(48, 10));
  auto animatedImage = createAnimatedImage(strip, 4, 12, 10, 4);
  animatedImage->setFrameRate(0);
  auto animatedBitmap = createAnimatedBitmap(device, *animatedImage);
  ASSERT_TRUE(animatedBitmap);
  VX_AnimatedBitmapI* ab = animatedBitmap->animatedBody();
  ASSERT_EQ(ab->builtFrames(), 4);
  // All four frames share the one composite bitmap and differ in where they begin in it: 0, 12, 24
  // and 36.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ab->frame(i)->originX, 12 * i);
  EXPECT_EQ(ab->frame(0)->bitmap, ab->compositeBitmap());

  VX_Animation animation(animatedBitmap.get(), 0);
  EXPECT_EQ(animation.getWidth(), 12);
  // The image was given frame rate 0, which has no finite interval, and 1000000 stands in for it.
  // A rate of 8 gives 1000 / 8 = 125.
  EXPECT_EQ(animation.animationBody()->frameInterval(), 1000000);
  animation.setFrameRate(8);
  EXPECT_EQ(animation.animationBody()->frameInterval(), 125);
  animation.setFrame(3);
  // Stepping wraps at both ends, from 3 to 0 and back, whereas setFrame(4) is out of range and
  // leaves the current frame unchanged.
  animation.nextFrame();
  EXPECT_EQ(animation.getCurrentFrame(), 0);
  animation.previousFrame();
  EXPECT_EQ(animation.getCurrentFrame(), 3);
  animation.setFrame(4);
  EXPECT_EQ(animation.getCurrentFrame(), 3);

  auto target =
      VX_ddSurface::createOffscreen(d, 640, 480, &d->displayFormat(), false, {}, "t", nullptr);
  animation.setFrame(2);
  animation.draw(target.get(), 100, 100, 0, 0, 0, 0, 0);  // 0 sizes: one frame
  // Frame 2 begins at strip column 24. Target column 112 is the first past its 12 columns and must
  // stay black, though the strip continues there with frame 3.
  EXPECT_EQ(target->getPixelRaw(100, 105), ab->compositeBitmap()->surface()->getPixelRaw(24, 5));
  EXPECT_EQ(target->getPixelRaw(112, 105), VX_MapColorToFormat(d->displayFormat(), triple(0)));
}

TEST(Animation, FramesWithPicturesOfTheirOwnShareOnePaletteConversion) {
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr);
  auto animated = createAnimatedImage();
  animated->appendFrame(
      std::make_unique<VX_ImageFrame>(new VX_ImageFrameI(nullptr, paletted(6, 3), 1, 1), true));
  animated->appendFrame(
      std::make_unique<VX_ImageFrame>(new VX_ImageFrameI(nullptr, nullptr, 1, 0), true));
  animated->appendFrame(
      std::make_unique<VX_ImageFrame>(new VX_ImageFrameI(nullptr, paletted(6, 3), 1, 1), true));
  auto bitmap = createAnimatedBitmap(device, *animated);
  ASSERT_TRUE(bitmap);
  VX_AnimatedBitmapI* ab = bitmap->animatedBody();
  EXPECT_EQ(ab->frameCount(), 3);
  // Built frames are numbered without gaps, so frame(1) below is the third frame appended.
  EXPECT_EQ(ab->builtFrames(), 2);  // the frame without a picture is left out
  EXPECT_TRUE(ab->isPaletted());
  EXPECT_EQ(ab->frameWidth(), 6);
  // Each picture came from its own paletted() call, yet both frames must return the same table for
  // palette 0.
  EXPECT_EQ(ab->frame(0)->bitmap->paletteTable(0, 24), ab->frame(1)->bitmap->paletteTable(0, 24));
  auto owned = std::make_unique<VX_AnimatedBitmap>(
      createAnimatedBitmap(bodyOf<_VX_DisplayDeviceI>(device), animated->animatedBody()));
  // Ownership passes to the animation, so the unique_ptr has to let go or the bitmap would be
  // deleted twice.
  VX_Animation animation(owned.release(), 1);  // destroys the animated bitmap with itself
  EXPECT_EQ(animation.getFrameCount(), 3);
}

TEST(BitmapTable, CachesHandlesAndReleases) {
  VX_ImageDir source(3);
  source.setImageAt(0, trueColour(4, 4));
  source.setImageAt(1, paletted(4, 4));
  VX_MemoryStream stream;
  source.attachStream(&stream);
  source.writeArchive();
  // Writing moved the stream position, so it goes back to the start before the image table reads
  // the archive.
  stream.seek(0);
  auto images = createImageTable(&stream);
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr);
  auto table = createBitmapTable(device, *images, 1);
  EXPECT_EQ(table->getCount(), 3);
  VX_StaticBitmap* first = table->getBitmap(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getWidth(), 4);
  // A second request returns the same object, not a newly built bitmap.
  EXPECT_EQ(table->getBitmap(0), first);
  // Made with release after use: the image went back to the archive.
  EXPECT_EQ(images->tableBody()->dir().entryAt(0)->image(), nullptr);
  table->keepImages();
  ASSERT_TRUE(table->getBitmap(1));
  EXPECT_TRUE(table->getBitmap(1)->isPaletted());
  EXPECT_NE(images->tableBody()->dir().entryAt(1)->image(), nullptr);
  // Entry 2 was never given an image, while 3 and -1 lie outside the table; all three give null.
  EXPECT_EQ(table->getBitmap(2), nullptr);
  EXPECT_EQ(table->getBitmap(3), nullptr);
  EXPECT_EQ(table->getBitmap(-1), nullptr);
  table->releaseBitmap(0);
  // Entry 0's image had been released after its first use, so rebuilding this bitmap has to load
  // it again. The pointer in first must not be used from here on.
  VX_StaticBitmap* again = table->getBitmap(0);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getWidth(), 4);
  table->releaseAllBitmaps();
  table->loadAllBitmaps();
  EXPECT_TRUE(table->getBitmap(1));
  images->attachStream(nullptr);
}

}  // namespace
