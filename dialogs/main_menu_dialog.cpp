// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/main_menu_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"
#include "toolkit/widgets/component.h"

// Builds the menu's buttons once, then at each show fits the first button and the Return and
// Escape keys to the state of the game. Four buttons lead straight to a screen, while the first
// calls continuePressed with the look kept from the last show. That look comes from mainMenuShown,
// and it must be fetched before the keys are set because it decides which buttons they press.
CMainMenuDialog::CMainMenuDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  using P = CPicture;
  auto goTo = [&host](CScreenId screen) { return showing(host, screen); };
  title_ = makeDialogPicture(*this, kMenuTitleX, kMenuTitleY, P::Title);
  continueButton_ = addButton(
      kMenuButtonX, menuButtonY(0), P::Continue, P::ContinueHover,
      [this] { continuePressed(host_, gameInProgressLook_); }, P::ContinueOff);
  newGameButton_ = addButton(kMenuButtonX, menuButtonY(1), P::NewGame, P::NewGameHover,
                             goTo(CScreenId::GameMode));
  addButton(kMenuButtonX, menuButtonY(2), P::Options, P::OptionsHover, goTo(CScreenId::Options));
  addButton(kMenuButtonX, menuButtonY(3), P::Records, P::RecordsHover, goTo(CScreenId::Records));
  exitButton_ =
      addButton(kMenuButtonX, menuButtonY(4), P::Exit, P::ExitHover, goTo(CScreenId::Exit));
}

CMainMenuDialog::~CMainMenuDialog() = default;

void CMainMenuDialog::show(VX_LayerI* layer) {
  // This call also sets the new-game stage to 0, so a sequence left half way does not carry over
  // to the next press of New game.
  const CContinueLook look = mainMenuShown(host_);
  // Return goes on with a game when there is one, else starts one; Escape resumes the game
  // under the menu, else asks to quit.
  setDefaultButton(look.enabled ? continueButton_ : newGameButton_);
  setCancelButton(look.gameInProgressLook ? continueButton_ : exitButton_);
  CDialogBox::show(layer);
  continueButton_->setImages(look.normalImage, look.hoverImage, look.disabledImage);
  // The first button's action reads this member when it is pressed, not when it was bound, so it
  // has to be renewed at every show.
  gameInProgressLook_ = look.gameInProgressLook;
  continueButton_->setEnabled(look.enabled);
}
