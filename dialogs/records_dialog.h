// SPDX-License-Identifier: GPL-3.0-or-later
// The records: a tab per mode with its twelve places, and one for the table of all modes; the
// entry of the game just finished is highlighted once. Statistics opens the statistics page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/records_rows.h"
#include "dialogs/records_tabs.h"
#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;
class VX_Label;
class VX_RowColumn;

// Where the list lies in the dialog, and its columns from the left: place, name, level, score,
// date.
struct CRecordsLayout {
  static constexpr int kListX = 30, kListY = 98, kRowHeight = 26;
  static constexpr int kColumns[5] = {44, 140, 60, 96, 140};
  static constexpr int kListWidth = 480;
};

// One line of the records list: place, name, level, score and date in five cells of a row.
class CRecordRow {
 public:
  // Added at the end of the list.
  explicit CRecordRow(VX_Component* list);
  ~CRecordRow();
  CRecordRow(const CRecordRow&) = delete;
  CRecordRow& operator=(const CRecordRow&) = delete;

  // The layer is assigned before the colours so that they are made for its surface.
  void setRow(const CRecordRowText& text, VX_LayerI* layer);

  VX_RowColumn* row() const { return row_.get(); }
  VX_Label* rankLabel() const { return cells_[0].get(); }
  VX_Label* nameLabel() const { return cells_[1].get(); }
  VX_Label* scoreLabel() const { return cells_[3].get(); }
  int rank() const { return rank_; }
  int score() const { return score_; }
  const std::string& name() const { return name_; }
  const std::string& shownName() const { return shownName_; }
  int colourSet() const { return colourSet_; }

 private:
  // Destroyed before the row they lie in.
  std::unique_ptr<VX_RowColumn> row_;
  std::unique_ptr<VX_Label> cells_[5];
  int rank_ = 0;
  int score_ = 0;
  std::string name_;
  std::string shownName_;
  int colourSet_ = -1;  // -1: never set
};

class CRecordsDialog : public CDialogBox {
 public:
  CRecordsDialog(const CDialogRect& rect, CShellHost& host);
  ~CRecordsDialog() override;
  void show(VX_LayerI* layer) override;

  const CRecordRow& row(int index) const { return *rows_[index]; }
  int shownTab() const { return tabs_ ? tabs_->shown() : 0; }
  // Shows a tab's table (a tab's click, an arrow key).
  void showTab(int tab);
  CButton* statisticsButton() const { return statisticsButton_; }

 private:
  void fill(const std::vector<CRecordRowText>& rows);

  CShellHost& host_;
  VX_LayerI* layer_ = nullptr;
  // This show's table of all modes, read once (its highlight is then cleared where stored),
  // and the entry of the game just finished in its mode's table.
  std::vector<CRecordRowText> allModes_;
  int highlightMode_ = -1;
  int highlightPlace_ = -1;
  std::optional<CTabRow> tabs_;
  CButton* statisticsButton_ = nullptr;
  std::unique_ptr<VX_Component> title_;
  std::unique_ptr<VX_Component> header_;
  // Destroyed from the bottom up: the rows, then the list, the clip window and the board they
  // lie in.
  std::unique_ptr<VX_Component> board_;
  std::unique_ptr<VX_Component> clip_;
  std::unique_ptr<VX_Component> list_;
  std::vector<std::unique_ptr<CRecordRow>> rows_;
};
