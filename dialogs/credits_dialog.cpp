// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/credits_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/shell_host.h"
#include "toolkit/widgets/component.h"

// Builds a page of one picture and an OK button that leads to the options, whatever screen was
// shown before it.
CCreditsDialog::CCreditsDialog(const CDialogRect& rect, CShellHost& host) : CDialogBox(rect) {
  addButton(94, 300, CPicture::Ok, CPicture::OkHover,
            [&host] { host.showScreen(CScreenId::Options); });
  picture_ = makeDialogPicture(*this, 20, 20, CPicture::CreditsPage);
}

// Defined here because the header only forward-declares VX_Component, which unique_ptr must see
// whole to delete.
CCreditsDialog::~CCreditsDialog() = default;
