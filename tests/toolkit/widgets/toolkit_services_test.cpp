// SPDX-License-Identifier: GPL-3.0-or-later
// Component trees on the toolkit's own screens and layers, drawing into a real mixing surface.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/toolkit/sound/sound_test_support.h"
#include "tests/toolkit/widgets/make_component.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/display/bitmap_p.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/screen_p.h"
#include "toolkit/display/surface.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/sound/buffer_manager.h"
#include "toolkit/sound/sound_file.h"
#include "toolkit/widgets/component_p.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/managers.h"
#include "toolkit/widgets/scroll_handle.h"

namespace {

// Runs widget trees through real screens, layers and drawing, and checks the resulting pixels and
// events. show() builds the device, window and screen around a root and clears the mixing surface,
// so it must run before bitmap(), native() and pixel(), which need that device or surface. Tests
// then send input to the screen or draw the tree, and compare pixel() with native(), because the
// surface holds device colours; 0 means untouched. The screen's callback collects input events as
// Event values. The last test needs no window: it presses a label and measures the mixed sound.
struct Event {
  VX_Object* handle;
  int event, a, b;
  bool operator==(const Event&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{" << e.handle << ", event " << e.event << ", " << e.a << ", " << e.b << "}";
}

using widgets_test::make;

// Colours are 0x00RRGGBB, and named constants because the widgets take them by address.
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A 640 x 480 window of a 24-bit device showing a screen of two layers, the tree in layer 0.
class OnScreenTest : public ::testing::Test {
 protected:
  // Must return void, because the ASSERT macros leave the function with a plain return.
  void show(VX_Component& root) {
    device = createEmptyDisplayDevice(nullptr);
    ASSERT_TRUE(device);
    window = bodyOf<_VX_DisplayDeviceI>(device)->addWindow(640, 480, 640, 480, nullptr, false);
    screen = std::make_unique<VX_ScreenI>(nullptr, window, root.componentBody());
    screen->addLayer(1);
    screen->setComponentCallback([this](VX_Object* handle, int event, int a, int b) {
      // Callbacks without a handle are dropped, since the tests compare exact event lists.
      if (handle) events.push_back({handle, event, a, b});
    });
    // The tree is on the screen before the screen enters the window, and entering is what converts
    // the colours set so far. That is why the tests here never call realizeColors.
    window->setScreen(screen.get());
    surface = window->getMixingSurface();
    ASSERT_TRUE(surface);
    const VX_Rect all{0, 0, 640, 480};
    surface->fillRect(&all, 0);
  }
  std::uint32_t pixel(int x, int y) const {
    std::vector<std::uint32_t> row(surface->width());
    surface->readRow(y, row.data());
    return row[x];
  }
  std::uint32_t native(std::uint32_t rgb) const {
    // The low byte, blue, goes first: 0xFF0000 becomes {0, 0, 255}.
    return bodyOf<_VX_DisplayDeviceI>(device)->mapColor({static_cast<std::uint8_t>(rgb),
                                                         static_cast<std::uint8_t>(rgb >> 8),
                                                         static_cast<std::uint8_t>(rgb >> 16)});
  }

  // A true-colour bitmap of the device whose pixel (x, y) is colour(x, y), 0x00RRGGBB.
  template <class Colour>
  std::unique_ptr<VX_StaticBitmap> bitmap(int w, int h, Colour colour) {
    auto* dib = new DIB_Section(w, h, 24);
    for (int y = 0; y < h; ++y) {
      std::uint8_t* row = dib->row(y);
      for (int x = 0; x < w; ++x) {
        const std::uint32_t rgb = colour(x, y);
        // A 24-bit row stores blue, green and red for each pixel, so pixel x starts at byte 3 * x.
        row[3 * x] = rgb & 0xFF;
        row[3 * x + 1] = (rgb >> 8) & 0xFF;
        row[3 * x + 2] = (rgb >> 16) & 0xFF;
      }
    }
    // The bitmap body is built on a pointer to the image, so the fixture keeps the image until
    // after the test's own bitmaps are gone.
    images.push_back(std::make_unique<VX_StaticImageI>(dib));
    return std::make_unique<VX_StaticBitmap>(
        new VX_StaticBitmapI(bodyOf<_VX_DisplayDeviceI>(device), images.back().get(), ""), true);
  }

  VX_DisplayDevice device{nullptr};
  std::vector<std::unique_ptr<VX_StaticImageI>> images;
  _VX_WindowI* window = nullptr;
  std::unique_ptr<VX_ScreenI> screen;
  VX_ddSurface* surface = nullptr;
  std::vector<Event> events;
};

TEST_F(OnScreenTest, InputThroughTheScreen) {
  // The label covers x 10 to 59 and y 10 to 29 of the board, so 20,15 is over both and 250,150
  // over the board alone.
  auto board = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 300, VXR_HEIGHT, 200, VXR_EVENT_ARG_1, 8);
  auto label = make(VX_TYPE_LABEL, board.get(), VXR_REL_X, 10, VXR_REL_Y, 10, VXR_WIDTH, 50,
                    VXR_HEIGHT, 20, VXR_EVENT_ARG_1, 4);
  show(*board);
  screen->mouseMove(20, 15);
  // Entering is reported from the outside in, board then label, while the move itself is reported
  // to the innermost component alone.
  EXPECT_EQ(events, (std::vector<Event>{
                        {board.get(), 5, 8, 0}, {label.get(), 5, 4, 0}, {label.get(), 0, 4, 0}}));
  EXPECT_EQ(screen->getHoverCount(), 2);
  events.clear();
  screen->leftButtonDown(20, 15);
  screen->mouseMove(250, 150);
  screen->leftButtonUp(250, 150);
  // The pressed label still gets the release, with the pointer's position, although the pointer
  // has left it. The board gets no event from this move because the pointer was over it already.
  EXPECT_EQ(events,
            (std::vector<Event>{
                {label.get(), 1, 4, 0}, {label.get(), 6, 4, 0}, {label.get(), 2, 250, 150}}));
  EXPECT_EQ(screen->getHover(0), board->componentBody());

  // Destroying the label while the screen is live must also remove it from the screen, so that the
  // same point finds the board.
  label.reset();
  EXPECT_EQ(screen->getLeftCapture(), nullptr);
  screen->leftButtonDown(20, 15);
  EXPECT_EQ(events.back(), (Event{board.get(), 1, 8, 0})) << "the destroyed label is gone";
}

// The board covers x 10 to 109 and y 20 to 69, the label x 15 to 24 and y 25 to 34. So 25,35 lies
// just past the label's corner and shows the board again.
TEST_F(OnScreenTest, ColoursAreRealizedWhenTheScreenEntersTheWindow) {
  auto board = make(VX_TYPE_BBOARD, nullptr, VXR_X, 10, VXR_Y, 20, VXR_WIDTH, 100, VXR_HEIGHT, 50,
                    VXR_BACKGROUND, &kRed);
  auto label = make(VX_TYPE_LABEL, board.get(), VXR_REL_X, 5, VXR_REL_Y, 5, VXR_WIDTH, 10,
                    VXR_HEIGHT, 10, VXR_BACKGROUND, &kGrey);
  show(*board);
  board->componentBody()->draw();
  EXPECT_EQ(pixel(10, 20), native(kRed));
  EXPECT_EQ(pixel(109, 69), native(kRed));
  EXPECT_EQ(pixel(110, 20), 0u) << "the fill stops at the board's edge";
  EXPECT_EQ(pixel(9, 20), 0u);
  EXPECT_EQ(pixel(15, 25), native(kGrey)) << "children draw over their parent";
  EXPECT_EQ(pixel(25, 35), native(kRed));
}

// From -10 a size of 50 ends at 40, so columns and rows 0 to 39 are shaded and 40 is the first
// left alone.
TEST_F(OnScreenTest, AdjustmentLayerDarkensItsVisiblePart) {
  auto root =
      make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 640, VXR_HEIGHT, 480, VXR_BACKGROUND, &kGrey);
  auto shade = make(VX_TYPE_ADJUSTMENT_LAYER, root.get(), VXR_WIDTH, 50, VXR_HEIGHT, 50,
                    VXR_SHADE_MODE, 2, VXR_SHADE_LEVEL, 100);
  shade->setValue(VXR_X, -10);
  shade->setValue(VXR_Y, -10);
  show(*root);
  root->componentBody()->draw();
  const std::uint32_t grey = native(kGrey);
  EXPECT_NE(pixel(0, 0), grey);
  EXPECT_NE(pixel(39, 39), grey);
  EXPECT_EQ(pixel(40, 39), grey);
  EXPECT_EQ(pixel(39, 40), grey);
  EXPECT_LT(pixel(0, 0) & 0xFF, grey & 0xFF) << "darker";
}

// The margin narrows the text area from x 100 to 299 down to 110 to 289, and y stays 100 to 139.
// The scan reaches 20 pixels past the box to catch spilt ink, and nothing else draws here, so a
// nonzero pixel is text.
TEST_F(OnScreenTest, LabelTextStaysInsideItsBox) {
  auto root = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 640, VXR_HEIGHT, 480);
  auto label = make(VX_TYPE_LABEL, root.get(), VXR_REL_X, 100, VXR_REL_Y, 100, VXR_WIDTH, 200,
                    VXR_HEIGHT, 40, VXR_MARGIN_X, 10, VXR_FOREGROUND, &kWhite, VXR_TEXT, "Xj",
                    VXR_H_ALIGN, 0, VXR_V_ALIGN, 3);
  show(*root);
  root->componentBody()->draw();
  int inked = 0, outside = 0;
  for (int y = 80; y < 160; ++y)
    for (int x = 80; x < 320; ++x) {
      if (pixel(x, y) == 0) continue;
      ++inked;
      if (x < 110 || x >= 290 || y < 100 || y >= 140) ++outside;
    }
  EXPECT_GT(inked, 0) << "the fallback face drew the text";
  EXPECT_EQ(outside, 0);
}

TEST_F(OnScreenTest, LabelShowsItsSourceRectangleOfABitmap) {
  auto root = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 640, VXR_HEIGHT, 480);
  show(*root);
  auto picture = bitmap(40, 20, [](int x, int) { return x < 20 ? kRed : kWhite; });
  // Columns 20 to 35 of the picture are white, so the label is 16 wide and covers x 100 to 115. A
  // red pixel at 100 would mean the rectangle was ignored.
  const std::int32_t rightHalf[4] = {20, 0, 16, 20};
  auto label = make(VX_TYPE_LABEL, root.get(), VXR_REL_X, 100, VXR_REL_Y, 100, VXR_BITMAP,
                    picture.get(), VXR_SOURCE_RECT, rightHalf);
  EXPECT_EQ(label->componentBody()->width, 16);
  root->componentBody()->draw();
  EXPECT_EQ(pixel(100, 100), native(kWhite));
  EXPECT_EQ(pixel(115, 119), native(kWhite));
  EXPECT_EQ(pixel(116, 100), 0u);
  EXPECT_EQ(pixel(100, 120), 0u);
}

TEST_F(OnScreenTest, TiledBackgroundCoversTheBoard) {
  auto root = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 640, VXR_HEIGHT, 480);
  show(*root);
  // Pixels with an even x + y are white. Screen point 49,49 is 19,9 on the board and 3,1 in its
  // tile, sum 4, so white; 48,49 is 2,1 and grey.
  auto tile = bitmap(8, 8, [](int x, int y) { return (x + y) % 2 ? kGrey : kWhite; });
  auto board = make(VX_TYPE_BBOARD, root.get(), VXR_REL_X, 30, VXR_REL_Y, 40, VXR_WIDTH, 20,
                    VXR_HEIGHT, 10, VXR_BITMAP, tile.get(), VXR_TILED, 1);
  root->componentBody()->draw();
  EXPECT_EQ(pixel(30, 40), native(kWhite));
  EXPECT_EQ(pixel(38, 40), native(kWhite)) << "the second tile starts again";
  EXPECT_EQ(pixel(49, 49), native(kWhite));
  EXPECT_EQ(pixel(48, 49), native(kGrey));
  EXPECT_EQ(pixel(50, 40), 0u);
  EXPECT_EQ(pixel(30, 50), 0u);
}

// The press is 10 pixels into the knob and the drag is clamped to 124 - 24 - 1 = 99, so the knob
// ends up covering x 199 to 222 and y 50 to 69.
TEST_F(OnScreenTest, DraggedKnobIsDrawnWhereThePointerLeftIt) {
  auto root = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 640, VXR_HEIGHT, 480);
  show(*root);
  auto knob = bitmap(24, 20, [](int, int) { return kRed; });
  auto handle = make(VX_TYPE_SCROLL_HANDLE, root.get(), VXR_REL_X, 100, VXR_REL_Y, 50,
                     VXR_ORIENTATION, VX_HORIZONTAL, VXR_WIDTH, 124, VXR_BITMAP, knob.get());
  screen->leftButtonDown(110, 60);
  EXPECT_EQ(screen->getMoveCapture(), handle->componentBody());
  screen->mouseMove(500, 300);
  screen->leftButtonUp(500, 300);
  EXPECT_EQ(screen->getMoveCapture(), nullptr);
  std::int32_t value = 0;
  handle->getValue(VXR_VALUE, &value);
  EXPECT_EQ(value, 99);
  root->componentBody()->draw();
  EXPECT_EQ(pixel(199, 50), native(kRed));
  EXPECT_EQ(pixel(222, 69), native(kRed));
  EXPECT_EQ(pixel(198, 50), 0u);
  EXPECT_EQ(pixel(223, 50), 0u);
}

TEST_F(OnScreenTest, LineEditStopsAtTheWidthOfItsFont) {
  auto root = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 640, VXR_HEIGHT, 480);
  show(*root);
  // A strip with two glyphs: the space (4 wide) and '!' (6 wide), markers in blue.
  constexpr std::uint32_t kMarker = 0x0000FF;
  // A glyph is as wide as the gap between its markers on row 0: 5 - 0 - 1 = 4 for the space, 12 -
  // 5 - 1 = 6 for '!'.
  auto strip = bitmap(13, 10, [](int x, int y) {
    return y == 0 && (x == 0 || x == 5 || x == 12) ? kMarker : kWhite;
  });
  VX_BitmapFont font(*strip);
  ASSERT_EQ(font.getCharWidth('!'), 6);
  // 40 wide with margin 2: texts up to 40 - (4 + 4) = 32 pixels, five '!'.
  auto edit = make<VX_LineEdit>(VX_TYPE_LINE_EDIT, root.get(), VXR_WIDTH, 40, VXR_HEIGHT, 10,
                                VXR_MARGIN_X, 2, VXR_FONT, &font, VXR_H_ALIGN, 0, VXR_V_ALIGN, 3);
  screen->leftButtonDown(5, 5);
  // Five glyphs take 30 of the 32 pixels and a sixth would need 36, so the last two characters are
  // dropped.
  for (int i = 0; i < 7; ++i) screen->charInput('!', 0);
  const char* text = nullptr;
  edit->getString(VXR_TEXT, &text);
  EXPECT_STREQ(text, "!!!!!");
  root->componentBody()->draw();
  EXPECT_EQ(pixel(3, 1), native(kWhite)) << "the glyphs were drawn from the box's left edge";
}

TEST_F(OnScreenTest, DialogTreeDrawnIntoAnotherScreensTopLayer) {
  auto playRoot = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 640, VXR_HEIGHT, 480);
  show(*playRoot);
  // A dialog of its own screen, never shown: its layer has no surface to draw into.
  auto dialog =
      make(VX_TYPE_BBOARD, nullptr, VXR_X, 200, VXR_Y, 100, VXR_WIDTH, 60, VXR_HEIGHT, 40);
  auto caption = make(VX_TYPE_LABEL, dialog.get(), VXR_REL_X, 10, VXR_REL_Y, 10, VXR_WIDTH, 8,
                      VXR_HEIGHT, 8, VXR_BACKGROUND, &kGrey);
  // Being declared after the dialog and caption, this screen is destroyed before the tree it
  // points to.
  VX_ScreenI dialogScreen(nullptr, window, dialog->componentBody());
  dialog->draw();
  EXPECT_EQ(pixel(200, 100), 0u) << "nothing to draw into";

  VX_LayerI* top = screen->getTopLayer();
  dialog->assignLayer(top);
  // The dialog has a layer of the shown screen by now, so its new colour is converted. The caption
  // got its colour at creation, without such a layer, and assigning the layer does not convert it
  // afterwards.
  dialog->setColor(VXR_BACKGROUND, &kRed);
  dialog->setDrawLayer(top);
  dialog->draw();
  EXPECT_EQ(pixel(200, 100), native(kRed));
  EXPECT_EQ(pixel(259, 139), native(kRed));
  EXPECT_NE(pixel(210, 110), native(kGrey)) << "the caption's colour was never converted";
  EXPECT_EQ(caption->componentBody()->drawLayer, top);
}

// A 16-bit mono WAVE file at 44100 Hz holding one sample value throughout.
std::vector<std::uint8_t> constantWave(int frames, std::int16_t value) {
  std::vector<std::uint8_t> out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The 36 counts the header bytes after this field: 4 for WAVE, 8 + 16 for the format chunk and 8
  // for the head of the data chunk. 4410 frames hold 8820 data bytes, which gives 8856.
  u32(36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(44100);
  u32(88200);
  u16(2);
  u16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  u32(dataBytes);
  for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(value));
  return out;
}

TEST(ComponentSoundTest, PressSoundPlaysThroughTheBufferManager) {
  // Declared first, so the sound engine is still there when the file and the labels are destroyed.
  sound_test::HeadlessSound sound;
  ASSERT_NE(sound.engine(), nullptr);
  const std::vector<std::uint8_t> wave = constantWave(4410, 8000);
  const VX_SoundFile file(wave.data(), wave.size());
  // The manager object is a temporary, yet the id still plays later, so a loaded sound outlives
  // the object that loaded it.
  const std::int32_t id = VX_BufferManager().loadSound(file, false);
  ASSERT_NE(id, 0);

  // The silent cases run first, so nothing left over from the loaded sound can be heard in them.
  // An unknown id is as silent as 0.
  struct Case {
    const char* name;
    int pressSound;
    bool audible;
  } const cases[] = {
      {"no sound", 0, false},
      {"a sound nobody loaded", id + 100, false},
      {"the loaded sound", id, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto label =
        make(VX_TYPE_LABEL, nullptr, VXR_WIDTH, 10, VXR_HEIGHT, 10, VXR_PRESS_SOUND, c.pressSound);
    label->componentBody()->leftButtonDown(1, 1);
    const sound_test::Samples out = sound.pull(2205);
    EXPECT_EQ(sound_test::peak(out, 0, 2205) > 0, c.audible);
  }
}

}  // namespace
