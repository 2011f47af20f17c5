// SPDX-License-Identifier: GPL-3.0-or-later
// The format record of a wave: the 16 bytes of a "fmt " chunk, then the extra byte count.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t kWaveFormatPcm = 1;

struct VX_WaveFormat {
  std::uint16_t formatTag = kWaveFormatPcm;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;  // the extra bytes themselves follow in the sound file's body
};

// A PCM format with its block alignment and byte rate derived from the other three fields
// (in unsigned arithmetic: the fields may come from a damaged file).
inline VX_WaveFormat pcmFormat(int channels, int samplesPerSec, int bitsPerSample) {
  VX_WaveFormat format;
  format.formatTag = kWaveFormatPcm;
  format.channels = static_cast<std::uint16_t>(channels);
  format.samplesPerSec = static_cast<std::uint32_t>(samplesPerSec);
  format.bitsPerSample = static_cast<std::uint16_t>(bitsPerSample);
  format.blockAlign =
      static_cast<std::uint16_t>(std::uint32_t{format.channels} * format.bitsPerSample / 8);
  format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
  format.extraSize = 0;
  return format;
}
