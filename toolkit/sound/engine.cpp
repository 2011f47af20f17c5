// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/sound/engine.h"

#include "toolkit/sound/buffer_manager_p.h"
#include "toolkit/sound/engine_p.h"
#include "toolkit/sound/log_p.h"

namespace {
// Ties the mixer, the audio device and the buffer manager together and keeps a pointer to the
// engine built last, which the rest of the sound code looks up. createSoundEngine checks the
// requested format, opens a device whose callback pulls from a new mixer, and hands both to the
// engine body. Buffers are then created and duplicated through that body, which records each
// result for lastError. On destruction the pointer, the buffers, the device and the mixer are let
// go in that order.
VX_dsEngineI* theEngine = nullptr;
}  // namespace

VX_dsEngineI::VX_dsEngineI(std::shared_ptr<VX_Mixer> mixer,
                           std::unique_ptr<platform::AudioDevice> device)
    : mixer_(std::move(mixer)), device_(std::move(device)) {
  // The manager keeps a reference to this engine, which is why the destructor drops it while the
  // engine is still whole.
  bufferManager_ = std::make_unique<VX_BufferManagerI>(*this);
  theEngine = this;
}

VX_dsEngineI::~VX_dsEngineI() {
  // A later engine may have taken the place already; then its pointer must stay.
  if (theEngine == this) theEngine = nullptr;
  bufferManager_.reset();
  // The device goes before the mixer it calls. Buffers made outside the manager (the music
  // stream) keep the mixer alive and stay usable, merely unheard.
  device_.reset();
  mixer_.reset();
}

VX_dsEngineI* VX_dsEngineI::current() { return theEngine; }

// Overwrites the last result, so a success after a failure reads "OK" again.
void VX_dsEngineI::record(std::int32_t result) {
  lastError_ = result == VX_SOUND_OK ? "OK" : errorName(result);
}

std::unique_ptr<VX_MixBuffer> VX_dsEngineI::createStaticBuffer(std::uint32_t size,
                                                               const VX_WaveFormat& format,
                                                               bool /*use3D*/, bool /*software*/) {
  // Every buffer is mixed in software here and there is no positional sound, so use3D and
  // software change nothing; the format is made plain PCM as the engine always did.
  const int bits = format.bitsPerSample < 8 ? 8 : format.bitsPerSample;
  const VX_WaveFormat pcm =
      pcmFormat(format.channels, static_cast<int>(format.samplesPerSec), bits);
  std::unique_ptr<VX_MixBuffer> buffer;
  // On failure the buffer stays null and the reason is left in lastError_.
  record(mixer_->createBuffer(size, pcm, buffer));
  return buffer;
}

std::unique_ptr<VX_MixBuffer> VX_dsEngineI::duplicateBuffer(const VX_MixBuffer& original) {
  std::unique_ptr<VX_MixBuffer> buffer;
  record(mixer_->duplicate(original, buffer));
  return buffer;
}

VX_dsEngine::VX_dsEngine(VX_dsEngineI* body) : VX_Object(body) {}

VX_dsEngineI* VX_dsEngine::engine() const { return bodyOf<VX_dsEngineI>(*this); }

// The text belongs to the engine body and is valid only until the next creation or duplication, or
// the engine's end.
const char* VX_dsEngine::lastError() const {
  const auto* body = bodyOf<VX_dsEngineI>(*this);
  return body ? body->lastError().c_str() : "";
}

std::unique_ptr<VX_dsEngine> createSoundEngine(const void* /*osWindow*/, int channels,
                                               int samplesPerSecond, int bitsPerSample) {
  // The requested format is only checked: the mixer below runs at the platform's rate whatever was
  // asked for.
  if (channels < 1 || channels > 2 || (bitsPerSample != 8 && bitsPerSample != 16) ||
      samplesPerSecond < 8000 || samplesPerSecond > 192000) {
    return nullptr;
  }
  platform::Platform* system = platform::current();
  if (!system) return nullptr;
  std::shared_ptr<VX_Mixer> mixer = VX_Mixer::create(platform::kAudioRate);
  std::unique_ptr<platform::AudioDevice> device = system->openAudio(
      [mixer](std::int16_t* samples, int frames) { mixer->render(samples, frames); });
  if (!device) {
    logSoundProblem("no audio output; the game runs silent");
    return nullptr;
  }
  // The callback may run before the engine exists; a mixer without voices renders silence.
  device->pause(false);
  return std::make_unique<VX_dsEngine>(new VX_dsEngineI(std::move(mixer), std::move(device)));
}

const char* errorName(std::int32_t result) {
  switch (result) {
    case VX_SOUND_UNSUPPORTED: return "DSERR_UNSUPPORTED";
    case VX_SOUND_GENERIC: return "DSERR_GENERIC";
    case VX_SOUND_NOAGGREGATION: return "DSERR_NOAGGREGATION";
    case VX_SOUND_OUTOFMEMORY: return "DSERR_OUTOFMEMORY";
    case VX_SOUND_INVALIDPARAM: return "DSERR_INVALIDPARAM";
    case VX_SOUND_ALLOCATED: return "DSERR_ALLOCATED";
    case VX_SOUND_CONTROLUNAVAIL: return "DSERR_CONTROLUNAVAIL";
    case VX_SOUND_INVALIDCALL: return "DSERR_INVALIDCALL";
    case VX_SOUND_PRIOLEVELNEEDED: return "DSERR_PRIOLEVELNEEDED";
    case VX_SOUND_BADFORMAT: return "DSERR_BADFORMAT";
    case VX_SOUND_NODRIVER: return "DSERR_NODRIVER";
    case VX_SOUND_ALREADYINITIALIZED: return "DSERR_ALREADYINITIALIZED";
    case VX_SOUND_BUFFERLOST: return "DSERR_BUFFERLOST";
    case VX_SOUND_OTHERAPPHASPRIO: return "DSERR_OTHERAPPHASPRIO";
    case VX_SOUND_UNINITIALIZED: return "DSERR_UNINITIALIZED";
    default: return "Unknown Error";
  }
}

VX_dsEngineI* currentSoundEngine() { return VX_dsEngineI::current(); }

// The pointer carries no ownership.
VX_Mixer* engineMixer(VX_dsEngineI* engine) { return engine ? &engine->mixer() : nullptr; }
