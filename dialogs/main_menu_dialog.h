// The main menu: continue, new game, options, records and exit. Its logic is in
// main_menu_sequence.
#pragma once

#include "ui/dialog_box.h"

class CMainMenuDialog : public CDialogBox {
 public:
  explicit CMainMenuDialog(const CDialogRect& rect);
  ~CMainMenuDialog() override;
  void show(VX_LayerI* layer) override;

  CButton* continueButton() const { return continueButton_; }
  bool gameInProgressLook() const { return gameInProgressLook_ != 0; }

 private:
  static void onContinue();
  static void onNewGame();
  static void onOptions();
  static void onRecords();
  static void onExit();

  CButton* continueButton_ = nullptr;
  CButton* newGameButton_ = nullptr;
  CButton* exitButton_ = nullptr;
  int gameInProgressLook_ = 0;
};
