#include "dialogs/records_dialog.h"

#include <cstdio>

#include "dialogs/dialog_picture.h"
#include "dialogs/records_rows.h"
#include "dialogs/shell_host.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/widgets/component.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/make.h"
#include "toolkit/widgets/managers.h"
#include "ui/game_resources.h"

namespace {

constexpr int kRowHeight = 26;
constexpr std::uint32_t kListGrey = 0x373737;

std::unique_ptr<VX_Label> makeCell(VX_Component* row, int width, int align) {
  return VX_Make<VX_Label>(VX_TYPE_LABEL, row, VXR_REL_X, 0, VXR_REL_Y, 0, VXR_FONT,
                           gameFont(CFontRole::Text), VXR_WIDTH, width, VXR_HEIGHT, kRowHeight,
                           VXR_MARGIN_X, 5, VXR_H_ALIGN, align, VXR_V_ALIGN, VX_ALIGN_CENTER);
}

void paint(const std::unique_ptr<VX_Label>& label, const char* text, std::uint32_t colour,
           VX_LayerI* layer) {
  if (!label) return;
  label->setString(VXR_TEXT, text);
  label->assignLayer(layer);
  label->setColor(VXR_BACKGROUND, &colour);
}

}  // namespace

CRecordRow::CRecordRow(VX_Component* list) {
  row_ = VX_Make<VX_RowColumn>(VX_TYPE_ROW_COLUMN, list, VXR_REL_X, 0, VXR_REL_Y, 0, VXR_WIDTH, 400,
                               VXR_HEIGHT, kRowHeight, VXR_ORIENTATION, VX_HORIZONTAL);
  rankLabel_ = makeCell(row_.get(), 42, VX_ALIGN_RIGHT);
  nameLabel_ = makeCell(row_.get(), 248, VX_ALIGN_LEFT);
  scoreLabel_ = makeCell(row_.get(), 110, VX_ALIGN_CENTER);
}

CRecordRow::~CRecordRow() = default;

void CRecordRow::setRow(int rank, int score, const char* name, int colourSet, VX_LayerI* layer) {
  rank_ = rank;
  score_ = score;
  name_ = name ? name : "";
  colourSet_ = colourSet;
  char text[16];
  std::snprintf(text, sizeof text, "%d.", rank);
  paint(rankLabel_, text, kRankScoreColours[colourSet], layer);
  paint(nameLabel_, name_.c_str(), kNameColours[colourSet], layer);
  std::snprintf(text, sizeof text, "%d", score);
  paint(scoreLabel_, text, kRankScoreColours[colourSet], layer);
}

CRecordsDialog::CRecordsDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  addButton(164, 370, CPicture::Ok, CPicture::OkHover,
            [&host] { host.showScreen(CScreenId::MainMenu); });
  const std::uint32_t grey = kListGrey;
  board_ = VX_MakeComponent(VX_TYPE_BBOARD, root(), VXR_REL_X, 40, VXR_REL_Y, 30, VXR_WIDTH, 402,
                            VXR_HEIGHT, 314, VXR_BACKGROUND, &grey);
  clip_ = VX_MakeComponent(VX_TYPE_CLIP_WINDOW, board_.get(), VXR_REL_X, 1, VXR_REL_Y, 1, VXR_WIDTH,
                           400, VXR_HEIGHT, 312);
  list_ = VX_MakeComponent(VX_TYPE_ROW_COLUMN, clip_.get(), VXR_REL_X, 0, VXR_REL_Y, 0,
                           VXR_ORIENTATION, VX_VERTICAL, VXR_WIDTH, 400, VXR_HEIGHT, 312);
  for (int i = 0; i < kRecordRows; ++i) rows_.push_back(std::make_unique<CRecordRow>(list_.get()));
}

CRecordsDialog::~CRecordsDialog() = default;

void CRecordsDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  // The board's grey was given before the dialog had a surface to convert it for, so it is
  // given again once the layer is known, as the rows' colours are.
  if (board_) {
    board_->assignLayer(layer);
    const std::uint32_t grey = kListGrey;
    board_->setColor(VXR_BACKGROUND, &grey);
  }
  const std::vector<CRecordRowText> rows = showStoredRecords(host_);
  for (std::size_t i = 0; i < rows.size() && i < rows_.size(); ++i) {
    rows_[i]->setRow(rows[i].rank, rows[i].score, rows[i].name.c_str(), rows[i].colourSet, layer);
  }
}
