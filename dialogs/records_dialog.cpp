// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/records_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/shell_host.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/widgets/component.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/make.h"
#include "toolkit/widgets/managers.h"
#include "ui/game_resources.h"

namespace {

using L = CRecordsLayout;
// The list's rim: a pixel of dark wood around the rows.
constexpr std::uint32_t kListRim = 0x4a2a14;
// One alignment for each cell, in the order of kColumns, so that kAligns[i] belongs to the cell of
// width kColumns[i].
constexpr int kAligns[5] = {VX_ALIGN_RIGHT, VX_ALIGN_LEFT, VX_ALIGN_CENTER, VX_ALIGN_RIGHT,
                            VX_ALIGN_CENTER};
// Bit 30 of a key message's data, as Windows lays it out: set when the key was already down, which
// tells a held key from a fresh press.
constexpr long kRepeatBit = 1L << 30;

std::unique_ptr<VX_Label> makeCell(VX_Component* row, int width, int align) {
  return VX_Make<VX_Label>(VX_TYPE_LABEL, row, VXR_REL_X, 0, VXR_REL_Y, 0, VXR_FONT,
                           gameFont(CFontRole::Text), VXR_WIDTH, width, VXR_HEIGHT, L::kRowHeight,
                           VXR_MARGIN_X, 5, VXR_H_ALIGN, align, VXR_V_ALIGN, VX_ALIGN_CENTER);
}

}  // namespace

// The row is made before its cells because it is their parent. The cells all ask for x 0 and leave
// their places to the horizontal row; their widths, 44 + 140 + 60 + 96 + 140, fill its 480 pixels
// exactly.
CRecordRow::CRecordRow(VX_Component* list) {
  row_ = VX_Make<VX_RowColumn>(VX_TYPE_ROW_COLUMN, list, VXR_REL_X, 0, VXR_REL_Y, 0, VXR_WIDTH,
                               L::kListWidth, VXR_HEIGHT, L::kRowHeight, VXR_ORIENTATION,
                               VX_HORIZONTAL);
  for (int i = 0; i < 5; ++i) cells_[i] = makeCell(row_.get(), L::kColumns[i], kAligns[i]);
}

CRecordRow::~CRecordRow() = default;

// colourSet indexes kRowColours unchecked, so it must be 0, 1 or 2. name_ stays unmarked, and only
// shownName_ carries the highlight mark.
void CRecordRow::setRow(const CRecordRowText& text, VX_LayerI* layer) {
  rank_ = text.rank;
  score_ = text.score;
  name_ = text.name;
  colourSet_ = text.colourSet;
  shownName_ = colourSet_ == 2 ? kHighlightMark + name_ : name_;
  // In cell order, as kColumns. These point into text and this row, so they serve for this call
  // only.
  const std::string* texts[5] = {&text.rankText, &shownName_, &text.levelText, &text.scoreText,
                                 &text.dateText};
  const std::uint32_t colour = kRowColours[colourSet_];
  for (int i = 0; i < 5; ++i) {
    if (!cells_[i]) continue;
    cells_[i]->setString(VXR_TEXT, texts[i]->c_str());
    cells_[i]->assignLayer(layer);
    cells_[i]->setColor(VXR_BACKGROUND, &colour);
  }
}

// Builds the controls without any records; the first show fills the rows. The buttons hold a
// reference to the host, which must therefore outlive the dialog.
CRecordsDialog::CRecordsDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  title_ = makeDialogPicture(*this, (rect.width - 300) / 2, 6, CPicture::RecordsTitle);
  tabs_.emplace(*this, 40, [this](int tab) { showTab(tab); });
  header_ = makeDialogPicture(*this, L::kListX, L::kListY - 23, CPicture::RecordsHeader);
  CButton* ok = addButton(100, 418, CPicture::Ok, CPicture::OkHover,
                          [&host] { host.showScreen(CScreenId::MainMenu); });
  statisticsButton_ =
      addButton(298, 419, CPicture::StatisticsButton, CPicture::StatisticsButtonHover,
                [&host] { host.showScreen(CScreenId::Statistics); });
  // One button takes both roles, so accepting and cancelling alike lead to the main menu.
  setDefaultButton(ok);
  setCancelButton(ok);
  const std::uint32_t rim = kListRim;
  const int listHeight = kRecordRows * L::kRowHeight;
  // Each component is the parent of the next: board, clip window, list, rows. The board is 482 by
  // 314 for a list of 480 by 312, and the clip window sits at (1, 1) in it, which leaves one pixel
  // of rim on every side.
  board_ = VX_MakeComponent(VX_TYPE_BBOARD, root(), VXR_REL_X, L::kListX - 1, VXR_REL_Y,
                            L::kListY - 1, VXR_WIDTH, L::kListWidth + 2, VXR_HEIGHT, listHeight + 2,
                            VXR_BACKGROUND, &rim);
  clip_ = VX_MakeComponent(VX_TYPE_CLIP_WINDOW, board_.get(), VXR_REL_X, 1, VXR_REL_Y, 1, VXR_WIDTH,
                           L::kListWidth, VXR_HEIGHT, listHeight);
  list_ =
      VX_MakeComponent(VX_TYPE_ROW_COLUMN, clip_.get(), VXR_REL_X, 0, VXR_REL_Y, 0, VXR_ORIENTATION,
                       VX_VERTICAL, VXR_WIDTH, L::kListWidth, VXR_HEIGHT, listHeight);
  for (int i = 0; i < kRecordRows; ++i) rows_.push_back(std::make_unique<CRecordRow>(list_.get()));
  // The tabs get the key first; one they use, such as an arrow, does not reach the dialog's own
  // handling.
  setKeyDownCallback([this](unsigned code, long data) {
    if (tabs_ && tabs_->keyDown(code, VX_IsShiftDown())) return;
    keyDown(code, (data & kRepeatBit) != 0);
  });
}

CRecordsDialog::~CRecordsDialog() = default;

void CRecordsDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  layer_ = layer;
  // The rim's colour was given before the dialog had a surface to convert it for, so it is
  // given again once the layer is known, as the rows' colours are.
  if (board_) {
    board_->assignLayer(layer);
    const std::uint32_t rim = kListRim;
    board_->setColor(VXR_BACKGROUND, &rim);
  }
  // Back from the statistics, the tab shown there; otherwise the game just finished or the
  // mode chosen last.
  const bool back = host_.previousScreen() == CScreenId::Statistics;
  // Chosen before takeRecordsHighlight runs below: that call clears highlightPending, which
  // openingTab still needs to see.
  const int tab = back ? chosenTab() : openingTab(host_);
  // Coming back, the rows and the highlight read earlier are kept. Reading again would lose the
  // highlight, since the first read cleared it in the store and in the game's summary.
  if (!back) {
    allModes_ = showStoredRecords(host_);
    // takeRecordsHighlight leaves both untouched when nothing is pending, so without this an
    // earlier show's highlight would return.
    highlightMode_ = highlightPlace_ = -1;
    takeRecordsHighlight(highlightMode_, highlightPlace_);
  }
  showTab(tab);
}

// chooseTab turns an index out of range into 0, so the tab is read back through chosenTab rather
// than used as given. A mode's table is loaded afresh each time, while the table of all modes
// comes from the copy this show read.
void CRecordsDialog::showTab(int tab) {
  chooseTab(tab);
  if (tabs_) tabs_->show(chosenTab());
  const int mode = chosenTab();
  fill(mode == kAllModesTab
           ? allModes_
           : showModeRecords(host_, mode, mode == highlightMode_ ? highlightPlace_ : -1));
}

// Sets all the rows, also those without a result, so nothing of the tab shown before remains.
void CRecordsDialog::fill(const std::vector<CRecordRowText>& rows) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // A row the table of all modes leaves empty shows nothing, in its set's colour.
    CRecordRowText blank;
    // Keeps the stripes going below the results: after five of them, index 5 gets set 1 and index
    // 6 set 0.
    blank.colourSet = static_cast<int>(i) % 2;
    rows_[i]->setRow(i < rows.size() ? rows[i] : blank, layer_);
  }
}
