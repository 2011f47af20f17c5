// SPDX-License-Identifier: GPL-3.0-or-later
// What the play screen and the dialogs need from the shell: the screen switch with its dialog
// table, the sound effects, and a word to the player about what could not be stored. The shell
// installs its implementation at start-up; until then, and in tests that install none, nothing is
// shown and nothing sounds.
#pragma once

#include "ui/screens.h"

class CDialogBox;

namespace store {
struct Outcome;
}  // namespace store

// The game's sound effects; the numbers are the board's, which still plays them by number.
enum class CSoundEffect : int {
  VolumeAdjusted = 0,
  ItemsEaten = 1,
  LevelComplete = 2,
  LevelBegins = 3,
  // The cascades of a chain, each a step higher: the second, the third, the fourth and on.
  Chain2 = 4,
  Chain3 = 5,
  Chain4 = 6,
  // The Timed clock running low, once a second.
  TimeTick = 7,
};
inline constexpr int kSoundEffects = 8;

class CShellLink {
 public:
  virtual ~CShellLink() = default;
  virtual void showScreen(CScreenId screen) = 0;
  // The screen shown before the last switch (dialogs read it to know where to return).
  virtual CScreenId previousScreen() const = 0;
  // The dialog in front of the play screen, or none.
  virtual CDialogBox* currentDialog() const = 0;
  virtual void playEffect(CSoundEffect effect) = 0;
  // What a read or write of a stored value came to; the shell decides whether the player is told.
  virtual void reportStored(const store::Outcome& outcome) = 0;
};

// The link is borrowed; none goes back to the silent one that shows nothing.
void setShellLink(CShellLink* link);
CShellLink& shellLink();
