#include "shell/navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/sound/music_player.h"

namespace {

using M = CMusicChange;

struct MusicCase {
  const char* name;
  int index;
  int previous;
  bool started;
  bool hasPlayer;
  bool inProgress;
  M expected;
};

class MusicTable : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicTable, ChoosesTheTrackForTheSwitch) {
  const MusicCase& c = GetParam();
  EXPECT_EQ(musicChangeFor(c.index, c.previous, c.started, c.hasPlayer, c.inProgress), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ShowScreen, MusicTable,
    ::testing::Values(MusicCase{"PlayFirstMusicOfRun", -1, 0, false, true, true, M::StartGameTrack},
                      MusicCase{"PlayAfterMenu", -1, 0, true, true, true, M::SwitchGameTrack},
                      MusicCase{"PlayAfterNoMoves", -1, 10, true, true, true, M::None},
                      MusicCase{"PlayAfterTimeOver", -1, 11, true, true, true, M::None},
                      MusicCase{"PlayWithoutPlayer", -1, 0, true, false, true, M::None},
                      MusicCase{"MenuAtStartUp", 0, -1, false, true, false, M::StartMenuTrack},
                      MusicCase{"MenuOverRunningGame", 0, -1, true, true, true, M::SwitchMenuTrack},
                      MusicCase{"GameOverDialogWhileGameStillRuns", 10, -1, true, true, true,
                                M::SwitchMenuTrack},
                      MusicCase{"DialogOverEndedGame", 3, -1, true, true, false, M::None},
                      MusicCase{"DialogToDialog", 1, 0, true, true, true, M::None},
                      MusicCase{"DialogToDialogFirstMusic", 1, 0, false, true, false, M::None}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Dialogs and music that record what the switch does with them.
std::vector<std::string> events;
int randomValue = 0;
bool started = false;

class RecordingDialog : public CScreenDialog {
 public:
  explicit RecordingDialog(int index) : index_(index) {}
  void show(VX_LayerI* layer) override {
    events.push_back("show " + std::to_string(index_) + (layer ? " on layer" : " no layer"));
  }
  VX_ScreenI* inputScreen() override { return reinterpret_cast<VX_ScreenI*>(this); }

 private:
  int index_;
};

std::string trackName(void (*starter)()) {
  if (starter == playMenuMusic) return "menu";
  if (starter == playGameMusic1) return "game1";
  if (starter == playGameMusic2) return "game2";
  return "none";
}

class ScreenSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    started = false;
    randomValue = 0;
    CScreenSwitch::Services services;
    services.topLayer = [] { return reinterpret_cast<VX_LayerI*>(&events); };
    services.gameInProgress = [] { return inProgress; };
    services.setInputScreen = [](VX_ScreenI* screen) {
      events.push_back(screen ? "input dialog" : "input play");
    };
    services.random = [] { return randomValue; };
    services.musicStarted = [] { return started; };
    services.hasPlayer = [] { return true; };
    services.startTrack = [](void (*starter)()) {
      started = true;
      events.push_back("start " + trackName(starter));
    };
    services.switchTrack = [](void (*starter)()) {
      events.push_back("switch " + trackName(starter));
    };
    screens = std::make_unique<CScreenSwitch>(services);
    for (int i : {0, 1, 2, 3, 4, 6, 7, 10, 11, 12})
      screens->setDialog(i, std::make_unique<RecordingDialog>(i));
  }

  static inline bool inProgress = false;
  std::unique_ptr<CScreenSwitch> screens;
};

TEST_F(ScreenSwitchTest, ARunFromStartUpThroughAGameAndItsEnd) {
  screens->showScreen(0);
  screens->showScreen(0);  // nothing at all the second time
  screens->showScreen(1);
  screens->showScreen(0);
  randomValue = 37;  // odd: the first game track
  screens->showScreen(-1);
  inProgress = true;
  screens->showScreen(0);
  randomValue = 42;  // even: the second
  screens->showScreen(-1);
  screens->showScreen(10);  // game over, the game still counts as running
  inProgress = false;
  screens->showScreen(-1);
  screens->showScreen(3);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "show 0 on layer", "input dialog",    "start menu",       "show 1 on layer",
                        "input dialog",    "show 0 on layer", "input dialog",     "input play",
                        "switch game1",    "show 0 on layer", "input dialog",     "switch menu",
                        "input play",      "switch game2",    "show 10 on layer", "input dialog",
                        "switch menu",     "input play",      "show 3 on layer",  "input dialog"}));
  EXPECT_EQ(screens->currentScreen(), 3);
  EXPECT_EQ(screens->previousScreen(), -1);
}

TEST_F(ScreenSwitchTest, PreviousScreenIsTheOneShownBeforeTheLastSwitch) {
  screens->showScreen(0);
  screens->showScreen(1);
  screens->showScreen(4);
  EXPECT_EQ(screens->previousScreen(), 1);
  EXPECT_EQ(screens->currentDialog(), screens->dialog(4));
  screens->showScreen(-1);
  EXPECT_EQ(screens->previousScreen(), 4);
  EXPECT_EQ(screens->currentDialog(), nullptr);
}

TEST_F(ScreenSwitchTest, IndicesOutsideTheTableAndEmptySlotsShowNothing) {
  screens->showScreen(0);
  events.clear();
  screens->showScreen(15);
  screens->showScreen(-2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(screens->currentScreen(), 0);
  screens->showScreen(5);  // empty slot: no dialog, input stays where it was
  EXPECT_EQ(screens->currentDialog(), nullptr);
  EXPECT_TRUE(events.empty());
}

TEST(DialogTable, RectanglesAreCentredAndEmptySlotsHaveNone) {
  for (int i = 0; i < kDialogSlots; ++i) {
    SCOPED_TRACE(i);
    const CDialogRect r = dialogRect(i);
    const bool empty = i == 5 || i == 9 || i == 13 || i == 14;
    EXPECT_EQ(r.width == 0, empty);
    if (!empty) {
      EXPECT_EQ(2 * r.x + r.width, 640);
      EXPECT_LE(r.y + r.height, 480);
    }
  }
  EXPECT_EQ(dialogRect(3).height, 420);
  EXPECT_EQ(dialogRect(-1).width, 0);
}

}  // namespace
