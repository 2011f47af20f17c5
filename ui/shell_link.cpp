#include "ui/shell_link.h"

namespace {

class NoShell : public CShellLink {
 public:
  void showScreen(int) override {}
  int previousScreen() const override { return -1; }
  CDialogBox* currentDialog() const override { return nullptr; }
  void playEffect(int) override {}
  void reportStored(const store::Outcome&) override {}
};

NoShell noShell;
CShellLink* theShellLink = &noShell;

}  // namespace

void setShellLink(CShellLink* link) { theShellLink = link ? link : &noShell; }

CShellLink& shellLink() { return *theShellLink; }
