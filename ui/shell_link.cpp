// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell_link.h"

namespace {

// Gives callers a link that is never null: this one ignores requests and reports Play and no
// dialog, and it serves whenever setShellLink has no other to use.
class NoShell : public CShellLink {
 public:
  void showScreen(CScreenId) override {}
  CScreenId previousScreen() const override { return CScreenId::Play; }
  CDialogBox* currentDialog() const override { return nullptr; }
  void playEffect(CSoundEffect) override {}
  void reportStored(const store::Outcome&) override {}
};

NoShell noShell;
CShellLink* theShellLink = &noShell;

}  // namespace

void setShellLink(CShellLink* link) { theShellLink = link ? link : &noShell; }

CShellLink& shellLink() { return *theShellLink; }
