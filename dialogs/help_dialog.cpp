// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/help_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/shell_host.h"
#include "toolkit/display/application.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/screen.h"
#include "toolkit/widgets/component.h"
#include "ui/game_resources.h"

namespace {

// The pictures of an animation follow each other from its first frame.
CPicture frameOf(CPicture first, int frame) {
  return static_cast<CPicture>(static_cast<int>(first) + frame);
}
}  // namespace

CHelpDialog::CHelpDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  // Two columns of words over the whole width, the reminder under them, then the box and OK
  // on one row.
  addButton(kHelpOkX, kHelpOkY, CPicture::Ok, CPicture::OkHover,
            [this, &host] { acceptHelp(host, dontShowBox_->isChecked()); });
  dontShowBox_ =
      addCheckBox(kHelpDontShowX, kHelpDontShowY, CPicture::CheckBoxOff, CPicture::CheckBoxOffHover,
                  CPicture::CheckBoxOnHover, CPicture::CheckBoxOn, nullptr);
  labels_.push_back(makeDialogPicture(*this, 26, 24, CPicture::HelpHowToPlay));
  keysLine_ = makeDialogPicture(*this, 26, 246, CPicture::HelpKeys);
  labels_.push_back(makeDialogPicture(*this, 308, 24, CPicture::HelpModes));
  labels_.push_back(makeDialogPicture(*this, kHelpDontShowX + 36, kHelpDontShowY + 2,
                                      CPicture::DontShowAgainCaption));
  labels_.push_back(makeDialogPicture(*this, 26, 330, CPicture::HelpAgainLine));
}

CHelpDialog::~CHelpDialog() = default;

void CHelpDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  dontShowBox_->setChecked(helpDontShowInitially(host_));
  // The keys line names what the player last pressed keys with: the keyboard or a pad.
  keysLine_->setObject(VXR_BITMAP, gameBitmap(VX_LastKeyFromController() ? CPicture::HelpPadButtons
                                                                         : CPicture::HelpKeys));
  drawLayer_ = layer;
  animation_.restart();
}

void CHelpDialog::afterDraw(float elapsedMilliseconds) {
  animation_.advance(elapsedMilliseconds);
  VX_ddSurface* surface = VX_GetLayerSurface(drawLayer_);
  if (!surface) return;
  // Straight onto the layer, so in frame positions: each beside the narrow block of words it
  // shows.
  const int x = rect().x, y = rect().y;
  if (VX_StaticBitmap* left = gameBitmap(frameOf(CPicture::HelpSwap0, animation_.frame)))
    left->draw(surface, x + 176, y + 152);
  if (VX_StaticBitmap* right = gameBitmap(frameOf(CPicture::HelpEat0, animation_.frame)))
    right->draw(surface, x + 458, y + 78);
}
