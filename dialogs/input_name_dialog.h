// The name entry: the player's name, asked for before the first game of a run when none is
// stored and from the options.
#pragma once

#include <memory>
#include <string>

#include "store/settings.h"
#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

// Where the name field and the two buttons under it lie in the dialog.
inline constexpr int kNameFieldX = 63, kNameFieldY = 60;
inline constexpr int kNameOkX = 30, kNameCancelX = 200, kNameButtonY = 112;

class CInputNameDialog : public CDialogBox {
 public:
  CInputNameDialog(const CDialogRect& rect, CShellHost& host);
  ~CInputNameDialog() override;
  void show(VX_LayerI* layer) override;
  void update(float elapsedMilliseconds) override;

  CEditBox* editBox() const { return editBox_; }
  CButton* okButton() const { return okButton_; }
  CButton* cancelButton() const { return cancelButton_; }

 private:
  void refreshOk();
  void onKeyDown(unsigned code);
  void accept();
  std::string fieldText() const;

  CShellHost& host_;
  CEditBox* editBox_ = nullptr;
  CButton* okButton_ = nullptr;
  CButton* cancelButton_ = nullptr;
  std::unique_ptr<VX_Component> picture_;
};
