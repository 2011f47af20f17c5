#include "dialogs/main_menu_dialog.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"

namespace {

constexpr int kOptions = 1, kRecords = 3, kExit = 6;
constexpr int kNewGameMode = 2;

CMainMenuDialog* theMainMenu = nullptr;

void goTo(int index) {
  if (CShellHost* host = shellHost()) host->showScreen(index);
}

}  // namespace

CMainMenuDialog::CMainMenuDialog() : CDialogBox(170, 110, 300, 260) {
  theMainMenu = this;
  continueButton_ = addButton(75, 33, 49, 50, &onContinue, 51);
  addButton(75, 73, 11, 12, &onNewGame);
  addButton(75, 113, 13, 14, &onOptions);
  addButton(75, 153, 15, 16, &onRecords);
  addButton(75, 193, 20, 21, &onExit);
}

CMainMenuDialog::~CMainMenuDialog() {
  if (theMainMenu == this) theMainMenu = nullptr;
}

void CMainMenuDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  CShellHost* host = shellHost();
  if (!host) return;
  const CContinueLook look = mainMenuShown(*host);
  continueButton_->setImages(look.normalImage, look.hoverImage, look.disabledImage);
  gameInProgressLook_ = look.gameInProgressLook ? 1 : 0;
  continueButton_->setEnabled(look.enabled);
}

void CMainMenuDialog::onContinue() {
  CShellHost* host = shellHost();
  if (host && theMainMenu) continuePressed(*host, theMainMenu->gameInProgressLook());
}

void CMainMenuDialog::onNewGame() {
  if (CShellHost* host = shellHost()) runNewGameSequence(*host, kNewGameMode);
}

void CMainMenuDialog::onOptions() { goTo(kOptions); }
void CMainMenuDialog::onRecords() { goTo(kRecords); }
void CMainMenuDialog::onExit() { goTo(kExit); }
