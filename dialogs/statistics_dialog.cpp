// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/statistics_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/shell_host.h"
#include "store/settings.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/widgets/component.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/make.h"
#include "toolkit/widgets/managers.h"
#include "ui/game_resources.h"

namespace {

// Builds the statistics page and the question asked before a reset. Each show, tab click or tab
// key ends in showTab, which records the choice in the tab shared with the records, reads the
// stored statistics and sets the value labels. Because it reads them every time, the page shows
// the stored numbers again after the question.
constexpr int kCaptionsX = 60, kCaptionsY = 96, kLine = 28;
constexpr int kValuesX = 320, kValuesWidth = 160;
constexpr long kRepeatBit = 1L << 30;

}  // namespace

CStatisticsDialog::CStatisticsDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  title_ = makeDialogPicture(*this, (rect.width - 300) / 2, 6, CPicture::StatisticsTitle);
  tabs_.emplace(*this, 40, [this](int tab) { showTab(tab); });
  captions_ = makeDialogPicture(*this, kCaptionsX, kCaptionsY, CPicture::StatisticsCaptions);
  // The captions are a single picture, so kLine has to match the spacing of its lines: the value
  // at index 3 starts at 96 + 3 * 28 = 180.
  for (int i = 0; i < kStatisticsLines; ++i) {
    values_[i] = VX_Make<VX_Label>(VX_TYPE_LABEL, root(), VXR_REL_X, kValuesX, VXR_REL_Y,
                                   kCaptionsY + kLine * i, VXR_FONT, gameFont(CFontRole::Field),
                                   VXR_WIDTH, kValuesWidth, VXR_HEIGHT, kLine, VXR_H_ALIGN,
                                   VX_ALIGN_RIGHT, VXR_V_ALIGN, VX_ALIGN_CENTER);
  }
  CButton* ok = addButton(100, 418, CPicture::Ok, CPicture::OkHover,
                          [&host] { host.showScreen(CScreenId::Records); });
  reset_ = addButton(298, 419, CPicture::ResetStatistics, CPicture::ResetStatisticsHover,
                     [&host] { host.showScreen(CScreenId::ResetStatistics); });
  setDefaultButton(ok);
  setCancelButton(ok);
  // The tabs come first here too, and the dialog sees only the keys they leave.
  setKeyDownCallback([this](unsigned code, long data) {
    if (tabs_ && tabs_->keyDown(code, VX_IsShiftDown())) return;
    keyDown(code, (data & kRepeatBit) != 0);
  });
}

CStatisticsDialog::~CStatisticsDialog() = default;

void CStatisticsDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  showTab(chosenTab());
}

// Reads the tab back after chooseTab, which replaces an invalid index by 0.
void CStatisticsDialog::showTab(int tab) {
  chooseTab(tab);
  if (tabs_) tabs_->show(chosenTab());
  // Kept in a member, so the strings handed to the labels last until the next call and texts()
  // matches what is shown.
  texts_ = statisticsTexts(statisticsOfTab(storedStatistics(host_), chosenTab()));
  for (int i = 0; i < kStatisticsLines; ++i)
    if (values_[i]) values_[i]->setString(VXR_TEXT, texts_[static_cast<std::size_t>(i)].c_str());
}

// The host is not stored, only captured by the two buttons. Yes names no screen itself and leaves
// what follows to resetStatistics.
CResetStatisticsDialog::CResetStatisticsDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect) {
  picture_ = makeDialogPicture(*this, 40, 40, CPicture::ResetStatisticsQuestion);
  addButton(60, 100, CPicture::Yes, CPicture::YesHover, [&host] { resetStatistics(host); });
  // Keeping them is the answer a stray Return or Escape gives.
  CButton* no = addButton(200, 100, CPicture::No, CPicture::NoHover,
                          [&host] { host.showScreen(CScreenId::Statistics); });
  setDefaultButton(no);
  setCancelButton(no);
}

CResetStatisticsDialog::~CResetStatisticsDialog() = default;
