// SPDX-License-Identifier: GPL-3.0-or-later
// What the whole program pushes to the window: nothing while the menu sits there, a hovered
// button's tiles and no more, the whole window after an expose.
#include "tests/shell/shell_fixture.h"

namespace {

class Presents : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
};

// The tiles a rectangle touches, as the change finder sees them.
platform::PixelRect tilesAround(int x, int y, int w, int h) {
  const int left = x / platform::kTileWidth * platform::kTileWidth;
  const int top = y / platform::kTileHeight * platform::kTileHeight;
  const int right =
      (x + w + platform::kTileWidth - 1) / platform::kTileWidth * platform::kTileWidth;
  const int bottom =
      (y + h + platform::kTileHeight - 1) / platform::kTileHeight * platform::kTileHeight;
  return {left, top, right - left, bottom - top};
}

TEST_F(Presents, AnIdleMenuPushesNothingAHoverItsButtonAndAnExposeEverything) {
  Player player(*headless);
  int pushingAtRest = -1, pushingLater = -1;
  std::int64_t clockAtRest = 0, clockLater = 0;
  int w = 0, h = 0;
  std::vector<platform::PixelRect> hoverPushes;
  bool collecting = false;
  long long pixelsBeforeExpose = 0, pixelsAfterExpose = 0;
  std::map<int, std::function<void()>> script = {
      {5, [&] { headless->pushMouseMove(600, 20); }},  // beside the menu
      {100,
       [&] {
         pushingAtRest = headless->pushingPresents();
         clockAtRest = headless->counter();
       }},
      {200,
       [&] {
         pushingLater = headless->pushingPresents();
         clockLater = headless->counter();
         // Onto the middle of the main menu's "New game" button.
         gameBitmapSize(11, w, h);
         const CDialogRect menu = dialogRect(CScreenId::MainMenu);
         headless->pushMouseMove(menu.x + kMenuButtonX + w / 2, menu.y + menuButtonY(1) + h / 2);
         collecting = true;
       }},
      {260,
       [&] {
         collecting = false;
         pixelsBeforeExpose = headless->pushedPixels();
         headless->pushExpose();
       }},
      {270, [&] { pixelsAfterExpose = headless->pushedPixels(); }},
  };
  for (int frame = 201; frame < 260; ++frame)
    script[frame] = [&] {
      if (collecting)
        hoverPushes.insert(hoverPushes.end(), headless->lastPushed().begin(),
                           headless->lastPushed().end());
    };
  run(script);

  EXPECT_EQ(pushingLater, pushingAtRest) << "the idle menu pushed pixels";
  // A hundred frames, composed at the idle rates: far more than a hundred ticks went by.
  EXPECT_GT(clockLater - clockAtRest, 100LL * 60 * 1'000'000);

  ASSERT_GT(w, 0);
  const CDialogRect menu = dialogRect(CScreenId::MainMenu);
  const platform::PixelRect button =
      tilesAround(menu.x + kMenuButtonX, menu.y + menuButtonY(1), w, h);
  ASSERT_FALSE(hoverPushes.empty()) << "the hover showed nothing";
  for (const platform::PixelRect& r : hoverPushes) {
    EXPECT_GE(r.x, button.x);
    EXPECT_GE(r.y, button.y);
    EXPECT_LE(r.x + r.w, button.x + button.w);
    EXPECT_LE(r.y + r.h, button.y + button.h);
  }
  EXPECT_EQ(pixelsAfterExpose - pixelsBeforeExpose, 640 * 480)
      << "the expose did not bring the whole window, once";
}

}  // namespace
