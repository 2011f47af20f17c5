// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/sound/music_player.h"
#include "tests/shell/shell_fixture.h"
#include "toolkit/widgets/component.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/managers.h"
#include "toolkit/widgets/scroll_handle.h"
#include "ui/controls.h"
#include "ui/dialog_box.h"

namespace {

using M = CMusicChange;

using S = CScreenId;

// Checks how the shell moves between screens: which music change a switch causes, what a switch
// does to dialogs, input and screensaver, and where each dialog lies on the frame. The music
// choice is a plain table test of musicChangeFor. The switch tests drive a CScreenSwitch whose
// services are lambdas and whose dialogs write into a shared event list, so the order of effects
// can be compared as text. The geometry test instead opens the real dialogs in the running program
// and measures their widgets against the dialog table.
struct MusicCase {
  const char* name;
  CScreenId screen;
  CScreenId previous;
  bool started;
  bool hasPlayer;
  bool inProgress;
  M expected;
};

class MusicTable : public ::testing::TestWithParam<MusicCase> {};

// The choice depends on the pair of screens as well as on the flags. Play after MainMenu switches
// to a game track, while Play after NoMoves or TimeOver with the same three flags gives None.
TEST_P(MusicTable, ChoosesTheTrackForTheSwitch) {
  const MusicCase& c = GetParam();
  EXPECT_EQ(musicChangeFor(c.screen, c.previous, c.started, c.hasPlayer, c.inProgress), c.expected);
}

// Each row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores. A new row is best paired with one that differs in a single input, as
// PlayWithoutPlayer and PlayAfterMenu differ only in hasPlayer.
INSTANTIATE_TEST_SUITE_P(
    ShowScreen, MusicTable,
    ::testing::Values(
        MusicCase{"PlayFirstMusicOfRun", S::Play, S::MainMenu, false, true, true,
                  M::StartGameTrack},
        MusicCase{"PlayAfterMenu", S::Play, S::MainMenu, true, true, true, M::SwitchGameTrack},
        MusicCase{"PlayAfterNoMoves", S::Play, S::NoMoves, true, true, true, M::None},
        MusicCase{"PlayAfterTimeOver", S::Play, S::TimeOver, true, true, true, M::None},
        MusicCase{"PlayWithoutPlayer", S::Play, S::MainMenu, true, false, true, M::None},
        MusicCase{"MenuAtStartUp", S::MainMenu, S::Play, false, true, false, M::StartMenuTrack},
        MusicCase{"MenuOverRunningGame", S::MainMenu, S::Play, true, true, true,
                  M::SwitchMenuTrack},
        MusicCase{"GameOverDialogWhileGameStillRuns", S::NoMoves, S::Play, true, true, true,
                  M::SwitchMenuTrack},
        MusicCase{"DialogOverEndedGame", S::Records, S::Play, true, true, false, M::None},
        MusicCase{"DialogToDialog", S::Options, S::MainMenu, true, true, true, M::None},
        MusicCase{"DialogToDialogFirstMusic", S::Options, S::MainMenu, false, true, false,
                  M::None}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Dialogs and music that record what the switch does with them.
std::vector<std::string> events;
int randomValue = 0;
// Set by the startTrack service and read back by musicStarted, so one "start" event turns every
// later music change of the same test into a "switch".
bool started = false;

class RecordingDialog : public CScreenDialog {
 public:
  explicit RecordingDialog(CScreenId screen) : index_(slotOf(screen)) {}
  void show(VX_LayerI* layer) override {
    events.push_back("show " + std::to_string(index_) + (layer ? " on layer" : " no layer"));
  }
  // The pointer is only a non-null mark: the setInputScreen service of the fixture tests it for
  // null and does not look behind it.
  VX_ScreenI* inputScreen() override { return reinterpret_cast<VX_ScreenI*>(this); }

 private:
  int index_;
};

// Tells the tracks apart by the address of their starter function. Any other pointer, null
// included, comes out as "none", so an unexpected starter shows up as a readable difference in the
// event list.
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
    // Any non-null address will do, since RecordingDialog::show only asks whether it was given a
    // layer.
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
    for (S id : {S::MainMenu, S::Options, S::Help, S::Records, S::NameEntry, S::Exit, S::Credits,
                 S::NoMoves, S::TimeOver, S::RestartConfirmation})
      screens->setDialog(id, std::make_unique<RecordingDialog>(id));
  }

  // Static, so that the gameInProgress service can read it without capturing the fixture. SetUp
  // does not reset it, so a test that sets it to true has to set it back before it ends.
  static inline bool inProgress = false;
  std::unique_ptr<CScreenSwitch> screens;
};

// Within one switch the dialog is shown first, then the input moves, then the music changes.
// Switches without a music event matter as much: menu to options and back keeps the menu track,
// and Play after NoMoves adds just "input play", because the menu track was already chosen when
// the game-over dialog came up.
TEST_F(ScreenSwitchTest, ARunFromStartUpThroughAGameAndItsEnd) {
  screens->showScreen(S::MainMenu);
  screens->showScreen(S::MainMenu);  // nothing at all the second time
  screens->showScreen(S::Options);
  screens->showScreen(S::MainMenu);
  randomValue = 37;  // odd: the first game track
  screens->showScreen(S::Play);
  inProgress = true;
  screens->showScreen(S::MainMenu);
  randomValue = 42;  // even: the second
  screens->showScreen(S::Play);
  screens->showScreen(S::NoMoves);  // game over, the game still counts as running
  inProgress = false;
  screens->showScreen(S::Play);
  screens->showScreen(S::Records);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "show 0 on layer", "input dialog",    "start menu",       "show 1 on layer",
                        "input dialog",    "show 0 on layer", "input dialog",     "input play",
                        "switch game1",    "show 0 on layer", "input dialog",     "switch menu",
                        "input play",      "switch game2",    "show 10 on layer", "input dialog",
                        "switch menu",     "input play",      "show 3 on layer",  "input dialog"}));
  EXPECT_EQ(screens->currentScreen(), S::Records);
  EXPECT_EQ(screens->previousScreen(), S::Play);
}

// The window is asked only when the answer changes, from a screen switch or from what the loop
// sees of the play screen, and a new window is asked again.
TEST(ScreenSwitchScreensaver, IsHeldOnlyWhileAGameIsPlayedAndAskedOncePerChange) {
  // A local flag apart from the fixture's static one; the services capture it and the asked list
  // by reference, so both must outlive the switch declared below them.
  bool inProgress = false;
  std::vector<std::string> asked;
  CScreenSwitch::Services services;
  services.gameInProgress = [&] { return inProgress; };
  services.holdScreensaver = [&](bool hold) { asked.push_back(hold ? "hold" : "release"); };
  services.startTrack = services.switchTrack = [](void (*)()) {};
  services.hasPlayer = [] { return false; };
  services.musicStarted = [] { return false; };
  CScreenSwitch screens(services);
  // Only the dialogs that the steps open are set. They still write to the shared event list, which
  // this test does not read.
  for (S id : {S::MainMenu, S::Help, S::NoMoves})
    screens.setDialog(id, std::make_unique<RecordingDialog>(id));
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> asked;
  };
  // The steps form one story and can't be reordered, as each starts from the answer the last one
  // left. The first two expect no request because nothing is held at the start, so there is
  // nothing to release. observePlay takes paused first and focus second: (false, true) during a
  // game holds, while (true, true) and (false, false) release. A new window is asked "hold" again
  // although the answer has not changed.
  const Step steps[] = {
      {"the menu", [&] { screens.showScreen(S::MainMenu); }, {}},
      {"play without a game", [&] { screens.showScreen(S::Play); }, {}},
      {"a game begins", [&] { inProgress = true, screens.observePlay(false, true); }, {"hold"}},
      {"every frame of it", [&] { screens.observePlay(false, true); }, {}},
      {"paused", [&] { screens.observePlay(true, true); }, {"release"}},
      {"still paused", [&] { screens.observePlay(true, true); }, {}},
      {"resumed", [&] { screens.observePlay(false, true); }, {"hold"}},
      {"the focus goes", [&] { screens.observePlay(false, false); }, {"release"}},
      {"it comes back", [&] { screens.observePlay(false, true); }, {"hold"}},
      {"a dialog", [&] { screens.showScreen(S::Help); }, {"release"}},
      {"frames under the dialog", [&] { screens.observePlay(false, true); }, {}},
      {"back to the game", [&] { screens.showScreen(S::Play); }, {"hold"}},
      {"a new window", [&] { screens.windowChanged(); }, {"hold"}},
      {"the game is over", [&] { screens.showScreen(S::NoMoves); }, {"release"}},
      {"play with no game", [&] { inProgress = false, screens.showScreen(S::Play); }, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Emptied before each step, so a step's list holds the requests of that step alone and a
    // repeated request in a quiet step fails the test.
    asked.clear();
    step.act();
    EXPECT_EQ(asked, step.asked);
  }
}

TEST_F(ScreenSwitchTest, PreviousScreenIsTheOneShownBeforeTheLastSwitch) {
  screens->showScreen(S::MainMenu);
  screens->showScreen(S::Options);
  screens->showScreen(S::NameEntry);
  // Only one step back is kept: after MainMenu, Options and NameEntry the answer is Options, and
  // one more switch replaces it with NameEntry.
  EXPECT_EQ(screens->previousScreen(), S::Options);
  EXPECT_EQ(screens->currentDialog(), screens->dialog(S::NameEntry));
  screens->showScreen(S::Play);
  EXPECT_EQ(screens->previousScreen(), S::NameEntry);
  EXPECT_EQ(screens->currentDialog(), nullptr);
}

TEST_F(ScreenSwitchTest, IndicesOutsideTheTableAndEmptySlotsShowNothing) {
  screens->showScreen(S::MainMenu);
  events.clear();
  // The first index past the table. The next call uses -2, because -1 belongs to the play screen
  // and would be a valid switch.
  screens->showScreen(static_cast<S>(kDialogSlots));
  screens->showScreen(static_cast<S>(-2));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(screens->currentScreen(), S::MainMenu);
  // The notices' slots are no screens: a notice comes up through showNotice alone.
  screens->showScreen(S::Notice);
  screens->showScreen(S::AddressNotice);
  EXPECT_EQ(screens->currentScreen(), S::MainMenu);
  EXPECT_TRUE(events.empty());
}

struct Extent {
  int x, y, width, height;
};

// Reads the place relative to the parent and the size, so the results compare with 0 and the
// dialog's width and height, not with frame coordinates.
Extent extentOf(const VX_Component* component) {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  component->getValue(VXR_REL_X, &x);
  component->getValue(VXR_REL_Y, &y);
  component->getValue(VXR_WIDTH, &width);
  component->getValue(VXR_HEIGHT, &height);
  return {x, y, width, height};
}

// What a control shows on its dialog.
std::vector<const VX_Component*> partsOf(CControl* control) {
  if (auto* button = dynamic_cast<CButton*>(control)) return {button->label()};
  if (auto* box = dynamic_cast<CCheckBox*>(control)) return {box->label()};
  if (auto* bar = dynamic_cast<CAdjustBar*>(control)) return {bar->handle(), bar->fillLabel()};
  if (auto* edit = dynamic_cast<CEditBox*>(control)) return {edit->edit()};
  return {};
}

// Every dialog of the table, opened through the switch, lies on the frame at its table
// rectangle; its frame pieces fill that rectangle exactly, and its controls stay inside it.
TEST_F(ShellTest, EveryDialogOpensAtItsRectangleWithItsFrameAndControlsInside) {
  // Counts the dialogs that passed through the whole loop body. A failed ASSERT leaves only the
  // lambda, and a step that never ran would report nothing, so the count is compared with the
  // table's size after the run.
  int checked = 0;
  run({{1, [&] {
          for (const CDialogEntry& entry : dialogTable()) {
            SCOPED_TRACE(slotOf(entry.slot));
            // A notice stays in front until it is answered and a second one waits behind it, so
            // the notice of the previous entry has to go before the next dialog can be the current
            // one.
            screenSwitch()->dismissNotice();
            if (isNotice(entry.slot)) {
              screenSwitch()->showNotice({"A notice", "/a/file", entry.slot == S::AddressNotice});
              ASSERT_EQ(screenSwitch()->currentDialog(), screenSwitch()->dialog(entry.slot));
            } else {
              screenSwitch()->showScreen(entry.slot);
              ASSERT_EQ(screenSwitch()->currentScreen(), entry.slot);
            }
            CDialogBox* dialog = screenSwitch()->currentDialog()->dialogBox();
            ASSERT_NE(dialog, nullptr);
            const CDialogRect r = dialog->rect();
            EXPECT_EQ(
                (std::array{r.x, r.y, r.width, r.height}),
                (std::array{entry.rect.x, entry.rect.y, entry.rect.width, entry.rect.height}));
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, 640);
            EXPECT_LE(r.y + r.height, 480);
            // Starts at -1, which no dialog inside the frame can have, so a value that getValue
            // leaves unset is noticed.
            std::int32_t rootX = -1, rootY = -1;
            dialog->root()->getValue(VXR_X, &rootX);
            dialog->root()->getValue(VXR_Y, &rootY);
            EXPECT_EQ(rootX, r.x);
            EXPECT_EQ(rootY, r.y);
            // Grows a box around the frame pieces, starting inside out so that a dialog without
            // pieces fails. On a 200 by 100 dialog, pieces at (0, 0) and (100, 50), each 100 by
            // 50, give 0, 0, 200, 100 and pass: the outer edges are checked, not gaps between the
            // pieces.
            int left = r.width, top = r.height, right = 0, bottom = 0;
            for (const VX_Component* piece : dialog->decorations()) {
              const Extent e = extentOf(piece);
              left = std::min(left, e.x);
              top = std::min(top, e.y);
              right = std::max(right, e.x + e.width);
              bottom = std::max(bottom, e.y + e.height);
            }
            EXPECT_EQ((std::array{left, top, right, bottom}),
                      (std::array{0, 0, r.width, r.height}));
            for (CControl* control : dialog->controls()) {
              for (const VX_Component* part : partsOf(control)) {
                ASSERT_NE(part, nullptr);
                const Extent e = extentOf(part);
                EXPECT_GE(e.x, 0);
                EXPECT_GE(e.y, 0);
                EXPECT_LE(e.x + e.width, r.width);
                EXPECT_LE(e.y + e.height, r.height);
              }
            }
            ++checked;
          }
        }}});
  EXPECT_EQ(checked, static_cast<int>(dialogTable().size()));
}

TEST(DialogTable, OnlyItsDialogsHaveARectangle) {
  // Starts at -1 to take in the play screen, which must have no rectangle either.
  for (int slot = -1; slot < kDialogSlots; ++slot) {
    SCOPED_TRACE(slot);
    bool listed = false;
    for (const CDialogEntry& entry : dialogTable()) listed = listed || slotOf(entry.slot) == slot;
    EXPECT_EQ(dialogRect(static_cast<S>(slot)).width > 0, listed);
  }
}

}  // namespace
