// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/options_dialog.h"

#include <algorithm>
#include <string>

#include "dialogs/dialog_picture.h"
#include "dialogs/motion_option.h"
#include "dialogs/options_values.h"
#include "dialogs/shell_host.h"
#include "store/settings.h"
#include "toolkit/widgets/component.h"
#include "ui/game_resources.h"

// Lays out the options and carries their values between the widgets and the host. A show that
// comes from the main menu loads the stored values into the widgets; after that the two sliders
// change the host's options through the previews, while the check boxes are read only on OK.
// accept gathers the widgets' values for acceptReducedMotion and acceptOptions, and Cancel has the
// stored options read back. Previews, loading and accepting all count in range(), so a slider
// value means the same percentage in each.
COptionsDialog::COptionsDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  using P = CPicture;
  auto goTo = [&host](CScreenId screen) { return showing(host, screen); };
  // The callbacks look up the bar through this when they run, because the member is not yet
  // assigned while the bar is being made. The sound bar works the same way.
  musicBar_ = addAdjustBar(
      120, 30, P::Knob, P::KnobHover, P::SliderTrack, P::SliderFill, false,
      [this] { previewMusic(host_, musicBar_->getValue(), range()); }, nullptr);
  soundBar_ =
      addAdjustBar(120, 65, P::Knob, P::KnobHover, P::SliderTrack, P::SliderFill, false, nullptr,
                   [this] { previewSound(host_, soundBar_->getValue(), range()); });
  // Four check boxes 8 pixels apart; two rows of buttons 10 apart, the pages side by side
  // on the second; OK and Cancel further down, apart from them.
  fullScreenBox_ = addCheckBox(40, 100, P::CheckBoxOff, P::CheckBoxOffHover, P::CheckBoxOnHover,
                               P::CheckBoxOn, nullptr);
  showHelpBox_ = addCheckBox(40, 136, P::CheckBoxOff, P::CheckBoxOffHover, P::CheckBoxOnHover,
                             P::CheckBoxOn, nullptr);
  smoothEdgesBox_ = addCheckBox(40, 172, P::CheckBoxOff, P::CheckBoxOffHover, P::CheckBoxOnHover,
                                P::CheckBoxOn, nullptr);
  reducedMotionBox_ = addCheckBox(40, 208, P::CheckBoxOff, P::CheckBoxOffHover, P::CheckBoxOnHover,
                                  P::CheckBoxOn, nullptr);
  addButton(40, 250, P::ChangeName, P::ChangeNameHover, goTo(CScreenId::NameEntry));
  addButton(208, 250, P::Credits, P::CreditsHover, goTo(CScreenId::Credits));
  // A page that does not open has been told with its address; the options stay as they are.
  addButton(40, 298, P::WebSite, P::WebSiteHover,
            [&host] { static_cast<void>(host.openWebSite()); });
  // The page's path is joined on with its own slash, so webSite() has to come without one at its
  // end. The temporary string lives until openUrl returns.
  addButton(208, 298, P::Support, P::SupportHover, [&host] {
    static_cast<void>(host.openUrl((std::string(host.webSite()) + "/support.html").c_str()));
  });
  setDefaultButton(addButton(40, 366, P::OptionsOk, P::OptionsOkHover, [this] { accept(); }));
  setCancelButton(addButton(208, 366, P::OptionsCancel, P::OptionsCancelHover,
                            [&host] { cancelOptions(host); }));
  labels_.push_back(makeDialogPicture(*this, 38, 29, P::MusicCaption));
  labels_.push_back(makeDialogPicture(*this, 38, 64, P::SoundCaption));
  labels_.push_back(makeDialogPicture(*this, 74, 100, P::FullScreenCaption));
  labels_.push_back(makeDialogPicture(*this, 74, 136, P::ShowHelpCaption));
  labels_.push_back(makeDialogPicture(*this, 74, 172, P::SmoothEdgesCaption));
  labels_.push_back(makeDialogPicture(*this, 74, 208, P::ReducedMotionCaption));
  // Fills the host's own options as soon as the dialog is built, before any show.
  host.reportStored(host.settings().readOptions(host.options()));
}

COptionsDialog::~COptionsDialog() = default;

// Measured from the track's picture at each call, so another track width needs no change here. A
// track of 224 pixels gives 200; one no wider than the knob gives 0, and each slider value then
// counts as 0 %.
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
  // With a track of 224 and a knob of 24, last is 199 while the range is 200, so a value of 200
  // for 100 % is held at 199.
  const int last = track - knob - 1;
  // A track no wider than the knob makes last negative. std::clamp needs its lower bound not above
  // its upper one, so the bar is then left alone.
  if (bar && last >= 0) bar->setValue(std::clamp(value, 0, last));
}

void COptionsDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  // Coming back from the name entry or the credits keeps the edits not yet confirmed; loading
  // again here would throw them away.
  if (host_.previousScreen() != CScreenId::MainMenu) return;
  COptions& options = host_.options();
  // The host's copy is replaced before the knobs are placed, so the previews compare a slider with
  // the stored volumes and not with older ones.
  options = storedOptionsOrDefaults(host_);
  const COptionsView view = optionsViewFor(options, range());
  placeKnob(musicBar_, view.musicSlider);
  placeKnob(soundBar_, view.soundSlider);
  showHelpBox_->setChecked(view.showHelp);
  fullScreenBox_->setChecked(view.fullScreen);
  // optionsViewFor does not fill in smooth edges or reduced motion: the first comes from the
  // display options, the second from a stored value of its own.
  smoothEdgesBox_->setChecked(host_.displayOptions().smoothEdges);
  reducedMotionBox_->setChecked(storedReducedMotion(host_));
}

void COptionsDialog::accept() {
  COptionsView edits;
  edits.musicSlider = musicBar_->getValue();
  edits.soundSlider = soundBar_->getValue();
  edits.showHelp = showHelpBox_->isChecked();
  edits.fullScreen = fullScreenBox_->isChecked();
  edits.smoothEdges = smoothEdgesBox_->isChecked();
  // This goes before acceptOptions, which ends by leaving for the main menu.
  acceptReducedMotion(host_, reducedMotionBox_->isChecked());
  acceptOptions(host_, edits, range());
}
