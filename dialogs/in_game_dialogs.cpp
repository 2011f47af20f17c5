// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/in_game_dialogs.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/in_game_actions.h"
#include "dialogs/shell_host.h"
#include "toolkit/widgets/component.h"

// Builds the dialogs that stop play, each from one picture and its buttons, and leaves the work to
// the in-game action functions. The two game-over announcements differ only in their picture, as
// OK calls closeGameOverDialog in both. The restart question makes Yes the default button and No
// the cancel button. The callbacks hold the host by reference, so it must outlive the dialogs.
CNoMovesDialog::CNoMovesDialog(const CDialogRect& rect, CShellHost& host) : CDialogBox(rect) {
  addButton(74, 90, CPicture::Ok, CPicture::OkHover, [&host] { closeGameOverDialog(host); });
  picture_ = makeDialogPicture(*this, 65, 40, CPicture::NoMovesLine);
}

CNoMovesDialog::~CNoMovesDialog() = default;

CTimeOverDialog::CTimeOverDialog(const CDialogRect& rect, CShellHost& host) : CDialogBox(rect) {
  addButton(74, 90, CPicture::Ok, CPicture::OkHover, [&host] { closeGameOverDialog(host); });
  picture_ = makeDialogPicture(*this, 65, 40, CPicture::TimeOverLine);
}

CTimeOverDialog::~CTimeOverDialog() = default;

CRestartDialog::CRestartDialog(const CDialogRect& rect, CShellHost& host) : CDialogBox(rect) {
  picture_ = makeDialogPicture(*this, 40, 40, CPicture::RestartQuestion);
  setDefaultButton(
      addButton(60, 130, CPicture::Yes, CPicture::YesHover, [&host] { restartConfirmed(host); }));
  setCancelButton(
      addButton(200, 130, CPicture::No, CPicture::NoHover, [&host] { restartCancelled(host); }));
}

CRestartDialog::~CRestartDialog() = default;
