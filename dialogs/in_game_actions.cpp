// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/in_game_actions.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"

void closeGameOverDialog(CShellHost& host) {
  host.showScreen(CScreenId::Play);
  host.beginGameOverFlyOff();
}

void restartConfirmed(CShellHost& host) {
  host.clearSavedGame();
  if (host.previousScreen() != CScreenId::Play) {
    continueNewGameSequence(host);
    return;
  }
  host.showScreen(CScreenId::Play);
  host.restartGame();
}

void restartCancelled(CShellHost& host) {
  // Asked after a mode was picked for a new game: no means back to the main menu, as before
  // there was a mode to pick.
  const CScreenId previous = host.previousScreen();
  host.showScreen(previous == CScreenId::GameMode ? CScreenId::MainMenu : previous);
}
