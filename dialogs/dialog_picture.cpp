// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/dialog_picture.h"

#include "toolkit/display/bitmap.h"
#include "toolkit/widgets/make.h"
#include "toolkit/widgets/managers.h"
#include "ui/dialog_box.h"
#include "ui/game_resources.h"

// Turns a picture id into a label under the dialog's root board, so a dialog can call it from its
// own constructor, once the CDialogBox base is built.
std::unique_ptr<VX_Component> makeDialogPicture(CDialogBox& dialog, int x, int y, CPicture image) {
  return VX_MakeComponent(VX_TYPE_LABEL, dialog.root(), VXR_REL_X, x, VXR_REL_Y, y, VXR_BITMAP,
                          gameBitmap(image));
}
