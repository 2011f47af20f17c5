#include "dialogs/in_game_actions.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"

void closeGameOverDialog(CShellHost& host) {
  host.showScreen(-1);
  host.beginGameOverFlyOff();
}

void restartConfirmed(CShellHost& host) {
  host.clearSavedGame();
  if (host.previousScreen() != -1) {
    continueNewGameSequence(host);
    return;
  }
  host.showScreen(-1);
  host.restartGame();
}

void restartCancelled(CShellHost& host) { host.showScreen(host.previousScreen()); }
