// SPDX-License-Identifier: GPL-3.0-or-later
// A fixed picture in a dialog: the dialogs' words are pictures of the bitmap table.
#pragma once

#include <memory>

#include "ui/picture_ids.h"

class CDialogBox;
class VX_Component;

// A label showing the picture at (x, y) in the dialog. It lies in the dialog's root board, so
// it must go before the dialog's base does: a member of the dialog.
std::unique_ptr<VX_Component> makeDialogPicture(CDialogBox& dialog, int x, int y, CPicture image);
