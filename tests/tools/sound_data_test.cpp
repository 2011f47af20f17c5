// SPDX-License-Identifier: GPL-3.0-or-later
// The built effects and music: formats the game's sound code reads, lengths, headroom and
// balance, and a menu track that loops without a click.

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string soundPath(const std::string& name) {
  const char* dir = std::getenv("MEALGRID_DATA_DIR");
  return std::string(dir ? dir : ".") + "/res/sound/" + name;
}

// Below -1 dBFS.
constexpr int kClip = 29204;

struct Audio {
  int channels = 0;
  long rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;  // interleaved
  double seconds() const { return channels ? double(samples.size()) / channels / double(rate) : 0; }
};

std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int k = 0; k < n; ++k) v |= std::uint32_t(b[at + k]) << (8 * k);
  return v;
}

// A RIFF WAVE file: chunks found by name in any order.
bool readWav(const std::string& path, Audio& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    why = "not RIFF WAVE";
    return false;
  }
  if (le(b, 4, 4) + 8 != b.size()) {
    why = "RIFF size does not match the file";
    return false;
  }
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le(b, at + 4, 4);
    if (at + 8 + size > b.size()) {
      why = "chunk runs past the end";
      return false;
    }
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      if (le(b, at + 8, 2) != 1) {
        why = "not PCM";
        return false;
      }
      out.channels = int(le(b, at + 10, 2));
      out.rate = long(le(b, at + 12, 4));
      out.bits = int(le(b, at + 22, 2));
      if (le(b, at + 20, 2) != std::uint32_t(out.channels * out.bits / 8) ||
          le(b, at + 16, 4) != std::uint32_t(out.rate * out.channels * out.bits / 8)) {
        why = "block alignment or byte rate inconsistent";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!haveFormat || out.bits != 16) {
        why = "data before format, or not 16-bit";
        return false;
      }
      out.samples.resize(size / 2);
      for (std::size_t k = 0; k < out.samples.size(); ++k)
        out.samples[k] = std::int16_t(le(b, at + 8 + 2 * k, 2));
      return true;
    }
    at += 8 + size + (size & 1);
  }
  why = "no data chunk";
  return false;
}

bool readOgg(const std::string& path, Audio& out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* vi = ov_info(&vf, -1);
  out.channels = vi->channels;
  out.rate = vi->rate;
  out.bits = 16;
  char buffer[8192];
  int section = 0;
  for (;;) {
    const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n <= 0) break;
    const std::size_t at = out.samples.size();
    out.samples.resize(at + std::size_t(n) / 2);
    std::memcpy(&out.samples[at], buffer, std::size_t(n) & ~std::size_t(1));
  }
  ov_clear(&vf);
  return true;
}

int peak(const Audio& a) {
  int p = 0;
  for (std::int16_t s : a.samples) p = std::max(p, std::abs(int(s)));
  return p;
}

// Loudness in dBFS over the samples louder than -60 dBFS, so an effect's silent tail does not
// count.
double activeRmsDb(const Audio& a) {
  double sum = 0;
  std::size_t n = 0;
  for (std::int16_t s : a.samples)
    if (std::abs(int(s)) > 33) {
      sum += double(s) * s;
      ++n;
    }
  return n ? 10 * std::log10(sum / double(n) / (32768.0 * 32768.0)) : -200;
}

// A built sound file and the length it must have.
struct Sound {
  const char* file;
  double minSeconds, maxSeconds;
};
const Sound kEffects[] = {
    {"adjustsound.wav", 0.03, 0.3}, {"eat.wav", 0.1, 0.6},       {"levelcomplete.wav", 0.8, 3.0},
    {"levelbegin.wav", 0.5, 2.5},   {"chain2.wav", 0.1, 0.8},    {"chain3.wav", 0.1, 0.8},
    {"chain4.wav", 0.1, 0.8},       {"timetick.wav", 0.05, 0.4},
};

const Sound kTracks[] = {
    {"menumusic.ogg", 60, 120},
    {"gamemusic1.ogg", 60, 120},
    {"gamemusic2.ogg", 60, 120},
};

TEST(BuiltSounds, EffectsAreShortPcmWavesThatDoNotClip) {
  for (const Sound& e : kEffects) {
    SCOPED_TRACE(e.file);
    Audio a;
    std::string why;
    ASSERT_TRUE(readWav(soundPath(e.file), a, why)) << why;
    EXPECT_EQ(a.bits, 16);
    EXPECT_EQ(a.rate, 44100);
    EXPECT_TRUE(a.channels == 1 || a.channels == 2);
    EXPECT_GE(a.seconds(), e.minSeconds);
    EXPECT_LE(a.seconds(), e.maxSeconds);
    EXPECT_LT(peak(a), kClip);
    EXPECT_GT(peak(a), kClip / 10) << "too quiet to hear under the music";
    // It fades out rather than stopping on a sample far from zero.
    EXPECT_LT(std::abs(int(a.samples.back())), 300);
    EXPECT_LT(std::abs(int(a.samples.front())), 300);
  }
}

TEST(BuiltSounds, MusicIsStereoVorbisOfTheIntendedLengthWithoutClipping) {
  for (const Sound& t : kTracks) {
    SCOPED_TRACE(t.file);
    Audio a;
    ASSERT_TRUE(readOgg(soundPath(t.file), a)) << "cannot decode";
    EXPECT_EQ(a.channels, 2);
    EXPECT_EQ(a.rate, 44100);
    EXPECT_GE(a.seconds(), t.minSeconds);
    EXPECT_LE(a.seconds(), t.maxSeconds);
    EXPECT_LT(peak(a), kClip);
    const double rms = activeRmsDb(a);
    EXPECT_GT(rms, -28.0);
    EXPECT_LT(rms, -14.0);
    if (std::string(t.file) != "menumusic.ogg") {
      // a game track hands over to the other one: it rings out rather than stopping short
      int tail = 0;
      for (std::size_t i = a.samples.size() - 4410; i < a.samples.size(); ++i)
        tail = std::max(tail, std::abs(int(a.samples[i])));
      EXPECT_LT(tail, 330) << "the last 50 ms are louder than -40 dBFS";
      // ... and ends once it is no longer heard, so the next track follows without a pause
      std::size_t quiet = 0;
      while (quiet < a.samples.size() &&
             std::abs(int(a.samples[a.samples.size() - 1 - quiet])) <= 33)
        ++quiet;
      EXPECT_LT(quiet / 2, 44100u / 20) << "more than 50 ms below -60 dBFS at the end";
    }
  }
}

TEST(BuiltSounds, EffectsAndMusicAreBalanced) {
  // Both play at the same default volume: an effect should sit a little above the music,
  // neither lost under it nor blaring over it.
  Audio music;
  ASSERT_TRUE(readOgg(soundPath("gamemusic1.ogg"), music));
  const double musicDb = activeRmsDb(music);
  for (const Sound& e : kEffects) {
    SCOPED_TRACE(e.file);
    Audio a;
    std::string why;
    ASSERT_TRUE(readWav(soundPath(e.file), a, why)) << why;
    const double effectDb = activeRmsDb(a);
    EXPECT_GT(effectDb, musicDb - 8);
    EXPECT_LT(effectDb, musicDb + 12);
  }
}

TEST(BuiltSounds, AnEffectOverAnyTrackAtFullVolumeStaysBelowClipping) {
  // The mixer adds the streams and saturates: with both volumes at 100 % the loudest effect
  // over the loudest moment of a track must still leave a decibel of headroom.
  int loudestEffect = 0;
  for (const Sound& e : kEffects) {
    Audio a;
    std::string why;
    ASSERT_TRUE(readWav(soundPath(e.file), a, why)) << why;
    loudestEffect = std::max(loudestEffect, peak(a));
  }
  for (const Sound& t : kTracks) {
    SCOPED_TRACE(t.file);
    Audio a;
    ASSERT_TRUE(readOgg(soundPath(t.file), a)) << "cannot decode";
    EXPECT_LT(peak(a) + loudestEffect, kClip);
  }
}

TEST(BuiltSounds, MenuMusicLoopsWithoutAClick) {
  Audio a;
  ASSERT_TRUE(readOgg(soundPath("menumusic.ogg"), a));
  ASSERT_GT(a.samples.size(), 44100u * 2);
  const std::size_t frames = a.samples.size() / 2;
  // The step from the last frame to the first must look like any step inside the track.
  std::vector<int> steps;
  for (std::size_t i = 1; i < frames; ++i)
    for (int c = 0; c < 2; ++c)
      steps.push_back(std::abs(int(a.samples[i * 2 + c]) - int(a.samples[(i - 1) * 2 + c])));
  std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 999 / 1000),
                   steps.end());
  const int usualLargeStep = steps[steps.size() * 999 / 1000];
  for (int c = 0; c < 2; ++c) {
    const int join =
        std::abs(int(a.samples[std::size_t(c)]) - int(a.samples[(frames - 1) * 2 + c]));
    EXPECT_LE(join, usualLargeStep) << "channel " << c;
  }
  // Nor does the level jump: the last and first tenths of a second are about as loud.
  auto rms = [&](std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(a.samples[i]) * a.samples[i];
    return std::sqrt(sum / double(count));
  };
  const std::size_t tenth = 4410 * 2;
  const double end = rms(a.samples.size() - tenth, tenth), start = rms(0, tenth);
  EXPECT_LT(std::abs(20 * std::log10((end + 1) / (start + 1))), 6.0);
}

}  // namespace
