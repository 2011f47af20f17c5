// SPDX-License-Identifier: GPL-3.0-or-later
// How components play their key-bound sounds (keys 43 to 48). A component hands the sound
// identifier to the installed player, by default the sound engine's buffer manager; identifier
// 0, or no sound engine, plays nothing.
#pragma once

class VX_ComponentSoundPlayer {
 public:
  virtual ~VX_ComponentSoundPlayer() = default;
  // Starts the sound once from its beginning when a buffer for it is free; skips it otherwise.
  virtual void playSound(int soundId) = 0;
};

// Installs another player (none: the buffer manager again). The player is borrowed.
void VX_SetComponentSoundPlayer(VX_ComponentSoundPlayer* player);
VX_ComponentSoundPlayer* VX_GetComponentSoundPlayer();
