// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "platform/value_file.h"

namespace {

using platform::Message;
using platform::MessageType;

// Polls until the queue is empty, so a message left from set-up would turn up in the next
// comparison. Tests therefore also call it with the result unused, to throw away what a resize or
// focus change may have queued.
std::vector<Message> drain(platform::Platform& p) {
  std::vector<Message> all;
  Message m;
  while (p.pollMessage(m)) all.push_back(m);
  return all;
}

// Writes the messages as "type:wParam " pairs with the type as its enum number, so that a failed
// comparison prints the whole sequence and not just the entry that differs.
std::string describe(const std::vector<Message>& messages) {
  std::string s;
  for (const Message& m : messages)
    s += std::to_string(static_cast<int>(m.type)) + ":" + std::to_string(m.wParam) + " ";
  return s;
}

// Leaves out lParam on purpose: positions, the repeat bit and the controller mark live there, and
// the tests that care about them look at it themselves.
struct Expected {
  MessageType type;
  std::uint32_t wParam;
};

void expectMessages(const std::vector<Message>& got, std::initializer_list<Expected> want) {
  // The sizes are compared first so that got[i] stays in range below. A fatal failure here leaves
  // this helper, not the test that called it, which goes on with its next statement.
  ASSERT_EQ(got.size(), want.size()) << describe(got);
  std::size_t i = 0;
  for (const Expected& e : want) {
    EXPECT_EQ(got[i].type, e.type) << "message " << i << ": " << describe(got);
    EXPECT_EQ(got[i].wParam, e.wParam) << "message " << i << ": " << describe(got);
    ++i;
  }
}

// GoogleTest builds a new fixture for each test, so the clock, the queue, the focus and the
// counters start afresh. Windows and audio devices are locals of the test bodies, so they are
// destroyed before the platform that made them.
class HeadlessTest : public ::testing::Test {
 protected:
  std::unique_ptr<platform::HeadlessPlatform> p_ = platform::createHeadlessPlatform();
};

TEST_F(HeadlessTest, ReturnAndBackspaceArriveAsKeysAndAsCharacters) {
  // pushKey() is a press and a release in one. The second argument is the text the key types; with
  // 0 there is none, yet Return must still give a Char, which therefore comes from the key itself.
  p_->pushKey(13, 0);
  expectMessages(drain(*p_),
                 {{MessageType::KeyDown, 13}, {MessageType::Char, 13}, {MessageType::KeyUp, 13}});
  p_->pushKey(8, 0);
  expectMessages(drain(*p_),
                 {{MessageType::KeyDown, 8}, {MessageType::Char, 8}, {MessageType::KeyUp, 8}});
  // Other control keys give no character.
  p_->pushKey(27, 0);
  expectMessages(drain(*p_), {{MessageType::KeyDown, 27}, {MessageType::KeyUp, 27}});
}

TEST_F(HeadlessTest, PrintableKeysAndTextArriveAsCharacters) {
  p_->pushKey('A', 'a');
  p_->pushKey(' ', ' ');
  // KeyDown and KeyUp carry the key code, 'A' (65) with or without Shift, while the Char between
  // them carries the text that was typed, 'a' (97).
  expectMessages(drain(*p_), {{MessageType::KeyDown, 'A'},
                              {MessageType::Char, 'a'},
                              {MessageType::KeyUp, 'A'},
                              {MessageType::KeyDown, 32},
                              {MessageType::Char, 32},
                              {MessageType::KeyUp, 32}});

  // Every character comes through as its code point (what a field can show is its own
  // choice); the controls DEL and U+0085 do not.
  p_->pushText("Zo\xc3\xab\xe2\x82\xac\x7f\xc2\x85!");
  // C3 AB decodes to U+00EB and E2 82 AC to U+20AC, so seven code points go in and five messages
  // come out.
  expectMessages(drain(*p_), {{MessageType::Char, 'Z'},
                              {MessageType::Char, 'o'},
                              {MessageType::Char, 0xEB},
                              {MessageType::Char, 0x20AC},
                              {MessageType::Char, '!'}});

  // Longer text than one SDL text event holds loses nothing.
  const std::string name(70, 'x');
  p_->pushText(name);
  EXPECT_EQ(drain(*p_).size(), name.size());
}

TEST_F(HeadlessTest, HeldShiftIsAModifier) {
  p_->pushKeyEvent(16, true);
  // Read before anything is polled: the modifier state has to follow the pushed key at once, not
  // when its message is taken from the queue.
  EXPECT_EQ(p_->modifierState(), platform::kShift);
  p_->pushMouseButton(true, true, 5, 5);
  const auto messages = drain(*p_);
  // The press is at a new position, so a MouseMove comes ahead of it and the button message is at
  // index 2, not 1.
  ASSERT_EQ(messages.size(), 3u) << describe(messages);
  EXPECT_EQ(messages[0].type, MessageType::KeyDown);
  EXPECT_EQ(messages[0].wParam, 16u);
  EXPECT_EQ(messages[2].type, MessageType::LButtonDown);
  EXPECT_EQ(messages[2].wParam, 0x1u | 0x4u);  // left button and Shift
  p_->pushKeyEvent(16, false);
  EXPECT_EQ(p_->modifierState(), 0u);
}

TEST_F(HeadlessTest, KeysKeepTheirWindowsCodes) {
  // Every Windows key code the backend can press comes back unchanged through the SDL mapping.
  std::vector<std::uint32_t> known;
  // Codes the backend cannot press queue nothing and are skipped. Each press is released before
  // the next code, so that no modifier stays held while later keys are tried.
  for (std::uint32_t vk = 1; vk < 256; ++vk) {
    p_->pushKeyEvent(vk, true);
    p_->pushKeyEvent(vk, false);
    const auto messages = drain(*p_);
    if (messages.empty()) continue;
    known.push_back(vk);
    // The first and last messages are checked, not a fixed pair, because a Char may lie between
    // the press and the release.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.front().type, MessageType::KeyDown);
    EXPECT_EQ(messages.front().wParam, vk);
    EXPECT_EQ(messages.back().type, MessageType::KeyUp);
    EXPECT_EQ(messages.back().wParam, vk);
  }
  // Without this list the loop above would pass even if the mapping knew no key at all. These
  // codes are the least it must know.
  for (std::uint32_t vk :
       {8u, 9u, 13u, 16u, 17u, 27u, 32u, 37u, 38u, 39u, 40u, 46u, 112u, 123u, 65u, 90u, 48u, 57u})
    EXPECT_NE(std::find(known.begin(), known.end(), vk), known.end()) << vk;
}

// One pointer position in the window and the frame position it must give. Over a letterbox bar the
// frame position lies outside 0..639 or 0..479 and is not clamped.
struct MouseCase {
  const char* name;
  int windowWidth, windowHeight;
  int windowX, windowY;
  int frameX, frameY;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseMappingTest : public HeadlessTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseMappingTest, WindowPixelsArriveInFrameCoordinates) {
  const MouseCase& c = GetParam();
  auto window = p_->createWindow("t", false);
  p_->setWindowSize(c.windowWidth, c.windowHeight);
  drain(*p_);
  p_->pushMouseMove(c.windowX, c.windowY);
  // The same position as the move before it, so the press adds no MouseMove of its own and exactly
  // two messages are expected.
  p_->pushMouseButton(false, true, c.windowX, c.windowY);
  const auto messages = drain(*p_);
  ASSERT_EQ(messages.size(), 2u) << describe(messages);
  EXPECT_EQ(messages[0].type, MessageType::MouseMove);
  EXPECT_EQ(messages[1].type, MessageType::RButtonDown);
  // A position over a bar can be negative: -1 travels as 0xFFFF, and the cast through int16_t
  // brings the sign back.
  for (const Message& m : messages) {
    // x in the low 16 bits, y in the high 16 bits, each as a 16-bit signed number.
    EXPECT_EQ(static_cast<std::int16_t>(m.lParam & 0xFFFF), c.frameX);
    EXPECT_EQ(static_cast<std::int16_t>((static_cast<std::uint32_t>(m.lParam) >> 16) & 0xFFFF),
              c.frameY);
  }
  // The position asked for directly must go through the same mapping as the one in the messages.
  int x = 0, y = 0;
  window->cursorPosition(x, y);
  EXPECT_EQ(x, c.frameX);
  EXPECT_EQ(y, c.frameY);
}

// At 1000 x 480 the scale is 1 and the side bars are (1000 - 640) / 2 = 180 wide, so x 180 gives 0
// and 179 gives -1. At 1920 x 1080 the scale is 2.25, the frame 1440 wide and the bars 240. At
// 1280 x 1024 the scale is 2 with bars of 32: y 31 is half a frame pixel above the frame and must
// round down to -1, not towards zero to 0. The names become part of the test names, so they must
// be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseMappingTest,
    ::testing::Values(MouseCase{"Unscaled", 640, 480, 10, 20, 10, 20},
                      MouseCase{"DoubleTopLeft", 1280, 960, 3, 5, 1, 2},
                      MouseCase{"DoubleBottomRight", 1280, 960, 1279, 959, 639, 479},
                      MouseCase{"WideFrameStart", 1000, 480, 180, 0, 0, 0},
                      MouseCase{"WideLeftBar", 1000, 480, 179, 10, -1, 10},
                      MouseCase{"WideFrameEnd", 1000, 480, 819, 479, 639, 479},
                      MouseCase{"WideRightBar", 1000, 480, 900, 100, 720, 100},
                      MouseCase{"TallTopBar", 640, 960, 100, 0, 100, -240},
                      MouseCase{"TallFrameStart", 640, 960, 0, 240, 0, 0},
                      MouseCase{"FullHdEnd", 1920, 1080, 240 + 1439, 1079, 639, 479},
                      MouseCase{"FullHdMiddle", 1920, 1080, 960, 540, 320, 240},
                      MouseCase{"DoubleBarAbove", 1280, 1024, 2, 31, 1, -1},
                      MouseCase{"DoubleBelowBar", 1280, 1024, 3, 32, 1, 0},
                      MouseCase{"DoubleAboveLowerBar", 1280, 1024, 1279, 991, 639, 479},
                      MouseCase{"TripleSecondPixel", 1920, 1440, 5, 3, 1, 1},
                      MouseCase{"TripleLastOfAPixel", 1920, 1440, 3 * 100 + 2, 3 * 200 + 2, 100,
                                200},
                      MouseCase{"TripleEnd", 1920, 1440, 1919, 1439, 639, 479},
                      MouseCase{"NonWholeStart", 1000, 750, 1, 1, 0, 0},
                      MouseCase{"NonWholeThird", 1000, 750, 2, 2, 1, 1},
                      MouseCase{"NonWholeMiddle", 1000, 750, 500, 375, 320, 240},
                      MouseCase{"NonWholeEnd", 1000, 750, 999, 749, 639, 479}),
    [](const auto& test) { return std::string(test.param.name); });

// Every window pixel of the picture shows the frame pixel a click there reports, at whole
// multiples, letterboxed or not, and on a high-density display (pixels twice the points).
TEST_F(HeadlessTest, ThePictureAndThePointerAgreeOnEveryPixel) {
  // The window size is in points, the unit the pointer uses. The picture is density times as large
  // both ways, so 640 x 480 at density 3 gives 1920 x 1440 pixels.
  struct Case {
    int pointWidth, pointHeight, density;
  };
  for (const Case c : {Case{1280, 960, 1}, Case{1920, 1440, 1}, Case{1280, 1024, 1},
                       Case{640, 480, 2}, Case{640, 480, 3}}) {
    SCOPED_TRACE(std::to_string(c.pointWidth) + " x " + std::to_string(c.pointHeight) + " at " +
                 std::to_string(c.density));
    auto window = p_->createWindow("t", false);
    p_->setWindowSize(c.pointWidth, c.pointHeight);
    p_->setPixelDensity(c.density);
    // Each pixel holds its own position: x in the low 10 bits, y above.
    std::vector<std::uint32_t> frame(640 * 480);
    // x stays below 1024 and so fits its 10 bits. The largest value, 479 << 10 | 639 = 491135,
    // fits in the 24 bits of colour, so each pixel can be recognised by its colour alone.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        frame[static_cast<std::size_t>(y) * 640 + x] = static_cast<std::uint32_t>(y << 10 | x);
    window->present(frame.data(), 640 * 4, {32, 0, 0, 0});
    const auto& picture = p_->windowPicture();
    const int width = p_->windowPictureWidth();
    ASSERT_EQ(width, c.pointWidth * c.density);
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(width) * c.pointHeight * c.density);
    // In points, for the pointer loop below. The sharpness check that follows calls frameArea()
    // again with the size in pixels.
    const platform::PixelRect area = platform::frameArea(c.pointWidth, c.pointHeight);
    // The picture is sharp: a whole multiple in pixels.
    EXPECT_NE(platform::wholeScale(platform::frameArea(width, c.pointHeight * c.density)), 0);
    drain(*p_);
    // Steps of 7 and 5 share no factor with the scales 2 and 3, so the sweep lands on every offset
    // inside a scaled block without visiting every point.
    for (int py = area.y; py < area.y + area.h; py += 7) {
      for (int px = area.x; px < area.x + area.w; px += 5) {
        p_->pushMouseMove(px, py);
        const auto m = drain(*p_);
        ASSERT_EQ(m.size(), 1u);
        const int fx = static_cast<std::int16_t>(m[0].lParam & 0xFFFF);
        const int fy =
            static_cast<std::int16_t>((static_cast<std::uint32_t>(m[0].lParam) >> 16) & 0xFFFF);
        // Every pixel of the point shows the same frame pixel.
        for (int k = 0; k < c.density; ++k) {
          // k is added to both the row and the column, so the check walks the diagonal of the
          // point's block: at density 3 it reads offsets (0, 0), (1, 1) and (2, 2).
          const std::uint32_t shown =
              picture[static_cast<std::size_t>(py * c.density + k) * width + px * c.density + k];
          // Undoes the packing above: the low 10 bits are the frame x, the rest the frame y.
          ASSERT_EQ(static_cast<int>(shown & 0x3FF), fx) << px << ", " << py;
          ASSERT_EQ(static_cast<int>(shown >> 10), fy) << px << ", " << py;
        }
      }
    }
  }
}

// At a size between whole multiples the picture is smooth and a click lands on the frame
// pixel under the point's centre, give or take the pixel the two neighbours share.
TEST_F(HeadlessTest, BetweenWholeMultiplesThePointerStaysOnThePixelUnderIt) {
  auto window = p_->createWindow("t", false);
  // The scales are 1.5625, 1.6 and 1.40625: a window of the frame's own shape, one with side bars
  // and one with bars above and below.
  for (auto [w, h] : {std::pair{1000, 750}, std::pair{1366, 768}, std::pair{900, 1000}}) {
    p_->setWindowSize(w, h);
    drain(*p_);
    const platform::PixelRect area = platform::frameArea(w, h);
    for (int px = area.x; px < area.x + area.w; px += 3) {
      // Follows the diagonal of the picture, so that a single sweep tests both axes. At 1000 x
      // 750, px 500 gives py 375. The division rounds down, which keeps py inside the area.
      const int py = area.y + (px - area.x) * area.h / area.w;
      p_->pushMouseMove(px, py);
      const auto m = drain(*p_);
      ASSERT_EQ(m.size(), 1u);
      const int fx = static_cast<std::int16_t>(m[0].lParam & 0xFFFF);
      const int fy =
          static_cast<std::int16_t>((static_cast<std::uint32_t>(m[0].lParam) >> 16) & 0xFFFF);
      // The centre of the window pixel in frame units: at 1000 x 750, px 500 gives 500.5 * 640 /
      // 1000 = 320.32.
      const double cx = (px - area.x + 0.5) * 640.0 / area.w,
                   cy = (py - area.y + 0.5) * 480.0 / area.h;
      // fx + 0.5 is the centre of the reported frame pixel. It may be half a frame pixel away,
      // plus the width of one window pixel in frame units: 0.5 + 0.64 = 1.14 at 1000 x 750.
      EXPECT_LE(std::abs(fx + 0.5 - cx), 0.5 + 640.0 / area.w) << w << " x " << h << " at " << px;
      EXPECT_LE(std::abs(fy + 0.5 - cy), 0.5 + 480.0 / area.h) << w << " x " << h << " at " << py;
      EXPECT_TRUE(fx >= 0 && fx < 640 && fy >= 0 && fy < 480);
    }
  }
}

TEST_F(HeadlessTest, TheFirstWindowIsTheLargestWholeMultipleThatFitsCentred) {
  struct Case {
    int desktopWidth, desktopHeight;
    platform::PixelRect window;
  };
  // 3840 x 2160 has room for 4.5 frames in height, so the scale is 4 and the origin ((3840 - 2560)
  // / 2, (2160 - 1920) / 2) = (640, 120). A desktop smaller than the frame still gets 640 x 480,
  // centred, which makes the origin negative: (600 - 640) / 2 = -20.
  const Case cases[] = {
      {1280, 1024, {0, 32, 1280, 960}},     {1920, 1080, {320, 60, 1280, 960}},
      {3840, 2160, {640, 120, 2560, 1920}}, {800, 600, {80, 60, 640, 480}},
      {640, 480, {0, 0, 640, 480}},         {600, 400, {-20, -40, 640, 480}},
  };
  for (const Case& c : cases) {
    // A new platform for each desktop, since the test is about the first window. The desktop size
    // has to be set before createWindow(), which picks the bounds.
    auto headless = platform::createHeadlessPlatform();
    headless->setDesktopSize(c.desktopWidth, c.desktopHeight);
    auto window = headless->createWindow("t", false);
    EXPECT_EQ(headless->windowBounds(), c.window) << c.desktopWidth << " x " << c.desktopHeight;
    // The frame fills it sharp, with no bars.
    EXPECT_EQ(platform::frameArea(c.window.w, c.window.h),
              (platform::PixelRect{0, 0, c.window.w, c.window.h}));
    EXPECT_EQ(platform::wholeScale(platform::frameArea(c.window.w, c.window.h)), c.window.w / 640);
  }
}

// Only what changed travels: an unchanged frame pushes nothing, a changed pixel its scaled tile,
// an expose and a mode switch the whole window.
TEST_F(HeadlessTest, PresentsPushOnlyWhatChanged) {
  // The order of the presents matters to the end of the test: what each one pushes depends on the
  // frame before it, and the totals at the bottom add them all up.
  auto window = p_->createWindow("t", false);
  p_->setWindowSize(1280, 960);
  std::vector<std::uint8_t> frame(640 * 3 * 480, 0x20);
  const platform::PixelFormat format{24, 0, 0, 0};
  window->present(frame.data(), 640 * 3, format);
  EXPECT_EQ(p_->lastPushed(), (std::vector<platform::PixelRect>{{0, 0, 1280, 960}}));
  window->present(frame.data(), 640 * 3, format);
  EXPECT_TRUE(p_->lastPushed().empty());
  // The second present held the same pixels, so this count stays at 1, although that present still
  // counts in presentCount().
  EXPECT_EQ(window->changedPresents(), 1u);
  frame[(100 * 640 + 40) * 3] = 0x99;  // pixel (40, 100): the tile from (32, 96)
  window->present(frame.data(), 640 * 3, format);
  // The tile and, for the smooth edges, the pixels around it, whose blocks look at it.
  EXPECT_EQ(p_->lastPushed(), (std::vector<platform::PixelRect>{{62, 190, 68, 36}}));
  // Frame pixel (40, 100) covers columns 80 and 81 of rows 200 and 201, so this is the lower right
  // pixel of its block. The changed byte is the first of three, which is blue, hence 0x99 in the
  // low byte.
  EXPECT_EQ(p_->windowPicture()[201 * 1280 + 81], 0x202099u);
  EXPECT_EQ(window->changedPresents(), 2u);
  p_->pushExpose();
  // Nothing is polled between the expose and this present, so the full redraw must not wait for
  // the message loop.
  window->present(frame.data(), 640 * 3, format);
  EXPECT_EQ(p_->lastPushed(), (std::vector<platform::PixelRect>{{0, 0, 1280, 960}}));
  window->setFullScreen(true);
  window->present(frame.data(), 640 * 3, format);
  EXPECT_EQ(p_->lastPushed(), (std::vector<platform::PixelRect>{{0, 0, 1280, 960}}));
  window->present(frame.data(), 640 * 3, format);
  // In order the six presents push the whole window, nothing, the tile, the whole window, the
  // whole window and nothing. That makes four that push, three of them with the full 1280 x 960.
  EXPECT_EQ(p_->presentCount(), 6);
  EXPECT_EQ(p_->pushingPresents(), 4);
  EXPECT_EQ(p_->pushedPixels(), 3LL * 1280 * 960 + 68 * 36);
}

// A dark corner on a light ground at 2x: rounded with smooth edges (a new window's default), a
// square of repeated pixels without; the window's picture follows the switch at once.
TEST_F(HeadlessTest, SmoothEdgesRoundCornersUntilSwitchedOff) {
  p_->setDesktopSize(1280, 1024);
  auto window = p_->createWindow("t", false);
  // block() below indexes rows of 1280 pixels, so the test stops here if the window did not come
  // out at 2x.
  ASSERT_EQ(p_->windowBounds().w, 1280);
  std::vector<std::uint8_t> frame(640 * 3 * 480, 0xF0);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) std::fill_n(&frame[(y * 640 + x) * 3], 3, 0x10);
  const platform::PixelFormat format{24, 0, 0, 0};
  // The corner pixel (99, 99) becomes the block at (198, 198) in the window.
  const auto block = [&] {
    const auto& picture = p_->windowPicture();
    return std::vector<std::uint32_t>{picture[198 * 1280 + 198], picture[198 * 1280 + 199],
                                      picture[199 * 1280 + 198], picture[199 * 1280 + 199]};
  };
  constexpr std::uint32_t dark = 0x101010, light = 0xF0F0F0;
  EXPECT_TRUE(p_->windowSmoothEdges());
  window->present(frame.data(), 640 * 3, format);
  // Within the block, the lower right pixel is the one with light ground both to its right and
  // below it, so it alone takes the light colour and the corner looks round.
  EXPECT_EQ(block(), (std::vector<std::uint32_t>{dark, dark, dark, light}));
  window->setSmoothEdges(false);
  EXPECT_FALSE(p_->windowSmoothEdges());
  window->present(frame.data(), 640 * 3, format);
  EXPECT_EQ(block(), (std::vector<std::uint32_t>{dark, dark, dark, dark}));
  // The frame itself did not change, so without the switch this present would have pushed nothing.
  // Changing the edges has to mark the whole window for redrawing.
  EXPECT_EQ(p_->lastPushed(), (std::vector<platform::PixelRect>{{0, 0, 1280, 960}}));
  // The old window is destroyed before the new one is made. The setting belongs to the window, so
  // switching it off must not carry over.
  window.reset();
  window = p_->createWindow("t", false);
  EXPECT_TRUE(p_->windowSmoothEdges());
}

TEST_F(HeadlessTest, ButtonsCarryTheirStateAndMoveThePointerFirst) {
  p_->pushMouseButton(true, true, 100, 50);
  p_->pushMouseMove(110, 50);
  p_->pushMouseButton(true, false, 110, 50);
  // The move caused by the press comes before the button counts as held, so its wParam is 0; the
  // later move carries the button bit 1. On release the bit is already gone. The release is where
  // the pointer already is, so it adds no move.
  expectMessages(drain(*p_), {{MessageType::MouseMove, 0},
                              {MessageType::LButtonDown, 1},
                              {MessageType::MouseMove, 1},
                              {MessageType::LButtonUp, 0}});
}

TEST_F(HeadlessTest, FocusChangesActivateAndDeactivateOnce) {
  p_->pushFocus(true);  // already focused: nothing new
  EXPECT_TRUE(drain(*p_).empty());
  p_->pushFocus(false);
  // The second loss of focus before any poll must not queue a second set of messages.
  p_->pushFocus(false);
  expectMessages(
      drain(*p_),
      {{MessageType::Activate, 0}, {MessageType::ActivateApp, 0}, {MessageType::KillFocus, 0}});
  p_->pushFocus(true);
  // The order is not the mirror of the loss: ActivateApp comes before Activate here and after it
  // when the focus goes.
  expectMessages(
      drain(*p_),
      {{MessageType::ActivateApp, 1}, {MessageType::Activate, 1}, {MessageType::SetFocus, 0}});
}

TEST_F(HeadlessTest, TheScreensaverIsHeldOnlyWhileAskedAndFocused) {
  auto window = p_->createWindow("t", false);
  EXPECT_FALSE(p_->screensaverHeld()) << "a new window lets it run";
  window->holdScreensaver(true);
  EXPECT_TRUE(p_->screensaverHeld());
  p_->pushFocus(false);
  // The focus change is polled before the hold is looked at, here and again when the focus
  // returns.
  drain(*p_);
  EXPECT_FALSE(p_->screensaverHeld()) << "without the focus";
  p_->pushFocus(true);
  drain(*p_);
  // The window keeps the request while it is in the background, so the caller need not ask again.
  EXPECT_TRUE(p_->screensaverHeld()) << "taken again with the focus";
  window->holdScreensaver(false);
  EXPECT_FALSE(p_->screensaverHeld());
  window->holdScreensaver(true);
  window.reset();
  window = p_->createWindow("t", false);
  EXPECT_FALSE(p_->screensaverHeld()) << "a window made again starts without it";
}

TEST_F(HeadlessTest, CloseGivesCloseThenDestroyOnce) {
  p_->pushKey('Q', 'q');
  drain(*p_);
  p_->pushClose();
  // A second close request before the first is polled must add nothing.
  p_->pushClose();
  expectMessages(drain(*p_), {{MessageType::Close, 0}, {MessageType::Destroy, 0}});
  // What the toolkit posts on Destroy comes after.
  p_->postMessage({MessageType::Quit, 0, 0});
  expectMessages(drain(*p_), {{MessageType::Quit, 0}});
}

TEST_F(HeadlessTest, ClockMovesOnlyWhenTold) {
  const std::int64_t start = p_->counter();
  EXPECT_EQ(p_->counter(), start);
  p_->advanceClock(16.5);
  // 16.5 ms is 165 / 10000 of a second, written so that the expected count is worked out in
  // integers.
  EXPECT_EQ(p_->counter() - start, p_->counterFrequency() * 165 / 10000);
  p_->sleepMilliseconds(100);
  Message m;
  // With an empty queue the wait runs its full 250 ms on the fake clock and takes no real time.
  EXPECT_FALSE(p_->waitMessage(m, 250));
  // 16.5 + 100 + 250 = 366.5 ms, and the fraction is dropped.
  EXPECT_EQ(p_->tickMilliseconds(), 366u);
  p_->pushKey(13, 0);
  // A message is already waiting, so the call returns at once and the clock stays where it was.
  EXPECT_TRUE(p_->waitMessage(m, 1000));
  EXPECT_EQ(p_->tickMilliseconds(), 366u);
}

TEST_F(HeadlessTest, PadButtonsArriveAsTheKeysTheyStandFor) {
  using platform::PadButton;
  const std::pair<PadButton, std::uint32_t> cases[] = {
      {PadButton::A, 32},    {PadButton::B, 27},  {PadButton::Y, 'H'},    {PadButton::Start, 'P'},
      {PadButton::Left, 37}, {PadButton::Up, 38}, {PadButton::Right, 39}, {PadButton::Down, 40}};
  for (auto [button, key] : cases) {
    SCOPED_TRACE(key);
    p_->pushPadButton(button, true);
    p_->pushPadButton(button, false);
    const auto got = drain(*p_);
    // Keys, not text: the name entry gets no character from a controller.
    expectMessages(got, {{MessageType::KeyDown, key}, {MessageType::KeyUp, key}});
    // Bit 30 of lParam says the key was already down before this message, so it must be clear on a
    // first press.
    EXPECT_EQ(got[0].lParam & (1 << 30), 0);
    for (const Message& m : got)
      EXPECT_NE(m.lParam & platform::kKeyFromController, 0) << "marked as the pad's";
  }
  // The keyboard's keys are not.
  p_->pushKey(32, ' ');
  // pushKey() with text gives KeyDown, Char and KeyUp, and none of the three may carry the mark.
  for (const Message& m : drain(*p_))
    EXPECT_EQ(m.lParam & platform::kKeyFromController, 0) << static_cast<int>(m.type);
  // Buttons the game has no use for say nothing.
  p_->pushPadButton(PadButton::X, true);
  p_->pushPadButton(PadButton::Back, true);
  EXPECT_TRUE(drain(*p_).empty());
}

TEST_F(HeadlessTest, AHeldDirectionRepeatsUntilItGoesUpOrTheFocusGoes) {
  p_->pushPadButton(platform::PadButton::Right, true);
  expectMessages(drain(*p_), {{MessageType::KeyDown, 39}});
  // The first repeat is due 400 ms after the press: 399 ms give nothing and one more brings it.
  p_->advanceClock(399);
  EXPECT_TRUE(drain(*p_).empty());
  p_->advanceClock(1);
  auto repeats = drain(*p_);
  expectMessages(repeats, {{MessageType::KeyDown, 39}});
  EXPECT_NE(repeats[0].lParam & (1 << 30), 0) << "a repeat says the key was down";
  EXPECT_NE(repeats[0].lParam & platform::kKeyFromController, 0);
  // One repeat however late the next poll comes.
  p_->advanceClock(1000);
  expectMessages(drain(*p_), {{MessageType::KeyDown, 39}});
  // 120 ms after the late repeat the next one comes, again just one, so repeats that were missed
  // are not made up for.
  p_->advanceClock(120);
  expectMessages(drain(*p_), {{MessageType::KeyDown, 39}});
  p_->pushPadButton(platform::PadButton::Right, false);
  expectMessages(drain(*p_), {{MessageType::KeyUp, 39}});
  p_->advanceClock(1000);
  EXPECT_TRUE(drain(*p_).empty());

  p_->pushPadButton(platform::PadButton::Up, true);
  p_->pushFocus(false);
  // The held key is let go before the deactivation messages, so the game never sees a key still
  // down after it lost the focus. The button was not released, yet nothing repeats afterwards.
  expectMessages(drain(*p_), {{MessageType::KeyDown, 38},
                              {MessageType::KeyUp, 38},
                              {MessageType::Activate, 0},
                              {MessageType::ActivateApp, 0},
                              {MessageType::KillFocus, 0}});
  p_->advanceClock(1000);
  EXPECT_TRUE(drain(*p_).empty());
}

// With two thresholds a stick that trembles near one value does not press and release again and
// again.
TEST_F(HeadlessTest, TheStickIsADirectionBeyondItsThresholdAndLetGoBelowTheOther) {
  using platform::PadAxis;
  struct Step {
    PadAxis axis;
    int value;
    std::vector<Expected> messages;
  };
  // The steps share one stick, so their order matters: 15000 is not enough to press, while 14000
  // is enough to hold once 20000 has pressed. Swinging straight across to -30000 lets the old
  // direction go before the new one is pressed. Positive Y is down, key 40.
  const Step steps[] = {
      {PadAxis::LeftX, 15000, {}},  // resting near the middle
      {PadAxis::LeftX, 20000, {{MessageType::KeyDown, 39}}},
      {PadAxis::LeftX, 14000, {}},  // between the thresholds: held
      {PadAxis::LeftX, -30000, {{MessageType::KeyUp, 39}, {MessageType::KeyDown, 37}}},
      {PadAxis::LeftX, -5000, {{MessageType::KeyUp, 37}}},
      {PadAxis::LeftY, 32767, {{MessageType::KeyDown, 40}}},
      {PadAxis::LeftY, -32768, {{MessageType::KeyUp, 40}, {MessageType::KeyDown, 38}}},
      {PadAxis::LeftY, 0, {{MessageType::KeyUp, 38}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.value);
    p_->pushPadAxis(step.axis, step.value);
    const auto got = drain(*p_);
    // Compared by hand because the wanted messages are in a vector, while expectMessages() takes
    // an initializer list.
    ASSERT_EQ(got.size(), step.messages.size()) << describe(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, step.messages[i].type);
      EXPECT_EQ(got[i].wParam, step.messages[i].wParam);
    }
  }
  // The d-pad and the stick held the same way are one key: it goes up when both let go.
  p_->pushPadButton(platform::PadButton::Left, true);
  p_->pushPadAxis(PadAxis::LeftX, -30000);
  p_->pushPadButton(platform::PadButton::Left, false);
  // The stick took over while the button was down, so releasing the button gives no KeyUp and the
  // stick no second KeyDown.
  expectMessages(drain(*p_), {{MessageType::KeyDown, 37}});
  p_->pushPadAxis(PadAxis::LeftX, 0);
  expectMessages(drain(*p_), {{MessageType::KeyUp, 37}});
}

// The pixel bytes are in memory order, lowest byte first, and rgb is the expected 0xRRGGBB. The
// number of bytes also sets the bytes per pixel in the test.
struct FormatCase {
  const char* name;
  platform::PixelFormat format;
  std::vector<std::uint8_t> pixel;  // bytes of one pixel as stored
  std::uint32_t rgb;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FrameFormatTest : public HeadlessTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FrameFormatTest, PresentedFrameReadsBackAsRgb) {
  const FormatCase& c = GetParam();
  const std::size_t bpp = c.pixel.size();
  // For two bytes a pixel this is 1292 instead of 1280. A reader that ignored the pitch would
  // drift by 12 bytes a row and miss the pixel at the bottom right.
  const int pitch = static_cast<int>(640 * bpp + 12);  // rows with padding
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(pitch) * 480, 0);
  // The test pixel at the top left and bottom right; everything else zero.
  std::memcpy(frame.data(), c.pixel.data(), bpp);
  std::memcpy(frame.data() + static_cast<std::size_t>(479) * pitch + 639 * bpp, c.pixel.data(),
              bpp);
  // Fills the padding after the last row with 0xFF, so that reading past the row's end would show
  // up as a wrong colour in the last pixel.
  std::memset(frame.data() + static_cast<std::size_t>(479) * pitch + 640 * bpp, 0xFF, 12);

  EXPECT_TRUE(p_->lastFrame().empty());
  auto window = p_->createWindow("frame", false);
  window->present(frame.data(), pitch, c.format);
  const auto& rgb = p_->lastFrame();
  ASSERT_EQ(rgb.size(), 640u * 480u);
  EXPECT_EQ(rgb[0], c.rgb);
  EXPECT_EQ(rgb[640 * 480 - 1], c.rgb);
  // The neighbours of both test pixels must stay zero, which catches a pixel read at the wrong
  // width.
  EXPECT_EQ(rgb[1], 0u);
  EXPECT_EQ(rgb[640 * 479 + 638], 0u);
  EXPECT_EQ(p_->presentCount(), 1);
}

// Channels are widened by repeating their top bits. Bytes 10 42 are 0x4210, 16 in each 5-bit
// channel, and 16 << 3 | 16 >> 2 = 132 = 0x84. In 0x0841 red and blue are 1 and the 6-bit green is
// 2, and all three become 8. Masks of zero select the usual layout for the depth; Xbgr32 needs its
// own because red is in the low byte. The 0x99 in Xrgb32 is the unused byte and must be dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameFormatTest,
    ::testing::Values(
        FormatCase{"Rgb555Red", {15, 0, 0, 0}, {0x00, 0x7C}, 0xFF0000},
        FormatCase{"Rgb555Grey", {15, 0, 0, 0}, {0x10, 0x42}, 0x848484},
        FormatCase{"Rgb565Green", {16, 0, 0, 0}, {0xE0, 0x07}, 0x00FF00},
        FormatCase{"Rgb565Magenta", {16, 0, 0, 0}, {0x1F, 0xF8}, 0xFF00FF},
        FormatCase{"Rgb565Mixed", {16, 0xF800, 0x07E0, 0x001F}, {0x41, 0x08}, 0x080808},
        FormatCase{"Bgr24", {24, 0, 0, 0}, {0x12, 0x34, 0x56}, 0x563412},
        FormatCase{"Xrgb32", {32, 0, 0, 0}, {0xEF, 0xCD, 0xAB, 0x99}, 0xABCDEF},
        FormatCase{
            "Xbgr32", {32, 0x0000FF, 0x00FF00, 0xFF0000}, {0xEF, 0xCD, 0xAB, 0x00}, 0xEFCDAB}),
    [](const auto& test) { return std::string(test.param.name); });

// PNG stores its numbers with the high byte first. The casts come before the shifts because a byte
// of 0x80 or more shifted by 24 as an int would run into the sign bit.
std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Reads back the PNG the backend writes (stored deflate blocks only), checking every checksum.
std::vector<std::uint32_t> readStoredPng(const std::vector<std::uint8_t>& png, int& width,
                                         int& height) {
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // An empty result stands for a damaged file here and at the checks below, so the caller needs
  // nothing more than one comparison with the expected pixels.
  if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0) return {};
  std::vector<std::uint8_t> z;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum: 12 bytes besides
  // the data. The length is checked against the file before the data is touched.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = be32(&png[at]);
    if (at + 12 + length > png.size()) return {};
    const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    const std::uint8_t* data = &png[at + 8];
    // The checksum covers the type and the data but not the length field, hence length + 4 bytes
    // from the type on.
    if (platform::crc32(&png[at + 4], length + 4) != be32(data + length)) return {};
    if (type == "IHDR") {
      width = static_cast<int>(be32(data));
      height = static_cast<int>(be32(data + 4));
    }
    // The compressed stream may be split over several IDAT chunks at any byte, so it is joined
    // before it is read.
    if (type == "IDAT") z.insert(z.end(), data, data + length);
    at += 12 + length;
  }
  std::vector<std::uint8_t> raw;
  // Skips the two-byte zlib header.
  std::size_t at = 2;
  // A stored block has a 5-byte head: a byte whose lowest bit marks the last block, then the size
  // and its complement, both low byte first. A block holds at most 65535 bytes, so the 480 * 1921
  // = 922080 bytes of a frame need at least 15 of them.
  for (bool last = false; !last && at + 5 <= z.size();) {
    last = z[at] & 1;
    const std::size_t n = z[at + 1] | z[at + 2] << 8;
    // The second number is the bitwise complement of the first, so the two XOR to 0xFFFF.
    if ((n ^ (z[at + 3] | z[at + 4] << 8)) != 0xFFFF) return {};
    raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
               z.begin() + static_cast<std::ptrdiff_t>(at + 5 + n));
    at += 5 + n;
  }
  // The Adler-32 checksum of the unpacked bytes: a is 1 plus the sum of the bytes and b the sum of
  // the values of a, both modulo 65521. It must also be the last 4 bytes of the stream, with
  // nothing after it.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  if (at + 4 != z.size() || be32(&z[at]) != ((b << 16) | a)) return {};
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    // A row is one filter byte and then 3 bytes a pixel. Only filter 0, the unfiltered form, is
    // accepted, so the bytes can be taken as colours directly.
    const std::uint8_t* row = raw.data() + static_cast<std::size_t>(y) * (1 + 3 * width);
    if (row[0] != 0) return {};
    for (int x = 0; x < width; ++x)
      pixels.push_back(static_cast<std::uint32_t>(row[1 + 3 * x]) << 16 | row[2 + 3 * x] << 8 |
                       row[3 + 3 * x]);
  }
  return pixels;
}

TEST_F(HeadlessTest, DumpedFrameHoldsThePixels) {
  std::vector<std::uint32_t> frame(640 * 480);
  // The multiplication scatters the values so that a shifted or swapped row cannot go unnoticed.
  // The mask keeps 24 bits, all that the two file formats hold for a pixel.
  for (std::size_t i = 0; i < frame.size(); ++i)
    frame[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  auto window = p_->createWindow("dump", false);
  // Before the first present there is no frame, so the dump must refuse.
  EXPECT_FALSE(p_->dumpFrame("/tmp/never-written.png"));
  window->present(frame.data(), 640 * 4, {32, 0, 0, 0});

  // An array and not a string literal, because mkdtemp() writes the name it chose over the X
  // characters.
  char folder[] = "/tmp/mealgrid-dump-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string png = std::string(folder) + "/frame.png";
  const std::string ppm = std::string(folder) + "/frame.ppm";
  // The same call writes either format, told apart by the file name's ending.
  ASSERT_TRUE(p_->dumpFrame(png));
  ASSERT_TRUE(p_->dumpFrame(ppm));
  std::ifstream pngFile(png, std::ios::binary), ppmFile(ppm, std::ios::binary);
  const std::vector<std::uint8_t> pngBytes((std::istreambuf_iterator<char>(pngFile)), {});
  const std::string ppmBytes((std::istreambuf_iterator<char>(ppmFile)), {});
  // Both files are in memory by now. Removing the folder before the checks means that one that
  // fails leaves nothing behind.
  std::filesystem::remove_all(folder);

  int width = 0, height = 0;
  EXPECT_EQ(readStoredPng(pngBytes, width, height), frame);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  const std::string header = "P6\n640 480\n255\n";
  ASSERT_EQ(ppmBytes.size(), header.size() + 640 * 480 * 3);
  EXPECT_EQ(ppmBytes.substr(0, header.size()), header);
  // Byte 1 of pixel 1000 is its green, which is bits 8 to 15 of the frame value.
  EXPECT_EQ(static_cast<std::uint8_t>(ppmBytes[header.size() + 3 * 1000 + 1]),
            (frame[1000] >> 8) & 0xFF);
}

TEST_F(HeadlessTest, AudioRunsTheCallbackOnlyWhilePlaying) {
  int calls = 0;
  auto device = p_->openAudio([&](std::int16_t* samples, int frames) {
    ++calls;
    // A frame is one sample for each of two channels, so 64 frames are 128 samples.
    for (int i = 0; i < frames * 2; ++i) samples[i] = static_cast<std::int16_t>(i);
  });
  ASSERT_TRUE(device);
  // A new device starts paused: it gives silence of the full length without calling the callback.
  EXPECT_EQ(p_->pullAudio(64), std::vector<std::int16_t>(128, 0));
  EXPECT_EQ(calls, 0);
  device->pause(false);
  const auto samples = p_->pullAudio(64);
  ASSERT_EQ(samples.size(), 128u);
  EXPECT_EQ(samples[127], 127);
  EXPECT_EQ(calls, 1);
  device.reset();
  // With no device the result is empty, not silence, which tells it apart from a paused one.
  EXPECT_TRUE(p_->pullAudio(64).empty());

  p_->setAudioAvailable(false);
  EXPECT_FALSE(p_->openAudio([](std::int16_t*, int) {}));
}

// Like the sounds of a program that is not in front: not heard, and not mixed either, so that
// a game left in the background costs nothing. The owner's own pause still holds on return.
TEST_F(HeadlessTest, AudioIsNotPulledWhileTheWindowHasNoFocus) {
  int calls = 0;
  auto device = p_->openAudio([&](std::int16_t* samples, int frames) {
    ++calls;
    for (int i = 0; i < frames * 2; ++i) samples[i] = 100;
  });
  ASSERT_TRUE(device);
  device->pause(false);
  // No message is polled in this test, so the audio has to follow a pushed focus change without
  // the message loop.
  p_->pushFocus(false);
  EXPECT_EQ(p_->pullAudio(64), std::vector<std::int16_t>(128, 0));
  EXPECT_EQ(calls, 0);
  p_->pushFocus(true);
  EXPECT_EQ(p_->pullAudio(64), std::vector<std::int16_t>(128, 100));
  EXPECT_EQ(calls, 1);

  p_->pushFocus(false);
  device->pause(true);
  // Two things can silence the device, and the return of the focus lifts just one of them; the
  // count below stays at 1.
  p_->pushFocus(true);
  p_->pullAudio(64);
  EXPECT_EQ(calls, 1);
  device.reset();

  // A device opened while the window is in the background starts silent.
  p_->pushFocus(false);
  auto later = p_->openAudio([&](std::int16_t*, int) { ++calls; });
  ASSERT_TRUE(later);
  later->pause(false);
  // Unpaused but still in the background, so the callback must wait for the focus.
  p_->pullAudio(64);
  EXPECT_EQ(calls, 1);
  p_->pushFocus(true);
  p_->pullAudio(64);
  EXPECT_EQ(calls, 2);
}

TEST_F(HeadlessTest, UrlsAndMessageBoxesAreRecorded) {
  EXPECT_TRUE(p_->openUrl("https://mealgrid.example/support.html"));
  EXPECT_TRUE(p_->openUrl("mailto:support@mealgrid.example"));
  // Refused are a text that would look like an option to a command, a scheme other than those
  // above, and an address with a line break in it.
  EXPECT_FALSE(p_->openUrl("--help"));
  EXPECT_FALSE(p_->openUrl("file:///etc/passwd"));
  EXPECT_FALSE(p_->openUrl("https://a.example/\nrm -rf"));
  // Refused addresses are recorded too, so this is a list of requests and not of pages opened.
  EXPECT_EQ(p_->openedUrls().size(), 5u);
  ::testing::internal::CaptureStderr();
  p_->messageBox("Error", "Failed to create window.");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Failed to create window."),
            std::string::npos);
  // The list holds the text of the box without its title.
  EXPECT_EQ(p_->messageBoxes(), std::vector<std::string>{"Failed to create window."});
}

TEST_F(HeadlessTest, WindowStateIsVisible) {
  auto window = p_->createWindow("Mealgrid v1.03", true);
  EXPECT_EQ(p_->windowTitle(), "Mealgrid v1.03");
  EXPECT_TRUE(p_->windowFullScreen());
  window->setFullScreen(false);
  EXPECT_FALSE(p_->windowFullScreen());
}

}  // namespace

namespace {

// A window made far larger than any display (by a tool, or a window manager that ignores the
// maximum) gets a picture of the presentable size with the frame letterboxed in it, centred in
// the window, and the pointer maps through the same letterbox.
TEST(HugeWindow, ThePictureIsClampedAndTheFrameLetterboxedInIt) {
  // The first size is too large both ways, the other two in one direction only, which puts the
  // bars above and below or at the sides.
  struct Case {
    int width, height;
  } cases[] = {{65535, 65535}, {65535, 480}, {640, 40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    auto p = platform::createHeadlessPlatform();
    auto window = p->createWindow("t", false);
    p->setWindowSize(c.width, c.height);
    const std::vector<std::uint32_t> frame(640 * 480, 0x00123456);
    window->present(frame.data(), 640 * 4, {32, 0, 0, 0});
    const int pictureWidth = p->windowPictureWidth();
    const int pictureHeight = static_cast<int>(p->windowPicture().size() / pictureWidth);
    // Each side is limited on its own, so a side that is small enough keeps its size.
    EXPECT_EQ(pictureWidth, std::min(c.width, platform::kLargestWindowSide));
    EXPECT_EQ(pictureHeight, std::min(c.height, platform::kLargestWindowSide));
    const platform::PixelRect area = platform::frameArea(pictureWidth, pictureHeight);
    EXPECT_LE(area.w, platform::kLargestWindowSide);
    // The frame is in the picture's middle, the bars beside it black.
    const auto at = [&](int x, int y) {
      // Compares the colour bits alone and leaves the top byte out.
      return p->windowPicture()[static_cast<std::size_t>(y) * pictureWidth + x] & 0xFFFFFF;
    };
    EXPECT_EQ(at(area.x + area.w / 2, area.y + area.h / 2), 0x123456u);
    // Whether there is a bar on a side depends on the window's shape, and without one the pixel
    // before the frame would lie outside the picture.
    if (area.x > 0) {
      EXPECT_EQ(at(area.x - 1, area.y), 0u);
    }
    if (area.y > 0) {
      EXPECT_EQ(at(area.x, area.y - 1), 0u);
    }
    drain(*p);
    // The pointer is given in window coordinates, not in those of the smaller picture. As the
    // picture is centred, the window's middle must be the frame's middle, (320, 240).
    p->pushMouseMove(c.width / 2, c.height / 2);
    const auto m = drain(*p);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(static_cast<std::int16_t>(m[0].lParam & 0xFFFF), 320);
    EXPECT_EQ(static_cast<std::int16_t>((static_cast<std::uint32_t>(m[0].lParam) >> 16) & 0xFFFF),
              240);
  }
}

}  // namespace
