// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/summary_dialog.h"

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

// Builds the game-over page once, in the constructor, and refills it on each show. show copies the
// last game's summary into summary_, derives texts_ from it and puts those into the labels made
// earlier. Play again reads the same summary_, so it repeats the mode on display.
constexpr int kCaptionsX = 40, kCaptionsY = 118, kLine = 32;
constexpr int kValuesX = 180, kValuesWidth = 120;

// A label whose picture the show chooses; the pictures it shows are all of one size.
std::unique_ptr<VX_Label> pictureLabel(CDialogBox& dialog, int x, int y, CPicture first) {
  return VX_Make<VX_Label>(VX_TYPE_LABEL, dialog.root(), VXR_REL_X, x, VXR_REL_Y, y, VXR_BITMAP,
                           gameBitmap(first));
}

// An empty label pointer is skipped, so the rest of the page is still filled.
void showPicture(const std::unique_ptr<VX_Label>& label, CPicture picture) {
  if (label) label->setObject(VXR_BITMAP, gameBitmap(picture));
}

}  // namespace

CSummaryDialog::CSummaryDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  title_ = makeDialogPicture(*this, (rect.width - 300) / 2, 14, CPicture::GameOverTitle);
  modeTag_ = pictureLabel(*this, (rect.width - 100) / 2, 50, CPicture::ClassicTag);
  placeLine_ = pictureLabel(*this, (rect.width - 300) / 2, 78, CPicture::NoPlaceLine);
  captions_ = makeDialogPicture(*this, kCaptionsX, kCaptionsY, CPicture::SummaryCaptions);
  for (int i = 0; i < 4; ++i) {
    // Rows step by kLine from the top of the captions: y is 118, 150, 182 and 214. Right alignment
    // ends the numbers at x = 300.
    values_[i] = VX_Make<VX_Label>(VX_TYPE_LABEL, root(), VXR_REL_X, kValuesX, VXR_REL_Y,
                                   kCaptionsY + kLine * i, VXR_FONT, gameFont(CFontRole::Field),
                                   VXR_WIDTH, kValuesWidth, VXR_HEIGHT, kLine, VXR_H_ALIGN,
                                   VX_ALIGN_RIGHT, VXR_V_ALIGN, VX_ALIGN_CENTER);
  }
  // Captures this, not a copy of the summary: summary_ is filled only by show, after this lambda
  // is made.
  playAgain_ = addButton((rect.width - 142) / 2, 258, CPicture::PlayAgain, CPicture::PlayAgainHover,
                         [this] { playAgain(host_, summary_); });
  records_ = addButton(18, 302, CPicture::Records, CPicture::RecordsHover,
                       [&host] { host.showScreen(CScreenId::Records); });
  menu_ = addButton(rect.width - 18 - 142, 303, CPicture::Menu, CPicture::MenuHover,
                    [&host] { host.showScreen(CScreenId::MainMenu); });
  setDefaultButton(playAgain_);
  setCancelButton(menu_);
}

CSummaryDialog::~CSummaryDialog() = default;

void CSummaryDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  // With no finished game to report, summary_ keeps what it held: its defaults, or the game of an
  // earlier show.
  if (const CGameSummary* last = gameSummary()) summary_ = *last;
  texts_ = summaryTexts(summary_);
  showPicture(modeTag_, texts_.modeTag);
  showPicture(placeLine_, texts_.placeLine);
  // Same order as the rows of the captions; another order would put a number beside the wrong
  // caption.
  const std::string* values[4] = {&texts_.score, &texts_.level, &texts_.place, &texts_.best};
  for (int i = 0; i < 4; ++i)
    if (values_[i]) values_[i]->setString(VXR_TEXT, values[i]->c_str());
}
