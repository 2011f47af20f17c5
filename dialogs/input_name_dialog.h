// The name entry: the player's name, asked for before the first game of a run when none is
// stored and from the options.
#pragma once

#include <memory>

#include "store/settings.h"
#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

class CInputNameDialog : public CDialogBox {
 public:
  CInputNameDialog(const CDialogRect& rect, CShellHost& host);
  ~CInputNameDialog() override;
  void show(VX_LayerI* layer) override;
  void update(float elapsedMilliseconds) override;

  CEditBox* editBox() const { return editBox_; }
  CButton* okButton() const { return okButton_; }

 private:
  void refreshOk();
  void onKeyDown(unsigned code);
  void accept();
  CPlayerName fieldName() const;

  CShellHost& host_;
  CEditBox* editBox_ = nullptr;
  CButton* okButton_ = nullptr;
  std::unique_ptr<VX_Component> picture_;
};
