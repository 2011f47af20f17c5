// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: continue, new game, options, records and exit. Its logic is in
// main_menu_sequence.
#pragma once

#include <memory>

#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

// The game's title across the top of the menu, then its five buttons one under the other.
inline constexpr int kMenuTitleX = 22, kMenuTitleY = 20;
inline constexpr int kMenuButtonX = 75, kMenuFirstButtonY = 110, kMenuButtonStep = 40;
// The y of the menu's button `k` (0 Continue, 1 New game, 2 Options, 3 Records, 4 Exit).
constexpr int menuButtonY(int k) { return kMenuFirstButtonY + kMenuButtonStep * k; }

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
  std::unique_ptr<VX_Component> title_;
};
