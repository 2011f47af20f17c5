// The exit confirmation: leave (saving a game in progress) or go back.
#pragma once

#include "ui/dialog_box.h"

class VX_Component;

class CExitDialog : public CDialogBox {
 public:
  explicit CExitDialog(const CDialogRect& rect);
  ~CExitDialog() override;

 private:
  VX_Component* picture_ = nullptr;
};
