// SPDX-License-Identifier: GPL-3.0-or-later
// The software mixer the sound engine plays through: sample buffers that duplicates share,
// per-buffer attenuation, play once or looping, stop, status, position notifications, and
// locking for writing. render() is the audio callback: it takes only the mixer's own lock,
// which no other thread holds for more than a short copy, allocates nothing and does no I/O.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "toolkit/sound/wave_format.h"

// Results of the mixer and the engine: 0 is success; errorName (engine.h) names the others.
enum VX_SoundResult : std::int32_t {
  VX_SOUND_OK = 0,
  VX_SOUND_UNSUPPORTED,
  VX_SOUND_GENERIC,
  VX_SOUND_NOAGGREGATION,
  VX_SOUND_OUTOFMEMORY,
  VX_SOUND_INVALIDPARAM,
  VX_SOUND_ALLOCATED,
  VX_SOUND_CONTROLUNAVAIL,
  VX_SOUND_INVALIDCALL,
  VX_SOUND_PRIOLEVELNEEDED,
  VX_SOUND_BADFORMAT,
  VX_SOUND_NODRIVER,
  VX_SOUND_ALREADYINITIALIZED,
  VX_SOUND_BUFFERLOST,
  VX_SOUND_OTHERAPPHASPRIO,
  VX_SOUND_UNINITIALIZED,
};

inline constexpr std::int32_t kSilentAttenuation = -10000;  // hundredths of a decibel
inline constexpr std::uint32_t kStatusPlaying = 1;
inline constexpr std::uint32_t kStatusLooping = 4;
// The notification offset that fires when a playing buffer stops (by stop() or at its end).
inline constexpr std::uint32_t kNotifyOnStop = 0xFFFFFFFFu;

// An auto-reset event: signal() wakes one wait() or stays set until the next one.
class VX_SoundEvent {
 public:
  // Safe from the audio callback: a short lock, no allocation.
  void signal();
  void wait();
  // Takes a pending signal without waiting; false when there is none.
  bool tryWait();
  // Forgets a pending signal.
  void reset();
  // True while a thread is blocked in wait() and no signal is pending.
  bool hasIdleWaiter() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool signalled_ = false;
  int waiters_ = 0;
};

struct VX_Notification {
  std::uint32_t offset = 0;  // byte offset the play position reaches, or kNotifyOnStop
  VX_SoundEvent* event = nullptr;
};

class VX_Mixer;

// One buffer of the mixer. Destroying it takes it out of the mix; its samples live on while a
// duplicate still uses them.
class VX_MixBuffer {
 public:
  VX_MixBuffer(const VX_MixBuffer&) = delete;
  VX_MixBuffer& operator=(const VX_MixBuffer&) = delete;
  ~VX_MixBuffer();

  // Plays from the current position, once or round and round.
  std::int32_t play(bool looping);
  std::int32_t stop();
  std::int32_t setPosition(std::uint32_t byteOffset);
  std::uint32_t position() const;
  // Attenuation in hundredths of a decibel, -10000 (silence) to 0.
  std::int32_t setVolume(std::int32_t attenuation);
  std::int32_t volume() const;
  std::uint32_t status() const;
  // Replaces the notifications; the events must outlive them (clear them before destroying one).
  std::int32_t setNotifications(const std::vector<VX_Notification>& notifications);

  // Locks bytes from offset for writing, wrapping at the end into a second part. The parts are
  // a private copy: unlock() puts the written bytes into the buffer in one step the mixer sees
  // whole, so a writer never races the callback. One lock at a time.
  std::int32_t lock(std::uint32_t offset, std::uint32_t bytes, void** part1, std::uint32_t* bytes1,
                    void** part2, std::uint32_t* bytes2);
  std::int32_t unlock(void* part1, std::uint32_t written1, void* part2, std::uint32_t written2);

  std::uint32_t size() const;
  const VX_WaveFormat& format() const;

 private:
  friend class VX_Mixer;
  struct Voice;
  VX_MixBuffer(std::shared_ptr<VX_Mixer> mixer, Voice* voice);
  std::shared_ptr<VX_Mixer> mixer_;
  Voice* voice_;
};

class VX_Mixer : public std::enable_shared_from_this<VX_Mixer> {
 public:
  static std::shared_ptr<VX_Mixer> create(int outputRate);
  ~VX_Mixer();

  // A buffer of bytes in a PCM format of 1 or 2 channels, 8 or 16 bits, at any rate; it starts
  // stopped at position 0, at full volume, holding silence.
  std::int32_t createBuffer(std::uint32_t bytes, const VX_WaveFormat& format,
                            std::unique_ptr<VX_MixBuffer>& out);
  // A new buffer over the same samples, stopped at position 0 and at full volume.
  std::int32_t duplicate(const VX_MixBuffer& original, std::unique_ptr<VX_MixBuffer>& out);

  // Mixes every playing buffer into frames interleaved 16-bit stereo frames, saturating.
  void render(std::int16_t* samples, int frames);

  int outputRate() const { return outputRate_; }

 private:
  friend class VX_MixBuffer;
  using Voice = VX_MixBuffer::Voice;
  explicit VX_Mixer(int outputRate);
  std::unique_ptr<VX_MixBuffer> adopt(Voice* voice);
  void unlink(Voice* voice);
  void stopLocked(Voice& voice);
  void mixVoice(Voice& voice, int frames);

  // The callback mixes this many frames at a time into acc_, so it needs no allocation.
  static constexpr int kChunkFrames = 512;
  const int outputRate_;
  mutable std::mutex mutex_;
  Voice* head_ = nullptr;
  std::array<float, 2 * kChunkFrames> acc_{};
};
