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
  addButton(74, 90, CPicture::Ok, CPicture::OkHover, &onGameOverOk);
  picture_ = makeDialogPicture(*this, 65, 40, CPicture::NoMovesLine);
}

CNoMovesDialog::~CNoMovesDialog() { delete picture_; }

CTimeOverDialog::CTimeOverDialog(const CDialogRect& rect) : CDialogBox(rect) {
  addButton(74, 90, CPicture::Ok, CPicture::OkHover, &onGameOverOk);
  picture_ = makeDialogPicture(*this, 65, 40, CPicture::TimeOverLine);
}

CTimeOverDialog::~CTimeOverDialog() { delete picture_; }

CRestartDialog::CRestartDialog(const CDialogRect& rect) : CDialogBox(rect) {
  picture_ = makeDialogPicture(*this, 40, 40, CPicture::RestartQuestion);
  setDefaultButton(addButton(60, 130, CPicture::Yes, CPicture::YesHover, [] {
    if (CShellHost* host = shellHost()) restartConfirmed(*host);
  }));
  setCancelButton(addButton(200, 130, CPicture::No, CPicture::NoHover, [] {
    if (CShellHost* host = shellHost()) restartCancelled(*host);
  }));
}

CRestartDialog::~CRestartDialog() { delete picture_; }
