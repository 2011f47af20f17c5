// SPDX-License-Identifier: GPL-3.0-or-later
// The exit confirmation: leave (saving a game in progress) or go back.
#pragma once

#include <memory>

#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

class CExitDialog : public CDialogBox {
 public:
  CExitDialog(const CDialogRect& rect, CShellHost& host);
  ~CExitDialog() override;

 private:
  std::unique_ptr<VX_Component> picture_;
};
