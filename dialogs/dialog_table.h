// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog table: every dialog of the game with its slot, its place on the frame and the
// function that makes it. The dialogs are made from it and the screen switch is filled from it,
// so a dialog's rectangle is written here and nowhere else.
#pragma once

#include <memory>
#include <span>

#include "ui/dialog_box.h"
#include "ui/screens.h"

class CShellHost;

struct CDialogEntry {
  CScreenId slot;
  CDialogRect rect;
  // The dialog acts through the host, which must outlive it.
  std::unique_ptr<CDialogBox> (*make)(const CDialogRect& rect, CShellHost& host);
};

// In slot order.
std::span<const CDialogEntry> dialogTable();
// The rectangle of a dialog; width 0 for the play screen and for a slot without a dialog.
CDialogRect dialogRect(CScreenId dialog);
