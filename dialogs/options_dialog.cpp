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

COptionsDialog::COptionsDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  using P = CPicture;
  auto goTo = [&host](CScreenId screen) { return showing(host, screen); };
  musicBar_ = addAdjustBar(
      120, 30, P::Knob, P::KnobHover, P::SliderTrack, P::SliderFill, false,
      [this] { previewMusic(host_, musicBar_->getValue(), range()); }, nullptr);
  soundBar_ =
      addAdjustBar(120, 65, P::Knob, P::KnobHover, P::SliderTrack, P::SliderFill, false, nullptr,
                   [this] { previewSound(host_, soundBar_->getValue(), range()); });
  addButton(40, 185, P::ChangeName, P::ChangeNameHover, goTo(CScreenId::NameEntry));
  // A page that does not open has been told with its address; the options stay as they are.
  addButton(40, 260, P::Support, P::SupportHover, [&host] {
    static_cast<void>(host.openUrl((std::string(host.webSite()) + "/support.html").c_str()));
  });
  addButton(208, 260, P::Credits, P::CreditsHover, goTo(CScreenId::Credits));
  addButton(40, 300, P::WebSite, P::WebSiteHover,
            [&host] { static_cast<void>(host.openWebSite()); });
  setDefaultButton(addButton(40, 340, P::OptionsOk, P::OptionsOkHover, [this] { accept(); }));
  setCancelButton(addButton(208, 340, P::OptionsCancel, P::OptionsCancelHover,
                            [&host] { cancelOptions(host); }));
  fullScreenBox_ = addCheckBox(40, 100, P::CheckBoxOff, P::CheckBoxOffHover, P::CheckBoxOnHover,
                               P::CheckBoxOn, nullptr);
  showHelpBox_ = addCheckBox(40, 140, P::CheckBoxOff, P::CheckBoxOffHover, P::CheckBoxOnHover,
                             P::CheckBoxOn, nullptr);
  labels_.push_back(makeDialogPicture(*this, 38, 29, P::MusicCaption));
  labels_.push_back(makeDialogPicture(*this, 38, 64, P::SoundCaption));
  labels_.push_back(makeDialogPicture(*this, 74, 104, P::FullScreenCaption));
  labels_.push_back(makeDialogPicture(*this, 75, 145, P::ShowHelpCaption));
  reducedMotionBox_ = addCheckBox(208, 190, P::CheckBoxOff, P::CheckBoxOffHover, P::CheckBoxOnHover,
                                  P::CheckBoxOn, nullptr);
  labels_.push_back(makeDialogPicture(*this, 238, 190, P::ReducedMotionCaption));
  host.reportStored(host.settings().readOptions(host.options()));
}

COptionsDialog::~COptionsDialog() = default;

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
  if (host_.previousScreen() != CScreenId::MainMenu) return;
  COptions& options = host_.options();
  options = storedOptionsOrDefaults(host_);
  const COptionsView view = optionsViewFor(options, range());
  placeKnob(musicBar_, view.musicSlider);
  placeKnob(soundBar_, view.soundSlider);
  showHelpBox_->setChecked(view.showHelp);
  fullScreenBox_->setChecked(view.fullScreen);
  reducedMotionBox_->setChecked(storedReducedMotion(host_));
}

void COptionsDialog::accept() {
  COptionsView edits;
  edits.musicSlider = musicBar_->getValue();
  edits.soundSlider = soundBar_->getValue();
  edits.showHelp = showHelpBox_->isChecked();
  edits.fullScreen = fullScreenBox_->isChecked();
  acceptReducedMotion(host_, reducedMotionBox_->isChecked());
  acceptOptions(host_, edits, range());
}
