// SPDX-License-Identifier: GPL-3.0-or-later
// The help page shown before the first game of a run, with its animated pictures.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/help_page.h"
#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

// Where the page's OK and its "don't show" box lie in the dialog.
inline constexpr int kHelpOkX = 424, kHelpOkY = 382;
inline constexpr int kHelpDontShowX = 26, kHelpDontShowY = 386;

class CHelpDialog : public CDialogBox {
 public:
  CHelpDialog(const CDialogRect& rect, CShellHost& host);
  ~CHelpDialog() override;
  void show(VX_LayerI* layer) override;
  void afterDraw(float elapsedMilliseconds) override;

  CCheckBox* dontShowBox() const { return dontShowBox_; }
  const CHelpAnimation& animation() const { return animation_; }
  // The line under the first column that names the keys or the pad's buttons.
  VX_Component* keysLine() const { return keysLine_.get(); }

 private:
  CShellHost& host_;
  CHelpAnimation animation_;
  VX_LayerI* drawLayer_ = nullptr;
  CCheckBox* dontShowBox_ = nullptr;
  std::vector<std::unique_ptr<VX_Component>> labels_;
  std::unique_ptr<VX_Component> keysLine_;
};
