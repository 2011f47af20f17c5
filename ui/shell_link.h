// What the play screen and the dialogs need from the shell: the screen switch with its dialog
// table, the sound effects, and a word to the player about what could not be stored. The shell
// installs its implementation at start-up; until then, and in tests that install none, nothing is
// shown and nothing sounds.
#pragma once

class CDialogBox;

namespace store {
struct Outcome;
}  // namespace store

class CShellLink {
 public:
  virtual ~CShellLink() = default;
  // -1 play alone, otherwise an index of the dialog table.
  virtual void showScreen(int index) = 0;
  // The screen shown before the last switch (dialogs read it to know where to return).
  virtual int previousScreen() const = 0;
  // The dialog in front of the play screen, or none.
  virtual CDialogBox* currentDialog() const = 0;
  // 0 volume adjusted, 1 items eaten, 2 level complete, 3 level begins.
  virtual void playEffect(int effect) = 0;
  // What a read or write of a stored value came to; the shell decides whether the player is told.
  virtual void reportStored(const store::Outcome& outcome) = 0;
};

// The link is borrowed; none goes back to the silent one that shows nothing.
void setShellLink(CShellLink* link);
CShellLink& shellLink();
