// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/display_device.h"

#include <gtest/gtest.h>

#include <random>

#include <memory>

#include "platform/headless/headless.h"
#include "toolkit/display/application.h"
#include "toolkit/display/application_p.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/screen.h"
#include "toolkit/display/screen_p.h"
#include "toolkit/display/surface.h"

namespace {

// Runs display devices, windows and screens against a headless platform, which records title, full
// screen state and present count instead of showing anything. Each test creates a device from the
// shared application, reaches the implementation objects through bodyOf, and checks both the
// public handles and the state behind them. The platform must be current before a device is
// created, and it stays current until the application handle is released. Pixel checks read raw
// values back from the primary or the mixing surface.
class DisplayDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless = platform::createHeadlessPlatform();
    platform::setCurrent(headless.get());
    app = createApplication();
    app.setName("Mealgrid v1.03");
  }
  void TearDown() override {
    // Releases the application while the platform is still current; the pointer is cleared next,
    // before the headless member it refers to is destroyed.
    app = VX_Application();
    platform::setCurrent(nullptr);
  }
  std::unique_ptr<platform::HeadlessPlatform> headless;
  VX_Application app;
};

TEST_F(DisplayDeviceTest, CreationNeedsAnApplicationAndAPlatform) {
  VX_Application none;
  VX_Window window;
  // Either missing piece, application or platform, makes creation return an empty device and
  // leaves the window handle empty too.
  EXPECT_FALSE(createDisplayDevice(none, 640, 480, window));
  EXPECT_FALSE(window);
  platform::setCurrent(nullptr);
  EXPECT_FALSE(createDisplayDevice(app, 640, 480, window));
  platform::setCurrent(headless.get());
  VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
  ASSERT_TRUE(device);
  ASSERT_TRUE(window);
  EXPECT_EQ(headless->windowTitle(), "Mealgrid v1.03");
  EXPECT_FALSE(device.isFullScreen());
  EXPECT_EQ(device.getBitCount(), VX_DefaultDisplayFormat().bitCount);
  auto* body = bodyOf<_VX_DisplayDeviceI>(device);
  EXPECT_EQ(body->getCurrentWindow(), bodyOf<_VX_WindowI>(window));
  EXPECT_EQ(body->windows().size(), 1u);
  // The operating system handle must lead back to the same window body that the device lists as
  // its current one.
  EXPECT_EQ(_VX_WindowI::fromOsWindow(window.getWindowHandle()), bodyOf<_VX_WindowI>(window));
  EXPECT_EQ(window.getTransparentColor().red, 255);
  EXPECT_EQ(window.getTransparentColor().green, 0);
  EXPECT_EQ(window.getTransparentColor().blue, 255);
}

TEST_F(DisplayDeviceTest, FullScreenAndBackKeepsWindowScreenAndMixingSurface) {
  VX_Window window;
  VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
  VX_Screen screen(window);
  // With its default layer this makes two, which is what causes setScreen to give the window a
  // mixing surface.
  screen.addLayer(1);
  window.setScreen(&screen);
  auto* body = bodyOf<_VX_DisplayDeviceI>(device);
  VX_ddSurface* mixing = window.getMixingSurface();
  ASSERT_NE(mixing, nullptr);
  VX_Rect all{0, 0, 640, 480};
  // Marks the primary with a colour, so that reading 0 after the switch proves the surface was
  // replaced and not merely kept.
  body->primary()->fillRect(&all, device.mapColor({9, 9, 9}));

  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "to full screen" : "back to a window");
    device.setFullScreen(on);
    EXPECT_EQ(device.isFullScreen(), on);
    EXPECT_EQ(headless->windowFullScreen(), on);
    // Compared by address: the switch replaces the primary but must leave the mixing surface, and
    // pointers to it, valid.
    EXPECT_EQ(window.getMixingSurface(), mixing);
    EXPECT_EQ(bodyOf<_VX_WindowI>(window)->screen(), screen.screenBody());
    EXPECT_EQ(body->getCurrentWindow(), bodyOf<_VX_WindowI>(window));
    // The primary was made again: its pixels start empty.
    EXPECT_EQ(body->primary()->getPixelRaw(10, 10), 0u);
    // Marks the new primary again, otherwise the second pass would find 0 whether or not the
    // surface was remade.
    body->primary()->fillRect(&all, device.mapColor({9, 9, 9}));
  }
}

TEST_F(DisplayDeviceTest, AFullScreenDeviceStartsFullScreen) {
  VX_Window window;
  // Unlike the windowed case, no setFullScreen call follows; both the device and the platform must
  // already report full screen.
  VX_DisplayDevice device = createFullScreenDisplayDevice(app, 640, 480, 0, 0, window);
  ASSERT_TRUE(device);
  ASSERT_TRUE(window);
  EXPECT_TRUE(device.isFullScreen());
  EXPECT_TRUE(headless->windowFullScreen());
  EXPECT_EQ(bodyOf<_VX_DisplayDeviceI>(device)->getCurrentWindow(), bodyOf<_VX_WindowI>(window));
}

TEST_F(DisplayDeviceTest, TheMixingSurfaceStaysForLaterOneLayerScreens) {
  VX_Window window;
  VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
  VX_Screen single(window);
  window.setScreen(&single);
  // A screen with only its default layer needs no mixing, so no surface exists until the layered
  // screen is set.
  EXPECT_EQ(window.getMixingSurface(), nullptr);
  VX_Screen layered(window);
  layered.addLayer(1);
  window.setScreen(&layered);
  VX_ddSurface* mixing = window.getMixingSurface();
  ASSERT_NE(mixing, nullptr);
  EXPECT_EQ(mixing->width(), 640);
  EXPECT_EQ(mixing->height(), 480);
  EXPECT_STREQ(mixing->name(), "mixingSurface");
  window.setScreen(&single);
  // Going back to one layer does not free the surface: the same pointer is returned, so code
  // holding it stays valid.
  EXPECT_EQ(window.getMixingSurface(), mixing);
}

TEST_F(DisplayDeviceTest, WithoutAMixingSurfaceTheFrameCopyShowsNothing) {
  VX_Window window;
  VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
  app.setDisplayDevice(device);
  VX_Screen single(window);
  window.setScreen(&single);
  // The copy has no mixing surface to take its pixels from, so the platform must not see a single
  // present.
  bodyOf<_VX_ApplicationI>(app)->presentFrame();
  EXPECT_EQ(headless->presentCount(), 0);
}

TEST_F(DisplayDeviceTest, ReleasingOneOfTwoWindowsKeepsTheOther) {
  VX_Window window;
  VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
  auto* body = bodyOf<_VX_DisplayDeviceI>(device);
  VX_Window child = createWindow(device, 0, 0, 0, 0, 100, 50, 100, 50, "child", &window);
  ASSERT_TRUE(child);
  EXPECT_TRUE(bodyOf<_VX_WindowI>(child)->isChild());
  EXPECT_EQ(body->windows().size(), 2u);
  // Assigning an empty handle drops the only handle to the first window. Its body leaves the
  // device's list, while the child created with that window as parent stays.
  window = VX_Window();  // destroys the first window
  ASSERT_EQ(body->windows().size(), 1u);
  EXPECT_EQ(body->windows()[0], bodyOf<_VX_WindowI>(child));
  // The child is not promoted: the device is left without a current window, so callers must be
  // ready for null here.
  EXPECT_EQ(body->getCurrentWindow(), nullptr);
}

TEST_F(DisplayDeviceTest, AWindowHandleOutlivingItsDeviceIsLeftWithoutBody) {
  // Declared outside the block so that the handle outlives the device, whose end must empty it.
  VX_Window window;
  {
    VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
    ASSERT_TRUE(window);
  }
  EXPECT_FALSE(window);
  window.show();  // does nothing, and does not crash
  EXPECT_EQ(window.getMixingSurface(), nullptr);
}

TEST_F(DisplayDeviceTest, DeviceBlitsGoToThePrimaryAndWindowBlitsToTheMixingSurface) {
  VX_Window window;
  VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
  auto* body = bodyOf<_VX_DisplayDeviceI>(device);
  auto* win = bodyOf<_VX_WindowI>(window);
  // Made from the primary, so both share a pixel format and the raw values can be compared after
  // the blit.
  auto src = VX_ddSurface::createCopiedSurface(body->primary(), 2, 2, false, {});
  VX_Rect all{0, 0, 2, 2};
  src->fillRect(&all, device.mapColor({1, 2, 3}));

  // No mixing surface yet: the window passes the blit on to the device and its primary.
  EXPECT_EQ(win->hasBackBuffer(), 0);
  // The target's right and bottom edges are exclusive: {4, 4, 6, 6} covers columns and rows 4 and
  // 5, so (5, 5) is the last pixel written.
  EXPECT_EQ(win->bltRectangle(src.get(), all, {4, 4, 6, 6}, 0), 0);
  EXPECT_EQ(body->primary()->getPixelRaw(5, 5), device.mapColor({1, 2, 3}));

  VX_Screen layered(window);
  layered.addLayer(1);
  window.setScreen(&layered);
  EXPECT_EQ(win->bltRectangle(src.get(), all, {0, 0, 2, 2}, 0), 0);
  EXPECT_EQ(window.getMixingSurface()->getPixelRaw(1, 1), device.mapColor({1, 2, 3}));
  // Columns 639 and 640 are asked for, and a 640 wide surface ends at 639. The blit is refused
  // with -1, not cut to fit.
  EXPECT_EQ(win->bltRectangle(src.get(), all, {639, 0, 641, 2}, 0), -1);
}

// The visible surface writes only the rows of a frame that differ from the one it holds; what it
// holds and shows after each copy must still be the whole new frame.
TEST_F(DisplayDeviceTest, FramesCopiedToThePrimaryArriveWholeAndEachIsShown) {
  VX_Window window;
  VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
  auto* primary = bodyOf<_VX_DisplayDeviceI>(device)->primary();
  auto frame = VX_ddSurface::createCopiedSurface(primary, 640, 480, false, {});
  // A fixed seed gives the same changed rows and colours in each run, so a failing step can be
  // repeated.
  std::mt19937 random(9);
  // Presents are counted from here, because creating the device may already have caused some.
  const int shownBefore = headless->presentCount();
  for (int step = 0; step < 4; ++step) {
    // Step 0 changes every row, later steps a few rows, one pixel each, at either end.
    for (int y = 0; y < 480; ++y)
      if (step == 0 || random() % 40 == 0)
        frame->setPixelRaw(step % 2 ? 639 : 0, y, random() & 0xFFFFFF);
    ASSERT_EQ(primary->blt(frame.get(), 0, 0, 0, 0, 640, 480, 0), 0);
    std::vector<std::uint32_t> want(640), got(640);
    // Reads back all 480 rows, including those left unchanged in this step, since a skipped row
    // must still hold the pixels of an earlier frame.
    for (int y = 0; y < 480; ++y) {
      frame->readRow(y, want.data());
      primary->readRow(y, got.data());
      ASSERT_EQ(got, want) << "step " << step << ", row " << y;
    }
    // One present for each blit, also in the later steps where only some rows changed.
    EXPECT_EQ(headless->presentCount(), shownBefore + step + 1);
  }
  EXPECT_NE(primary->blt(frame.get(), 1, 0, 0, 0, 640, 480, 0), 0);  // one column past the edge
}

TEST_F(DisplayDeviceTest, AnEmptyDeviceHasAPrimaryButNoWindows) {
  // A device made this way has a primary to draw on but no operating system window, so osWindow()
  // is null and the window list is empty.
  VX_DisplayDevice device = createEmptyDisplayDevice(&app);
  auto* body = bodyOf<_VX_DisplayDeviceI>(device);
  ASSERT_NE(body->primary(), nullptr);
  EXPECT_TRUE(body->windows().empty());
  EXPECT_EQ(body->osWindow(), nullptr);
  EXPECT_EQ(body->application(), bodyOf<_VX_ApplicationI>(app));
}

}  // namespace
