// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs that interrupt play: the two game-over announcements and the restart confirmation.
#pragma once

#include <memory>

#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

class CNoMovesDialog : public CDialogBox {
 public:
  CNoMovesDialog(const CDialogRect& rect, CShellHost& host);
  ~CNoMovesDialog() override;

 private:
  std::unique_ptr<VX_Component> picture_;
};

class CTimeOverDialog : public CDialogBox {
 public:
  CTimeOverDialog(const CDialogRect& rect, CShellHost& host);
  ~CTimeOverDialog() override;

 private:
  std::unique_ptr<VX_Component> picture_;
};

class CRestartDialog : public CDialogBox {
 public:
  CRestartDialog(const CDialogRect& rect, CShellHost& host);
  ~CRestartDialog() override;

 private:
  std::unique_ptr<VX_Component> picture_;
};
