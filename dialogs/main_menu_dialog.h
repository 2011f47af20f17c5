// The main menu: continue, new game, options, records and exit. Its logic is in
// main_menu_sequence.
#pragma once

#include "ui/dialog_box.h"

class CShellHost;

class CMainMenuDialog : public CDialogBox {
 public:
  CMainMenuDialog(const CDialogRect& rect, CShellHost& host);
  ~CMainMenuDialog() override;
  void show(VX_LayerI* layer) override;

  CButton* continueButton() const { return continueButton_; }
  bool gameInProgressLook() const { return gameInProgressLook_; }

 private:
  CShellHost& host_;
  CButton* continueButton_ = nullptr;
  CButton* newGameButton_ = nullptr;
  CButton* exitButton_ = nullptr;
  bool gameInProgressLook_ = false;
};
