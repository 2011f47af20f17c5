// SPDX-License-Identifier: GPL-3.0-or-later
// The actions of the three dialogs that interrupt play.
#pragma once

class CShellHost;

// OK of the no-moves and time-over dialogs: back to play, and the items fly off the board.
void closeGameOverDialog(CShellHost& host);
// Confirm of the restart dialog: the saved game goes; from the new-game sequence the sequence
// goes on, from play the game starts over in its mode.
void restartConfirmed(CShellHost& host);
// Cancel of the restart dialog: back to where it was opened from, the main menu when that was
// the mode choice.
void restartCancelled(CShellHost& host);
