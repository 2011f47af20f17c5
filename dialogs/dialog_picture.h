// A fixed picture in a dialog: the dialogs' words are pictures of the bitmap table.
#pragma once

#include "ui/picture_ids.h"

class CDialogBox;
class VX_Component;

// A label showing the picture at (x, y) in the dialog; the caller owns it.
VX_Component* makeDialogPicture(CDialogBox& dialog, int x, int y, CPicture image);
