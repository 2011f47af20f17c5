// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/main_menu_sequence.h"

#include "dialogs/shell_host.h"
#include "store/settings.h"

namespace {

// Decides which dialogs come between the choice of a mode and the start of a game, and keeps the
// progress in one process-wide state. runNewGameSequence returns after each dialog it shows;
// continueNewGameSequence then runs it again from the top with the pending mode, and the stage
// tells which questions were already asked. mainMenuShown puts the stage back to 0, so a new pass
// through the menu asks afresh.
CNewGameState state;

}  // namespace

CNewGameState& newGameState() { return state; }

void resetNewGameState() { state = CNewGameState{}; }

void markGameStarted() {
  if (state.firstGameOfRun) state.firstGameOfRun = false;
}

void runNewGameSequence(CShellHost& host, int mode) {
  state.pendingMode = mode;
  // After the confirmation the old game is still there, so only stage 2 lets the second run past
  // this test; without it the same question would come up again.
  if (state.newGameStage != 2 && (host.isGameInProgress() || host.hasSavedGame())) {
    state.newGameStage = 2;
    host.showScreen(CScreenId::RestartConfirmation);
    return;
  }
  if (state.firstGameOfRun) {
    CPlayerName name;
    host.reportStored(host.settings().readPlayerName(name));
    if (name.empty()) {
      host.showScreen(CScreenId::NameEntry);
      state.newGameStage = 0;
      return;
    }
  }
  // Stage 1 means the help page was shown, so the run after its OK falls through to the start of
  // the game.
  if (state.newGameStage == 0 || state.newGameStage == 2) {
    COptions stored;
    const store::Outcome read = host.settings().readOptions(stored);
    host.reportStored(read);
    // When no stored options are found, the first game of the run still gets the help page; later
    // games go without it whatever is stored.
    const bool skipHelp = (read.found() && stored.showHelp == 0) || !state.firstGameOfRun;
    if (!skipHelp) {
      state.newGameStage = 1;
      host.showScreen(CScreenId::Help);
      return;
    }
  }
  host.showScreen(CScreenId::Play);
  host.newGame(mode);
  markGameStarted();
}

void modeChosen(CShellHost& host, int mode) {
  host.reportStored(host.settings().writeLastMode(mode));
  runNewGameSequence(host, mode);
}

void continueNewGameSequence(CShellHost& host) {
  // A pending mode outside 0 to 3 falls back to 1; for example, 7 runs the sequence with mode 1.
  const int mode = state.pendingMode >= 0 && state.pendingMode <= 3 ? state.pendingMode : 1;
  runNewGameSequence(host, mode);
}

CContinueLook mainMenuShown(CShellHost& host) {
  CContinueLook look;
  if (host.isGameInProgress()) {
    look.normalImage = CPicture::ResumeGame;
    look.hoverImage = CPicture::ResumeGameHover;
    look.disabledImage = CPicture::None;
    look.enabled = true;
    look.gameInProgressLook = true;
  } else {
    look.enabled = host.hasSavedGame();
    host.clearPanel();
  }
  state.newGameStage = 0;
  return look;
}

void continuePressed(CShellHost& host, bool gameInProgressLook) {
  host.showScreen(CScreenId::Play);
  if (!gameInProgressLook) {
    host.loadGame();
    markGameStarted();
  }
}
