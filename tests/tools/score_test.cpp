// SPDX-License-Identifier: GPL-3.0-or-later
// The score reader and the synthesiser of the data builder: mistakes in a score are reported
// with their line, repeats and chords expand as written, and a looping score joins its end to
// its start.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tools/assetbuild/synth.h"

using namespace mealgrid::assets;

namespace {

// Writes the score and closes it before returning, so it can be read at once. A score of the same
// name is overwritten, which the cases below make use of.
std::string writeScore(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "/" + name + ".score";
  std::ofstream(path) << text;
  return path;
}

const char* kHeader =
    "tempo 120\n"
    "channels 1\n"
    "instrument tone wave=sine attack=0.01 decay=0.1 sustain=0.5 release=0.05\n";

TEST(ScoreReader, ReportsMistakesWithTheirLine) {
  struct Case {
    const char* name;
    const char* body;
    const char* line;  // "file:LINE:" expected in the message
    const char* words;
  };
  const Case cases[] = {
      {"voice longer than its pattern", "pattern p 2\n  tone C4/1 D4/1.5\nend\nsong p\n",
       ":5:", "runs 2.5"},
      {"unknown instrument", "pattern p 2\n  flute C4/2\nend\nsong p\n",
       ":5:", "unknown instrument flute"},
      {"note that is no note", "pattern p 2\n  tone H4/2\nend\nsong p\n", ":5:", "bad note H4"},
      {"token without length", "pattern p 2\n  tone C4\nend\nsong p\n", ":5:", "without /BEATS"},
      {"zero length", "pattern p 2\n  tone C4/0\nend\nsong p\n", ":5:", "bad length"},
      {"unknown wave", "instrument odd wave=organ\n", ":4:", "wave=organ"},
      {"echo that never dies", "echo 0.5 1.2 0.3\n", ":4:", "feedback"},
      {"pattern left open", "pattern p 2\n  tone C4/2\nsong p\n", ":6:", "unknown instrument song"},
      {"song naming no pattern", "pattern p 2\n  tone C4/2\nend\nsong p q\n",
       ":7:", "unknown pattern q"},
      {"no song", "pattern p 2\n  tone C4/2\nend\n", ":6:", "no song"},
      {"repeat of nothing sensible", "pattern p 2\n  tone C4/1 x0\nend\nsong p\n",
       ":5:", "bad repeat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Score score;
    std::string error;
    const std::string path = writeScore("mistake", std::string(kHeader) + c.body);
    EXPECT_FALSE(readScore(path, score, error));
    EXPECT_NE(error.find(path + c.line), std::string::npos) << error;
    EXPECT_NE(error.find(c.words), std::string::npos) << error;
  }
}

TEST(ScoreReader, ExpandsRepeatsChordsAndTheSong) {
  // In pattern a the note and the rest fill one beat, x3 makes that three, and the chord at half
  // strength takes the fourth. The song then lasts 4 + 2 + 4 = 10 beats.
  const std::string path = writeScore("expand", std::string(kHeader) +
                                                    "pattern a 4\n"
                                                    "  tone C4/0.5 r/0.5 x3 C4+E4+G4/1@0.5\n"
                                                    "end\n"
                                                    "pattern b 2\n"
                                                    "  tone A4/2\n"
                                                    "end\n"
                                                    "song a b a\n");
  Score score;
  std::string error;
  ASSERT_TRUE(readScore(path, score, error)) << error;
  EXPECT_DOUBLE_EQ(score.lengthBeats, 10);
  struct Expect {
    double start, pitch, velocity;
  };
  // Rests give no notes, and a chord gives one for each pitch at the same start. Pitches are MIDI
  // numbers, with C4 as 60 and A4 as 69. Pattern b starts at beat 4 and the second a at beat 6.
  const Expect expected[] = {{0, 60, 1},   {1, 60, 1},   {2, 60, 1},  {3, 60, 0.5}, {3, 64, 0.5},
                             {3, 67, 0.5}, {4, 69, 1},   {6, 60, 1},  {7, 60, 1},   {8, 60, 1},
                             {9, 60, 0.5}, {9, 64, 0.5}, {9, 67, 0.5}};
  // The counts must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(score.notes.size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE("note " + std::to_string(k));
    EXPECT_DOUBLE_EQ(score.notes[k].start, expected[k].start);
    EXPECT_DOUBLE_EQ(score.notes[k].pitch, expected[k].pitch);
    EXPECT_DOUBLE_EQ(score.notes[k].velocity, expected[k].velocity);
  }
}

// The largest distance from zero in the samples from one index up to another, not included. A
// range that runs past the end is cut short, and an empty one gives 0.
double peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double p = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, double(std::abs(s[i])));
  return p;
}

TEST(Synthesiser, ALoopingScoreRingsOnAtItsStartAndHitsItsLevel) {
  // One note held to the very end: its release must sound again at the start when looping.
  const std::string body =
      "peak -6\n"
      "pattern p 4\n"
      "  tone r/3 C5/1\n"
      "end\n"
      "song p\n";
  for (const bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "not looping");
    Score score;
    std::string error;
    ASSERT_TRUE(readScore(
        writeScore("loop", std::string(kHeader) + (loop ? "loop yes\n" : "") + body), score, error))
        << error;
    const std::vector<float> samples = render(score);
    // The first 10 ms. The score opens with three beats of rest, so whatever sounds here can only
    // be a release carried over from the end.
    const double head = peakOf(samples, 0, kSampleRate / 100);
    if (loop) {
      // exactly 4 beats at 120 a minute, the release wrapped round to the start
      ASSERT_EQ(samples.size(), std::size_t(2 * kSampleRate));
      EXPECT_GT(head, 0.01) << "the tail was lost at the join";
    } else {
      // the 4 beats and the last note's release of 50 ms, ending in silence
      ASSERT_NEAR(double(samples.size()), 2.05 * kSampleRate, 2.0);
      EXPECT_EQ(head, 0.0);
      EXPECT_EQ(samples.back(), 0.f);
      // The note ends at 2 seconds and the sound at 2.05, so the stretch from 50 to 40 ms before
      // the end is the start of the release, which must be heard.
      EXPECT_GT(
          peakOf(samples, samples.size() - kSampleRate / 20, samples.size() - kSampleRate / 25),
          0.0);
    }
    // The score asks for a peak of -6 dB, which is about 0.501 of full scale, whether it loops or
    // not.
    EXPECT_NEAR(peakOf(samples, 0, samples.size()), std::pow(10.0, -6.0 / 20), 1e-3);
  }
}

TEST(Synthesiser, PcmRoundsAndClampsInsteadOfWrapping) {
  // Full scale is 32767 on both sides: 0.5 gives 16383.5 and rounds away from zero to 16384, and
  // -2 is held at -32767, not -32768.
  const std::vector<std::int16_t> pcm = toPcm16({0.f, 0.5f, -0.5f, 1.f, 1.5f, -2.f});
  const std::vector<std::int16_t> expected = {0, 16384, -16384, 32767, 32767, -32767};
  EXPECT_EQ(pcm, expected);
}

}  // namespace
