// The credits page, opened from the options.
#pragma once

#include "ui/dialog_box.h"

class VX_Component;

class CCreditsDialog : public CDialogBox {
 public:
  explicit CCreditsDialog(const CDialogRect& rect);
  ~CCreditsDialog() override;

 private:
  VX_Component* picture_ = nullptr;
};
