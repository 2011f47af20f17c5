// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/loops.h"

#include "play/game_screen.h"
#include "shell/navigation.h"

void CLoop::execute(float elapsedMilliseconds, bool active) {
  screen_.update(elapsedMilliseconds, active);
  // The update may have paused the game (a lost focus, the pause key) or resumed it.
  if (screenSwitch()) screenSwitch()->observePlay(screen_.isPaused(), active);
  reportPagesNotOpened();
}

void CPRLoop::execute(float elapsedMilliseconds, bool active) {
  screen_.drawDialog(elapsedMilliseconds, active);
}

void CCloseLoop::execute(float, bool) { screen_.saveIfInProgress(); }
