// SPDX-License-Identifier: GPL-3.0-or-later
// The game-over summary, after the game-over banner and the items' flight: the mode, the score,
// the level reached, the place in the mode's records and the mode's best, then Play again (the
// default), Records and Menu (which Escape presses).
#pragma once

#include <memory>

#include "dialogs/summary_values.h"
#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;
class VX_Label;

class CSummaryDialog : public CDialogBox {
 public:
  CSummaryDialog(const CDialogRect& rect, CShellHost& host);
  ~CSummaryDialog() override;
  void show(VX_LayerI* layer) override;

  // What the last show put up.
  const CSummaryTexts& texts() const { return texts_; }
  CButton* playAgainButton() const { return playAgain_; }
  CButton* recordsButton() const { return records_; }
  CButton* menuButton() const { return menu_; }

 private:
  CShellHost& host_;
  CGameSummary summary_;
  CSummaryTexts texts_;
  CButton* playAgain_ = nullptr;
  CButton* records_ = nullptr;
  CButton* menu_ = nullptr;
  std::unique_ptr<VX_Component> title_;
  std::unique_ptr<VX_Component> captions_;
  std::unique_ptr<VX_Label> modeTag_;
  std::unique_ptr<VX_Label> placeLine_;
  // Score, level, place and best, beside their captions.
  std::unique_ptr<VX_Label> values_[4];
};
