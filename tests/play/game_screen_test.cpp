// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen: its panel and buttons, the routing of clicks, the dialog drawn over it and
// the paused look, on frames read back pixel by pixel.
#include "play/game_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/game/board_fixture.h"
#include "tests/play/game_screen_fixture.h"
#include "ui/controls.h"

namespace {

using boardtest::BoardBuilder;
using boardtest::overlay;
using boardtest::Rows;
using playtest::colourOf;

Rows playable() { return overlay({{0, 0, 'd'}, {1, 2, 'd'}}); }

int cellX(int col) { return 184 + 54 * col + 27; }
int cellY(int row) { return 7 + 54 * row + 27; }

int dialogClicks = 0;
void countDialogClick() { ++dialogClicks; }

// A dialog of the test: a frame with one button (images 20, 21) at (20, 20).
class TestDialog : public CDialogBox {
 public:
  TestDialog(int x, int y, int w, int h) : CDialogBox(x, y, w, h) {
    button = addButton(20, 20, CPicture{20}, CPicture{21}, &countDialogClick);
  }
  void update(float elapsed) override { updates.push_back(elapsed); }
  void afterDraw(float elapsed) override { afterDraws.push_back(elapsed); }
  CButton* button = nullptr;
  std::vector<float> updates, afterDraws;
};

class GameScreenTest : public ::testing::Test {
 public:
  void SetUp() override {
    dialogClicks = 0;
    screen = std::make_unique<CGameScreen>(*world.settings);
    world.shell.screen = screen.get();
    world.window.setScreen(screen.get());
    ASSERT_NE(world.surface(), nullptr);
    start();
  }
  void start(const BoardBuilder& built = BoardBuilder(playable())) { built.putOn(board()); }
  CGameBoard& board() { return screen->session().board(); }
  void frame(float dt = 16) {
    world.clearFrame();
    screen->update(dt, true);
    screen->drawDialog(dt, true);
  }

  boardtest::ConfigFolder config;
  playtest::PlayWorld world;
  std::unique_ptr<CGameScreen> screen;
};

TEST_F(GameScreenTest, ButtonClicksNeverReachTheBoardAndBoardClicksNeverReachAButton) {
  struct Case {
    const char* name;
    int x, y;
    std::vector<int> screens;
    bool boardSelects;
  };
  const Case cases[] = {
      {"RestartButton", 14 + 5, 362 + 5, {12}, false},
      {"HelpButton", 14 + 39, 402 + 29, {2}, false},
      {"MenuButton", 14 + 20, 442 + 15, {0}, false},
      {"PanelBesideTheButtons", 100, 380, {}, false},
      {"BoardCell", cellX(0), cellY(7), {}, true},
      {"BoardCellBesideThePanel", 185, cellY(3), {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();  // nothing selected
    frame();
    world.shell.screens.clear();
    world.click(c.x, c.y);
    EXPECT_EQ(world.shell.screens, c.screens);
    EXPECT_EQ(board().selection1().holdsCell(), c.boardSelects);
  }
}

TEST_F(GameScreenTest, TheHintButtonSendsItsClickToTheBoard) {
  frame();
  frame();
  ASSERT_TRUE(board().isHintAvailable());
  world.click(36 + 20, 227 + 15);
  EXPECT_FALSE(board().selection1().holdsCell());
  int hinted = 0;
  for (const CBoardCell& cell : board().cells()) hinted += cell.hintOn;
  EXPECT_EQ(hinted, 2) << "the item to move and the one it swaps with";
}

TEST_F(GameScreenTest, MenuButtonsShowTheirNormalImageWhenTheirDialogOpens) {
  struct Case {
    const char* name;
    int x, y, normal, hover;
  };
  const Case cases[] = {
      {"Restart", 14, 362, 52, 53},
      {"Help", 14, 402, 56, 57},
      {"Menu", 14, 442, 54, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.moveTo(c.x + 10, c.y + 10);
    frame();
    EXPECT_EQ(world.pixel(c.x, c.y), colourOf(c.hover));
    world.press(c.x + 10, c.y + 10);
    world.release(c.x + 10, c.y + 10);  // the pointer stays over the button
    frame();
    EXPECT_EQ(world.pixel(c.x, c.y), colourOf(c.normal));
    world.moveTo(100, 150);
  }
}

TEST_F(GameScreenTest, TheHintButtonShowsItsDisabledImageWheneverNoHintIsAvailable) {
  struct Case {
    const char* name;
    std::function<void(GameScreenTest&)> arrange;
    int image;
  };
  const Case cases[] = {
      {"Available", [](GameScreenTest&) {}, 58},
      {"CoolingDownAfterAHint", [](GameScreenTest& t) { t.board().showHint(); }, 60},
      {"SwapRunning",
       [](GameScreenTest& t) {
         t.world.click(cellX(2), cellY(1));
         t.world.click(cellX(2), cellY(0));
         t.world.moveTo(100, 150);
         t.frame();
       },
       60},
      {"LevelComplete",
       [](GameScreenTest& t) {
         t.start(BoardBuilder(t.board()).bar(levelGoalFor(0)));
         t.frame();
       },
       60},
      {"TimedWithTooLittleTime",
       [](GameScreenTest& t) {
         t.start(BoardBuilder(playable()).mode(kTimed).bar(9000));
         t.frame();
       },
       60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    frame();
    frame();
    c.arrange(*this);
    frame();
    EXPECT_EQ(world.pixel(36, 227), colourOf(c.image));
    EXPECT_EQ(world.pixel(36 + 39, 227 + 29), colourOf(c.image));
  }
}

TEST_F(GameScreenTest, WithADialogShownClicksGoToTheDialogAndTheBoardStandsStill) {
  TestDialog dialog(300, 150, 200, 150);
  world.shell.dialogs[6] = &dialog;
  frame();
  const std::uint32_t item = world.pixel(cellX(0), cellY(7));  // outside the dialog
  // An item in the air: it would fall if the board ran.
  start(BoardBuilder(playable()).lift(7, 0, 100));
  world.shell.showScreen(6);
  for (int i = 0; i < 5; ++i) frame(16);
  EXPECT_FLOAT_EQ(board().cell(7, 0).y, 7 + 54 * 7 - 100);

  world.click(cellX(0), cellY(6));  // a board cell beside the dialog
  EXPECT_FALSE(board().selection1().holdsCell());
  world.click(320 + 5, 170 + 5);  // the dialog's button, over the board
  EXPECT_EQ(dialogClicks, 1);
  EXPECT_FALSE(board().selection1().holdsCell());

  // The board is drawn under the darkening, the dialog over it undimmed.
  frame(16);
  EXPECT_EQ(world.pixel(cellX(0), cellY(7) - 100), world.shaded(item, 80));
  EXPECT_EQ(world.pixel(300, 150), colourOf(0)) << "the dialog's corner";
  EXPECT_EQ(world.pixel(320, 170), colourOf(21)) << "its button, under the pointer";
  // Dialogs run on the frame's real time although the board stands still.
  ASSERT_FALSE(dialog.updates.empty());
  EXPECT_FLOAT_EQ(dialog.updates.back(), 16.0f);
  EXPECT_EQ(dialog.updates.size(), dialog.afterDraws.size());
}

// Frames of the real main loop through the headless platform, calling the play screen as the
// shell's frame callbacks do.
class Frames : public VX_Callback {
 public:
  explicit Frames(CGameScreen& screen) : screen_(screen) {}
  void execute(float elapsed, bool active) override {
    screen_.update(elapsed, active);
    ++count;
    if (then) then(count, active);
  }
  void execute2(int) override {}
  int count = 0;
  std::function<void(int, bool)> then;

 private:
  CGameScreen& screen_;
};

class DialogFrames : public VX_Callback {
 public:
  explicit DialogFrames(CGameScreen& screen) : screen_(screen) {}
  void execute(float elapsed, bool active) override { screen_.drawDialog(elapsed, active); }
  void execute2(int) override {}

 private:
  CGameScreen& screen_;
};

TEST_F(GameScreenTest, FocusLossDrawsOneDarkenedFrameWithTheDialogOrThePausedBoard) {
  struct Case {
    const char* name;
    bool dialogShown;
  };
  TestDialog dialog(300, 150, 200, 150);
  world.shell.dialogs[6] = &dialog;
  for (const Case& c : {Case{"Playing", false}, Case{"DialogShown", true}}) {
    SCOPED_TRACE(c.name);
    world.shell.showScreen(c.dialogShown ? 6 : -1);
    world.headless->pushFocus(true);  // the case before left the window without the focus
    Frames frames(*screen);
    DialogFrames prLoop(*screen);
    world.app.setLoopCallback(&frames);
    world.app.setPRLoopCallback(&prLoop);
    int presentsBeforePause = -1;
    frames.then = [&](int count, bool active) {
      world.headless->advanceClock(16);
      if (count == 3) world.headless->pushFocus(false);
      if (!active) {
        presentsBeforePause = world.headless->presentCount();
        world.app.quit();
      }
    };
    const int presentsAtStart = world.headless->presentCount();
    world.app.run();
    EXPECT_EQ(frames.count, 4) << "three active frames, then the single paused one";
    EXPECT_EQ(world.headless->presentCount() - presentsAtStart, 4);
    EXPECT_EQ(presentsBeforePause - presentsAtStart, 3);

    // Under a dialog the items show, darkened once at 120; a game in play pauses instead and
    // shows the empty board under its caption, so that the items cannot be studied.
    const std::uint32_t item = colourOf(c.dialogShown ? 121 : 118);  // cell (7, 0), 'c'
    EXPECT_EQ(world.presented(cellX(0), cellY(7)), world.shaded(item, 120))
        << "darkened once, at 120";
    EXPECT_EQ(world.presented(5, 470), world.shaded(colourOf(8), 120)) << "the panel too";
    // (300, 150) is the dialog's corner, or cell (2, 2).
    EXPECT_EQ(world.presented(300, 150), world.shaded(colourOf(c.dialogShown ? 0 : 118), 120))
        << "the dialog is drawn into the darkened frame";
    EXPECT_EQ(world.presented(400, 213) == colourOf(167), !c.dialogShown)
        << "the caption over the board";
    EXPECT_EQ(screen->isPaused(), !c.dialogShown);
    screen->resume();
  }
  world.app.setLoopCallback(nullptr);
  world.app.setPRLoopCallback(nullptr);
}

TEST_F(GameScreenTest, SaveIfInProgressWritesOnlyAGameInProgress) {
  screen->clearSavedGame();
  ASSERT_FALSE(screen->hasSavedGame());
  start(BoardBuilder(playable()).score(500).state(kEnded));
  screen->saveIfInProgress();
  EXPECT_FALSE(screen->hasSavedGame());
  start(BoardBuilder(playable()).score(500));
  screen->saveIfInProgress();
  EXPECT_TRUE(screen->hasSavedGame());
}

TEST_F(GameScreenTest, TheMascotShowsTheFrameTheBoardChose) {
  start(BoardBuilder(playable()).mascotChews());
  std::vector<std::uint32_t> shown;
  for (int i = 0; i < 30; ++i) {
    frame(20);
    const std::uint32_t p = world.pixel(12 + 24 + 5, 6 + 50 + 5);
    if (shown.empty() || shown.back() != p) shown.push_back(p);
  }
  // The panel shows the frame chosen at the previous update: 0, then 1, 2, 3 and 0 again.
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{colourOf(200), colourOf(201), colourOf(202),
                                               colourOf(203), colourOf(200)}));
}

}  // namespace
