// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/notice_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/notice_lines.h"
#include "dialogs/shell_host.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/display/screen.h"
#include "toolkit/display/surface.h"
#include "toolkit/widgets/component.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/make.h"
#include "toolkit/widgets/managers.h"
#include "ui/game_resources.h"

namespace {

constexpr int kMargin = 30;  // from the frame's edge to the text
constexpr int kCaptionTop = 18;
constexpr int kTextTop = 56;
constexpr int kDetailGap = 8;      // between the text and the file or address
constexpr int kButtonBottom = 22;  // from the buttons' lower edge to the frame's
constexpr int kButtonGap = 12;     // above the buttons
// The dark letters of the text font, for the cream card.
constexpr int kDarkOnCard = 1;
// The dialog behind a notice is dimmed as the board is behind a dialog.
constexpr int kBeneathShade = 80;
constexpr int kDarken = 2;

int pictureWidth(CPicture picture) {
  int w = 0, h = 0;
  gameBitmapSize(picture, w, h);
  return w;
}

int pictureHeight(CPicture picture) {
  int w = 0, h = 0;
  gameBitmapSize(picture, w, h);
  return h;
}

}  // namespace

void answerNotice(CShellHost& host) { host.dismissNotice(); }

void copyNoticeAddress(CShellHost& host, const CNotice& notice) {
  if (!notice.detail.empty()) host.copyToClipboard(notice.detail);
  host.dismissNotice();
}

CNoticeDialog::CNoticeDialog(const CDialogRect& rect, CShellHost& host, bool withCopy)
    : CDialogBox(rect), host_(host) {
  caption_ = makeDialogPicture(*this, (rect.width - pictureWidth(CPicture::NoticeCaption)) / 2,
                               kCaptionTop, CPicture::NoticeCaption);
  const int okWidth = pictureWidth(CPicture::Ok);
  const int y = rect.height - kButtonBottom - pictureHeight(CPicture::Ok);
  // Alone, OK is centred; with Copy address the two stand apart, each as far from its edge.
  const int okX = withCopy ? rect.width - 2 * kMargin - okWidth : (rect.width - okWidth) / 2;
  CButton* ok = addButton(okX, y, CPicture::Ok, CPicture::OkHover, [&host] { answerNotice(host); });
  setDefaultButton(ok);
  setCancelButton(ok);
  if (withCopy)
    addButton(2 * kMargin, y, CPicture::CopyAddress, CPicture::CopyAddressHover,
              [this] { copyNoticeAddress(host_, notice_); });
}

CNoticeDialog::~CNoticeDialog() = default;

void CNoticeDialog::setNotice(const CNotice& notice) {
  notice_ = notice;
  layOut();
}

void CNoticeDialog::layOut() {
  lines_.clear();
  VX_BitmapFont* font = gameFont(CFontRole::Text);
  const int width = rect().width - 2 * kMargin;
  auto measure = [font](const std::string& s) {
    return font ? font->measure(s.c_str(), static_cast<int>(s.size())) : 0;
  };
  textLines_ = wrapLines(notice_.text, width, measure);
  detailLines_ = notice_.detail.empty() ? std::vector<std::string>{}
                                        : wrapLines(notice_.detail, width, measure);
  const int lineHeight = font ? font->getHeight() : 20;
  const int bottom = rect().height - kButtonBottom - pictureHeight(CPicture::Ok) - kButtonGap;
  int y = kTextTop;
  auto place = [&](const std::string& text) {
    // What does not fit above the buttons is left out rather than drawn over them.
    if (y + lineHeight > bottom) return;
    auto label =
        VX_Make<VX_Label>(VX_TYPE_LABEL, root(), VXR_REL_X, kMargin, VXR_REL_Y, y, VXR_FONT, font,
                          VXR_WIDTH, width, VXR_HEIGHT, lineHeight, VXR_H_ALIGN, VX_ALIGN_CENTER,
                          VXR_V_ALIGN, VX_ALIGN_MIDDLE, VXR_TEXT_PALETTE, kDarkOnCard);
    if (label) {
      label->setString(VXR_TEXT, text.c_str());
      lines_.push_back(std::move(label));
    }
    y += lineHeight;
  };
  for (const std::string& line : textLines_) place(line);
  y += kDetailGap;
  for (const std::string& line : detailLines_) place(line);
}

void CNoticeDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  layer_ = layer;
  for (auto& line : lines_) line->assignLayer(layer);
}

void CNoticeDialog::update(float elapsed) {
  if (!beneath_ || !layer_) return;
  beneath_->update(elapsed);
  beneath_->drawInto(layer_);
  beneath_->afterDraw(elapsed);
  if (VX_ddSurface* surface = VX_GetLayerSurface(layer_))
    surface->shadeRect(0, 0, 640, 480, kBeneathShade, kDarken);
}

void CNoticeDialog::afterDraw(float) {}
