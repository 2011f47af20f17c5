#include "dialogs/options_dialog.h"

#include <algorithm>
#include <string>

#include "dialogs/dialog_picture.h"
#include "dialogs/options_values.h"
#include "dialogs/shell_host.h"
#include "store/settings.h"
#include "toolkit/widgets/component.h"
#include "ui/game_resources.h"

namespace {

constexpr int kTrackImage = 71, kKnobImage = 69;

COptionsDialog* theOptions = nullptr;

void goTo(CScreenId screen) {
  if (CShellHost* host = shellHost()) host->showScreen(screen);
}

}  // namespace

COptionsDialog::COptionsDialog(const CDialogRect& rect) : CDialogBox(rect) {
  theOptions = this;
  musicBar_ = addAdjustBar(120, 30, 69, 70, 71, 72, false, &onMusicMoved, nullptr);
  soundBar_ = addAdjustBar(120, 65, 69, 70, 71, 72, false, nullptr, &onSoundReleased);
  addButton(40, 185, 36, 37, &onChangeName);
  addButton(40, 260, 61, 62, &onSupport);
  addButton(208, 260, 43, 44, &onCredits);
  addButton(40, 300, 28, 29, &onWebSite);
  setDefaultButton(addButton(40, 340, 22, 23, &onOk));
  setCancelButton(addButton(208, 340, 24, 25, &onCancel));
  fullScreenBox_ = addCheckBox(40, 100, 65, 66, 67, 68, nullptr);
  showHelpBox_ = addCheckBox(40, 140, 65, 66, 67, 68, nullptr);
  labels_.push_back(makeDialogPicture(*this, 38, 29, 75));
  labels_.push_back(makeDialogPicture(*this, 38, 64, 76));
  labels_.push_back(makeDialogPicture(*this, 74, 104, 77));
  labels_.push_back(makeDialogPicture(*this, 75, 145, 78));
  if (CShellHost* host = shellHost()) readOptions(host->options());
}

COptionsDialog::~COptionsDialog() {
  for (VX_Component* label : labels_) delete label;
  if (theOptions == this) theOptions = nullptr;
}

int COptionsDialog::range() const {
  int width = 0, height = 0;
  gameBitmapSize(kTrackImage, width, height);
  return sliderRange(width);
}

void COptionsDialog::placeKnob(CAdjustBar* bar, int value) {
  // The bar takes one value per pixel of knob travel, one fewer than the range the percentages
  // are counted in: a full 100 % sits at the end of the track.
  int track = 0, knob = 0, height = 0;
  gameBitmapSize(kTrackImage, track, height);
  gameBitmapSize(kKnobImage, knob, height);
  const int last = track - knob - 1;
  if (bar && last >= 0) bar->setValue(std::clamp(value, 0, last));
}

void COptionsDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  CShellHost* host = shellHost();
  if (!host || host->previousScreen() != CScreenId::MainMenu) return;
  COptions& options = host->options();
  options = storedOptionsOrDefaults();
  const COptionsView view = optionsViewFor(options, range());
  placeKnob(musicBar_, view.musicSlider);
  placeKnob(soundBar_, view.soundSlider);
  showHelpBox_->setChecked(view.showHelp);
  fullScreenBox_->setChecked(view.fullScreen);
}

void COptionsDialog::onMusicMoved() {
  CShellHost* host = shellHost();
  if (host && theOptions)
    previewMusic(*host, theOptions->musicBar_->getValue(), theOptions->range());
}

void COptionsDialog::onSoundReleased() {
  CShellHost* host = shellHost();
  if (host && theOptions)
    previewSound(*host, theOptions->soundBar_->getValue(), theOptions->range());
}

void COptionsDialog::onChangeName() { goTo(CScreenId::NameEntry); }

void COptionsDialog::onSupport() {
  if (CShellHost* host = shellHost())
    host->openUrl((std::string(host->webSite()) + "/support.html").c_str());
}

void COptionsDialog::onCredits() { goTo(CScreenId::Credits); }

void COptionsDialog::onWebSite() {
  if (CShellHost* host = shellHost()) host->openWebSite();
}

void COptionsDialog::onOk() {
  CShellHost* host = shellHost();
  if (!host || !theOptions) return;
  COptionsView edits;
  edits.musicSlider = theOptions->musicBar_->getValue();
  edits.soundSlider = theOptions->soundBar_->getValue();
  edits.showHelp = theOptions->showHelpBox_->isChecked();
  edits.fullScreen = theOptions->fullScreenBox_->isChecked();
  acceptOptions(*host, edits, theOptions->range());
}

void COptionsDialog::onCancel() {
  if (CShellHost* host = shellHost()) cancelOptions(*host);
}
