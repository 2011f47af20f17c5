// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/sound/sound_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/toolkit/sound/sound_test_support.h"
#include "toolkit/sound/testing/sound_writers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using sound_testing::put16;
using sound_testing::put32;

// A chunk with its declared size (the real body length unless told otherwise), padded to even.
Bytes chunk(const char* id, const Bytes& body, long declared = -1) {
  Bytes out(id, id + 4);
  // A declared size replaces only the number in the header, not the bytes that follow. The pad
  // byte is not part of the size: a 7-byte body is written with size 7 and takes 16 bytes in all.
  put32(out, static_cast<std::uint32_t>(declared < 0 ? static_cast<long>(body.size()) : declared));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
  return out;
}

// Builds 16 bytes, or 18 plus the extra bytes when extra is given. The products use integer
// division: 22050 Hz, stereo, 16 bits give 88200 bytes a second and 4 a frame, while mono at 4
// bits gives 11025 and 0.
Bytes fmtBody(std::uint16_t tag, int channels, int rate, int bits, const Bytes* extra = nullptr) {
  Bytes out;
  put16(out, tag);
  put16(out, static_cast<std::uint32_t>(channels));
  put32(out, static_cast<std::uint32_t>(rate));
  put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
  put16(out, static_cast<std::uint32_t>(channels * bits / 8));
  put16(out, static_cast<std::uint32_t>(bits));
  if (extra) {
    put16(out, static_cast<std::uint32_t>(extra->size()));
    out.insert(out.end(), extra->begin(), extra->end());
  }
  return out;
}

Bytes riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
  Bytes body(form, form + 4);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  return chunk("RIFF", body);
}

Bytes join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Bytes kSamples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const Bytes kExtra = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB,
                      0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6,
                      0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0};

// The defaults let a case that must fail stop after parses; extra stays empty unless the file is
// expected to keep format bytes.
struct ParseCase {
  const char* name;
  Bytes file;
  bool parses;
  int rate = 0;
  int channels = 0;
  int bits = 0;
  Bytes samples = {};
  Bytes extra = {};
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

std::vector<ParseCase> parseCases() {
  const Bytes pcm = fmtBody(1, 2, 22050, 16);
  // The data header claims 4000 bytes where 12 follow; the outer size stays true.
  Bytes truncated = riff({chunk("fmt ", pcm), chunk("data", kSamples, 4000)});
  Bytes cutInFormat = riff({chunk("fmt ", pcm)});
  // The RIFF header with its form takes 12 bytes and the chunk header 8, so the file ends 10 bytes
  // into the 16-byte format.
  cutInFormat.resize(20 + 10);
  Bytes lyingRiff = riff({chunk("fmt ", pcm), chunk("data", kSamples)});
  // Bytes 4 to 7 hold the outer size, lowest byte first, which becomes 0x7FFFFFFF, far beyond the
  // real end.
  lyingRiff[4] = 0xFF;
  lyingRiff[5] = 0xFF;
  lyingRiff[6] = 0xFF;
  lyingRiff[7] = 0x7F;
  // Sizes that run past the end are cut to what is there, but a short or missing format, or no
  // data, refuses the file. In the overlong extra count, FF 00 claims 255 bytes and two follow, so
  // just A1 A2 are kept. The last case puts its format behind the end given by the outer size,
  // where it must not count.
  return {
      {"PlainPcm", riff({chunk("fmt ", pcm), chunk("data", kSamples)}), true, 22050, 2, 16,
       kSamples},
      {"ListChunkBetweenFormatAndData",
       riff({chunk("fmt ", pcm), chunk("LIST", Bytes(26, 'x')), chunk("data", kSamples)}), true,
       22050, 2, 16, kSamples},
      {"OddSizedChunkIsPadded",
       riff({chunk("fmt ", pcm), chunk("junk", Bytes(7, 'j')), chunk("data", kSamples)}), true,
       22050, 2, 16, kSamples},
      {"DataBeforeFormat", riff({chunk("data", kSamples), chunk("fmt ", pcm)}), true, 22050, 2, 16,
       kSamples},
      {"OtherChunkBeforeTheRiff",
       join(chunk("JUNK", Bytes(10, 0)), riff({chunk("fmt ", pcm), chunk("data", kSamples)})), true,
       22050, 2, 16, kSamples},
      {"NonPcmKeepsItsExtraBytes",
       riff({chunk("fmt ", fmtBody(2, 1, 22050, 4, &kExtra)), chunk("data", kSamples)}), true,
       22050, 1, 4, kSamples, kExtra},
      {"NonPcmWithoutExtraCount",
       riff({chunk("fmt ", fmtBody(3, 1, 8000, 32)), chunk("data", kSamples)}), true, 8000, 1, 32,
       kSamples},
      {"ExtraCountLongerThanTheChunkIsCut",
       riff({chunk("fmt ", join(fmtBody(2, 1, 22050, 4), Bytes{0xFF, 0x00, 0xA1, 0xA2})),
             chunk("data", kSamples)}),
       true, 22050, 1, 4, kSamples, Bytes{0xA1, 0xA2}},
      {"DataSizeBeyondTheEndIsCut", truncated, true, 22050, 2, 16, kSamples},
      {"RiffSizeBeyondTheEndIsCut", lyingRiff, true, 22050, 2, 16, kSamples},
      {"TruncatedInTheFormat", cutInFormat, false},
      {"ShortFormatChunk",
       riff({chunk("fmt ", Bytes(pcm.begin(), pcm.begin() + 14)), chunk("data", kSamples)}), false},
      {"NoDataChunk", riff({chunk("fmt ", pcm)}), false},
      {"NoFormatChunk", riff({chunk("data", kSamples)}), false},
      {"NotWave", riff({chunk("fmt ", pcm), chunk("data", kSamples)}, "AVI "), false},
      {"NotRiff", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
      {"Empty", Bytes{}, false},
      {"FormatChunkOutsideTheRiff", join(riff({chunk("data", kSamples)}), chunk("fmt ", pcm)),
       false},
  };
}

class WaveParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WaveParseTest, ReadsFormatAndSamples) {
  const ParseCase& c = GetParam();
  const VX_SoundFile file(c.file.data(), c.file.size());
  ASSERT_EQ(static_cast<bool>(file), c.parses);
  // A refused file must still answer its getters, with zeros.
  if (!c.parses) {
    EXPECT_EQ(file.sampleRate(), 0);
    EXPECT_EQ(file.dataSize(), 0);
    return;
  }
  EXPECT_EQ(file.sampleRate(), c.rate);
  EXPECT_EQ(file.channelCount(), c.channels);
  EXPECT_EQ(file.bitsPerSample(), c.bits);
  EXPECT_EQ(file.dataSize(), static_cast<std::int32_t>(c.samples.size()));
  // The buffer is larger than the samples of any case, so the returned count has to set the length
  // compared.
  Bytes read(64, 0xEE);
  const std::size_t count = file.readSamples(read.data(), read.size());
  read.resize(count);
  EXPECT_EQ(read, c.samples);
  EXPECT_EQ(file.extraFormatBytes(), c.extra);
  EXPECT_EQ(file.format()->extraSize, c.extra.size());
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, WaveParseTest, ::testing::ValuesIn(parseCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SoundFile, ReadSamplesNeverWritesPastTheCapacity) {
  const Bytes wave = riff({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", kSamples)});
  const VX_SoundFile file(wave.data(), wave.size());
  Bytes small(5, 0xEE);
  // The sixth byte is a guard outside the stated capacity of 5, while the file offers 12 bytes; it
  // must keep 0x55.
  small.push_back(0x55);
  EXPECT_EQ(file.readSamples(small.data(), 5), 5u);
  EXPECT_EQ(small, (Bytes{1, 2, 3, 4, 5, 0x55}));
}

TEST(SoundFile, EveryOpenedFileTakesASoundIdEvenWhenItFails) {
  const Bytes good = riff({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", kSamples)});
  const Bytes bad = riff({chunk("fmt ", fmtBody(1, 1, 8000, 8))});
  // The order of opening matters: the failed file reports id 0 yet uses up a number, which leaves
  // a gap of 2. Comparing with first keeps the result independent of files opened by other tests.
  const VX_SoundFile first(good.data(), good.size());
  const VX_SoundFile failed(bad.data(), bad.size());
  const VX_SoundFile second(good.data(), good.size());
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.soundId(), 0);
  EXPECT_EQ(second.soundId(), first.soundId() + 2);
}

TEST(SoundFile, OpensFilesFromDisk) {
  const std::filesystem::path folder = sound_test::makeTempFolder("mealgrid-wave");
  ASSERT_FALSE(folder.empty());
  const Bytes good = riff({chunk("fmt ", fmtBody(1, 2, 44100, 16)), chunk("data", kSamples)});
  ASSERT_TRUE(sound_testing::writeFile(folder / "good.wav", good));
  ASSERT_TRUE(sound_testing::writeFile(folder / "bad.wav", Bytes(good.begin(), good.begin() + 30)));
  const VX_SoundFile file((folder / "good.wav").c_str());
  EXPECT_EQ(file.sampleRate(), 44100);
  EXPECT_EQ(file.dataSize(), 12);
  // Nothing else gives a sound, and none of it throws or waits: a cut file, a missing one, a
  // folder (whose read fails), a pipe nobody writes and a device that never ends.
  std::filesystem::create_directory(folder / "folder.wav");
  ASSERT_EQ(::mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "device.wav");
  ::alarm(20);
  // The alarm bounds this loop: if opening the pipe blocks or reading the device goes on without
  // end, SIGALRM ends the process after 20 seconds instead of letting the run hang. The alarm(0)
  // after the loop cancels it.
  for (const char* name : {"bad.wav", "missing.wav", "folder.wav", "pipe.wav", "device.wav"})
    EXPECT_FALSE(VX_SoundFile((folder / name).c_str())) << name;
  ::alarm(0);
  // This removes the link itself, not the device it points to.
  std::filesystem::remove_all(folder);
}

}  // namespace
