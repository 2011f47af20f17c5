// SPDX-License-Identifier: GPL-3.0-or-later
// The name entry: the player's name, asked for before the first game of a run when none is
// stored and from the options. The name is typed on the keyboard or picked letter by letter from
// a grid of keys with the arrows, a pad or the mouse.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/input_name_grid.h"
#include "store/settings.h"
#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

// Where the name field and the two buttons under the letter grid lie in the dialog.
inline constexpr int kNameFieldX = 73, kNameFieldY = 54;
inline constexpr int kNameOkX = CNameGrid::kOkX, kNameCancelX = CNameGrid::kCancelX,
                     kNameButtonY = CNameGrid::kButtonY;

class CInputNameDialog : public CDialogBox {
 public:
  CInputNameDialog(const CDialogRect& rect, CShellHost& host);
  ~CInputNameDialog() override;
  void show(VX_LayerI* layer) override;
  void update(float elapsedMilliseconds) override;

  CEditBox* editBox() const { return editBox_; }
  CButton* okButton() const { return okButton_; }
  CButton* cancelButton() const { return cancelButton_; }
  const CNameGrid& grid() const { return grid_; }
  // The key drawn for each item of the grid's rows, row by row (OK and Cancel included).
  CButton* key(int row, int column) const;

 private:
  void refreshOk();
  void onKeyDown(unsigned code, long data);
  void press(const CGridItem& item);
  void showPage();
  void showCursor();
  void hideCursor();
  void accept();
  std::string fieldText() const;

  CShellHost& host_;
  CNameGrid grid_;
  CEditBox* editBox_ = nullptr;
  CButton* okButton_ = nullptr;
  CButton* cancelButton_ = nullptr;
  std::vector<std::vector<CButton*>> keys_;  // by the grid's rows
  std::unique_ptr<VX_Component> picture_;
};
