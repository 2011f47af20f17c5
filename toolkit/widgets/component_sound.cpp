// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/component_sound.h"

#include "toolkit/sound/buffer_manager.h"
#include "toolkit/sound/engine.h"

namespace {

// Plays through the process-wide buffer manager: a free buffer of the sound is started and
// released at once, so it plays to its end and can be taken again afterwards.
class BufferManagerPlayer : public VX_ComponentSoundPlayer {
 public:
  void playSound(int soundId) override {
    if (!currentSoundEngine()) return;
    VX_BufferManager manager;
    VX_SoundHandle handle;
    manager.acquire(soundId, handle);
    if (handle.soundId == 0) return;
    if (!manager.isPlaying(handle)) manager.play(handle);
    manager.release(handle);
  }
};

VX_ComponentSoundPlayer* theSoundPlayer = nullptr;

}  // namespace

void VX_SetComponentSoundPlayer(VX_ComponentSoundPlayer* player) { theSoundPlayer = player; }

VX_ComponentSoundPlayer* VX_GetComponentSoundPlayer() {
  static BufferManagerPlayer bufferManager;
  return theSoundPlayer ? theSoundPlayer : &bufferManager;
}
