// The dialogs that interrupt play: the two game-over announcements and the restart confirmation.
#pragma once

#include "ui/dialog_box.h"

class VX_Component;

class CNoMovesDialog : public CDialogBox {
 public:
  explicit CNoMovesDialog(const CDialogRect& rect);
  ~CNoMovesDialog() override;

 private:
  VX_Component* picture_ = nullptr;
};

class CTimeOverDialog : public CDialogBox {
 public:
  explicit CTimeOverDialog(const CDialogRect& rect);
  ~CTimeOverDialog() override;

 private:
  VX_Component* picture_ = nullptr;
};

class CRestartDialog : public CDialogBox {
 public:
  explicit CRestartDialog(const CDialogRect& rect);
  ~CRestartDialog() override;

 private:
  VX_Component* picture_ = nullptr;
};
