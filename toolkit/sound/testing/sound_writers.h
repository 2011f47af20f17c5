// SPDX-License-Identifier: GPL-3.0-or-later
// Writers of small sound files for tests and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sound_testing {

// The low 16 or all 32 bits of v appended little-endian.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v);
void put32(std::vector<std::uint8_t>& out, std::uint32_t v);

// A RIFF WAVE of PCM samples (bytes as they are stored: unsigned 8-bit or little-endian 16-bit).
std::vector<std::uint8_t> waveBytes(int channels, int rate, int bits,
                                    const std::vector<std::uint8_t>& samples);
// Interleaved signed 16-bit samples as little-endian bytes.
std::vector<std::uint8_t> littleEndian(const std::vector<std::int16_t>& samples);
bool writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// frames of a sine tone at amplitude (of 32767), interleaved for channels.
std::vector<std::int16_t> sine(int frames, int channels, int rate, double hertz, double amplitude);

// Encodes interleaved 16-bit samples as Ogg Vorbis.
bool writeOggVorbis(const std::filesystem::path& file, const std::vector<std::int16_t>& samples,
                    int channels, int rate, float quality = 0.4f);

}  // namespace sound_testing
