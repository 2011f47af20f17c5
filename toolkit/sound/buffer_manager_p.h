// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/core/object.h"
#include "toolkit/sound/buffer_manager.h"
#include "toolkit/sound/mixer.h"

// Holds the state behind the sound handles: the manager owns one stack per loaded sound, and a
// stack owns the buffers that can play it at the same time. A handle's soundId selects the stack,
// its tag must equal the stack's, and its index selects the buffer. The manager creates and
// duplicates buffers through the engine it refers to, so it must not outlive that engine.
class VX_dsEngineI;
class VX_SoundFile;

class VX_StaticBufferI : public VX_Implementation {
 public:
  // Set by acquire and cleared by release; independent of whether the buffer is playing.
  bool reserved = false;
  bool use3D = false;
  std::uint32_t size = 0;
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  // In hundredths of a decibel, 0 being full volume.
  std::int32_t volume = 0;
  std::unique_ptr<VX_MixBuffer> buffer;
};

class VX_BufferStackI : public VX_Implementation {
 public:
  std::int32_t tag = 0;
  std::int32_t soundId = 0;
  // The first holds the sound; the others are duplicates sharing its samples.
  std::vector<std::unique_ptr<VX_StaticBufferI>> buffers;
  bool use3D = false;
};

class VX_BufferManagerI : public VX_Implementation {
 public:
  explicit VX_BufferManagerI(VX_dsEngineI& engine) : engine_(engine) {}

  std::int32_t loadSound(const VX_SoundFile& file, bool use3D);
  void acquire(std::int32_t soundId, VX_SoundHandle& handle);
  void release(const VX_SoundHandle& handle);
  bool isPlaying(const VX_SoundHandle& handle);
  std::int32_t play(const VX_SoundHandle& handle);
  std::int32_t setVolume(const VX_SoundHandle& handle, std::int32_t attenuation);

 private:
  VX_StaticBufferI* find(const VX_SoundHandle& handle);
  bool fill(VX_StaticBufferI& buffer, const VX_SoundFile& file);

  VX_dsEngineI& engine_;
  // Lookup by sound id only; the stacks belong to owned_.
  std::map<std::int32_t, VX_BufferStackI*> stacks_;
  std::vector<std::unique_ptr<VX_BufferStackI>> owned_;
};
