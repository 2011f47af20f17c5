// SPDX-License-Identifier: GPL-3.0-or-later
// The credits page, opened from the options.
#pragma once

#include <memory>

#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

class CCreditsDialog : public CDialogBox {
 public:
  CCreditsDialog(const CDialogRect& rect, CShellHost& host);
  ~CCreditsDialog() override;

 private:
  std::unique_ptr<VX_Component> picture_;
};
