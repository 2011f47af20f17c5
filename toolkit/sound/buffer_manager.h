// SPDX-License-Identifier: GPL-3.0-or-later
// The buffer manager: every loaded sound in a stack of buffers that share its samples, so one
// sound can play over itself. Every handle forwards to the manager of the process-wide engine
// and does nothing without one.
#pragma once

#include <cstdint>

#include "toolkit/core/object.h"

class VX_SoundFile;

// Names one buffer of one loaded sound; soundId 0 is no handle.
struct VX_SoundHandle {
  std::int32_t soundId = 0;
  std::int32_t tag = 0;
  std::int32_t index = 0;
};

class VX_BufferManager : public VX_Object {
 public:
  VX_BufferManager();

  // The file's sound id, 0 when the file has no body or its samples cannot be played; a file
  // is loaded once, later calls return the same id.
  std::int32_t loadSound(const VX_SoundFile& file, bool use3D);
  // Reserves an idle buffer of the sound, adding a duplicate when every one is busy.
  void acquire(std::int32_t soundId, VX_SoundHandle& handle);
  void release(const VX_SoundHandle& handle);
  bool isPlaying(const VX_SoundHandle& handle);
  // Plays the buffer once from its start.
  std::int32_t play(const VX_SoundHandle& handle);
  // Attenuation in hundredths of a decibel, clamped to -10000 ... 0.
  std::int32_t setVolume(const VX_SoundHandle& handle, std::int32_t attenuation);
};
