#include "dialogs/help_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/shell_host.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/screen.h"
#include "toolkit/widgets/component.h"
#include "ui/game_resources.h"

namespace {
CHelpDialog* theHelp = nullptr;
}  // namespace

CHelpDialog::CHelpDialog(const CDialogRect& rect) : CDialogBox(rect) {
  theHelp = this;
  addButton(184, 370, 30, 31, &onOk);
  dontShowBox_ = addCheckBox(28, 320, 65, 66, 67, 68, nullptr);
  labels_.push_back(makeDialogPicture(*this, 28, 28, 109));
  labels_.push_back(makeDialogPicture(*this, 274, 28, 110));
  labels_.push_back(makeDialogPicture(*this, 64, 325, 79));
  labels_.push_back(makeDialogPicture(*this, 60, 267, 80));
}

CHelpDialog::~CHelpDialog() {
  for (VX_Component* label : labels_) delete label;
  if (theHelp == this) theHelp = nullptr;
}

void CHelpDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  dontShowBox_->setChecked(helpDontShowInitially());
  drawLayer_ = layer;
  animation_.restart();
}

void CHelpDialog::afterDraw(float elapsedMilliseconds) {
  animation_.advance(elapsedMilliseconds);
  VX_ddSurface* surface = VX_GetLayerSurface(drawLayer_);
  if (!surface) return;
  // Straight onto the layer, so in frame positions.
  const int x = rect().x, y = rect().y;
  if (VX_StaticBitmap* left = gameBitmap(140 + animation_.frame))
    left->draw(surface, x + 125, y + 135);
  if (VX_StaticBitmap* right = gameBitmap(144 + animation_.frame))
    right->draw(surface, x + 381, y + 90);
}

void CHelpDialog::onOk() {
  CShellHost* host = shellHost();
  if (host && theHelp) acceptHelp(*host, theHelp->dontShowBox_->isChecked());
}
