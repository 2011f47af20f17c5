// The name entry: the player's name, asked for before the first game of a run when none is
// stored and from the options.
#pragma once

#include "store/settings.h"
#include "ui/dialog_box.h"

class VX_Component;

class CInputNameDialog : public CDialogBox {
 public:
  CInputNameDialog();
  ~CInputNameDialog() override;
  void show(VX_LayerI* layer) override;
  void update(float elapsedMilliseconds) override;

  CEditBox* editBox() const { return editBox_; }
  CButton* okButton() const { return okButton_; }

 private:
  static void refreshOk(unsigned code, long data);
  static void onKeyDown(unsigned code, long data);
  static void accept();
  CPlayerName fieldName() const;

  CEditBox* editBox_ = nullptr;
  CButton* okButton_ = nullptr;
  VX_Component* picture_ = nullptr;
};
