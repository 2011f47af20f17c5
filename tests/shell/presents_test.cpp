// SPDX-License-Identifier: GPL-3.0-or-later
// What the whole program pushes to the window: nothing while the menu sits there, a hovered
// button's tiles and no more, the whole window after an expose, and in play a window picture
// that is always the plain rendering of the frame.
#include "platform/window_picture.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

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

// The window's picture is made from the tiles the visible surface marks as it copies each frame,
// each converted and upscaled with its neighbours: at twice and three times the frame, through
// the menu, a new game's items dropping in and swaps, it equals the whole frame rendered plainly
// pixel by pixel.
TEST_F(Presents, InPlayTheWindowIsAlwaysThePlainRenderingOfTheFrame) {
  withStore([] {
    EXPECT_TRUE(storedValues::writePlayerName("Pix"));
    COptions options;
    options.showHelp = 0;
    EXPECT_TRUE(storedValues::writeOptions(options));
  });
  for (int scale : {2, 3}) {
    SCOPED_TRACE("at " + std::to_string(scale) + "x");
    headless = platform::createHeadlessPlatform();
    headless->setAudioAvailable(false);
    headless->setDesktopSize(640 * scale, 480 * scale);
    const auto click = [&](int x, int y) {
      const int wx = x * scale + scale / 2, wy = y * scale + scale / 2;
      headless->pushMouseMove(wx, wy);
      headless->pushMouseButton(true, true, wx, wy);
      headless->pushMouseButton(true, false, wx, wy);
    };
    const auto clickButton = [&](CScreenId dialog, int relX, int relY, int image) {
      const CDialogRect r = dialogRect(dialog);
      int w = 0, h = 0;
      gameBitmapSize(image, w, h);
      click(r.x + relX + w / 2, r.y + relY + h / 2);
    };
    int compared = 0, differing = 0;
    std::map<int, std::function<void()>> script = {
        {3, [&] { clickButton(CScreenId::MainMenu, 75, 73, 11); }},
        {12, [&] { clickButton(CScreenId::GameMode, 95, 60 + 68 * kClassic, 152 + 3 * kClassic); }},
    };
    // Swaps of neighbours all over the board, whether they make lines or go back.
    for (int move = 0; move < 8; ++move) {
      const int at = 90 + 30 * move, row = (move * 3) % 8, column = (move * 5) % 7;
      script[at] = [&, row, column] { click(184 + 54 * column + 27, 7 + 54 * row + 27); };
      script[at + 4] = [&, row, column] { click(184 + 54 * column + 81, 7 + 54 * row + 27); };
    }
    for (int frame = 5; frame < 340; frame += 7)
      script[frame] = [&, previous = script[frame]] {
        if (previous) previous();
        const int width = headless->windowPictureWidth();
        const auto& picture = headless->windowPicture();
        ASSERT_EQ(width, 640 * scale);
        std::vector<std::uint32_t> plain(picture.size());
        platform::drawWholePlain(
            headless->lastFrame().data(),
            {plain.data(), width * 4, width, static_cast<int>(picture.size() / width)});
        ++compared;
        differing += plain != picture;
      };
    run(script);
    EXPECT_GT(compared, 40);
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
