// The records list: the twelve best results with the newest entry highlighted once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog_box.h"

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

  VX_RowColumn* row() const { return row_; }
  VX_Label* rankLabel() const { return rankLabel_; }
  VX_Label* nameLabel() const { return nameLabel_; }
  VX_Label* scoreLabel() const { return scoreLabel_; }
  int rank() const { return rank_; }
  int score() const { return score_; }
  const std::string& name() const { return name_; }
  int colourSet() const { return colourSet_; }

 private:
  VX_RowColumn* row_ = nullptr;
  VX_Label* rankLabel_ = nullptr;
  VX_Label* nameLabel_ = nullptr;
  VX_Label* scoreLabel_ = nullptr;
  int rank_ = 0;
  int score_ = 0;
  std::string name_;
  int colourSet_ = -1;  // -1: never set
};

class CRecordsDialog : public CDialogBox {
 public:
  explicit CRecordsDialog(const CDialogRect& rect);
  ~CRecordsDialog() override;
  void show(VX_LayerI* layer) override;

  const CRecordRow& row(int index) const { return *rows_[index]; }

 private:
  std::vector<std::unique_ptr<CRecordRow>> rows_;
  // The bulletin board, the clip window and the list, in this order.
  std::vector<VX_Component*> components_;
};
