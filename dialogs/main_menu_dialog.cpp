#include "dialogs/main_menu_dialog.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"

namespace {

CMainMenuDialog* theMainMenu = nullptr;

void goTo(CScreenId screen) {
  if (CShellHost* host = shellHost()) host->showScreen(screen);
}

}  // namespace

CMainMenuDialog::CMainMenuDialog(const CDialogRect& rect) : CDialogBox(rect) {
  theMainMenu = this;
  using P = CPicture;
  continueButton_ = addButton(75, 33, P::Continue, P::ContinueHover, &onContinue, P::ContinueOff);
  newGameButton_ = addButton(75, 73, P::NewGame, P::NewGameHover, &onNewGame);
  addButton(75, 113, P::Options, P::OptionsHover, &onOptions);
  addButton(75, 153, P::Records, P::RecordsHover, &onRecords);
  exitButton_ = addButton(75, 193, P::Exit, P::ExitHover, &onExit);
}

CMainMenuDialog::~CMainMenuDialog() {
  if (theMainMenu == this) theMainMenu = nullptr;
}

void CMainMenuDialog::show(VX_LayerI* layer) {
  CShellHost* host = shellHost();
  if (!host) return CDialogBox::show(layer);
  const CContinueLook look = mainMenuShown(*host);
  // Return goes on with a game when there is one, else starts one; Escape resumes the game
  // under the menu, else asks to quit.
  setDefaultButton(look.enabled ? continueButton_ : newGameButton_);
  setCancelButton(look.gameInProgressLook ? continueButton_ : exitButton_);
  CDialogBox::show(layer);
  continueButton_->setImages(look.normalImage, look.hoverImage, look.disabledImage);
  gameInProgressLook_ = look.gameInProgressLook ? 1 : 0;
  continueButton_->setEnabled(look.enabled);
}

void CMainMenuDialog::onContinue() {
  CShellHost* host = shellHost();
  if (host && theMainMenu) continuePressed(*host, theMainMenu->gameInProgressLook());
}

void CMainMenuDialog::onNewGame() { goTo(CScreenId::GameMode); }

void CMainMenuDialog::onOptions() { goTo(CScreenId::Options); }
void CMainMenuDialog::onRecords() { goTo(CScreenId::Records); }
void CMainMenuDialog::onExit() { goTo(CScreenId::Exit); }
