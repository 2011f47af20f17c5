// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog driven through the running program.
#include "dialogs/help_dialog.h"
#include "dialogs/main_menu_dialog.h"
#include "dialogs/options_dialog.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

// Drives the options dialog with pointer and key input in the running program and checks what is
// previewed, kept and stored. Steps run at set frame numbers, and what they read goes into locals
// that are compared after the run. The store belongs to the platform, so access outside a run
// first makes the headless platform the current one and then clears it again.
constexpr CScreenId kOptions = CScreenId::Options;

class OptionsFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
  // Goes through the running program's screen switch, so it can be called only from within a step
  // of run.
  static COptionsDialog& dialog() {
    return *static_cast<COptionsDialog*>(screenSwitch()->dialog(kOptions)->dialogBox());
  }
  // The highest value of the slider, in pixels: a bitmap 224 wide would give a range of 200.
  static int sliderRange() {
    int w = 0, h = 0;
    gameBitmapSize(71, w, h);
    return w - 24;
  }
  // Drags the music knob from its place to the value given.
  void dragMusicKnob(int to) {
    const CDialogRect r = dialogRect(kOptions);
    int kw = 0, kh = 0;
    gameBitmapSize(69, kw, kh);
    // A slider value is also the knob's distance in pixels from its zero place, so the value is
    // simply added to find the knob's middle. Dragging from 100 to 40 presses at x0, passes x0 -
    // 30 and lets go at x0 - 60. All five events are pushed in one go, and the result is looked at
    // in a later step.
    const int from = dialog().musicBar()->getValue();
    const int y = r.y + 30 + kh / 2;
    const int x0 = r.x + 120 + from + kw / 2;
    headless->pushMouseMove(x0, y);
    headless->pushMouseButton(true, true, x0, y);
    headless->pushMouseMove(x0 + (to - from) / 2, y);
    headless->pushMouseMove(x0 + (to - from), y);
    headless->pushMouseButton(true, false, x0 + (to - from), y);
  }
  COptions stored() {
    COptions options;
    // A mark that no stored volume has: if there are no stored options, -1 is still there
    // afterwards.
    options.musicVolume = -1;
    platform::setCurrent(headless.get());
    storedValues::readOptions(options);
    platform::setCurrent(nullptr);
    return options;
  }
};

TEST_F(OptionsFlow, SliderPreviewsAtOnceAndCancelRestoresTheStoredOptions) {
  Player player(*headless);
  int previewed = -1, afterCancel = -1, knob = -1, range = 0;
  bool fullScreenAfterCancel = false;
  run({
      {2, [&] { player.options(); }},
      {4,
       [&] {
         knob = dialog().musicBar()->getValue();
         range = sliderRange();
         // A fifth of the range stands for a volume of 20: with a range of 200 the knob goes from
         // 100 to 40, and 40 of 200 is 20 percent. The check allows 1 either way for rounding to
         // whole pixels.
         dragMusicKnob(range / 5);
       }},
      {6,
       [&] {
         // Read before OK or Cancel is clicked, so it shows that the drag alone already changes
         // the running options.
         previewed = objects->options.musicVolume;
         player.clickButton(kOptions, 40, 100, 65);  // full screen off, not kept
       }},
      {8, [&] { player.clickButton(kOptions, 208, 366, 24); }},
      {10,
       [&] {
         EXPECT_EQ(currentScreen(), 0);
         afterCancel = objects->options.musicVolume;
         fullScreenAfterCancel = headless->windowFullScreen();
       }},
  });
  ASSERT_GT(range, 0);
  EXPECT_EQ(knob, range / 2);
  EXPECT_NEAR(previewed, 20, 1);
  EXPECT_EQ(afterCancel, 50);
  EXPECT_TRUE(fullScreenAfterCancel);
  EXPECT_EQ(stored().musicVolume, -1) << "cancel writes nothing";
}

TEST_F(OptionsFlow, OkWritesTheOptionsAndSwitchesTheDisplay) {
  Player player(*headless);
  // Both start as the opposite of what is expected, so a step that never ran can't pass.
  bool before = false, after = true;
  run({
      {2, [&] { player.options(); }},
      {4,
       [&] {
         before = headless->windowFullScreen();
         dragMusicKnob(sliderRange() * 3 / 4);
         player.clickButton(kOptions, 40, 100, 65);  // full screen off
         player.clickButton(kOptions, 40, 136, 65);  // show help off
       }},
      {6,
       [&] {
         shoot("options");
         player.clickButton(kOptions, 40, 366, 22);
       }},
      {8,
       [&] {
         EXPECT_EQ(currentScreen(), 0);
         after = headless->windowFullScreen();
       }},
  });
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  const COptions options = stored();
  EXPECT_NEAR(options.musicVolume, 75, 1);
  // The sound slider was not touched; OK writes the whole set, with the sound at its starting 50.
  EXPECT_EQ(options.soundVolume, 50);
  EXPECT_EQ(options.fullScreen, 0);
  EXPECT_EQ(options.showHelp, 0);
}

TEST_F(OptionsFlow, ChangesSurviveAVisitToTheNameEntryAndTheCredits) {
  platform::setCurrent(headless.get());
  // With a name already stored, the name entry opens with OK enabled, and Return can confirm it
  // without typing.
  EXPECT_TRUE(storedValues::writePlayerName("Eve"));
  platform::setCurrent(nullptr);
  Player player(*headless);
  int knobAfter = -1;
  bool okEnabled = false;
  run({
      {2, [&] { player.options(); }},
      {4,
       [&] {
         dragMusicKnob(10);
         player.clickButton(kOptions, 40, 250, 36);  // change name
       }},
      {6,
       [&] {
         EXPECT_EQ(currentScreen(), 4);
         // Relies on the OK button being the first control of the name dialog.
         okEnabled =
             static_cast<CDialogBox*>(screenSwitch()->dialog(CScreenId::NameEntry)->dialogBox())
                 ->controls()[0]
                 ->isEnabled();
         player.press(13);  // Return with the stored name: back to the options
       }},
      {8,
       [&] {
         EXPECT_EQ(currentScreen(), slotOf(kOptions));
         player.clickButton(kOptions, 208, 250, 43);  // credits
       }},
      {10,
       [&] {
         EXPECT_EQ(currentScreen(), 7);
         player.clickButton(CScreenId::Credits, 94, 300, 30);
       }},
      {12,
       [&] {
         EXPECT_EQ(currentScreen(), slotOf(kOptions));
         knobAfter = dialog().musicBar()->getValue();
       }},
  });
  EXPECT_TRUE(okEnabled);
  // OK was never clicked in the options, so 10 is the unsaved place of the knob, kept through both
  // visits.
  EXPECT_EQ(knobAfter, 10);
}

TEST_F(OptionsFlow, DontShowOnTheHelpPageUnticksShowHelpInTheOptions) {
  platform::setCurrent(headless.get());
  // The stored name lets a new game go straight to the help page, screen 2, with no stop at the
  // name entry.
  EXPECT_TRUE(storedValues::writePlayerName("Fay"));
  platform::setCurrent(nullptr);
  Player player(*headless);
  bool showHelpTicked = true;
  run({
      {2, [&] { player.newGame(); }},
      {4,
       [&] {
         EXPECT_EQ(currentScreen(), 2);
         player.clickButton(CScreenId::Help, kHelpDontShowX, kHelpDontShowY, 65);
       }},
      {6, [&] { player.clickButton(CScreenId::Help, kHelpOkX, kHelpOkY, 30); }},
      {8,
       [&] {
         EXPECT_EQ(currentScreen(), -1);
         player.menu();
       }},
      {10, [&] { player.options(); }},
      {12, [&] { showHelpTicked = dialog().showHelpBox()->isChecked(); }},
  });
  EXPECT_FALSE(showHelpTicked);
  // The options dialog was opened but not confirmed, so the 0 was written by leaving the help
  // page.
  EXPECT_EQ(stored().showHelp, 0);
}

TEST_F(OptionsFlow, SupportAndWebSiteButtonsOpenTheMakersPages) {
  Player player(*headless);
  run({
      {2, [&] { player.options(); }},
      {4,
       [&] {
         player.clickButton(kOptions, 208, 298, 61);
         player.clickButton(kOptions, 40, 298, 28);
       }},
      {6, [] {}},
  });
  // The addresses come in the order of the clicks, support first, though both were pushed in the
  // same step.
  ASSERT_EQ(headless->openedUrls().size(), 2u);
  EXPECT_EQ(headless->openedUrls()[0], std::string(webSiteAddress()) + "/support.html");
  EXPECT_EQ(headless->openedUrls()[1], webSiteAddress());
}

// Smooth edges follow "Display" from the window's first frame, change with the check box on OK
// (and are stored as the new value), and stay as they are on Cancel; the stored "Options" keep
// their bytes.
TEST_F(OptionsFlow, SmoothEdgesAreStoredApartAndAppliedToTheWindow) {
  // When missing is set nothing is written, and stored then holds the value the program is
  // expected to start with, which is true.
  const struct {
    const char* name;
    bool stored;  // none stored when false and missing is set
    bool missing;
    int button;  // 22 OK, 24 Cancel
    bool shownAfter;
  } cases[] = {
      {"nothing stored, turned off", true, true, 22, false},
      {"stored off, turned on", false, false, 22, true},
      {"stored off, cancelled", false, false, 24, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new platform, so neither the store nor the window carries over from the
    // case before.
    headless = platform::createHeadlessPlatform();
    headless->setAudioAvailable(false);
    const std::uint8_t options[12] = {40, 0, 0, 0, 60, 0, 0, 0, 1, 0, 0x5A, 0xA5};
    withStore([&] {
      ASSERT_TRUE(storedValues::setValue(store::Value::Options, options, sizeof options));
      if (!c.missing) {
        ASSERT_TRUE(storedValues::settings().writeDisplay(CDisplayOptions{c.stored}).written());
      }
    });
    Player player(*headless);
    // Each starts as the opposite of its expected value, so a skipped step fails the case.
    bool atStart = !c.stored, boxShown = !c.stored, after = !c.shownAfter;
    run({
        {1, [&] { atStart = headless->windowSmoothEdges(); }},
        {2, [&] { player.options(); }},
        {4,
         [&] {
           boxShown = dialog().smoothEdgesBox()->isChecked();
           player.clickButton(kOptions, 40, 172, 65);
         }},
        {6, [&] { player.clickButton(kOptions, c.button == 22 ? 40 : 208, 366, c.button); }},
        {8, [&] { after = headless->windowSmoothEdges(); }},
    });
    EXPECT_EQ(atStart, c.stored);
    EXPECT_EQ(boxShown, c.stored);
    EXPECT_EQ(after, c.shownAfter);
    withStore([&] {
      CDisplayOptions display;
      const store::Outcome read = storedValues::settings().readDisplay(display);
      // A value is there afterwards if OK wrote it or if the case stored one at the start; a
      // cancelled case with nothing stored would have to find none.
      EXPECT_EQ(read.found(), c.button == 22 || !c.missing);
      EXPECT_EQ(display.smoothEdges, c.shownAfter);
      const auto bytes = storedValues::peek(store::Value::Options);
      ASSERT_TRUE(bytes.has_value());
      EXPECT_EQ((*bytes)[10], 0x5A) << "the bytes kept as read stay as they were";
      EXPECT_EQ((*bytes)[11], 0xA5);
    });
  }
}

}  // namespace
