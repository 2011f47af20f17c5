#include "dialogs/exit_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/exit_actions.h"
#include "dialogs/shell_host.h"
#include "toolkit/widgets/component.h"

CExitDialog::CExitDialog(const CDialogRect& rect) : CDialogBox(rect) {
  picture_ = makeDialogPicture(*this, 40, 40, CPicture::QuitQuestion);
  setDefaultButton(addButton(60, 100, CPicture::Yes, CPicture::YesHover, [] {
    if (CShellHost* host = shellHost()) leaveGame(*host);
  }));
  setCancelButton(addButton(200, 100, CPicture::No, CPicture::NoHover, [] {
    if (CShellHost* host = shellHost()) host->showScreen(host->previousScreen());
  }));
}

CExitDialog::~CExitDialog() { delete picture_; }
