// How components play their key-bound sounds (keys 43 to 48). A component hands the sound
// identifier to the installed player; with no player installed, or identifier 0, nothing plays.
#pragma once

class VX_ComponentSoundPlayer {
 public:
  virtual ~VX_ComponentSoundPlayer() = default;
  // Starts the sound once from its beginning when a buffer for it is free; skips it otherwise.
  virtual void playSound(int soundId) = 0;
};

// Installs the player (none: silence). The player is borrowed and must outlive its use.
void VX_SetComponentSoundPlayer(VX_ComponentSoundPlayer* player);
VX_ComponentSoundPlayer* VX_GetComponentSoundPlayer();
