#include "dialogs/help_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/shell_host.h"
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
  addButton(184, 370, CPicture::Ok, CPicture::OkHover,
            [this, &host] { acceptHelp(host, dontShowBox_->isChecked()); });
  dontShowBox_ = addCheckBox(28, 320, CPicture::CheckBoxOff, CPicture::CheckBoxOffHover,
                             CPicture::CheckBoxOnHover, CPicture::CheckBoxOn, nullptr);
  labels_.push_back(makeDialogPicture(*this, 28, 28, CPicture::HelpHowToPlay));
  labels_.push_back(makeDialogPicture(*this, 274, 28, CPicture::HelpModes));
  labels_.push_back(makeDialogPicture(*this, 64, 325, CPicture::DontShowAgainCaption));
  labels_.push_back(makeDialogPicture(*this, 60, 267, CPicture::HelpAgainLine));
}

CHelpDialog::~CHelpDialog() = default;

void CHelpDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  dontShowBox_->setChecked(helpDontShowInitially(host_));
  drawLayer_ = layer;
  animation_.restart();
}

void CHelpDialog::afterDraw(float elapsedMilliseconds) {
  animation_.advance(elapsedMilliseconds);
  VX_ddSurface* surface = VX_GetLayerSurface(drawLayer_);
  if (!surface) return;
  // Straight onto the layer, so in frame positions.
  const int x = rect().x, y = rect().y;
  if (VX_StaticBitmap* left = gameBitmap(frameOf(CPicture::HelpSwap0, animation_.frame)))
    left->draw(surface, x + 125, y + 135);
  if (VX_StaticBitmap* right = gameBitmap(frameOf(CPicture::HelpEat0, animation_.frame)))
    right->draw(surface, x + 381, y + 90);
}
