// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/core/object.h"
#include "toolkit/sound/wave_format.h"

class VX_SoundFileI : public VX_Implementation {
 public:
  // Takes the next sound id and parses the RIFF WAVE that starts at baseOffset of file.
  VX_SoundFileI(std::vector<std::uint8_t> file, std::int32_t baseOffset);

  std::int32_t soundId = 0;
  bool valid = false;
  // The whole file, read at open: the samples are copied out of it on demand.
  std::vector<std::uint8_t> file;
  std::int32_t baseOffset = 0;
  std::int32_t dataOffset = 0;
  std::int32_t dataSize = 0;
  VX_WaveFormat format;
  std::vector<std::uint8_t> extraBytes;

 private:
  bool parse();
};
