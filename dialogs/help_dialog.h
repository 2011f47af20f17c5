// The help page shown before the first game of a run, with its animated pictures.
#pragma once

#include <vector>

#include "dialogs/help_page.h"
#include "ui/dialog_box.h"

class VX_Component;

class CHelpDialog : public CDialogBox {
 public:
  explicit CHelpDialog(const CDialogRect& rect);
  ~CHelpDialog() override;
  void show(VX_LayerI* layer) override;
  void afterDraw(float elapsedMilliseconds) override;

  CCheckBox* dontShowBox() const { return dontShowBox_; }
  const CHelpAnimation& animation() const { return animation_; }

 private:
  static void onOk();

  CHelpAnimation animation_;
  VX_LayerI* drawLayer_ = nullptr;
  CCheckBox* dontShowBox_ = nullptr;
  std::vector<VX_Component*> labels_;
};
