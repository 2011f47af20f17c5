#include "dialogs/input_name_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/input_name_accept.h"
#include "dialogs/shell_host.h"
#include "toolkit/widgets/component.h"

CInputNameDialog::CInputNameDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  picture_ = makeDialogPicture(*this, 90, 20, CPicture::EnterNameQuestion);
  okButton_ = addButton(
      kNameOkX, kNameButtonY, CPicture::Ok, CPicture::OkHover, [this] { accept(); },
      CPicture::OkOff);
  cancelButton_ = addButton(kNameCancelX, kNameButtonY, CPicture::OptionsCancel,
                            CPicture::OptionsCancelHover, [this] { cancelPlayerName(host_); });
  setCancelButton(cancelButton_);
  editBox_ =
      addEditBox(kNameFieldX, kNameFieldY, CPicture::NameField, CFontRole::Text, -1, nullptr);
  // The stored name has 64 bytes with its terminating zero; a character of a name that long
  // would be cut in half.
  editBox_->setMaxBytes(kLongestNameBytes);
  editBox_->setFocused(true);
  editBox_->setText("");
  okButton_->setEnabled(false);
  setKeyUpCallback([this](unsigned, long) { refreshOk(); });
  setKeyDownCallback([this](unsigned code, long) { onKeyDown(code); });
}

CInputNameDialog::~CInputNameDialog() = default;

std::string CInputNameDialog::fieldText() const {
  char buffer[256] = {};
  editBox_->getText(buffer, sizeof buffer);
  return buffer;
}

void CInputNameDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  const CPlayerName name = storedPlayerName(host_);
  editBox_->setText(name.text().c_str());
  okButton_->setEnabled(nameAcceptable(name.text()));
}

void CInputNameDialog::update(float elapsedMilliseconds) {
  editBox_->updateBlink(elapsedMilliseconds);
  // Text can come without a key of its own (a composed letter, an input method), so the key-up
  // refresh alone would leave OK disabled under a name.
  refreshOk();
}

void CInputNameDialog::refreshOk() { okButton_->setEnabled(nameAcceptable(fieldText())); }

void CInputNameDialog::onKeyDown(unsigned code) {
  if (code == kReturnKey && okButton_->isEnabled()) {
    accept();
    return;
  }
  if (code == kEscapeKey) {
    cancelPlayerName(host_);
    return;
  }
  refreshOk();
  editBox_->resetBlink();
}

void CInputNameDialog::accept() { acceptPlayerName(host_, fieldText()); }
