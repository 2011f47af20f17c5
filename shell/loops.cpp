#include "shell/loops.h"

#include "play/game_screen.h"
#include "shell/navigation.h"

void CLoop::execute(float elapsedMilliseconds, bool active) {
  screen_.update(elapsedMilliseconds, active);
  reportPagesNotOpened();
}

void CPRLoop::execute(float elapsedMilliseconds, bool active) {
  screen_.drawDialog(elapsedMilliseconds, active);
}

void CCloseLoop::execute(float, bool) { screen_.saveIfInProgress(); }
