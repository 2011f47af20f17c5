// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/sound/effects.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "store/settings.h"
#include "tests/toolkit/sound/sound_test_support.h"
#include "toolkit/sound/buffer_manager.h"
#include "toolkit/sound/testing/sound_writers.h"

namespace {

// One point on the volume curve. The attenuation is in hundredths of a decibel, so the amplitude
// factor is 10^(attenuation / 2000): -531 at 50 percent gives about 0.54, and -14 at 100 percent
// about 0.98.
struct CurveCase {
  int percent;
  std::int32_t attenuation;
};

class VolumeCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(VolumeCurveTest, PercentToAttenuation) {
  EXPECT_EQ(percentToAttenuation(GetParam().percent), GetParam().attenuation);
}

INSTANTIATE_TEST_SUITE_P(TellingValues, VolumeCurveTest,
                         ::testing::Values(CurveCase{0, -10000}, CurveCase{1, -5555},
                                           CurveCase{5, -2871}, CurveCase{10, -2015},
                                           CurveCase{25, -1122}, CurveCase{50, -531},
                                           CurveCase{75, -224}, CurveCase{100, -14},
                                           // Stored percentages outside 0..100 stay in range.
                                           CurveCase{-20, -10000}, CurveCase{250, -14}),
                         [](const auto& testInfo) {
                           const int p = testInfo.param.percent;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so -20 becomes "minus20".
                           return (p < 0 ? "minus" : "") + std::to_string(std::abs(p));
                         });

// Neighbouring percentages may share an attenuation; only a drop from one to the next fails.
TEST(VolumeCurve, NeverGetsQuieterAsThePercentGrows) {
  for (int p = 1; p <= 100; ++p)
    EXPECT_GE(percentToAttenuation(p), percentToAttenuation(p - 1)) << p;
}

// The four effect files in a data folder of the test's own, each a constant level so that
// what comes out tells which effect played and how loud.
class EffectsTest : public ::testing::Test {
 protected:
  // No sound engine is made here, so each test decides whether one exists when it calls
  // loadEffects.
  void SetUp() override {
    folder_ = sound_test::makeTempFolder("mealgrid-effects");
    ASSERT_FALSE(folder_.empty());
    std::filesystem::create_directories(folder_ / "res" / "sound");
    const char* names[] = {"adjustsound.wav", "eat.wav",
                           "levelcomplete.wav"};  // levelbegin is missing
    for (int n = 0; n < 3; ++n) {
      // Levels are 1000, 2000 and 3000 in the order of names, each lasting 4410 samples, 0.1 s at
      // 44100 Hz.
      const std::vector<std::int16_t> level(4410, static_cast<std::int16_t>(1000 * (n + 1)));
      ASSERT_TRUE(sound_testing::writeFile(
          folder_ / "res" / "sound" / names[n],
          sound_testing::waveBytes(1, 44100, 16, sound_testing::littleEndian(level))));
    }
    const char* old = std::getenv("MEALGRID_DATA_DIR");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    oldDataDir_ = old ? old : "";
    setenv("MEALGRID_DATA_DIR", folder_.c_str(), 1);
    // Registered by address, so a test changes the volume just by writing to options_.
    setSoundOptions(&options_);
  }
  void TearDown() override {
    // Withdraws the pointer before options_ is destroyed with the fixture.
    setSoundOptions(nullptr);
    setenv("MEALGRID_DATA_DIR", oldDataDir_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  std::string oldDataDir_;
  COptions options_;
};

TEST_F(EffectsTest, EffectsPlayAtTheEffectsVolumeAndOverlapThemselves) {
  sound_test::HeadlessSound sound;
  ASSERT_NE(sound.engine(), nullptr);
  // The engine must exist by now, or every effect id stays 0.
  loadEffects();
  ASSERT_NE(effectSoundId(CSoundEffect::VolumeAdjusted), 0);
  ASSERT_NE(effectSoundId(CSoundEffect::LevelComplete), 0);
  EXPECT_EQ(effectSoundId(CSoundEffect::LevelBegins), 0);  // its file is missing

  options_.soundVolume = 100;
  playEffect(CSoundEffect::LevelComplete);
  // 3000 * 10^(-0.007) is about 2952.
  EXPECT_NEAR(sound.pull(100)[0], 3000 * std::pow(10.0, -14 / 2000.0), 1);
  // Still playing: a second copy starts over the first.
  playEffect(CSoundEffect::LevelComplete);
  // Only 100 of the 4410 frames have been pulled, so both copies sound and their levels add up to
  // about 5904.
  EXPECT_NEAR(sound.pull(100)[0], 6000 * std::pow(10.0, -14 / 2000.0), 2);

  // One second outlasts both copies, so the next level measured belongs to the new effect alone.
  sound.pull(44100);
  options_.soundVolume = 50;
  playEffect(CSoundEffect::ItemsEaten);
  // 2000 * 0.54 is about 1085.
  EXPECT_NEAR(sound.pull(100)[0], 2000 * std::pow(10.0, -531 / 2000.0), 1);
  sound.pull(44100);

  // At volume 0 the effect is silent but plays: the next acquire finds its buffer busy.
  options_.soundVolume = 0;
  playEffect(CSoundEffect::VolumeAdjusted);
  EXPECT_EQ(sound.pull(100)[0], 0);
  VX_BufferManager manager;
  VX_SoundHandle handle;
  manager.acquire(effectSoundId(CSoundEffect::VolumeAdjusted), handle);
  // Index 0 would mean the muted effect had never taken its buffer.
  EXPECT_EQ(handle.index, 1);
  manager.release(handle);

  // Missing and unknown effects play nothing.
  options_.soundVolume = 100;
  playEffect(CSoundEffect::LevelBegins);
  playEffect(static_cast<CSoundEffect>(4));
  playEffect(static_cast<CSoundEffect>(-1));
  sound.pull(44100);
  EXPECT_EQ(sound_test::peak(sound.pull(100), 0, 100), 0);
}

// The fixture's files are present, so the zero ids come from the absent engine; the final
// playEffect only has to return.
TEST_F(EffectsTest, WithoutASoundEngineNothingLoadsOrPlays) {
  loadEffects();
  for (int n = 0; n < kSoundEffects; ++n) EXPECT_EQ(effectSoundId(static_cast<CSoundEffect>(n)), 0);
  playEffect(CSoundEffect::ItemsEaten);
}

}  // namespace
