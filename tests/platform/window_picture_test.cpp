// SPDX-License-Identifier: GPL-3.0-or-later
// The change finder, the scaling kernels and the presenter that keeps a window's picture, each
// against a plain implementation on random frames.
#include "platform/window_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::PixelRect;

// Seeded random pixels go both through the code under test and through a slow reference, and the
// two results must match; fixed tables cover the placement and colour-format rules. Frame supplies
// the source bytes and Picture the window memory, and plainPicture turns the first into the
// expected contents of the second from scratch. changedTiles and tilesOf reduce a byte comparison
// and the finder's rectangles to the same kind of tile set, so they can be compared directly. The
// finder and presenter tests keep one object over many frames, because a call's result depends on
// what earlier calls left behind.
constexpr int kW = platform::kFrameWidth, kH = platform::kFrameHeight;

// The view points into this object's own vector, so a copied Picture would still refer to the
// buffer of the original. Pass on the pixels alone, as plainPicture does. The fill has a non-zero
// top byte, unlike the converted colours, so a pixel painted in only one of two compared pictures
// shows up.
struct Picture {
  Picture(int width, int height) : pixels(static_cast<std::size_t>(width) * height, 0xDEADBEEF) {
    view = {pixels.data(), width * 4, width, height};
  }
  std::vector<std::uint32_t> pixels;
  platform::WindowPixels view;
};

// A 24-bit frame (blue, green, red bytes) with a padded pitch, as the display's surfaces have:
// any colours, or a few, so that neighbours agree as in drawn art and the smooth edges show.
struct Frame {
  static constexpr int kPitch = kW * 3 + 16;
  explicit Frame(std::mt19937& random, bool fewColours = false)
      : bytes(static_cast<std::size_t>(kPitch) * kH), few(fewColours) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    if (few)
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) set(x, y, colour(random));
  }
  // A colour for a change: a new one, or one of the few.
  std::uint32_t colour(std::mt19937& random) const {
    const std::uint32_t palette[] = {0x000000, 0xFFFFFF, 0x3060C0};
    return few ? palette[random() % 3] : random() | 0x01000000;
  }
  void set(int x, int y, std::uint32_t rgb) {
    std::uint8_t* p = bytes.data() + static_cast<std::size_t>(y) * kPitch + 3 * x;
    p[0] = static_cast<std::uint8_t>(rgb), p[1] = static_cast<std::uint8_t>(rgb >> 8),
    p[2] = static_cast<std::uint8_t>(rgb >> 16);
  }
  std::vector<std::uint32_t> rgb() const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kW) * kH);
    platform::convertToRgb(bytes.data(), kPitch, format, kW, kH, out.data());
    return out;
  }
  std::vector<std::uint8_t> bytes;
  bool few = false;
  platform::PixelFormat format{24, 0, 0, 0};
};

std::vector<std::uint32_t> plainPicture(const Frame& frame, int width, int height,
                                        bool smoothEdges = true) {
  Picture p(width, height);
  const auto rgb = frame.rgb();
  platform::drawWholePlain(rgb.data(), p.view, smoothEdges);
  return p.pixels;
}

TEST(RepeatPixels, VectorKernelEqualsThePlainLoop) {
  std::mt19937 random(7);
  for (int factor = 1; factor <= 5; ++factor) {
    for (int count : {0, 1, 3, 4, 5, 8, 13, 32, 37, 640}) {
      // The extra element keeps the vector non-empty, so a count of 0 still passes a real pointer.
      std::vector<std::uint32_t> source(static_cast<std::size_t>(count) + 1);
      for (auto& v : source) v = random();
      // One pixel past the end on both sides must stay untouched.
      std::vector<std::uint32_t> fast(static_cast<std::size_t>(count * factor) + 2, 0x12345678);
      // Copied before either kernel runs, so both outputs start with the same guards. With 5
      // pixels and factor 3 there are 17 elements: 0 and 16 are guards, 1 to 15 are written.
      std::vector<std::uint32_t> plain = fast;
      platform::repeatPixels(source.data(), count, factor, fast.data() + 1);
      platform::repeatPixelsPlain(source.data(), count, factor, plain.data() + 1);
      EXPECT_EQ(fast, plain) << "factor " << factor << ", " << count << " pixels";
      // Comparing the two outputs alone would miss a guard that both kernels overwrite with the
      // same value.
      EXPECT_EQ(fast.front(), 0x12345678u);
      EXPECT_EQ(fast.back(), 0x12345678u);
    }
  }
}

// The 3-byte kernel reads its row from a buffer of exactly the row's bytes, so a load past the
// end shows under the address sanitizer; its result must equal converting, then repeating.
TEST(RepeatPixels, ThreeByteKernelEqualsConvertingThenRepeating) {
  std::mt19937 random(11);
  const platform::RgbConverter converter({24, 0, 0, 0});
  for (int factor = 1; factor <= 5; ++factor) {
    for (int count : {0, 1, 4, 5, 6, 7, 8, 10, 13, 32, 37, 640}) {
      std::vector<std::uint8_t> source(static_cast<std::size_t>(count) * 3);
      for (auto& b : source) b = static_cast<std::uint8_t>(random());
      std::vector<std::uint32_t> converted(static_cast<std::size_t>(count) + 1);
      converter.convertRow(source.data(), count, converted.data());
      std::vector<std::uint32_t> fast(static_cast<std::size_t>(count * factor) + 2, 0x12345678);
      // All three outputs carry the same guards, so comparing whole vectors also catches a write
      // outside the row.
      std::vector<std::uint32_t> plain = fast, expected = fast;
      platform::repeatBgrPixels(source.data(), count, factor, fast.data() + 1);
      platform::repeatBgrPixelsPlain(source.data(), count, factor, plain.data() + 1);
      platform::repeatPixelsPlain(converted.data(), count, factor, expected.data() + 1);
      // Checked apart from the fast kernel, so a failure tells which of the two differs from
      // converting first.
      EXPECT_EQ(plain, expected) << "factor " << factor << ", " << count << " pixels";
      EXPECT_EQ(fast, expected) << "factor " << factor << ", " << count << " pixels";
    }
  }
}

TEST(FrameArea, WholeMultiplesAreSharpAndTheRestSmooth) {
  struct Case {
    int w, h;
    PixelRect area;
    int whole;
    int edges;  // the edge-directed upscale's factor
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}, 1, 0},     {1280, 960, {0, 0, 1280, 960}, 2, 2},
      {1280, 1024, {0, 32, 1280, 960}, 2, 2}, {2000, 1440, {40, 0, 1920, 1440}, 3, 3},
      {1000, 750, {0, 0, 1000, 750}, 0, 0},   {1920, 1080, {240, 0, 1440, 1080}, 0, 2},
      {641, 480, {0, 0, 640, 480}, 1, 0},     {320, 240, {0, 0, 320, 240}, 0, 0},
      {2560, 1920, {0, 0, 2560, 1920}, 4, 2}, {3840, 2160, {480, 0, 2880, 2160}, 0, 3},
      {3840, 2880, {0, 0, 3840, 2880}, 6, 3}, {3200, 2400, {0, 0, 3200, 2400}, 5, 0},
      {1279, 959, {0, 0, 1278, 959}, 0, 0},
  };
  for (const Case& c : cases) {
    const PixelRect area = platform::frameArea(c.w, c.h);
    EXPECT_EQ(area, c.area) << c.w << " x " << c.h;
    EXPECT_EQ(platform::wholeScale(area), c.whole) << c.w << " x " << c.h;
    EXPECT_EQ(platform::edgeFactor(area), c.edges) << c.w << " x " << c.h;
  }
}

// The tiles a plain pixel-by-pixel comparison finds changed.
std::set<std::pair<int, int>> changedTiles(const Frame& a, const Frame& b) {
  std::set<std::pair<int, int>> tiles;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Only the three colour bytes of a pixel are compared, so the row padding can never mark a
      // tile.
      const std::size_t at = static_cast<std::size_t>(y) * Frame::kPitch + 3 * x;
      if (std::memcmp(&a.bytes[at], &b.bytes[at], 3) != 0)
        tiles.insert({x / platform::kTileWidth, y / platform::kTileHeight});
    }
  return tiles;
}

std::set<std::pair<int, int>> tilesOf(const std::vector<PixelRect>& rects) {
  std::set<std::pair<int, int>> tiles;
  for (const PixelRect& r : rects) {
    EXPECT_EQ(r.x % platform::kTileWidth, 0);
    EXPECT_EQ(r.y % platform::kTileHeight, 0);
    for (int y = r.y; y < r.y + r.h; y += platform::kTileHeight)
      for (int x = r.x; x < r.x + r.w; x += platform::kTileWidth) {
        const bool fresh =
            tiles.insert({x / platform::kTileWidth, y / platform::kTileHeight}).second;
        EXPECT_TRUE(fresh) << "two rectangles hold tile " << x << ", " << y;
      }
  }
  return tiles;
}

// Changes of one frame into the next: single pixels at every corner and edge, a tile's border,
// a block over several tiles, scattered pixels.
struct Change {
  std::string name;
  std::vector<std::pair<int, int>> pixels;
};

std::vector<Change> changes() {
  std::vector<Change> list = {
      {"top left", {{0, 0}}},      {"top right", {{639, 0}}},
      {"bottom left", {{0, 479}}}, {"bottom right", {{639, 479}}},
      {"top edge", {{320, 0}}},    {"bottom edge", {{333, 479}}},
      {"left edge", {{0, 250}}},   {"right edge", {{639, 231}}},
      {"middle", {{321, 241}}},    {"tile seam", {{31, 15}, {32, 16}}},
  };
  Change block{"block", {}};
  for (int y = 100; y < 160; ++y)
    for (int x = 50; x < 150; ++x) block.pixels.push_back({x, y});
  list.push_back(block);
  std::mt19937 random(3);
  Change scattered{"scattered", {}};
  for (int i = 0; i < 40; ++i)
    scattered.pixels.push_back({static_cast<int>(random() % kW), static_cast<int>(random() % kH)});
  list.push_back(scattered);
  return list;
}

TEST(ChangeFinder, ReportsExactlyTheChangedTilesInDisjointRectangles) {
  std::mt19937 random(11);
  Frame frame(random);
  platform::ChangeFinder finder;
  std::vector<PixelRect> found;
  finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found);
  EXPECT_EQ(found, (std::vector<PixelRect>{{0, 0, kW, kH}}));  // nothing remembered yet
  finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found);
  EXPECT_TRUE(found.empty());
  for (const Change& change : changes()) {
    const Frame before = frame;
    for (auto [x, y] : change.pixels) frame.set(x, y, random() | 0x01000000);
    finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found);
    EXPECT_EQ(tilesOf(found), changedTiles(before, frame)) << change.name;
  }
  // A block of tiles is one rectangle, not one per band.
  const Frame before = frame;
  for (int y = 16; y < 64; ++y)
    for (int x = 64; x < 160; ++x)
      frame.set(x, y, ~before.rgb()[static_cast<std::size_t>(y) * kW + x] & 0xFFFFFF);
  finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found);
  EXPECT_EQ(found, (std::vector<PixelRect>{{64, 16, 96, 48}}));
  // Another format is another picture.
  const std::vector<std::uint8_t> wide(static_cast<std::size_t>(kW) * 4 * kH);
  finder.compare(wide.data(), kW * 4, {32, 0, 0, 0}, found);
  EXPECT_EQ(found, (std::vector<PixelRect>{{0, 0, kW, kH}}));
}

// With the caller's changes only the marked tiles count, unchanged or not, and the rest is
// taken as it was: the caller's pixels are the frame before, and nothing of it is copied. A frame
// after them without changes has nothing to be compared with and is taken whole; the one after
// it is compared again.
TEST(ChangeFinder, TakesTheCallersChangedTilesWithoutCopyingTheFrame) {
  std::mt19937 random(5);
  Frame frame(random);
  platform::ChangeFinder finder;
  std::vector<PixelRect> found;
  const std::vector<PixelRect> whole{{0, 0, kW, kH}};
  platform::FrameChanges none;
  finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found, &none);
  EXPECT_EQ(found, whole);  // nothing known yet: all
  for (const Change& change : changes()) {
    const Frame before = frame;
    for (auto [x, y] : change.pixels) frame.set(x, y, random() | 0x01000000);
    platform::FrameChanges marked;
    for (auto [x, y] : change.pixels) marked.mark(x, y);
    finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found, &marked);
    EXPECT_EQ(tilesOf(found), changedTiles(before, frame)) << change.name;
  }
  platform::FrameChanges untouched;
  untouched.mark(100, 100);
  finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found, &untouched);
  EXPECT_EQ(found, (std::vector<PixelRect>{{96, 96, 32, 16}}));
  finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found);
  EXPECT_EQ(found, whole);
  finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found);
  EXPECT_TRUE(found.empty());
  finder.compare(frame.bytes.data(), Frame::kPitch, frame.format, found, &none);
  EXPECT_TRUE(found.empty());
  // Another format, or a finder told to forget, takes all even with the caller's changes.
  const std::vector<std::uint8_t> wide(static_cast<std::size_t>(kW) * 4 * kH);
  finder.compare(wide.data(), kW * 4, {32, 0, 0, 0}, found, &none);
  EXPECT_EQ(found, whole);
  finder.forget();
  finder.compare(wide.data(), kW * 4, {32, 0, 0, 0}, found, &none);
  EXPECT_EQ(found, whole);
}

// After every change the picture equals the plain rendering of the new frame (nothing stale),
// and every window pixel that differs from the picture before lies in a pushed rectangle.
// The sizes cover plain repetition (1x), the edge-directed upscale at 2x and 3x, the upscale
// repeated (4x), the smooth step alone (below 2x) and after the upscale (between 2x and 3x). The
// frames have few colours, so that the upscale's rules take effect all over the frame.
TEST(FramePresenter, KeepsTheWindowEqualToAPlainRenderingAndPushesEveryChange) {
  const std::pair<int, int> sizes[] = {{640, 480},  {1280, 960}, {1920, 1440}, {1280, 1024},
                                       {1000, 750}, {1366, 768}, {2560, 1920}, {1500, 1125}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    std::mt19937 random(static_cast<unsigned>(w * h));
    Frame frame(random, true);
    Picture picture(w, h);
    platform::FramePresenter presenter;
    auto pushed = presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view);
    EXPECT_EQ(pushed, (std::vector<PixelRect>{{0, 0, w, h}}));
    std::vector<std::uint32_t> expected = plainPicture(frame, w, h);
    ASSERT_EQ(picture.pixels, expected);
    EXPECT_TRUE(
        presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view).empty());

    for (const Change& change : changes()) {
      for (auto [x, y] : change.pixels) frame.set(x, y, frame.colour(random));
      pushed = presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view);
      const std::vector<std::uint32_t> before = expected;
      expected = plainPicture(frame, w, h);
      ASSERT_EQ(picture.pixels, expected) << change.name;
      long outside = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * w + x;
          if (before[at] == expected[at]) continue;
          bool covered = false;
          for (const PixelRect& r : pushed) covered = covered || r.contains(x, y);
          if (!covered) ++outside;
        }
      EXPECT_EQ(outside, 0) << change.name;
      for (const PixelRect& r : pushed) {
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h) << change.name;
        EXPECT_LT(r.area(), static_cast<long>(w) * h / 4)
            << change.name << ": far more than changed";
      }
    }
  }
}

// The caller's changes, as the visible surface hands them over, draw the window exactly as a
// comparison of the frames does, in every way of scaling, the rows converted as they are drawn
// or the frame converted whole; frames with and without changes may follow each other.
TEST(FramePresenter, TheCallersChangesDrawWhatAComparisonDraws) {
  struct Case {
    int w, h, bits;
    bool smooth;
  };
  // Repetition, the upscale (2x, 3x, repeated at 4x), the smooth step after it and straight from
  // the frame, without smooth edges, in the display's format and one that is converted.
  const Case cases[] = {{640, 480, 24, true},   {1280, 960, 24, true},  {1280, 960, 32, true},
                        {1280, 960, 32, false}, {1920, 1440, 24, true}, {2560, 1920, 32, true},
                        {1366, 768, 24, true},  {1000, 750, 32, true},  {1000, 750, 24, false}};
  for (const auto& [w, h, bits, smooth] : cases) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", " + std::to_string(bits) +
                 " bits" + (smooth ? "" : ", sharp"));
    const platform::PixelFormat format{bits, 0, 0, 0};
    const int bytes = platform::bytesPerPixel(format);
    std::mt19937 random(static_cast<unsigned>(w + h));
    Frame frame(random, true);
    const auto pixelsOf = [&] {
      std::vector<std::uint8_t> out(static_cast<std::size_t>(kW) * kH * bytes);
      const auto rgb = frame.rgb();
      for (std::size_t i = 0; i < rgb.size(); ++i)
        std::memcpy(&out[i * bytes], &rgb[i], static_cast<std::size_t>(bytes));
      return out;
    };
    Picture picture(w, h);
    platform::FramePresenter presenter;
    presenter.setSmoothEdges(smooth);
    std::vector<std::uint8_t> pixels = pixelsOf();
    platform::FrameChanges none;
    presenter.present(pixels.data(), kW * bytes, format, picture.view, &none);
    ASSERT_EQ(picture.pixels, plainPicture(frame, w, h, smooth));
    int step = 0;
    for (const Change& change : changes()) {
      platform::FrameChanges marked;
      for (auto [x, y] : change.pixels) {
        frame.set(x, y, frame.colour(random));
        marked.mark(x, y);
      }
      pixels = pixelsOf();
      const bool withChanges = ++step % 3 != 0;
      presenter.present(pixels.data(), kW * bytes, format, picture.view,
                        withChanges ? &marked : nullptr);
      ASSERT_EQ(picture.pixels, plainPicture(frame, w, h, smooth)) << change.name;
    }
  }
}

// Whole multiples draw straight from the frame and smooth sizes from the converted one: a window
// that changes between them, with frames changing in each, still shows every pixel right.
TEST(FramePresenter, StaysRightAcrossResizesBetweenSharpAndSmooth) {
  const std::pair<int, int> sizes[] = {{1280, 960}, {1000, 750}, {1280, 960},
                                       {640, 480},  {1366, 768}, {1920, 1440}};
  std::mt19937 random(5);
  Frame frame(random);
  platform::FramePresenter presenter;
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Picture picture(w, h);
    for (int step = 0; step < 3; ++step) {
      for (int i = 0; i < 40; ++i)
        frame.set(static_cast<int>(random() % kW), static_cast<int>(random() % kH), random());
      presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view);
      ASSERT_EQ(picture.pixels, plainPicture(frame, w, h)) << "step " << step;
    }
  }
}

// Off, whole multiples are pixel repetition exactly as before the upscale existed, and sizes
// between them the smooth step from the frame itself; switching either way repaints the window
// whole at the next present.
TEST(FramePresenter, WithoutSmoothEdgesShowsRepeatedPixels) {
  const std::pair<int, int> sizes[] = {{1280, 960}, {1920, 1440}, {2560, 1920}, {1500, 1125}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    std::mt19937 random(static_cast<unsigned>(w + h));
    Frame frame(random, true);
    Picture picture(w, h);
    platform::FramePresenter presenter;
    presenter.setSmoothEdges(false);
    presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view);
    const std::vector<std::uint32_t> sharp = plainPicture(frame, w, h, false);
    ASSERT_EQ(picture.pixels, sharp);
    const platform::PixelRect area = platform::frameArea(w, h);
    if (const int factor = platform::wholeScale(area)) {
      const auto rgb = frame.rgb();
      for (int y = area.y; y < area.y + area.h; y += 7)
        for (int x = area.x; x < area.x + area.w; x += 5)
          ASSERT_EQ(
              picture.pixels[static_cast<std::size_t>(y) * w + x],
              rgb[static_cast<std::size_t>((y - area.y) / factor) * kW + (x - area.x) / factor])
              << x << ", " << y;
    }
    for (int i = 0; i < 40; ++i)
      frame.set(static_cast<int>(random() % kW), static_cast<int>(random() % kH),
                frame.colour(random));
    presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view);
    ASSERT_EQ(picture.pixels, plainPicture(frame, w, h, false));

    presenter.setSmoothEdges(true);
    EXPECT_EQ(presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view),
              (std::vector<PixelRect>{{0, 0, w, h}}));
    const std::vector<std::uint32_t> smooth = plainPicture(frame, w, h, true);
    EXPECT_EQ(picture.pixels, smooth);
    EXPECT_NE(smooth, plainPicture(frame, w, h, false));
    presenter.setSmoothEdges(false);
    EXPECT_EQ(presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view),
              (std::vector<PixelRect>{{0, 0, w, h}}));
    EXPECT_EQ(picture.pixels, plainPicture(frame, w, h, false));
  }
}

TEST(FramePresenter, RepaintAllRestoresAPictureTheDisplayLost) {
  std::mt19937 random(5);
  Frame frame(random);
  Picture picture(1000, 750);
  platform::FramePresenter presenter;
  presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view);
  std::fill(picture.pixels.begin(), picture.pixels.end(), 0x00FF00FFu);
  EXPECT_TRUE(
      presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view).empty());
  presenter.repaintAll();
  const auto pushed =
      presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, picture.view);
  EXPECT_EQ(pushed, (std::vector<PixelRect>{{0, 0, 1000, 750}}));
  EXPECT_EQ(picture.pixels, plainPicture(frame, 1000, 750));

  // A window of another size is painted whole, borders included.
  Picture larger(1280, 1024);
  EXPECT_EQ(presenter.present(frame.bytes.data(), Frame::kPitch, frame.format, larger.view),
            (std::vector<PixelRect>{{0, 0, 1280, 1024}}));
  EXPECT_EQ(larger.pixels, plainPicture(frame, 1280, 1024));
}

TEST(FramePresenter, ShowsEveryDisplayFormatAsItsColours) {
  // One pixel value per format and the colour it stands for.
  struct Case {
    platform::PixelFormat format;
    std::uint32_t value;
    std::uint32_t rgb;
  };
  // Narrow channels must reach full strength: five red bits, 0x7C00, become 0xFF, and so do six
  // green bits, 0x07E0. The 32-bit case drops its top byte. The last case puts red in the lowest
  // byte, so 0x00563412 reads as red 12, green 34, blue 56.
  const Case cases[] = {
      {{15, 0, 0, 0}, 0x7C00, 0xFF0000},
      {{16, 0, 0, 0}, 0x07E0, 0x00FF00},
      {{24, 0, 0, 0}, 0x123456, 0x123456},
      {{32, 0, 0, 0}, 0xFF123456, 0x123456},
      {{32, 0xFF, 0xFF00, 0xFF0000}, 0x00563412, 0x123456},
  };
  for (const Case& c : cases) {
    const int bytes = platform::bytesPerPixel(c.format);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kW) * kH * bytes);
    // Copies the first bytes of the value as they lie in memory, which on a little-endian machine
    // are the low ones: for 24 bits, 56 34 12.
    for (std::size_t i = 0; i < frame.size(); i += static_cast<std::size_t>(bytes))
      std::memcpy(&frame[i], &c.value, static_cast<std::size_t>(bytes));
    // An exact doubling without borders, so the first and last window pixels both come from the
    // frame.
    Picture picture(1280, 960);
    platform::FramePresenter presenter;
    presenter.present(frame.data(), kW * bytes, c.format, picture.view);
    EXPECT_EQ(picture.pixels.front(), c.rgb) << c.format.bitsPerPixel;
    EXPECT_EQ(picture.pixels.back(), c.rgb) << c.format.bitsPerPixel;
  }
}

}  // namespace
