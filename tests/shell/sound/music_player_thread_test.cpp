// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/sound/music_player.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "shell/sound/effects.h"
#include "store/settings.h"
#include "tests/toolkit/sound/sound_test_support.h"
#include "toolkit/sound/testing/sound_writers.h"

namespace {

using sound_test::Samples;

constexpr int kHalfFrames = CMusicPlayer::kHalfBytes / 4;
constexpr int kStep = 512;  // frames pulled at a time, as an audio device would
constexpr int kToneAFrames = 57330;
constexpr int kShortFrames = 4410;
// A hand-over a listener does not hear as a gap.
constexpr std::size_t kLongestGapFrames = 44100 * 20 / 1000;

std::filesystem::path g_folder;
std::atomic<int> g_toneBStarts{0};

std::string track(const char* name) { return (g_folder / name).string(); }

void startToneB() {
  ++g_toneBStarts;
  startMusic(track("b.ogg").c_str(), nullptr);
}
void startShort() { startMusic(track("short.ogg").c_str(), startToneB); }
void startShortLooping() { startMusic(track("short.ogg").c_str(), startShortLooping); }
void startEmptyLooping() { startMusic(track("empty.ogg").c_str(), startEmptyLooping); }
void startToneA() { startMusic(track("a.ogg").c_str(), startToneB); }
void startToneALooping() { startMusic(track("a.ogg").c_str(), startToneALooping); }

// The longest run of frames in [from, to) where both channels stay within the threshold: the
// silence a listener hears between two tracks (a loud tone is near zero for a frame at most).
std::size_t longestQuietRun(const Samples& s, std::size_t from, std::size_t to,
                            int threshold = 300) {
  std::size_t best = 0, run = 0;
  to = std::min(to, s.size() / 2);
  for (std::size_t i = from; i < to; ++i) {
    const bool quiet = std::abs(s[2 * i]) <= threshold && std::abs(s[2 * i + 1]) <= threshold;
    run = quiet ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

class MusicPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_folder = sound_test::makeTempFolder("mealgrid-music");
    ASSERT_FALSE(g_folder.empty());
    using sound_testing::sine;
    using sound_testing::writeOggVorbis;
    // 0.1 s at 440 Hz, well inside one half of the stream.
    ASSERT_TRUE(writeOggVorbis(g_folder / "short.ogg", sine(kShortFrames, 2, 44100, 440.0, 16000.0),
                               2, 44100));
    ASSERT_TRUE(
        writeOggVorbis(g_folder / "long.ogg", sine(3 * 44100, 2, 44100, 440.0, 16000.0), 2, 44100));
    ASSERT_TRUE(
        writeOggVorbis(g_folder / "b.ogg", sine(44100, 2, 44100, 1320.0, 16000.0), 2, 44100));
    // 1.3 s, a length that fills no whole number of stream halves, ending on a higher tone so
    // that a cut end shows.
    Samples a = sine(kToneAFrames - 8820, 2, 44100, 440.0, 16000.0);
    const Samples ending = sine(8820, 2, 44100, 880.0, 16000.0);
    a.insert(a.end(), ending.begin(), ending.end());
    ASSERT_TRUE(writeOggVorbis(g_folder / "a.ogg", a, 2, 44100));
    ASSERT_TRUE(
        writeOggVorbis(g_folder / "mono.ogg", sine(44100, 1, 44100, 440.0, 16000.0), 1, 44100));
    ASSERT_TRUE(writeOggVorbis(g_folder / "empty.ogg", {}, 2, 44100));
    ASSERT_TRUE(
        sound_testing::writeFile(g_folder / "garbage.ogg", std::vector<std::uint8_t>(5000, 'g')));
    std::filesystem::create_directory(g_folder / "folder.ogg");
    ASSERT_EQ(::mkfifo((g_folder / "pipe.ogg").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", g_folder / "device.ogg");
    // Three quarters of a three-second track: it plays what it has.
    std::ifstream whole(g_folder / "long.ogg", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(whole)),
                                    std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() * 3 / 4);
    ASSERT_TRUE(sound_testing::writeFile(g_folder / "cut.ogg", bytes));
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(g_folder); }

  void SetUp() override {
    ASSERT_NE(sound_->engine(), nullptr);
    options_.musicVolume = 100;
    setSoundOptions(&options_);
    g_toneBStarts = 0;
    player_ = std::make_unique<CMusicPlayer>(sound_->engine()->engine(), 44100);
  }
  void TearDown() override {
    player_.reset();
    setSoundOptions(nullptr);
  }

  // Waits until the music thread has caught up with what was pulled.
  void waitIdle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!player_->isIdle()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the music thread never settled";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  Samples pull(int frames, int step = kStep) {
    Samples out;
    for (int done = 0; done < frames; done += step) {
      waitIdle();
      const Samples part = sound_->pull(std::min(step, frames - done));
      out.insert(out.end(), part.begin(), part.end());
    }
    waitIdle();
    return out;
  }

  std::unique_ptr<sound_test::HeadlessSound> sound_ = std::make_unique<sound_test::HeadlessSound>();
  COptions options_;
  std::unique_ptr<CMusicPlayer> player_;
};

TEST_F(MusicPlayerTest, TheNextTrackFollowsTheLastSamplesOfTheOneBefore) {
  struct Case {
    const char* name;
    TrackStarter start;
    std::size_t length;  // frames of the first track
    int endHertz;        // its last tone
    int nextHertz;       // the first tone of what follows it
  };
  const Case cases[] = {
      {"a track handing over to another", startToneA, kToneAFrames, 880, 1320},
      {"a track looping on itself", startToneALooping, kToneAFrames, 880, 440},
      {"a track shorter than half the stream", startShort, kShortFrames, 440, 1320},
  };
  constexpr std::size_t kWindow = 3700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_ = std::make_unique<CMusicPlayer>(sound_->engine()->engine(), 44100);
    c.start();
    const Samples out = pull(static_cast<int>(c.length) + 30000);
    const std::size_t gap = longestQuietRun(out, 0, c.length + 30000);
    std::printf("[ measured ] %s: the longest silence is %.1f ms\n", c.name,
                static_cast<double>(gap) * 1000.0 / 44100);
    EXPECT_LT(gap, kLongestGapFrames);
    // The first track is heard to its end, and what follows begins right there.
    EXPECT_NEAR(sound_test::risingCrossings(out, c.length - kWindow - 300, c.length - 300),
                c.endHertz * static_cast<double>(kWindow) / 44100, 3);
    EXPECT_NEAR(sound_test::risingCrossings(out, c.length + 300, c.length + kWindow + 300),
                c.nextHertz * static_cast<double>(kWindow) / 44100, 3);
    // None of that took another thread: a switch does, the end of a track does not.
    EXPECT_EQ(player_->threadsStarted(), 1);
  }
}

TEST_F(MusicPlayerTest, TheLastTrackEndsInSilence) {
  startMusic(track("short.ogg").c_str(), startToneB);
  const std::size_t end = kShortFrames + 44100;
  const Samples out = pull(static_cast<int>(end) + 2 * kHalfFrames);
  EXPECT_GT(sound_test::rms(out, end - 4000, end - 300), 5000);
  EXPECT_LT(sound_test::peak(out, end + 600, end + 2 * kHalfFrames), 200);
  EXPECT_EQ(g_toneBStarts, 1);
}

TEST_F(MusicPlayerTest, NoHalfIsHeardBeforeItIsWritten) {
  // A device that takes large pieces crosses into a half in the middle of a piece; that half
  // must already hold the music, not silence or what was there before.
  startMusic(track("long.ogg").c_str(), nullptr);
  const Samples out = pull(2 * 44100, 3000);
  for (std::size_t at = 0; at + 441 <= 2 * 44100; at += 441) {
    EXPECT_GT(sound_test::rms(out, at, at + 441), 5000) << "at frame " << at;
  }
}

TEST_F(MusicPlayerTest, SwitchTrackStopsThePlayingTrackAndRunsTheNext) {
  startMusic(track("long.ogg").c_str(), nullptr);
  const Samples before = pull(8192);
  EXPECT_NEAR(sound_test::risingCrossings(before, 0, 8192), 82, 2);
  player_->switchTrack(startToneB);
  const Samples after = pull(22050);
  EXPECT_GT(sound_test::rms(after, 0, 2000), 5000);
  EXPECT_NEAR(sound_test::risingCrossings(after, 0, 22050), 660, 3);
  EXPECT_EQ(player_->threadsStarted(), 2);
}

TEST_F(MusicPlayerTest, SwitchTrackToNoneStopsTheMusicAndStartsNoThread) {
  startMusic(track("long.ogg").c_str(), startToneB);
  pull(8192);
  player_->switchTrack(nullptr);
  const Samples after = pull(3 * 44100);
  EXPECT_EQ(sound_test::peak(after, 0, 3 * 44100), 0);
  EXPECT_EQ(g_toneBStarts, 0);
  EXPECT_EQ(player_->threadsStarted(), 1);
}

TEST_F(MusicPlayerTest, SwitchesBeforeTheThreadReactsLetTheLaterOneWin) {
  startMusic(track("long.ogg").c_str(), nullptr);
  pull(4096);
  player_->switchTrack(startToneB);
  player_->switchTrack(nullptr);
  // The ending thread may or may not have started the first choice in between; either way
  // the later request holds and nothing more is heard.
  EXPECT_EQ(sound_test::peak(pull(44100), 0, 44100), 0);
  EXPECT_LE(g_toneBStarts, 1);
}

TEST_F(MusicPlayerTest, VolumeChangeIsHeardWithinOneHalf) {
  startMusic(track("long.ogg").c_str(), nullptr);
  const Samples before = pull(20000);
  const double loud = sound_test::rms(before, 20000 - 4096, 20000);
  ASSERT_GT(loud, 5000);
  player_->setMusicVolume(-600);  // half the amplitude
  const Samples after = pull(kHalfFrames + 2 * kStep);
  const double quiet = sound_test::rms(after, kHalfFrames - 1024, kHalfFrames + 2 * kStep);
  EXPECT_NEAR(quiet / loud, 0.501, 0.03);
}

TEST_F(MusicPlayerTest, TheNextTrackKeepsTheVolumeInUse) {
  startMusic(track("short.ogg").c_str(), startToneB);
  player_->setMusicVolume(-600);
  const Samples out = pull(kHalfFrames + 8192);
  // The full-volume rms of the 16000 tone is about 11300; half of that after the hand-over.
  EXPECT_NEAR(sound_test::rms(out, kHalfFrames + 1000, kHalfFrames + 8000), 11300 * 0.501, 600);
}

TEST_F(MusicPlayerTest, TracksThatCannotPlayStartNoThread) {
  ::alarm(20);  // a pipe or a device that blocked would fail here instead of hanging
  for (const char* name :
       {"missing.ogg", "garbage.ogg", "mono.ogg", "folder.ogg", "pipe.ogg", "device.ogg"}) {
    startMusic(track(name).c_str(), startToneB);
    EXPECT_EQ(player_->threadsStarted(), 0) << name;
  }
  ::alarm(0);
  EXPECT_FALSE(player_->musicStarted());
  EXPECT_EQ(sound_test::peak(pull(8192), 0, 8192), 0);
}

TEST_F(MusicPlayerTest, ACutTrackPlaysWhatItHasThenTheNextStarts) {
  startMusic(track("cut.ogg").c_str(), startToneB);
  const Samples out = pull(6 * kHalfFrames);
  EXPECT_GT(sound_test::rms(out, 1000, 8000), 5000) << "the part that is there is heard";
  EXPECT_EQ(g_toneBStarts.load(), 1);
}

TEST_F(MusicPlayerTest, ATrackThatFollowsItselfLoopsWithoutLimit) {
  startMusic(track("short.ogg").c_str(), startShortLooping);
  const int plays = 20;
  const Samples out = pull(plays * kShortFrames);
  EXPECT_LT(longestQuietRun(out, 0, plays * kShortFrames), kLongestGapFrames);
  EXPECT_GT(sound_test::rms(out, (plays - 1) * kShortFrames, plays * kShortFrames), 5000);
}

TEST_F(MusicPlayerTest, AnEmptyTrackEndsTheMusicInsteadOfStartingItselfForEver) {
  startMusic(track("empty.ogg").c_str(), startEmptyLooping);
  waitIdle();
  EXPECT_EQ(player_->threadsStarted(), 1);
}

TEST_F(MusicPlayerTest, ShutdownInTheUsualOrderWaitsForTheThread) {
  startMusic(track("short.ogg").c_str(), startShortLooping);
  pull(kHalfFrames + 1000);
  // As at program end: stop, delete the engine, then the player; the thread may still be
  // finishing while the engine goes.
  player_->switchTrack(nullptr);
  sound_.reset();
  player_.reset();
  EXPECT_EQ(CMusicPlayer::instance(), nullptr);
}

TEST_F(MusicPlayerTest, DestroyingThePlayerWhileATrackPlaysStopsAndJoinsIt) {
  startMusic(track("long.ogg").c_str(), startToneB);
  pull(4096);
  player_.reset();
  EXPECT_EQ(CMusicPlayer::instance(), nullptr);
  EXPECT_EQ(g_toneBStarts, 0);
}

TEST(MusicPlayerWithoutEngine, PlaysNothing) {
  CMusicPlayer player(nullptr, 44100);
  startMusic("/nonexistent.ogg", nullptr);
  EXPECT_EQ(player.threadsStarted(), 0);
  EXPECT_TRUE(player.isIdle());
}

}  // namespace
