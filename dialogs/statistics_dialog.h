// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics page, reached from the records: a tab per mode and one for all modes, the
// nine numbers of the tab shown, OK back to the records and Reset, which asks first.
#pragma once

#include <memory>
#include <optional>

#include "dialogs/records_tabs.h"
#include "dialogs/statistics_values.h"
#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;
class VX_Label;

class CStatisticsDialog : public CDialogBox {
 public:
  CStatisticsDialog(const CDialogRect& rect, CShellHost& host);
  ~CStatisticsDialog() override;
  void show(VX_LayerI* layer) override;

  void showTab(int tab);
  int shownTab() const { return tabs_ ? tabs_->shown() : 0; }
  const CStatisticsTexts& texts() const { return texts_; }
  CButton* resetButton() const { return reset_; }

 private:
  CShellHost& host_;
  std::optional<CTabRow> tabs_;
  CStatisticsTexts texts_;
  CButton* reset_ = nullptr;
  std::unique_ptr<VX_Component> title_;
  std::unique_ptr<VX_Component> captions_;
  std::unique_ptr<VX_Label> values_[kStatisticsLines];
};

// The question before the statistics are cleared: Yes clears them, No keeps them; both go back
// to the statistics.
class CResetStatisticsDialog : public CDialogBox {
 public:
  CResetStatisticsDialog(const CDialogRect& rect, CShellHost& host);
  ~CResetStatisticsDialog() override;

 private:
  std::unique_ptr<VX_Component> picture_;
};
