// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/exit_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/exit_actions.h"
#include "dialogs/shell_host.h"
#include "toolkit/widgets/component.h"

// Ties Yes, the default button, to leaveGame and No, the cancel button, to the previous screen,
// which is looked up at the press and not when the dialog is built.
CExitDialog::CExitDialog(const CDialogRect& rect, CShellHost& host) : CDialogBox(rect) {
  picture_ = makeDialogPicture(*this, 40, 40, CPicture::QuitQuestion);
  setDefaultButton(
      addButton(60, 100, CPicture::Yes, CPicture::YesHover, [&host] { leaveGame(host); }));
  setCancelButton(addButton(200, 100, CPicture::No, CPicture::NoHover,
                            [&host] { host.showScreen(host.previousScreen()); }));
}

CExitDialog::~CExitDialog() = default;
