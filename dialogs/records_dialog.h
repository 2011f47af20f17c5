// The records list: the twelve best results with the newest entry highlighted once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;
class VX_Label;
class VX_RowColumn;

// One line of the records list: place, name and score in three cells of a row.
class CRecordRow {
 public:
  // Added at the end of the list.
  explicit CRecordRow(VX_Component* list);
  ~CRecordRow();
  CRecordRow(const CRecordRow&) = delete;
  CRecordRow& operator=(const CRecordRow&) = delete;

  // The layer is assigned before the colours so that they are made for its surface.
  void setRow(int rank, int score, const char* name, int colourSet, VX_LayerI* layer);

  VX_RowColumn* row() const { return row_.get(); }
  VX_Label* rankLabel() const { return rankLabel_.get(); }
  VX_Label* nameLabel() const { return nameLabel_.get(); }
  VX_Label* scoreLabel() const { return scoreLabel_.get(); }
  int rank() const { return rank_; }
  int score() const { return score_; }
  const std::string& name() const { return name_; }
  int colourSet() const { return colourSet_; }

 private:
  // Destroyed in the reverse order: the cells from the left, then the row they lie in.
  std::unique_ptr<VX_RowColumn> row_;
  std::unique_ptr<VX_Label> scoreLabel_;
  std::unique_ptr<VX_Label> nameLabel_;
  std::unique_ptr<VX_Label> rankLabel_;
  int rank_ = 0;
  int score_ = 0;
  std::string name_;
  int colourSet_ = -1;  // -1: never set
};

class CRecordsDialog : public CDialogBox {
 public:
  CRecordsDialog(const CDialogRect& rect, CShellHost& host);
  ~CRecordsDialog() override;
  void show(VX_LayerI* layer) override;

  const CRecordRow& row(int index) const { return *rows_[index]; }

 private:
  CShellHost& host_;
  // Destroyed from the bottom up: the rows, then the list, the clip window and the board they
  // lie in.
  std::unique_ptr<VX_Component> board_;
  std::unique_ptr<VX_Component> clip_;
  std::unique_ptr<VX_Component> list_;
  std::vector<std::unique_ptr<CRecordRow>> rows_;
};
