// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/sound/buffer_manager.h"

#include <gtest/gtest.h>

#include "tests/toolkit/sound/sound_test_support.h"
#include "toolkit/sound/engine.h"
#include "toolkit/sound/mixer.h"
#include "toolkit/sound/sound_file.h"
#include "toolkit/sound/testing/sound_writers.h"

namespace {

using sound_test::HeadlessSound;
using sound_test::Samples;
using namespace sound_testing;

// Plays small hand-made waves through the sound engine on a headless output and checks the samples
// that come out. A sound is loaded for an id, acquired as a handle, given a volume, played and
// released; the test then pulls frames, which also moves time on. The managers are short-lived
// objects that share the engine's sounds, so an id loaded through one can be acquired through
// another. Pulled samples are stereo pairs, so out[2 * n] is the left sample of frame n.
std::int32_t load(const std::vector<std::uint8_t>& wave) {
  const VX_SoundFile file(wave.data(), wave.size());
  return VX_BufferManager().loadSound(file, false);
}

// A 16-bit mono sound holding one value throughout: what comes out shows every overlap.
std::vector<std::uint8_t> constantWave(int frames, std::int16_t value) {
  // At 44100 Hz, the rate of the output, one frame of the wave is one frame pulled, so ends can be
  // counted directly.
  return waveBytes(
      1, 44100, 16,
      littleEndian(std::vector<std::int16_t>(static_cast<std::size_t>(frames), value)));
}

// Volume is set before play so that the first frame already has it. The handle is released while
// the sound still runs, and the sound goes on. The returned copy is meant only for looking at its
// index.
VX_SoundHandle playOnce(std::int32_t id, std::int32_t attenuation = 0) {
  VX_BufferManager manager;
  VX_SoundHandle handle;
  manager.acquire(id, handle);
  if (!manager.isPlaying(handle)) {
    manager.setVolume(handle, attenuation);
    manager.play(handle);
  }
  manager.release(handle);
  return handle;
}

class BufferManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(sound_.engine(), nullptr); }
  HeadlessSound sound_;
};

struct VolumeCase {
  const char* name;
  std::int32_t attenuation;
  int expectedPeak;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw bytes
// when a test fails.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class ToneVolumeTest : public BufferManagerTest,
                       public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(ToneVolumeTest, FullScaleToneComesOutAtTheAttenuatedAmplitude) {
  const VolumeCase& c = GetParam();
  const std::int32_t id =
      load(waveBytes(2, 44100, 16, littleEndian(sine(44100, 2, 44100, 1000.0, 32767.0))));
  ASSERT_NE(id, 0);
  playOnce(id, c.attenuation);
  const Samples out = sound_.pull(44100);
  EXPECT_NEAR(sound_test::peak(out, 0, 44100, 0), c.expectedPeak, 2);
  EXPECT_NEAR(sound_test::peak(out, 0, 44100, 1), c.expectedPeak, 2);
}

// Attenuation is in hundredths of a decibel: -600 is -6 dB, and 32767 * 10^(-6/20) is about 16422.
// Values above 0 or below -10000 act like the nearest end of the range.
INSTANTIATE_TEST_SUITE_P(Attenuations, ToneVolumeTest,
                         ::testing::Values(VolumeCase{"FullVolume", 0, 32767},
                                           VolumeCase{"Minus6dB", -600, 16422},
                                           VolumeCase{"Silence", -10000, 0},
                                           VolumeCase{"AboveZeroIsClampedToFull", 200, 32767},
                                           VolumeCase{"BelowSilenceIsClampedToSilence", -20000, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BufferManagerTest, EightBitMonoAtHalfRatePlaysAtItsPitchAndLength) {
  // Half a second of a 441 Hz tone at 22050 Hz.
  const Samples tone = sine(11025, 1, 22050, 441.0, 100.0);
  std::vector<std::uint8_t> bytes;
  // 8-bit waves are unsigned around 128, so the tone swings between about 28 and 228.
  for (std::int16_t v : tone) bytes.push_back(static_cast<std::uint8_t>(128 + v));
  const std::int32_t id = load(waveBytes(1, 22050, 8, bytes));
  ASSERT_NE(id, 0);
  playOnce(id);
  const Samples out = sound_.pull(44100);
  // 0.5 s of output at 44100 Hz, then silence.
  EXPECT_NEAR(sound_test::lastLoudFrame(out, 256 * 20), 22050, 60);
  EXPECT_EQ(sound_test::peak(out, 22100, 44100), 0);
  // 441 Hz for half a second: about 220 cycles; both channels carry the mono sound.
  EXPECT_NEAR(sound_test::risingCrossings(out, 0, 22050, 0), 220, 2);
  EXPECT_EQ(sound_test::channel(out, 0, 22050, 0), sound_test::channel(out, 0, 22050, 1));
  // An 8-bit step becomes 256 in 16 bits, so 100 gives 25600; the tolerance is a little over two
  // such steps.
  EXPECT_NEAR(sound_test::peak(out, 0, 22050), 100 * 256, 600);
}

TEST_F(BufferManagerTest, OverlappingPlaysSaturateInsteadOfWrapping) {
  const std::int32_t id = load(constantWave(1000, 20000));
  playOnce(id);
  playOnce(id);
  const std::int32_t negative = load(constantWave(1000, -20000));
  playOnce(negative);
  playOnce(negative);
  playOnce(negative);
  // All five sounds start on the same frame. Clamping after each addition, in play order, would
  // give 32767 - 60000 = -27233, so the sum has to be kept wide and clamped once.
  const Samples out = sound_.pull(500);
  // 40000 - 60000 = -20000 exactly; each sum alone would leave the 16-bit range.
  EXPECT_EQ(out[0], -20000);

  const std::int32_t loud = load(constantWave(1000, 30000));
  // Runs out the 500 frames left of the first sounds so that only the loud ones are mixed next.
  sound_.pull(1000);
  playOnce(loud);
  playOnce(loud);
  // The sum of 60000 is held at 32767; cut to 16 bits it would be -5536.
  const Samples clipped = sound_.pull(100);
  EXPECT_EQ(clipped[0], 32767);
  EXPECT_EQ(clipped[1], 32767);
}

TEST_F(BufferManagerTest, PlaysWithinMillisecondsOverlapInThreeBuffersLaterPlaysReuseThem) {
  const std::int32_t id = load(constantWave(2000, 1000));
  EXPECT_EQ(playOnce(id).index, 0);
  sound_.pull(100);
  EXPECT_EQ(playOnce(id).index, 1);
  sound_.pull(100);
  EXPECT_EQ(playOnce(id).index, 2);
  // The plays began at frames 0, 100 and 200, and this pull starts at 200, so they end at its
  // frames 1800, 1900 and 2000.
  const Samples overlap = sound_.pull(2000);
  EXPECT_EQ(overlap[2 * 0], 3000);     // all three at once
  EXPECT_EQ(overlap[2 * 1850], 2000);  // the first has ended
  EXPECT_EQ(overlap[2 * 1950], 1000);  // only the last is left
  sound_.pull(1000);
  // Finished buffers are taken again; the stack keeps its three.
  EXPECT_EQ(playOnce(id).index, 0);
  EXPECT_EQ(playOnce(id).index, 1);
  EXPECT_EQ(playOnce(id).index, 2);
  EXPECT_EQ(sound_.pull(10)[0], 3000);
}

TEST_F(BufferManagerTest, TheWholeSoundIsHeardToItsLastSample) {
  // 8-bit mono of 1000 bytes and 16-bit mono of 1000 bytes: nothing at the end is silenced.
  const std::int32_t wide = load(constantWave(500, 8000));
  const std::int32_t narrow =
      load(waveBytes(1, 44100, 8, std::vector<std::uint8_t>(1000, 128 + 50)));
  playOnce(wide);
  Samples out = sound_.pull(1200);
  EXPECT_EQ(out[2 * 499], 8000);
  EXPECT_EQ(out[2 * 500], 0);
  // The wide sound has ended, so the narrow one is heard alone; its 1000 bytes are 1000 frames,
  // each 50 * 256 = 12800.
  playOnce(narrow);
  out = sound_.pull(1200);
  EXPECT_EQ(out[2 * 950], 50 * 256);
  EXPECT_EQ(out[2 * 999], 50 * 256);
  EXPECT_EQ(out[2 * 1000], 0);
}

TEST_F(BufferManagerTest, UnknownSoundGivesAnEmptyHandleThatDoesNothing) {
  const std::int32_t id = load(constantWave(1000, 1000));
  VX_BufferManager manager;
  // Filled with 7s to show that acquire clears a handle even when it finds nothing.
  VX_SoundHandle handle{7, 7, 7};
  manager.acquire(id + 100, handle);
  EXPECT_EQ(handle.soundId, 0);
  EXPECT_FALSE(manager.isPlaying(handle));
  EXPECT_NE(manager.setVolume(handle, 0), 0);
  EXPECT_NE(manager.play(handle), 0);
  manager.release(handle);
  EXPECT_EQ(sound_test::peak(sound_.pull(500), 0, 500), 0);
  // A handle whose tag or index names no buffer does nothing either.
  VX_SoundHandle real;
  manager.acquire(id, real);
  ASSERT_EQ(real.soundId, id);
  // The fields are soundId, tag and index; each of the two calls spoils one of them.
  EXPECT_NE(manager.play({id, real.tag + 1, real.index}), 0);
  EXPECT_NE(manager.play({id, real.tag, real.index + 5}), 0);
  EXPECT_EQ(sound_test::peak(sound_.pull(500), 0, 500), 0);
}

TEST_F(BufferManagerTest, LoadingOneFileTwiceGivesOneStack) {
  const std::vector<std::uint8_t> wave = constantWave(100, 1);
  const VX_SoundFile file(wave.data(), wave.size());
  VX_BufferManager manager;
  const std::int32_t first = manager.loadSound(file, false);
  EXPECT_EQ(manager.loadSound(file, false), first);
  // The tag of the next sound counts the stacks made before it.
  VX_SoundHandle handle;
  manager.acquire(first, handle);
  const std::int32_t firstTag = handle.tag;
  manager.release(handle);
  // load() makes a new VX_SoundFile of the same bytes. It gets a stack of its own, so a sound is
  // known by its file object and not by its content.
  const std::int32_t other = load(wave);
  manager.acquire(other, handle);
  EXPECT_EQ(handle.tag, firstTag + 1);
}

TEST_F(BufferManagerTest, CompressedSamplesAreNotPlayedAsNoise) {
  std::vector<std::uint8_t> wave = constantWave(100, 1000);
  // Byte 20 follows the 12-byte RIFF header and the 8-byte chunk header. The file still parses, so
  // the refusal comes from loadSound.
  wave[20] = 2;  // the format tag of an ADPCM file
  const VX_SoundFile file(wave.data(), wave.size());
  ASSERT_TRUE(file);
  EXPECT_EQ(VX_BufferManager().loadSound(file, false), 0);
}

TEST_F(BufferManagerTest, ExtensibleFormatWithPcmSamplesPlays) {
  // The same 16-bit mono sound under the extensible tag: 22 extra bytes ending in the PCM GUID.
  std::vector<std::uint8_t> wave = constantWave(100, 1234);
  std::vector<std::uint8_t> fmt(wave.begin() + 20, wave.begin() + 36);
  fmt[0] = 0xFE;
  fmt[1] = 0xFF;
  // The leading 22 counts what follows it, so the chunk body grows to 16 + 24 = 40 bytes.
  const std::uint8_t extra[] = {22,   0,    16,   0,    4,    0,    0,    0,
                                0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  fmt.insert(fmt.end(), std::begin(extra), std::end(extra));
  std::vector<std::uint8_t> data(wave.begin() + 36, wave.end());
  std::vector<std::uint8_t> file = {'R',
                                    'I',
                                    'F',
                                    'F',
                                    0,
                                    0,
                                    0,
                                    0,
                                    'W',
                                    'A',
                                    'V',
                                    'E',
                                    'f',
                                    'm',
                                    't',
                                    ' ',
                                    static_cast<std::uint8_t>(fmt.size()),
                                    0,
                                    0,
                                    0};
  file.insert(file.end(), fmt.begin(), fmt.end());
  file.insert(file.end(), data.begin(), data.end());
  // The RIFF size leaves out the first 8 bytes, the tag and the size itself; it stays 0 until the
  // whole length is known.
  const std::uint32_t riffSize = static_cast<std::uint32_t>(file.size() - 8);
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
  const std::int32_t id = load(file);
  ASSERT_NE(id, 0);
  playOnce(id);
  EXPECT_EQ(sound_.pull(10)[0], 1234);
  // Another sub-format under the same tag is refused.
  file[20 + 16 + 8] = 0x03;  // IEEE float
  // Offset 44 is the fmt body at 20, its 16 plain bytes and 8 of the extra ones, which is where
  // the GUID starts.
  EXPECT_EQ(load(file), 0);
}

TEST_F(BufferManagerTest, AFormatTheMixerCannotPlayLeavesAStackWithoutBuffers) {
  // 24-bit samples load under their id, but no buffer is made and nothing plays.
  std::vector<std::uint8_t> wave = waveBytes(1, 44100, 24, std::vector<std::uint8_t>(300, 0x40));
  const VX_SoundFile file(wave.data(), wave.size());
  // Unlike the compressed file above, this one gets its id; the failure shows in the engine's last
  // error and in the empty handle from acquire.
  const std::int32_t id = VX_BufferManager().loadSound(file, false);
  EXPECT_EQ(id, file.soundId());
  EXPECT_STREQ(sound_.engine()->lastError(), "DSERR_BADFORMAT");
  VX_SoundHandle handle;
  VX_BufferManager().acquire(id, handle);
  EXPECT_EQ(handle.soundId, 0);
}

// A plain TEST without the fixture, so no headless engine is set up for it.
TEST(BufferManagerWithoutEngine, EveryOperationDoesNothing) {
  const std::vector<std::uint8_t> wave = constantWave(100, 1);
  const VX_SoundFile file(wave.data(), wave.size());
  VX_BufferManager manager;
  EXPECT_EQ(manager.loadSound(file, false), 0);
  VX_SoundHandle handle;
  manager.acquire(file.soundId(), handle);
  EXPECT_EQ(handle.soundId, 0);
  EXPECT_FALSE(manager.isPlaying(handle));
}

TEST(SoundEngine, WithoutAudioOutputThereIsNoEngine) {
  auto headless = platform::createHeadlessPlatform();
  headless->setAudioAvailable(false);
  // Only the raw pointer is passed; headless still owns the platform, so the current one is reset
  // below before it is destroyed.
  platform::setCurrent(headless.get());
  EXPECT_EQ(createSoundEngine(nullptr, 2, 44100, 16), nullptr);
  EXPECT_EQ(currentSoundEngine(), nullptr);
  platform::setCurrent(nullptr);
  EXPECT_EQ(createSoundEngine(nullptr, 2, 44100, 16), nullptr);
}

TEST(SoundEngine, ErrorNames) {
  EXPECT_STREQ(errorName(VX_SOUND_BADFORMAT), "DSERR_BADFORMAT");
  EXPECT_STREQ(errorName(VX_SOUND_UNINITIALIZED), "DSERR_UNINITIALIZED");
  EXPECT_STREQ(errorName(VX_SOUND_UNSUPPORTED), "DSERR_UNSUPPORTED");
  EXPECT_STREQ(errorName(12345), "Unknown Error");
  // Success has no name of its own, so a caller has to check the code before naming it.
  EXPECT_STREQ(errorName(VX_SOUND_OK), "Unknown Error");
}

}  // namespace
