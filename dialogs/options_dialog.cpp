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

COptionsDialog* theOptions = nullptr;

void goTo(CScreenId screen) {
  if (CShellHost* host = shellHost()) host->showScreen(screen);
}

}  // namespace

COptionsDialog::COptionsDialog(const CDialogRect& rect) : CDialogBox(rect) {
  theOptions = this;
  using P = CPicture;
  musicBar_ = addAdjustBar(120, 30, P::Knob, P::KnobHover, P::SliderTrack, P::SliderFill, false,
                           &onMusicMoved, nullptr);
  soundBar_ = addAdjustBar(120, 65, P::Knob, P::KnobHover, P::SliderTrack, P::SliderFill, false,
                           nullptr, &onSoundReleased);
  addButton(40, 185, P::ChangeName, P::ChangeNameHover, &onChangeName);
  addButton(40, 260, P::Support, P::SupportHover, &onSupport);
  addButton(208, 260, P::Credits, P::CreditsHover, &onCredits);
  addButton(40, 300, P::WebSite, P::WebSiteHover, &onWebSite);
  setDefaultButton(addButton(40, 340, P::OptionsOk, P::OptionsOkHover, &onOk));
  setCancelButton(addButton(208, 340, P::OptionsCancel, P::OptionsCancelHover, &onCancel));
  fullScreenBox_ = addCheckBox(40, 100, P::CheckBoxOff, P::CheckBoxOffHover, P::CheckBoxOnHover,
                               P::CheckBoxOn, nullptr);
  showHelpBox_ = addCheckBox(40, 140, P::CheckBoxOff, P::CheckBoxOffHover, P::CheckBoxOnHover,
                             P::CheckBoxOn, nullptr);
  labels_.push_back(makeDialogPicture(*this, 38, 29, P::MusicCaption));
  labels_.push_back(makeDialogPicture(*this, 38, 64, P::SoundCaption));
  labels_.push_back(makeDialogPicture(*this, 74, 104, P::FullScreenCaption));
  labels_.push_back(makeDialogPicture(*this, 75, 145, P::ShowHelpCaption));
  if (CShellHost* host = shellHost()) readOptions(host->options());
}

COptionsDialog::~COptionsDialog() {
  for (VX_Component* label : labels_) delete label;
  if (theOptions == this) theOptions = nullptr;
}

int COptionsDialog::range() const {
  int width = 0, height = 0;
  gameBitmapSize(CPicture::SliderTrack, width, height);
  return sliderRange(width);
}

void COptionsDialog::placeKnob(CAdjustBar* bar, int value) {
  // The bar takes one value per pixel of knob travel, one fewer than the range the percentages
  // are counted in: a full 100 % sits at the end of the track.
  int track = 0, knob = 0, height = 0;
  gameBitmapSize(CPicture::SliderTrack, track, height);
  gameBitmapSize(CPicture::Knob, knob, height);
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
