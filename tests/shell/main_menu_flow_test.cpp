// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu as the running program draws it: the game's title above its buttons, and a panel
// behind it that shows no finished game's score, level or moves.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/main_menu_dialog.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/stream.h"

namespace {

// The opaque pixels of one picture of the built archive, as 0x00RRGGBB with their places.
struct Opaque {
  int x, y;
  std::uint32_t rgb;
};
std::vector<Opaque> opaquePixels(int id) {
  std::vector<Opaque> out;
  const std::string path =
      (std::filesystem::path(std::getenv("MEALGRID_DATA_DIR")) / "res/images.dat").string();
  VX_FileStream file(path, "rb");
  if (!file.isOpen()) return out;
  std::unique_ptr<VX_ImageTable> table = createImageTable(&file);
  VX_Image* image = table ? table->getImage(id) : nullptr;
  const auto* body = image ? dynamic_cast<const VX_StaticImageI*>(image->imageBody()) : nullptr;
  if (body && body->dib() && body->dib()->hasBitmap()) {
    std::uint32_t key = 0;
    body->getColourKey(&key);
    key = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);  // blue, green, red
    for (int y = 0; y < body->dib()->getHeight(); ++y)
      for (int x = 0; x < body->dib()->getWidth(); ++x) {
        const std::uint32_t c = body->dib()->colourAt(x, y);
        if (!body->isTransparent() || c != key) out.push_back({x, y, c});
      }
  }
  table.reset();
  file.close();
  return out;
}

// The panel's numbers: the score box and the level and moves boxes, as frame pixels.
std::vector<std::uint32_t> panelNumbers(const std::vector<std::uint32_t>& frame) {
  std::vector<std::uint32_t> out;
  if (frame.size() != 640u * 480u) return out;
  auto box = [&](int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) out.push_back(frame[std::size_t(y) * 640 + x] & 0xFFFFFF);
  };
  box(12, 6, 146, 36);
  box(38, 290, 100, 56);
  return out;
}

class MainMenuFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
    // Straight into play: a name is stored and the help page is off.
    withStore([] {
      COptions options;
      options.showHelp = 0;
      EXPECT_TRUE(storedValues::writeOptions(options));
      EXPECT_TRUE(storedValues::writePlayerName("Ann"));
    });
  }
};

TEST_F(MainMenuFlow, ShowsTheTitleAboveItsButtons) {
  const std::vector<Opaque> title = opaquePixels(static_cast<int>(CPicture::Title));
  ASSERT_GT(title.size(), 2000u);
  int shown = 0, w = 0, h = 0;
  run({{2, [&] {
          ASSERT_TRUE(gameBitmapSize(CPicture::Title, w, h));
          shoot("main_menu");
          const CDialogRect menu = dialogRect(CScreenId::MainMenu);
          const std::vector<std::uint32_t>& frame = headless->lastFrame();
          ASSERT_EQ(frame.size(), 640u * 480u);
          for (const Opaque& p : title) {
            const int x = menu.x + kMenuTitleX + p.x, y = menu.y + kMenuTitleY + p.y;
            shown += (frame[std::size_t(y) * 640 + x] & 0xFFFFFF) == p.rgb;
          }
        }}});
  EXPECT_EQ(shown, int(title.size())) << "every pixel of the title, unshaded, in its place";
  EXPECT_LE(kMenuTitleY + h, menuButtonY(0)) << "above the first button";
  EXPECT_LE(kMenuTitleX + w, dialogRect(CScreenId::MainMenu).width);
}

TEST_F(MainMenuFlow, ThePanelBehindTheMenuShowsNoFinishedGame) {
  Player player(*headless);
  std::vector<std::uint32_t> atStart, underGameOver, afterGame, resumed, continued;
  int menuAfterGame = -1;
  run({
      {2,
       [&] {
         atStart = panelNumbers(headless->lastFrame());
         player.newGame(kClassic);
       }},
      {6, [&] { session().restoreGame(stuckGame(kClassic, 1250)); }},
      {40,
       [&] {
         ASSERT_EQ(currentScreen(), slotOf(CScreenId::NoMoves));
         underGameOver = panelNumbers(headless->lastFrame());
         player.clickButton(CScreenId::NoMoves, 74, 90, 30);
       }},
      // The summary, then back to the menu.
      {400, [&] { player.clickButton(CScreenId::GameSummary, 182, 303, 54); }},
      {404,
       [&] {
         menuAfterGame = currentScreen();
         afterGame = panelNumbers(headless->lastFrame());
         shoot("main_menu_after_game");
         // A game of its own, then the menu over it: that game's numbers stay.
         player.newGame(kClassic);
       }},
      {420, [&] { player.menu(); }},
      {424,
       [&] {
         resumed = panelNumbers(headless->lastFrame());
         player.continueGame();
       }},
      {428, [&] { continued = panelNumbers(headless->lastFrame()); }},
  });
  EXPECT_EQ(menuAfterGame, slotOf(CScreenId::MainMenu));
  ASSERT_FALSE(atStart.empty());
  EXPECT_NE(underGameOver, atStart) << "the finished game's score shows under its last dialog";
  EXPECT_EQ(afterGame, atStart) << "blank again behind the menu";
  EXPECT_NE(resumed, atStart) << "the menu over a game in progress keeps its numbers";
  EXPECT_NE(continued, atStart);
}

}  // namespace
