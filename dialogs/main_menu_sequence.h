// SPDX-License-Identifier: GPL-3.0-or-later
// The new-game sequence of the main menu: before a new game starts it may ask for the restart
// confirmation, the player name and the help page, each a dialog of its own that runs the
// continuation when it is done. The state lives here, process-wide, so those dialogs reach it.
#pragma once

#include "ui/picture_ids.h"

class CShellHost;

struct CNewGameState {
  // 0 after the menu was shown or the name was asked for, 2 after the restart confirmation was
  // asked for, 1 after the help page was shown.
  int newGameStage = 1;
  // The mode the new game starts in.
  int pendingMode = 0;
  // Cleared by markGameStarted when a game is started or continued.
  bool firstGameOfRun = true;
};

CNewGameState& newGameState();
// Back to the state of a fresh run.
void resetNewGameState();

void runNewGameSequence(CShellHost& host, int mode);
// A mode picked in the mode dialog: it is stored as the last one chosen, then the sequence runs
// with it.
void modeChosen(CShellHost& host, int mode);
// Run by the help page's OK, the name entry's accept and the restart confirmation's OK.
void continueNewGameSequence(CShellHost& host);
void markGameStarted();

// The look of the menu's first button: continue a saved game, or resume the paused one.
struct CContinueLook {
  CPicture normalImage = CPicture::Continue;
  CPicture hoverImage = CPicture::ContinueHover;
  CPicture disabledImage = CPicture::ContinueOff;  // None keeps the button's disabled image
  bool enabled = false;
  bool gameInProgressLook = false;
};

// What the menu's show sets on its first button; it also restarts the sequence (stage 0) and,
// with no game in progress, blanks the play screen's panel behind the menu.
CContinueLook mainMenuShown(CShellHost& host);
// The first button's action for the look it was given.
void continuePressed(CShellHost& host, bool gameInProgressLook);
