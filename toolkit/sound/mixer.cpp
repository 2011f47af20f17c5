// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Mixes playing buffers into interleaved 16-bit stereo. Each VX_MixBuffer owns one voice, linked
// into its mixer's list; duplicates have voices of their own over one shared sample store. render
// walks the list under the mixer's mutex, resamples each playing voice into a float accumulator
// and signals the events whose positions were passed. Control calls take the same mutex, while
// sample data is changed through lock and unlock, which work on a scratch copy. Buffers hold a
// share of the mixer, so it outlives them all.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;  // one source frame in 32.32 fixed point
// The largest buffer the mixer accepts; far above any effect or the stream, and small enough
// that frame counts and 32.32 positions cannot overflow.
constexpr std::uint32_t kMaxBufferBytes = 256u << 20;
// lock() and unlock() copy in pieces of this size, so the callback never waits for a long copy.
constexpr std::uint32_t kCommitPiece = 64 * 1024;

// Held through a shared pointer by a buffer and its duplicates, and freed with the last of them.
struct SampleStore {
  std::vector<std::uint8_t> bytes;
};

float gainOf(std::int32_t attenuation) {
  // The lowest setting is true silence and not a tiny gain, which lets mixVoice skip the samples.
  // Elsewhere 2000 units are a factor of ten: -2000 gives 0.1.
  if (attenuation <= kSilentAttenuation) return 0.0f;
  return static_cast<float>(std::pow(10.0, attenuation / 2000.0));
}

std::int16_t saturate(float value) {
  // The limits are tested before the conversion, since a sum of loud voices can lie outside what
  // 16 bits hold.
  if (value >= 32767.0f) return 32767;
  if (value <= -32768.0f) return -32768;
  return static_cast<std::int16_t>(std::lrintf(value));
}

template <int Bits>
float sampleAt(const std::uint8_t* data, std::size_t index) {
  if constexpr (Bits == 8) {
    // 8-bit samples are unsigned around 128 and are scaled to the 16-bit range: 0 gives -32768 and
    // 255 gives 32512.
    return static_cast<float>((static_cast<int>(data[index]) - 128) * 256);
  } else {
    // Built byte by byte from little-endian data, so neither the machine's byte order nor
    // alignment matters; index counts samples, not bytes.
    const auto low = static_cast<std::uint16_t>(data[2 * index]);
    const auto high = static_cast<std::uint16_t>(data[2 * index + 1]);
    return static_cast<float>(
        static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8))));
  }
}

template <int Bits, int Channels>
void frameAt(const std::uint8_t* data, std::uint32_t frame, float& left, float& right) {
  if constexpr (Channels == 1) {
    // A mono sample goes to both sides at full level.
    left = right = sampleAt<Bits>(data, frame);
  } else {
    left = sampleAt<Bits>(data, 2 * std::size_t{frame});
    right = sampleAt<Bits>(data, 2 * std::size_t{frame} + 1);
  }
}

// Copies count bytes between a buffer's samples and its lock's scratch, the mutex held for
// one piece at a time.
void copyInPieces(std::mutex& mutex, std::uint8_t* to, const std::uint8_t* from,
                  std::uint32_t count) {
  while (count > 0) {
    const std::uint32_t piece = std::min(count, kCommitPiece);
    {
      std::lock_guard<std::mutex> hold(mutex);
      std::memcpy(to, from, piece);
    }
    to += piece;
    from += piece;
    count -= piece;
  }
}

}  // namespace

// The play state of one buffer. The fields from store to step are set before the voice joins the
// list and stay fixed, so they are read without the mutex.
struct VX_MixBuffer::Voice {
  Voice* prev = nullptr;  // the mixer's list, guarded by its mutex
  Voice* next = nullptr;

  std::shared_ptr<SampleStore> store;
  VX_WaveFormat format;
  std::uint32_t bytes = 0;
  // Whole frames only; bytes left over at the end are not played.
  std::uint32_t frames = 0;
  std::uint64_t step = kOne;  // source frames per output frame

  // Guarded by the mixer's mutex.
  std::uint64_t position = 0;  // in source frames, 32.32
  bool playing = false;
  bool looping = false;
  std::int32_t attenuation = 0;
  float gain = 1.0f;
  std::vector<VX_Notification> notifications;

  // Owned by the thread that holds the lock.
  bool locked = false;
  std::uint32_t lockOffset = 0;
  std::vector<std::uint8_t> scratch;
};

// Signals do not add up: several before a wait release it once. The mixer calls this while holding
// its own mutex, so code must not take that mutex while holding an event's.
void VX_SoundEvent::signal() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    signalled_ = true;
  }
  wake_.notify_one();
}

void VX_SoundEvent::wait() {
  std::unique_lock<std::mutex> hold(mutex_);
  ++waiters_;
  // The condition covers wake-ups without a signal, and returns at once when the signal came
  // before the wait.
  wake_.wait(hold, [this] { return signalled_; });
  --waiters_;
  // The wait uses the signal up, so the next one blocks until a new signal.
  signalled_ = false;
}

bool VX_SoundEvent::tryWait() {
  std::lock_guard<std::mutex> hold(mutex_);
  return std::exchange(signalled_, false);
}

void VX_SoundEvent::reset() {
  std::lock_guard<std::mutex> hold(mutex_);
  signalled_ = false;
}

bool VX_SoundEvent::hasIdleWaiter() const {
  std::lock_guard<std::mutex> hold(mutex_);
  // True only while a thread is blocked in wait with no signal pending for it.
  return waiters_ > 0 && !signalled_;
}

VX_MixBuffer::VX_MixBuffer(std::shared_ptr<VX_Mixer> mixer, Voice* voice)
    : mixer_(std::move(mixer)), voice_(voice) {}

VX_MixBuffer::~VX_MixBuffer() {
  // Unlinking waits for a running render to finish, after which the callback can no longer reach
  // the voice and it can be deleted.
  mixer_->unlink(voice_);
  delete voice_;  // outside the mixer's lock: the samples may be freed here
}

// Starts from the current position without rewinding; on a buffer that already plays it only
// changes looping.
std::int32_t VX_MixBuffer::play(bool looping) {
  std::lock_guard<std::mutex> hold(mixer_->mutex_);
  voice_->looping = looping;
  // A buffer too small for one whole frame never starts, yet the call still succeeds.
  voice_->playing = voice_->frames > 0;
  return VX_SOUND_OK;
}

std::int32_t VX_MixBuffer::stop() {
  std::lock_guard<std::mutex> hold(mixer_->mutex_);
  // The position is kept, so a later play goes on from there.
  mixer_->stopLocked(*voice_);
  return VX_SOUND_OK;
}

std::int32_t VX_MixBuffer::setPosition(std::uint32_t byteOffset) {
  std::lock_guard<std::mutex> hold(mixer_->mutex_);
  if (byteOffset > voice_->bytes) return VX_SOUND_INVALIDPARAM;
  // Rounds down to a whole frame: with 4-byte frames, offset 10 gives frame 2. An offset equal to
  // the size is accepted; a voice that does not loop then ends at the next render.
  voice_->position = (std::uint64_t{byteOffset} / voice_->format.blockAlign) << 32;
  return VX_SOUND_OK;
}

std::uint32_t VX_MixBuffer::position() const {
  std::lock_guard<std::mutex> hold(mixer_->mutex_);
  return static_cast<std::uint32_t>((voice_->position >> 32) * voice_->format.blockAlign);
}

std::int32_t VX_MixBuffer::setVolume(std::int32_t attenuation) {
  if (attenuation < kSilentAttenuation || attenuation > 0) return VX_SOUND_INVALIDPARAM;
  // Computed before the mutex is taken, to keep the callback's wait short.
  const float gain = gainOf(attenuation);
  std::lock_guard<std::mutex> hold(mixer_->mutex_);
  voice_->attenuation = attenuation;
  voice_->gain = gain;
  return VX_SOUND_OK;
}

std::int32_t VX_MixBuffer::volume() const {
  std::lock_guard<std::mutex> hold(mixer_->mutex_);
  return voice_->attenuation;
}

std::uint32_t VX_MixBuffer::status() const {
  std::lock_guard<std::mutex> hold(mixer_->mutex_);
  if (!voice_->playing) return 0;
  return kStatusPlaying | (voice_->looping ? kStatusLooping : 0);
}

std::int32_t VX_MixBuffer::setNotifications(const std::vector<VX_Notification>& notifications) {
  // The whole list is checked first, so a bad entry leaves the old notifications in place.
  for (const VX_Notification& n : notifications) {
    if (!n.event || (n.offset != kNotifyOnStop && n.offset >= voice_->bytes))
      return VX_SOUND_INVALIDPARAM;
  }
  std::vector<VX_Notification> replacement;
  try {
    // The copy allocates memory, so it is made before the lock; under the mutex the lists are only
    // swapped.
    replacement = notifications;
  } catch (const std::bad_alloc&) {
    return VX_SOUND_OUTOFMEMORY;
  }
  {
    std::lock_guard<std::mutex> hold(mixer_->mutex_);
    voice_->notifications.swap(replacement);
  }
  return VX_SOUND_OK;  // the old list is freed here, outside the lock
}

// Hands out a scratch copy instead of the live samples, so the caller can write at leisure while
// the buffer plays. One lock at a time is allowed, and its changes are heard only after unlock.
std::int32_t VX_MixBuffer::lock(std::uint32_t offset, std::uint32_t bytes, void** part1,
                                std::uint32_t* bytes1, void** part2, std::uint32_t* bytes2) {
  if (!part1 || !bytes1 || offset >= voice_->bytes || bytes == 0 || bytes > voice_->bytes) {
    return VX_SOUND_INVALIDPARAM;
  }
  if (voice_->locked) return VX_SOUND_INVALIDCALL;
  // A range past the end continues at the start: 300 bytes from offset 800 of a 1000-byte buffer
  // give parts of 200 and 100.
  const std::uint32_t first = std::min(bytes, voice_->bytes - offset);
  const std::uint32_t second = bytes - first;
  if (second > 0 && (!part2 || !bytes2)) return VX_SOUND_INVALIDPARAM;
  try {
    voice_->scratch.resize(bytes);
  } catch (const std::bad_alloc&) {
    return VX_SOUND_OUTOFMEMORY;
  }
  // The parts start as what the buffer holds, copied in pieces like unlock() copies back.
  std::uint8_t* samples = voice_->store->bytes.data();
  copyInPieces(mixer_->mutex_, voice_->scratch.data(), samples + offset, first);
  copyInPieces(mixer_->mutex_, voice_->scratch.data() + first, samples, second);
  // Set only once nothing can fail any more, so a failed call leaves the buffer unlocked.
  voice_->locked = true;
  voice_->lockOffset = offset;
  *part1 = voice_->scratch.data();
  *bytes1 = first;
  if (part2) *part2 = second > 0 ? voice_->scratch.data() + first : nullptr;
  if (bytes2) *bytes2 = second;
  return VX_SOUND_OK;
}

std::int32_t VX_MixBuffer::unlock(void* part1, std::uint32_t written1, void* part2,
                                  std::uint32_t written2) {
  // A pointer other than the one lock gave is refused and the buffer stays locked.
  if (!voice_->locked || part1 != voice_->scratch.data()) return VX_SOUND_INVALIDCALL;
  const auto total = static_cast<std::uint32_t>(voice_->scratch.size());
  const std::uint32_t first = std::min(total, voice_->bytes - voice_->lockOffset);
  // The counts are cut to the parts handed out, so the copies stay inside both the scratch and the
  // samples.
  written1 = std::min(written1, first);
  written2 = part2 ? std::min(written2, total - first) : 0;
  std::uint8_t* samples = voice_->store->bytes.data();
  // The store is shared, so duplicates of this buffer play the new samples too.
  copyInPieces(mixer_->mutex_, samples + voice_->lockOffset, voice_->scratch.data(), written1);
  copyInPieces(mixer_->mutex_, samples, voice_->scratch.data() + first, written2);
  voice_->locked = false;
  return VX_SOUND_OK;
}

std::uint32_t VX_MixBuffer::size() const { return voice_->bytes; }

const VX_WaveFormat& VX_MixBuffer::format() const { return voice_->format; }

std::shared_ptr<VX_Mixer> VX_Mixer::create(int outputRate) {
  // The rate is a divisor when createBuffer works out the step, so it must be positive.
  if (outputRate <= 0) return nullptr;
  return std::shared_ptr<VX_Mixer>(new VX_Mixer(outputRate));
}

VX_Mixer::VX_Mixer(int outputRate) : outputRate_(outputRate) {}

VX_Mixer::~VX_Mixer() = default;

std::int32_t VX_Mixer::createBuffer(std::uint32_t bytes, const VX_WaveFormat& format,
                                    std::unique_ptr<VX_MixBuffer>& out) {
  out.reset();
  if (bytes == 0 || bytes > kMaxBufferBytes) return VX_SOUND_INVALIDPARAM;
  if (format.formatTag != kWaveFormatPcm || format.channels < 1 || format.channels > 2 ||
      (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.samplesPerSec < 1 ||
      format.samplesPerSec > 1000000) {
    return VX_SOUND_BADFORMAT;
  }
  try {
    auto voice = std::make_unique<Voice>();
    // Made anew from the checked channels, rate and depth, so the frame size used in the divisions
    // does not depend on what the caller's other fields say.
    voice->format =
        pcmFormat(format.channels, static_cast<int>(format.samplesPerSec), format.bitsPerSample);
    voice->bytes = bytes;
    voice->frames = bytes / voice->format.blockAlign;
    // Source rate over output rate in 32.32: 22050 Hz played at 44100 gives half a frame, 1 << 31.
    voice->step =
        (std::uint64_t{format.samplesPerSec} << 32) / static_cast<std::uint64_t>(outputRate_);
    voice->store = std::make_shared<SampleStore>();
    // A new buffer holds silence, which is 128 in unsigned 8-bit samples.
    voice->store->bytes.assign(bytes, format.bitsPerSample == 8 ? 128 : 0);
    out = adopt(voice.release());
  } catch (const std::bad_alloc&) {
    return VX_SOUND_OUTOFMEMORY;
  }
  return VX_SOUND_OK;
}

std::int32_t VX_Mixer::duplicate(const VX_MixBuffer& original, std::unique_ptr<VX_MixBuffer>& out) {
  out.reset();
  // The voice joins this mixer's list, and its step was worked out for this mixer's output rate.
  if (original.mixer_.get() != this) return VX_SOUND_INVALIDPARAM;
  try {
    auto voice = std::make_unique<Voice>();
    const Voice& from = *original.voice_;
    // Only the samples and the fixed fields are taken over. Position, volume, looping and
    // notifications start at their defaults, so a caller who wants the original's volume must set
    // it.
    voice->store = from.store;
    voice->format = from.format;
    voice->bytes = from.bytes;
    voice->frames = from.frames;
    voice->step = from.step;
    out = adopt(voice.release());
  } catch (const std::bad_alloc&) {
    return VX_SOUND_OUTOFMEMORY;
  }
  return VX_SOUND_OK;
}

// Wraps the voice in a buffer that then owns it, and links it at the head of the list. It is not
// heard until play.
std::unique_ptr<VX_MixBuffer> VX_Mixer::adopt(Voice* voice) {
  std::unique_ptr<VX_MixBuffer> buffer(new VX_MixBuffer(shared_from_this(), voice));
  std::lock_guard<std::mutex> hold(mutex_);
  voice->next = head_;
  if (head_) head_->prev = voice;
  head_ = voice;
  return buffer;
}

void VX_Mixer::unlink(Voice* voice) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (voice->prev)
    voice->prev->next = voice->next;
  else
    head_ = voice->next;
  if (voice->next) voice->next->prev = voice->prev;
  voice->prev = voice->next = nullptr;
}

// The caller must hold the mixer's mutex, which cannot be taken twice by one thread. A voice that
// is already stopped returns early, so its stop events are signalled once per stop.
void VX_Mixer::stopLocked(Voice& voice) {
  if (!voice.playing) return;
  voice.playing = false;
  for (const VX_Notification& n : voice.notifications) {
    if (n.offset == kNotifyOnStop) n.event->signal();
  }
}

// Overwrites samples with frames left-right pairs. The mutex is held for the whole call, so a
// control call made meanwhile waits.
void VX_Mixer::render(std::int16_t* samples, int frames) {
  std::lock_guard<std::mutex> hold(mutex_);
  while (frames > 0) {
    // The accumulator has a fixed size, so longer requests are mixed in chunks.
    const int count = std::min(frames, kChunkFrames);
    std::fill(acc_.begin(), acc_.begin() + 2 * count, 0.0f);
    for (Voice* voice = head_; voice; voice = voice->next) {
      // This may stop the voice but never unlinks it, so following next stays valid.
      if (voice->playing) mixVoice(*voice, count);
    }
    // Limited only after all voices are summed, so a loud voice can still be offset by another.
    for (int i = 0; i < 2 * count; ++i) samples[i] = saturate(acc_[i]);
    samples += 2 * count;
    frames -= count;
  }
}

namespace {

// Adds up to count output frames of one voice into acc, from position on, stopping early at
// the end of a voice that does not loop; leaves position where the next frame would start,
// counted without wrapping.
template <int Bits, int Channels>
void mixFrames(const std::uint8_t* data, std::uint32_t frames, std::uint64_t step, bool looping,
               float gain, float* acc, int count, std::uint64_t& position) {
  const std::uint64_t end = std::uint64_t{frames} << 32;
  std::uint64_t pos = position;  // kept within [0, end) while looping
  std::uint64_t wraps = 0;
  for (int produced = 0; produced < count; ++produced) {
    if (pos >= end) {
      if (!looping) break;
      // One step can pass a very short loop several times, so the full lengths are counted by
      // division and not one at a time.
      wraps += pos / end;
      pos %= end;
    }
    const auto index = static_cast<std::uint32_t>(pos >> 32);
    float left;
    float right;
    frameAt<Bits, Channels>(data, index, left, right);
    const auto frac = static_cast<std::uint32_t>(pos);
    if (frac != 0) {
      // Interpolation needs the following frame: at the end a loop takes frame 0, while a single
      // play repeats its last frame.
      std::uint32_t nextIndex = index + 1;
      if (nextIndex >= frames) nextIndex = looping ? 0 : index;
      float nextLeft;
      float nextRight;
      frameAt<Bits, Channels>(data, nextIndex, nextLeft, nextRight);
      // The low 32 bits as a fraction of a frame: 1 << 31 gives 0.5, halfway between the two.
      const float t = static_cast<float>(frac) * (1.0f / 4294967296.0f);
      left += (nextLeft - left) * t;
      right += (nextRight - right) * t;
    }
    acc[2 * produced] += left * gain;
    acc[2 * produced + 1] += right * gain;
    pos += step;
  }
  // Loop lengths are added back so the caller sees the distance covered: 20 single steps from
  // frame 90 of a 100-frame loop end at 110, not 10.
  position = pos + wraps * end;
}

}  // namespace

// Adds count output frames of one voice to the accumulator, then signals its notifications and
// stores the new position. Runs with the mutex held.
void VX_Mixer::mixVoice(Voice& voice, int count) {
  // Without frames the divisions by the length below would be divisions by zero.
  if (voice.frames == 0) {
    stopLocked(voice);
    return;
  }
  const std::uint64_t end = std::uint64_t{voice.frames} << 32;
  const std::uint64_t start = voice.position;
  std::uint64_t position = start;
  const std::uint8_t* data = voice.store->bytes.data();
  // Keeps muted loops and their notifications in time; like mixFrames it leaves the position
  // unwrapped.
  if (voice.gain == 0.0f) {
    // Silent but still playing: only the position moves.
    position = start + voice.step * static_cast<std::uint64_t>(count);
  } else {
    const bool stereo = voice.format.channels == 2;
    const bool wide = voice.format.bitsPerSample == 16;
    auto mix = [&](auto fn) {
      fn(data, voice.frames, voice.step, voice.looping, voice.gain, acc_.data(), count, position);
    };
    // The depth and channel count are chosen once per chunk, so the inner loop has no tests for
    // them.
    if (wide && stereo)
      mix(mixFrames<16, 2>);
    else if (wide)
      mix(mixFrames<16, 1>);
    else if (stereo)
      mix(mixFrames<8, 2>);
    else
      mix(mixFrames<8, 1>);
  }

  // Notifications for every frame index the play position passed: (start, now].
  const std::uint64_t before = start >> 32;
  // A voice that does not loop can step beyond its end; the excess is cut so that it counts as
  // stopping there.
  const std::uint64_t after = std::min(position, voice.looping ? position : end) >> 32;
  for (const VX_Notification& n : voice.notifications) {
    if (n.offset == kNotifyOnStop) continue;
    const std::uint64_t frame = n.offset / voice.format.blockAlign;
    std::uint64_t next = frame;
    // Finds the first pass after the old position: frame 20 of a 100-frame loop, seen from frame
    // 90, is next met at 120. It is signalled if the chunk reached 125, but not at 110.
    if (next <= before) next += ((before - frame) / voice.frames + 1) * voice.frames;
    // One signal per notification and chunk, even when a short loop passed the frame several
    // times.
    if (next <= after) n.event->signal();
  }

  if (voice.looping) {
    voice.position = position % end;
  } else if (position >= end) {
    // Rewound before stopping, so the next play starts from the beginning.
    voice.position = 0;
    stopLocked(voice);
  } else {
    voice.position = position;
  }
}
