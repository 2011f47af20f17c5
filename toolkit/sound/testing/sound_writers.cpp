// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/sound/testing/sound_writers.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace sound_testing {

// Builds test sounds as bytes, samples and files. sine() makes interleaved 16-bit samples; these
// go either through littleEndian() and waveBytes() to a WAVE image that writeFile() can store, or
// straight to writeOggVorbis(), which encodes them with libvorbis. The byte writers append to a
// vector, low byte first whatever the machine's own order. The functions share no state, so each
// call stands alone.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first: 0x12345678 goes out as 78 56 34 12.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

namespace {

// Appends exactly four characters and no terminator, so id needs at least four.
void putId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

}  // namespace

std::vector<std::uint8_t> waveBytes(int channels, int rate, int bits,
                                    const std::vector<std::uint8_t>& samples) {
  std::vector<std::uint8_t> out;
  putId(out, "RIFF");
  // Counts everything after this field, the pad byte included: 3 sample bytes give 36 + 3 + 1 =
  // 40, in an image of 48 bytes.
  put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + samples.size() + (samples.size() & 1)));
  putId(out, "WAVE");
  putId(out, "fmt ");
  put32(out, 16);
  const int align = channels * bits / 8;
  put16(out, 1);
  put16(out, static_cast<std::uint32_t>(channels));
  put32(out, static_cast<std::uint32_t>(rate));
  put32(out, static_cast<std::uint32_t>(rate * align));
  put16(out, static_cast<std::uint32_t>(align));
  put16(out, static_cast<std::uint32_t>(bits));
  putId(out, "data");
  // The data size leaves the pad byte out, so a reader has to skip it by the evenness rule.
  put32(out, static_cast<std::uint32_t>(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  if (samples.size() & 1) out.push_back(0);
  return out;
}

std::vector<std::uint8_t> littleEndian(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  out.reserve(samples.size() * 2);
  // The cast keeps the bit pattern: -2 becomes 0xFFFE and is written as FE FF.
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<std::int16_t> sine(int frames, int channels, int rate, double hertz, double amplitude) {
  std::vector<std::int16_t> out;
  out.reserve(static_cast<std::size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    // The amplitude is in sample units and must stay within 32767 to fit the cast below. At 1000
    // Hz, rate 8000 and amplitude 1000, frames 0, 1 and 2 are 0, 707 and 1000.
    const double v = amplitude * std::sin(2.0 * std::numbers::pi * hertz * i / rate);
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(std::lround(v)));
  }
  return out;
}

bool writeOggVorbis(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
                    int channels, int rate, float quality) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    std::fclose(out);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  bool ok = true;
  auto writePage = [&](const ogg_page& page) {
    // Once a write falls short, ok stays false and later pages are skipped, while the encoder runs
    // on to the common cleanup.
    ok = ok && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) ==
                   static_cast<std::size_t>(page.header_len);
    ok = ok && std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) ==
                   static_cast<std::size_t>(page.body_len);
  };
  ogg_packet header;
  ogg_packet headerComment;
  ogg_packet headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // Vorbis requires these three headers first and in this order; flushing them out afterwards
  // makes the audio start on a fresh page.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  // Moves every finished block through the encoder into the stream. pageout yields a page only
  // when enough data has gathered, so the remainder waits for the final flush.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
      }
    }
  };
  // Drops an incomplete last frame: 7 samples in 2 channels make 3 frames.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  constexpr std::size_t kPiece = 1024;
  for (std::size_t at = 0; at < frames; at += kPiece) {
    const std::size_t count = std::min(kPiece, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      for (int c = 0; c < channels; ++c) {
        // Splits the interleaved samples into one array per channel and scales them to -1.0 up to
        // just under 1.0; 16384 becomes 0.5.
        buffer[c][i] =
            samples[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] /
            32768.0f;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    drain();
  }
  // A count of 0 tells the encoder that the input has ended, so the drain after it gets the last
  // blocks and the end-of-stream mark.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  ogg_stream_clear(&stream);
  // The block refers to the dsp state and that to info, so they are cleared in this order, info
  // last.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // fclose comes first in the test so that the file is closed even when ok is false; it also
  // reports a failure to write out buffered bytes.
  return std::fclose(out) == 0 && ok;
}

}  // namespace sound_testing
