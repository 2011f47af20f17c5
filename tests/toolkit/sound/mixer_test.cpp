// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/sound/mixer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Samples = std::vector<std::int16_t>;

// Mono 16-bit buffers at the output rate, so every output frame is one buffer frame.
class MixerTest : public ::testing::Test {
 protected:
  // Sizes go to the mixer in bytes, and a mono 16-bit frame takes two, hence the doubling here and
  // in write.
  std::unique_ptr<VX_MixBuffer> make(std::uint32_t frames) {
    std::unique_ptr<VX_MixBuffer> buffer;
    EXPECT_EQ(mixer_->createBuffer(frames * 2, pcmFormat(1, 44100, 16), buffer), VX_SOUND_OK);
    return buffer;
  }
  // Writes values as consecutive frames from frame on, wrapping at the end.
  void write(VX_MixBuffer& buffer, std::uint32_t frame, const std::vector<std::int16_t>& values) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    std::uint32_t n1 = 0;
    std::uint32_t n2 = 0;
    // An ASSERT in this void helper leaves only the helper, so the calling test runs on after a
    // failure.
    ASSERT_EQ(
        buffer.lock(frame * 2, static_cast<std::uint32_t>(values.size() * 2), &p1, &n1, &p2, &n2),
        VX_SOUND_OK);
    ASSERT_EQ(n1 + n2, values.size() * 2);
    std::memcpy(p1, values.data(), n1);
    // The second part exists only when the range wraps; n1 counts bytes, so the source is stepped
    // as bytes, not as samples.
    if (n2) std::memcpy(p2, reinterpret_cast<const std::uint8_t*>(values.data()) + n1, n2);
    ASSERT_EQ(buffer.unlock(p1, n1, p2, n2), VX_SOUND_OK);
  }
  // Output is interleaved stereo, so the left sample of frame i sits at 2 * i; playback goes on
  // from where the previous call stopped.
  Samples render(int frames) {
    Samples out(static_cast<std::size_t>(2 * frames));
    mixer_->render(out.data(), frames);
    return out;
  }
  std::shared_ptr<VX_Mixer> mixer_ = VX_Mixer::create(44100);
};

TEST_F(MixerTest, ALockAcrossTheEndWrapsIntoTheStart) {
  auto buffer = make(8);
  // Four frames from 6 start at byte 12 of a 16-byte buffer: the first part takes 4 bytes (1, 2)
  // and the second the other 4 (3, 4) at the start.
  write(*buffer, 6, {1, 2, 3, 4});  // frames 6, 7, then 0, 1
  buffer->play(true);
  const Samples out = render(10);
  const std::vector<int> left = {3, 4, 0, 0, 0, 0, 1, 2, 3, 4};
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(out[2 * i], left[i]) << i;
}

TEST_F(MixerTest, LockRefusesBadRangesAndASecondLock) {
  auto buffer = make(8);
  void* p1 = nullptr;
  void* p2 = nullptr;
  std::uint32_t n1 = 0;
  std::uint32_t n2 = 0;
  // The buffer holds 16 bytes, so offset 16 is already outside and 18 bytes are too many. The
  // range 12 + 8 would wrap, which is refused when the caller gives no pointers for the second
  // part.
  EXPECT_EQ(buffer->lock(16, 2, &p1, &n1, &p2, &n2), VX_SOUND_INVALIDPARAM);
  EXPECT_EQ(buffer->lock(0, 18, &p1, &n1, &p2, &n2), VX_SOUND_INVALIDPARAM);
  EXPECT_EQ(buffer->lock(12, 8, &p1, &n1, nullptr, nullptr), VX_SOUND_INVALIDPARAM);
  ASSERT_EQ(buffer->lock(0, 4, &p1, &n1, &p2, &n2), VX_SOUND_OK);
  void* q = nullptr;
  std::uint32_t m = 0;
  EXPECT_EQ(buffer->lock(8, 4, &q, &m, nullptr, nullptr), VX_SOUND_INVALIDCALL);
  EXPECT_EQ(buffer->unlock(p1, n1, p2, n2), VX_SOUND_OK);
  EXPECT_EQ(buffer->unlock(p1, n1, p2, n2), VX_SOUND_INVALIDCALL);
}

TEST_F(MixerTest, NotificationsFireAsThePositionPassesTheirOffsets) {
  auto buffer = make(1000);
  VX_SoundEvent half;
  VX_SoundEvent start;
  VX_SoundEvent stopped;
  // Offsets are bytes: 1000 is frame 500, so 499 frames stop at byte 998 and one more reaches it.
  // A successful tryWait uses the signal up.
  ASSERT_EQ(buffer->setNotifications({{1000, &half}, {0, &start}, {kNotifyOnStop, &stopped}}),
            VX_SOUND_OK);
  buffer->play(true);
  render(499);
  EXPECT_FALSE(half.tryWait());
  EXPECT_FALSE(start.tryWait());  // starting at 0 does not pass 0
  render(1);
  EXPECT_TRUE(half.tryWait());
  render(500);
  EXPECT_TRUE(start.tryWait());  // the wrap
  EXPECT_FALSE(half.tryWait());
  EXPECT_FALSE(stopped.tryWait());
  buffer->stop();
  EXPECT_TRUE(stopped.tryWait());
  buffer->stop();  // already stopped: no second signal
  EXPECT_FALSE(stopped.tryWait());

  // A buffer that plays once signals its stop at its end.
  buffer->setPosition(1500);
  // Byte 1500 is frame 750, which leaves 250 frames, so 600 rendered frames run past the end.
  buffer->play(false);
  render(600);
  EXPECT_TRUE(stopped.tryWait());
  EXPECT_EQ(buffer->status(), 0u);
}

TEST_F(MixerTest, DuplicatesShareTheSamplesAndOutliveTheOriginal) {
  auto original = make(4);
  write(*original, 0, {100, 200, 300, 400});
  std::unique_ptr<VX_MixBuffer> copy;
  ASSERT_EQ(mixer_->duplicate(*original, copy), VX_SOUND_OK);
  copy->play(false);
  original.reset();
  // The copy plays once, so frame 4 is past its end and silent; a looping one would give 100 again
  // there.
  const Samples out = render(5);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[6], 400);
  EXPECT_EQ(out[8], 0);
}

TEST_F(MixerTest, RefusesFormatsItCannotMix) {
  std::unique_ptr<VX_MixBuffer> buffer;
  EXPECT_EQ(mixer_->createBuffer(100, pcmFormat(3, 44100, 16), buffer), VX_SOUND_BADFORMAT);
  EXPECT_EQ(mixer_->createBuffer(100, pcmFormat(1, 44100, 24), buffer), VX_SOUND_BADFORMAT);
  EXPECT_EQ(mixer_->createBuffer(100, pcmFormat(1, 0, 16), buffer), VX_SOUND_BADFORMAT);
  EXPECT_EQ(mixer_->createBuffer(0, pcmFormat(1, 44100, 16), buffer), VX_SOUND_INVALIDPARAM);
  EXPECT_EQ(buffer, nullptr);
}

}  // namespace
