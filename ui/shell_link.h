// What the play screen and the dialogs need from the shell: the screen switch with its dialog
// table, and the sound effects. The shell installs its implementation at start-up; until then,
// and in tests that install none, nothing is shown and nothing sounds.
#pragma once

#include "ui/screens.h"

class CDialogBox;

class CShellLink {
 public:
  virtual ~CShellLink() = default;
  virtual void showScreen(CScreenId screen) = 0;
  // The screen shown before the last switch (dialogs read it to know where to return).
  virtual CScreenId previousScreen() const = 0;
  // The dialog in front of the play screen, or none.
  virtual CDialogBox* currentDialog() const = 0;
  // 0 volume adjusted, 1 items eaten, 2 level complete, 3 level begins.
  virtual void playEffect(int effect) = 0;
};

// The link is borrowed; none goes back to the silent one that shows nothing.
void setShellLink(CShellLink* link);
CShellLink& shellLink();
