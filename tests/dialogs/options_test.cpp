// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/options_values.h"
#include "tests/dialogs/fake_shell_host.h"

namespace {

// The two expected values are listed apart because the way back need not give the first
// percentage: over a range of 70, 33 % becomes 2310 / 100 = 23, and 2300 / 70 gives 32.
struct SliderCase {
  const char* name;
  int trackWidth;
  int percent;
  int slider;        // percentToSlider(percent)
  int percentAgain;  // sliderToPercent(slider)
};

class SliderScale : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderScale, ConvertsWithIntegerDivisions) {
  const SliderCase& c = GetParam();
  // The expected values fit a range 24 less than the track's width, 224 giving 200 and 94 giving
  // 70. For widths of 24 and 0 both conversions must give 0.
  const int range = sliderRange(c.trackWidth);
  EXPECT_EQ(percentToSlider(c.percent, range), c.slider);
  // The listed slider value goes in, not the result of the line above, so each conversion is
  // checked by itself.
  EXPECT_EQ(sliderToPercent(c.slider, range), c.percentAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SliderScale,
    ::testing::Values(SliderCase{"Half", 224, 50, 100, 50}, SliderCase{"Full", 224, 100, 200, 100},
                      SliderCase{"RoundsDownAndLosesOne", 94, 33, 23, 32},
                      SliderCase{"Zero", 224, 0, 0, 0},
                      SliderCase{"TrackNoWiderThanKnob", 24, 50, 0, 0},
                      SliderCase{"MissingTrack", 0, 70, 0, 0},
                      // A stored volume far out of range multiplies past 32 bits.
                      SliderCase{"HugeStoredVolume", 224, 30000000, 60000000, 30000000},
                      SliderCase{"HugeNegativeVolume", 224, -30000000, -60000000, -30000000}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(DialogTest, MusicPreviewAppliesEveryChangeAndSoundPreviewPlaysTheAdjustingSound) {
  const int range = 200;
  EXPECT_TRUE(previewMusic(host, 40, range));
  // 41 * 100 / 200 is 20 again once the fraction is dropped, so nothing changes and no second
  // volume is recorded.
  EXPECT_FALSE(previewMusic(host, 41, range));  // still 20 %
  EXPECT_TRUE(previewMusic(host, 60, range));
  EXPECT_EQ(host.musicVolumes, (std::vector<int>{20, 30}));
  EXPECT_EQ(host.opts.musicVolume, 30);

  EXPECT_FALSE(previewSound(host, 100, range));  // 50 % already
  EXPECT_TRUE(previewSound(host, 180, range));
  EXPECT_EQ(host.effects, std::vector<CSoundEffect>{CSoundEffect::VolumeAdjusted});
  EXPECT_EQ(host.opts.soundVolume, 90);
}

TEST_F(DialogTest, CancelRestoresTheStoredOptionsButNotTheMusicVolume) {
  COptions stored;
  stored.musicVolume = 80;
  stored.fullScreen = 0;
  EXPECT_TRUE(host.settings().writeOptions(stored).written());
  host.opts = stored;
  previewMusic(host, 20, 200);
  host.opts.fullScreen = 1;
  cancelOptions(host);
  EXPECT_EQ(host.opts.musicVolume, 80);
  EXPECT_EQ(host.opts.fullScreen, 0);
  // The single entry is the preview's 20 of 200, or 10 %: cancelling puts the option back to 80
  // without setting the volume again.
  EXPECT_EQ(host.musicVolumes, std::vector<int>{10});
  EXPECT_EQ(host.current, CScreenId::MainMenu);
  COptions after;
  // Reading the settings back shows that the preview changed only the options in memory.
  ASSERT_TRUE(host.settings().readOptions(after).found());
  EXPECT_EQ(after.musicVolume, 80);
}

TEST_F(DialogTest, OkWritesAppliesTheModeReturnsToTheMenuThenSetsTheVolume) {
  host.current = CScreenId::Options;
  // Slider positions 150 and 50 of 200 stand for 75 % and 25 %.
  COptionsView edits{150, 50, false, false};
  acceptOptions(host, edits, 200);
  COptions after;
  ASSERT_TRUE(host.settings().readOptions(after).found());
  EXPECT_EQ(after.musicVolume, 75);
  EXPECT_EQ(after.soundVolume, 25);
  EXPECT_EQ(after.showHelp, 0);
  EXPECT_EQ(after.fullScreen, 0);
  EXPECT_EQ(host.fullScreenApplied, std::vector<bool>{false});
  EXPECT_EQ(host.current, CScreenId::MainMenu);
  EXPECT_EQ(host.musicVolumes, std::vector<int>{75});
}

TEST_F(DialogTest, CancelWithNothingStoredDropsTheEditsForTheDefaults) {
  // Both edits differ from the defaults, 50 and 1, so the checks below prove that they were
  // replaced.
  host.opts.musicVolume = 3;
  host.opts.fullScreen = 0;
  cancelOptions(host);
  EXPECT_EQ(host.opts.musicVolume, 50);
  EXPECT_EQ(host.opts.fullScreen, 1);
}

TEST_F(DialogTest, ViewFallsBackToDefaultsWhenNothingIsStored) {
  const COptionsView view = optionsViewFor(storedOptionsOrDefaults(host), 200);
  EXPECT_EQ(view.musicSlider, 100);
  EXPECT_EQ(view.soundSlider, 100);
  EXPECT_TRUE(view.showHelp);
  EXPECT_TRUE(view.fullScreen);
}

}  // namespace
