// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/mode_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"
#include "store/settings.h"
#include "toolkit/widgets/component.h"

namespace {

// Per mode in the modes' order: its button's three looks and its line.
struct ModePictures {
  CPicture normal, hover, disabled, line;
};
// The row's index is the mode number passed to modeChosen, so the rows must keep the modes' order;
// swapping two would make a button start a mode other than the one it shows.
constexpr ModePictures kModePictures[kModeButtons] = {
    {CPicture::Classic, CPicture::ClassicHover, CPicture::ClassicOff, CPicture::ClassicLine},
    {CPicture::Timed, CPicture::TimedHover, CPicture::TimedOff, CPicture::TimedLine},
    {CPicture::Covered, CPicture::CoveredHover, CPicture::CoveredOff, CPicture::CoveredLine},
    {CPicture::Relaxed, CPicture::RelaxedHover, CPicture::RelaxedOff, CPicture::RelaxedLine},
};

}  // namespace

CModeDialog::CModeDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host) {
  labels_.push_back(makeDialogPicture(*this, 20, 18, CPicture::ChooseGameQuestion));
  for (int mode = 0; mode < kModeButtons; ++mode) {
    // Mode 0 lies at 60 and mode 3 at 264; Back follows at 60 + 272 + 6 = 338, so it moves down by
    // itself if kModeButtons grows.
    const int y = 60 + 68 * mode;
    const ModePictures& look = kModePictures[mode];
    // The mode is captured by value because the loop variable is gone when the button is pressed;
    // the host is captured by reference and must outlive the dialog.
    modeButtons_[static_cast<std::size_t>(mode)] = addButton(
        95, y, look.normal, look.hover, [&host, mode] { modeChosen(host, mode); }, look.disabled);
    labels_.push_back(makeDialogPicture(*this, 20, y + 40, look.line));
  }
  backButton_ = addButton(110, 60 + 68 * kModeButtons + 6, CPicture::Back, CPicture::BackHover,
                          [&host] { host.showScreen(CScreenId::MainMenu); });
  setCancelButton(backButton_);
}

CModeDialog::~CModeDialog() = default;

// The last mode is read at each show rather than once, so a mode stored by modeChosen since then
// becomes the default button.
void CModeDialog::show(VX_LayerI* layer) {
  std::int32_t mode = 0;
  host_.reportStored(host_.settings().readLastMode(mode));
  setDefaultButton(modeButton(mode));
  CDialogBox::show(layer);
}
