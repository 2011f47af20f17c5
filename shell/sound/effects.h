// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound effects and the one volume curve shared with the music.
#pragma once

#include <cstdint>

#include "ui/shell_link.h"

struct COptions;

// The options whose volumes effects and music follow (the process-wide record); until one
// is given, or with none, the defaults of 50 % each.
void setSoundOptions(const COptions* options);
const COptions& soundOptions();

// Loads the effect files into the buffer manager; nothing without a sound engine.
void loadEffects();
// The sound id the effect was loaded under, 0 when it failed or is not loaded.
std::int32_t effectSoundId(CSoundEffect effect);
// Plays the effect once at the effects volume, over itself when it is still playing; nothing
// for a number that names no effect.
void playEffect(CSoundEffect effect);

// Percent (0 to 100, clamped) to an attenuation in hundredths of a decibel (-10000 to 0).
std::int32_t percentToAttenuation(int percent);
