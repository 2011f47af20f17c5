// SPDX-License-Identifier: GPL-3.0-or-later
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

#include "tools/assetbuild/synth.h"

namespace mealgrid::assets {

namespace {

// Writes 16-bit interleaved samples to disk, either as a WAV, whose sizes are known before the
// first byte goes out, or as an Ogg Vorbis stream built page by page. Both writers hold the output
// in a handle that closes it on every return path.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Puts out the lowest byte first whatever the host's byte order, as RIFF wants: the value 0x1234
// in 2 bytes becomes 34, then 12.
void le(std::FILE* f, std::uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) std::fputc(int((v >> (8 * k)) & 0xFF), f);
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<std::int16_t>& pcm, int channels) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  const std::uint32_t dataBytes = std::uint32_t(pcm.size() * 2);
  std::fwrite("RIFF", 1, 4, f.get());
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36. 1000 samples are 2000 data bytes, so 2036 here.
  le(f.get(), 36 + dataBytes, 4);
  std::fwrite("WAVEfmt ", 1, 8, f.get());
  le(f.get(), 16, 4);
  le(f.get(), 1, 2);  // PCM
  le(f.get(), std::uint32_t(channels), 2);
  le(f.get(), kSampleRate, 4);
  le(f.get(), std::uint32_t(kSampleRate * channels * 2), 4);
  le(f.get(), std::uint32_t(channels * 2), 2);
  le(f.get(), 16, 2);
  std::fwrite("data", 1, 4, f.get());
  le(f.get(), dataBytes, 4);
  for (std::int16_t s : pcm) le(f.get(), std::uint16_t(s), 2);
  return std::ferror(f.get()) == 0;
}

bool writeOgg(const std::string& path, const std::vector<std::int16_t>& pcm, int channels,
              float quality, int serial) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, kSampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Mealgrid");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);  // a fixed serial keeps the bytes the same on every build
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // The three headers must come first and in this order. The flush loop below forces them out so
  // that audio begins on a fresh page, as Ogg Vorbis requires.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  auto writePage = [&] {
    std::fwrite(page.header, 1, std::size_t(page.header_len), f.get());
    std::fwrite(page.body, 1, std::size_t(page.body_len), f.get());
  };
  while (ogg_stream_flush(&os, &page) != 0) writePage();
  // A frame is one sample for each channel: 10000 stereo samples are 5000 frames, fed as 4096,
  // then 904, then an empty round.
  const std::size_t frames = pcm.size() / std::size_t(channels);
  const std::size_t chunk = 4096;
  std::size_t done = 0;
  bool eos = false;
  while (!eos) {
    const std::size_t n = std::min(chunk, frames - done);
    if (n == 0) {
      // Writing zero frames tells the encoder that the input has ended, so it releases what it
      // still holds and marks the last packet as the end of the stream.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = float(pcm[(done + i) * channels + c]) / 32768.f;
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    }
    // One chunk may yield no block or several, so everything ready is drained before more input
    // goes in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          writePage();
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) writePage();
  // The encoder state refers to `vi`, so the info is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::ferror(f.get()) == 0;
}

}  // namespace mealgrid::assets
