// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/sound/buffer_manager.h"

#include <algorithm>
#include <cstring>

#include "toolkit/sound/buffer_manager_p.h"
#include "toolkit/sound/engine_p.h"
#include "toolkit/sound/log_p.h"
#include "toolkit/sound/sound_file.h"

namespace {

// Sizes outside this range are taken for damage and get a small silent buffer instead.
constexpr std::int32_t kMaxSoundBytes = 9999999;
// Used for a data size of zero or less as well as for one that is too large.
constexpr std::uint32_t kFallbackBytes = 1024;

// Plain PCM, or the extensible tag whose sub-format is PCM (the first field of its GUID is 1).
bool isPcm(const VX_WaveFormat& format, const std::vector<std::uint8_t>& extra) {
  constexpr std::uint16_t kExtensible = 0xFFFE;
  if (format.formatTag == kWaveFormatPcm) return true;
  // In the extensible format's extra bytes the sub-format GUID follows 6 bytes of other fields, so
  // 6 + 16 = 22 bytes must be present before the comparison below.
  if (format.formatTag != kExtensible || extra.size() < 22) return false;
  static const std::uint8_t kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  return std::memcmp(extra.data() + 6, kPcmGuid, 16) == 0;
}

// Looked up again on each call, so a handle object may be made before the engine and follows
// whichever engine is current.
VX_BufferManagerI* manager() {
  VX_dsEngineI* engine = VX_dsEngineI::current();
  return engine ? &engine->bufferManager() : nullptr;
}

}  // namespace

// Returns the id even when no buffer could be made: the stack is then registered empty, the sound
// is not tried again, and acquire gives no handle for it.
std::int32_t VX_BufferManagerI::loadSound(const VX_SoundFile& file, bool use3D) {
  const VX_WaveFormat* format = file.format();
  if (!format) return 0;
  const std::int32_t id = file.soundId();
  // The first load decides use3D; a later call with another value changes nothing.
  if (stacks_.count(id)) return id;
  // Only PCM can be mixed: compressed samples would play as loud noise.
  if (!isPcm(*format, file.extraFormatBytes())) {
    logSoundProblem("sound " + std::to_string(id) + " is not PCM (format tag " +
                    std::to_string(format->formatTag) + "); it stays silent");
    return 0;
  }

  auto stack = std::make_unique<VX_BufferStackI>();
  // Stacks are not removed one by one, so the count of those already loaded is a tag no other
  // stack has: 0 for the first sound, 1 for the second.
  stack->tag = static_cast<std::int32_t>(stacks_.size());
  stack->use3D = use3D;
  const std::int32_t dataSize = file.dataSize();
  const std::uint32_t size = dataSize <= 0 || dataSize > kMaxSoundBytes
                                 ? kFallbackBytes
                                 : static_cast<std::uint32_t>(dataSize);
  std::unique_ptr<VX_MixBuffer> mixBuffer = engine_.createStaticBuffer(size, *format, use3D, false);
  if (!mixBuffer) mixBuffer = engine_.createStaticBuffer(size, *format, use3D, true);
  if (mixBuffer) {
    auto buffer = std::make_unique<VX_StaticBufferI>();
    buffer->use3D = use3D;
    buffer->size = size;
    buffer->channels = format->channels;
    buffer->sampleRate = static_cast<int>(format->samplesPerSec);
    // Taken from the mixer's buffer and not from the file, because the engine raises depths below
    // 8 bits to 8 and fill picks its silence value by this field.
    buffer->bitsPerSample = mixBuffer->format().bitsPerSample;
    buffer->buffer = std::move(mixBuffer);
    buffer->buffer->setVolume(buffer->volume);
    // When this fails the buffer still joins the stack and plays the silence it was created with.
    fill(*buffer, file);
    stack->buffers.push_back(std::move(buffer));
  } else {
    logSoundProblem("sound " + std::to_string(id) + " cannot be played: " + engine_.lastError());
  }
  stack->soundId = id;
  stacks_[id] = stack.get();
  owned_.push_back(std::move(stack));
  return id;
}

// Copies the file's samples into the buffer and silences whatever lies beyond them.
bool VX_BufferManagerI::fill(VX_StaticBufferI& target, const VX_SoundFile& file) {
  VX_MixBuffer& buffer = *target.buffer;
  // Each of these calls takes the mixer's mutex on its own, so the audio callback may run between
  // them; a muted buffer adds nothing to the output there.
  buffer.setVolume(kSilentAttenuation);
  buffer.stop();
  buffer.setPosition(0);
  buffer.setVolume(target.volume);

  void* memory = nullptr;
  std::uint32_t length = 0;
  // Locking the whole buffer from offset 0 never wraps, so no second part is asked for.
  if (buffer.lock(0, buffer.size(), &memory, &length, nullptr, nullptr) != VX_SOUND_OK) {
    logSoundProblem("cannot write sound " + std::to_string(file.soundId()));
    return false;
  }
  // A buffer much shorter than the data means the data size was taken for damage.
  const auto limit = static_cast<std::uint32_t>(0.9 * file.dataSize());
  // With a data size of 20000000 the buffer has only 1024 bytes, far below the limit of 18000000,
  // so nothing is copied and the sound stays silent.
  if (length < limit) {
    // Zero bytes written: this only ends the lock, without which a later lock would be refused.
    buffer.unlock(memory, 0, nullptr, 0);
    logSoundProblem("sound " + std::to_string(file.soundId()) + " does not fit its buffer");
    return false;
  }
  const std::size_t copied = file.readSamples(memory, length);
  if (copied < length) {
    // 8-bit samples are unsigned and rest at 128; 16-bit ones are signed and rest at 0.
    std::memset(static_cast<std::uint8_t*>(memory) + copied, target.bitsPerSample == 8 ? 128 : 0,
                length - copied);
  }
  buffer.unlock(memory, length, nullptr, 0);
  return true;
}

// Turns a handle into its buffer, or null for an empty, unknown or mismatched one; the other
// handle methods go through here. The pointer survives growth of the stack, since the vector holds
// owning pointers and not the buffers themselves.
VX_StaticBufferI* VX_BufferManagerI::find(const VX_SoundHandle& handle) {
  if (handle.soundId == 0) return nullptr;
  const auto it = stacks_.find(handle.soundId);
  if (it == stacks_.end()) return nullptr;
  VX_BufferStackI& stack = *it->second;
  if (stack.tag != handle.tag || handle.index < 0 ||
      static_cast<std::size_t>(handle.index) >= stack.buffers.size()) {
    return nullptr;
  }
  return stack.buffers[static_cast<std::size_t>(handle.index)].get();
}

// The handle is cleared first, so every early return leaves it with soundId 0, which find rejects.
void VX_BufferManagerI::acquire(std::int32_t soundId, VX_SoundHandle& handle) {
  handle = VX_SoundHandle{};
  const auto it = stacks_.find(soundId);
  if (it == stacks_.end()) return;
  VX_BufferStackI& stack = *it->second;
  if (stack.buffers.empty()) return;
  for (std::size_t i = 0; i < stack.buffers.size(); ++i) {
    VX_StaticBufferI& buffer = *stack.buffers[i];
    // Both tests are needed: a reserved buffer may not have started yet, and a released one may
    // still be sounding. A reused buffer keeps the volume its last holder set.
    if (!buffer.reserved && (buffer.buffer->status() & kStatusPlaying) == 0) {
      buffer.reserved = true;
      handle = {soundId, stack.tag, static_cast<std::int32_t>(i)};
      return;
    }
  }
  const VX_StaticBufferI& first = *stack.buffers.front();
  // The duplicate shares the first buffer's samples but starts with the mixer's default volume, so
  // the first buffer's volume is set on it below.
  std::unique_ptr<VX_MixBuffer> copy = engine_.duplicateBuffer(*first.buffer);
  if (!copy) return;
  auto buffer = std::make_unique<VX_StaticBufferI>();
  buffer->use3D = first.use3D;
  buffer->size = first.size;
  buffer->channels = first.channels;
  buffer->sampleRate = first.sampleRate;
  buffer->bitsPerSample = first.bitsPerSample;
  buffer->volume = first.volume;
  buffer->buffer = std::move(copy);
  buffer->buffer->setVolume(buffer->volume);
  buffer->reserved = true;
  stack.buffers.push_back(std::move(buffer));
  // Buffers are only ever added at the end, so an index stays valid: when buffers 0 and 1 are busy
  // the new one is 2.
  handle = {soundId, stack.tag, static_cast<std::int32_t>(stack.buffers.size() - 1)};
}

// Only gives up the reservation: the sound plays on to its end, and the caller's handle is not
// cleared.
void VX_BufferManagerI::release(const VX_SoundHandle& handle) {
  if (VX_StaticBufferI* buffer = find(handle)) buffer->reserved = false;
}

bool VX_BufferManagerI::isPlaying(const VX_SoundHandle& handle) {
  VX_StaticBufferI* buffer = find(handle);
  return buffer && (buffer->buffer->status() & kStatusPlaying) != 0;
}

std::int32_t VX_BufferManagerI::play(const VX_SoundHandle& handle) {
  VX_StaticBufferI* buffer = find(handle);
  if (!buffer) return VX_SOUND_INVALIDPARAM;
  // Rewinds first, so playing a buffer that is already sounding restarts it.
  buffer->buffer->setPosition(0);
  return buffer->buffer->play(false);
}

std::int32_t VX_BufferManagerI::setVolume(const VX_SoundHandle& handle, std::int32_t attenuation) {
  VX_StaticBufferI* buffer = find(handle);
  if (!buffer) return VX_SOUND_INVALIDPARAM;
  // The mixer's buffer refuses values out of range, so they are clamped before the call: 500
  // becomes 0. The stored value is also what a later duplicate of the first buffer takes over.
  buffer->volume = std::clamp(attenuation, kSilentAttenuation, 0);
  return buffer->buffer->setVolume(buffer->volume);
}

// Made without a body of its own; the methods below reach the engine's manager through manager().
VX_BufferManager::VX_BufferManager() : VX_Object(nullptr) {}

std::int32_t VX_BufferManager::loadSound(const VX_SoundFile& file, bool use3D) {
  VX_BufferManagerI* body = manager();
  return body ? body->loadSound(file, use3D) : 0;
}

void VX_BufferManager::acquire(std::int32_t soundId, VX_SoundHandle& handle) {
  // Cleared here as well, so that without an engine the caller does not keep an old handle.
  handle = VX_SoundHandle{};
  if (VX_BufferManagerI* body = manager()) body->acquire(soundId, handle);
}

void VX_BufferManager::release(const VX_SoundHandle& handle) {
  if (VX_BufferManagerI* body = manager()) body->release(handle);
}

bool VX_BufferManager::isPlaying(const VX_SoundHandle& handle) {
  VX_BufferManagerI* body = manager();
  return body && body->isPlaying(handle);
}

std::int32_t VX_BufferManager::play(const VX_SoundHandle& handle) {
  VX_BufferManagerI* body = manager();
  return body ? body->play(handle) : VX_SOUND_UNINITIALIZED;
}

std::int32_t VX_BufferManager::setVolume(const VX_SoundHandle& handle, std::int32_t attenuation) {
  VX_BufferManagerI* body = manager();
  return body ? body->setVolume(handle, attenuation) : VX_SOUND_UNINITIALIZED;
}
