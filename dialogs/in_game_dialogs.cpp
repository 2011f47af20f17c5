#include "dialogs/in_game_dialogs.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/in_game_actions.h"
#include "dialogs/shell_host.h"
#include "toolkit/widgets/component.h"

namespace {

void onGameOverOk() {
  if (CShellHost* host = shellHost()) closeGameOverDialog(*host);
}

}  // namespace

CNoMovesDialog::CNoMovesDialog(const CDialogRect& rect) : CDialogBox(rect) {
  addButton(74, 90, 30, 31, &onGameOverOk);
  picture_ = makeDialogPicture(*this, 65, 40, 88);
}

CNoMovesDialog::~CNoMovesDialog() { delete picture_; }

CTimeOverDialog::CTimeOverDialog(const CDialogRect& rect) : CDialogBox(rect) {
  addButton(74, 90, 30, 31, &onGameOverOk);
  picture_ = makeDialogPicture(*this, 65, 40, 89);
}

CTimeOverDialog::~CTimeOverDialog() { delete picture_; }

CRestartDialog::CRestartDialog(const CDialogRect& rect) : CDialogBox(rect) {
  picture_ = makeDialogPicture(*this, 40, 40, 92);
  setDefaultButton(addButton(60, 130, 45, 46, [] {
    if (CShellHost* host = shellHost()) restartConfirmed(*host);
  }));
  setCancelButton(addButton(200, 130, 47, 48, [] {
    if (CShellHost* host = shellHost()) restartCancelled(*host);
  }));
}

CRestartDialog::~CRestartDialog() { delete picture_; }
