#include "dialogs/credits_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/shell_host.h"
#include "toolkit/widgets/component.h"

CCreditsDialog::CCreditsDialog(const CDialogRect& rect) : CDialogBox(rect) {
  addButton(94, 300, 30, 31, [] {
    if (CShellHost* host = shellHost()) host->showScreen(CScreenId::Options);
  });
  picture_ = makeDialogPicture(*this, 20, 20, 85);
}

CCreditsDialog::~CCreditsDialog() { delete picture_; }
