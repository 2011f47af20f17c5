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

void restartCancelled(CShellHost& host) {
  // Asked after a mode was picked for a new game: no means back to the main menu, as before
  // there was a mode to pick.
  constexpr int kModeChoice = 8, kMainMenu = 0;
  const int previous = host.previousScreen();
  host.showScreen(previous == kModeChoice ? kMainMenu : previous);
}
