// The name entry: the player's name, asked for before the first game of a run when none is
// stored and from the options.
#pragma once

#include <string>

#include "ui/dialog_box.h"

class VX_Component;

class CInputNameDialog : public CDialogBox {
 public:
  explicit CInputNameDialog(const CDialogRect& rect);
  ~CInputNameDialog() override;
  void show(VX_LayerI* layer) override;
  void update(float elapsedMilliseconds) override;

  CEditBox* editBox() const { return editBox_; }
  CButton* okButton() const { return okButton_; }

 private:
  static void refreshOk(unsigned code, long data);
  static void onKeyDown(unsigned code, long data);
  static void accept();
  std::string fieldText() const;

  CEditBox* editBox_ = nullptr;
  CButton* okButton_ = nullptr;
  VX_Component* picture_ = nullptr;
};
