// SPDX-License-Identifier: GPL-3.0-or-later
// A RIFF WAVE sound: its format and where its samples are, read by the buffer manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/core/object.h"
#include "toolkit/sound/wave_format.h"

class VX_SoundFileI;

class VX_SoundFile : public VX_Object {
 public:
  // Opens and parses a file; without a body when it is missing or not a usable WAVE.
  explicit VX_SoundFile(const char* path);
  // The same over a WAVE held in memory.
  VX_SoundFile(const std::uint8_t* bytes, std::size_t size);

  // The id taken from the process-wide counter, 0 without a body.
  std::int32_t soundId() const;
  int sampleRate() const;
  int channelCount() const;
  int bitsPerSample() const;
  std::int32_t dataSize() const;
  // The format record (none without a body) and the extra bytes of a non-PCM tag.
  const VX_WaveFormat* format() const;
  const std::vector<std::uint8_t>& extraFormatBytes() const;
  // Copies the samples into destination, at most capacity bytes; the count copied.
  std::size_t readSamples(void* destination, std::size_t capacity) const;
};

// The body for a file, or none when it cannot be opened or parsed. Every open file takes a
// sound id, also when the parse then fails.
VX_SoundFileI* openWave(const char* path);
VX_SoundFileI* openWaveBytes(const std::uint8_t* bytes, std::size_t size);
