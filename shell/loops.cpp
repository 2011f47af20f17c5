/*
 * Each callback forwards to the play screen when there is one and otherwise skips it; failed web
 * pages are still reported without a play screen.
 */
#include "shell/loops.h"

#include "play/game_screen.h"
#include "shell/navigation.h"

void CLoop::execute(float elapsedMilliseconds, bool active) {
  if (CGameScreen* screen = gameScreen()) screen->update(elapsedMilliseconds, active);
  reportPagesNotOpened();
}

void CPRLoop::execute(float elapsedMilliseconds, bool active) {
  if (CGameScreen* screen = gameScreen()) screen->drawDialog(elapsedMilliseconds, active);
}

void CCloseLoop::execute(float, bool) {
  if (CGameScreen* screen = gameScreen()) screen->saveIfInProgress();
}
