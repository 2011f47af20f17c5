// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/sound/effects.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "store/settings.h"
#include "toolkit/sound/buffer_manager.h"
#include "toolkit/sound/engine.h"
#include "toolkit/sound/sound_file.h"

namespace {

const COptions kDefaultOptions;
// Borrowed, not copied: the record must outlive its use here or be replaced with null, which
// brings the defaults back.
const COptions* theSoundOptions = nullptr;
std::int32_t effectIds[kSoundEffects] = {};

// By CSoundEffect.
const char* const kEffectFiles[kSoundEffects] = {
    "res/sound/adjustsound.wav", "res/sound/eat.wav",      "res/sound/levelcomplete.wav",
    "res/sound/levelbegin.wav",  "res/sound/chain2.wav",   "res/sound/chain3.wav",
    "res/sound/chain4.wav",      "res/sound/timetick.wav",
};

}  // namespace

void setSoundOptions(const COptions* options) { theSoundOptions = options; }

const COptions& soundOptions() { return theSoundOptions ? *theSoundOptions : kDefaultOptions; }

void loadEffects() {
  if (!currentSoundEngine()) return;
  VX_BufferManager manager;
  for (int n = 0; n < kSoundEffects; ++n) {
    const VX_SoundFile file(platform::resolveDataPath(kEffectFiles[n]).c_str());
    // Stored under the effect's number, so kEffectFiles must keep the order of CSoundEffect or
    // effects play each other's files.
    effectIds[n] = manager.loadSound(file, false);
  }
}

std::int32_t effectSoundId(CSoundEffect effect) {
  const int n = static_cast<int>(effect);
  return n >= 0 && n < kSoundEffects ? effectIds[n] : 0;
}

void playEffect(CSoundEffect effect) {
  const int n = static_cast<int>(effect);
  if (n < 0 || n >= kSoundEffects || !currentSoundEngine()) return;
  VX_BufferManager manager;
  VX_SoundHandle handle;
  manager.acquire(effectIds[n], handle);
  if (!manager.isPlaying(handle)) {
    // Read at every start, so a changed option is heard from the next effect on.
    manager.setVolume(handle, percentToAttenuation(soundOptions().soundVolume));
    manager.play(handle);
  }
  manager.release(handle);
}

std::int32_t percentToAttenuation(int percent) {
  // Stored options may hold anything; outside 0..100 the curve leaves the attenuation range.
  const int p = std::clamp(percent, 0, 100);
  // Integer division: 0 to 100 percent becomes 0 to 250 in whole steps, and 50 gives 125.
  const int n = (2500 * p) / 1000;
  const double z = 1.0 + (9.0 * std::log(n + 1.0)) / (8.0 * std::log(2.0));
  // z runs from 1 to just under 10, so its logarithm stays within 0 to 1. For 50 percent z is
  // about 8.85 and the result -531; 0 gives -10000 and 100 gives -14, not quite 0.
  return -10000 - static_cast<std::int32_t>(std::trunc(-10000.0 * std::log10(z)));
}
