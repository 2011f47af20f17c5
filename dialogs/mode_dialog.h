// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of mode before a new game: Classic, Timed, Covered and Relaxed, each with a line
// saying what it is, and Back to the main menu. The mode chosen last is the default button.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

// One button per mode, in the modes' numbers.
inline constexpr int kModeButtons = 4;

class CModeDialog : public CDialogBox {
 public:
  CModeDialog(const CDialogRect& rect, CShellHost& host);
  ~CModeDialog() override;
  void show(VX_LayerI* layer) override;

  // The buttons of Classic, Timed, Covered and Relaxed, in the modes' order.
  CButton* modeButton(int mode) const { return modeButtons_[static_cast<std::size_t>(mode)]; }
  CButton* backButton() const { return backButton_; }

 private:
  CShellHost& host_;
  std::array<CButton*, kModeButtons> modeButtons_{};
  CButton* backButton_ = nullptr;
  std::vector<std::unique_ptr<VX_Component>> labels_;
};
