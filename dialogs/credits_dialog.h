// The credits page, opened from the options.
#pragma once

#include "ui/dialog_box.h"

class VX_Component;

class CCreditsDialog : public CDialogBox {
 public:
  CCreditsDialog();
  ~CCreditsDialog() override;

 private:
  VX_Component* picture_ = nullptr;
};
