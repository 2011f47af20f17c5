// SPDX-License-Identifier: GPL-3.0-or-later
// The sound engine: one per process, over the platform's audio device and our mixer.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/core/object.h"

class VX_dsEngineI;
class VX_Mixer;

class VX_dsEngine : public VX_Object {
 public:
  explicit VX_dsEngine(VX_dsEngineI* body);

  VX_dsEngineI* engine() const;
  // "OK" after the last buffer creation or duplication succeeded, else its error name.
  const char* lastError() const;
};

// Opens the audio device and makes the process-wide engine; none when there is no audio
// output or no platform, and the game then runs silent. The device always mixes 44100 Hz
// 16-bit stereo; the format asked for must be a sane PCM one. osWindow is not used: the
// device plays for the process, not for a window.
std::unique_ptr<VX_dsEngine> createSoundEngine(const void* osWindow, int channels,
                                               int samplesPerSecond, int bitsPerSample);

// The process-wide engine's body, none while no engine exists.
VX_dsEngineI* currentSoundEngine();

// The name of a result code of the sound engine, "Unknown Error" for any other.
const char* errorName(std::int32_t result);

// The mixer an engine plays through, for buffers made outside the buffer manager (the
// music stream); none without an engine.
VX_Mixer* engineMixer(VX_dsEngineI* engine);
