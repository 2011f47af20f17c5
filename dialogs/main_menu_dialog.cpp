#include "dialogs/main_menu_dialog.h"

#include <algorithm>
#include <string>

#include "dialogs/exit_actions.h"
#include "dialogs/main_menu_sequence.h"
#include "dialogs/options_values.h"
#include "dialogs/shell_host.h"
#include "game/game_resources.h"
#include "shell/store/settings.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/screen_p.h"
#include "toolkit/widgets/component.h"
#include "toolkit/widgets/managers.h"

namespace {

constexpr int kMainMenu = 0, kOptions = 1, kRecords = 3, kNameEntry = 4, kExit = 6,
              kCredits = 7;
constexpr int kNewGameMode = 2;
constexpr int kTrackImage = 71, kKnobImage = 69;

CMainMenuDialog* theMainMenu = nullptr;
COptionsDialog* theOptions = nullptr;
CHelpDialog* theHelp = nullptr;

void goTo(int index) {
  if (CShellHost* host = shellHost()) host->showScreen(index);
}

}  // namespace

VX_Component* makeDialogPicture(CDialogBox& dialog, int x, int y, int image) {
  return VX_CreateComponent(VX_TYPE_LABEL, dialog.root(), VXR_REL_X, x, VXR_REL_Y, y, VXR_BITMAP, gameBitmap(image));
}

// --- Main menu ---------------------------------------------------------------------------------

CMainMenuDialog::CMainMenuDialog() : CDialogBox(170, 110, 300, 260) {
  theMainMenu = this;
  continueButton_ = addButton(75, 33, 49, 50, &onContinue, 51);
  addButton(75, 73, 11, 12, &onNewGame);
  addButton(75, 113, 13, 14, &onOptions);
  addButton(75, 153, 15, 16, &onRecords);
  addButton(75, 193, 20, 21, &onExit);
}

CMainMenuDialog::~CMainMenuDialog() {
  if (theMainMenu == this) theMainMenu = nullptr;
}

void CMainMenuDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  CShellHost* host = shellHost();
  if (!host) return;
  const CContinueLook look = mainMenuShown(*host);
  continueButton_->setImages(look.normalImage, look.hoverImage, look.disabledImage);
  gameInProgressLook_ = look.gameInProgressLook ? 1 : 0;
  continueButton_->setEnabled(look.enabled);
}

void CMainMenuDialog::onContinue() {
  CShellHost* host = shellHost();
  if (host && theMainMenu) continuePressed(*host, theMainMenu->gameInProgressLook());
}

void CMainMenuDialog::onNewGame() {
  if (CShellHost* host = shellHost()) runNewGameSequence(*host, kNewGameMode);
}

void CMainMenuDialog::onOptions() { goTo(kOptions); }
void CMainMenuDialog::onRecords() { goTo(kRecords); }
void CMainMenuDialog::onExit() { goTo(kExit); }

// --- Options -----------------------------------------------------------------------------------

COptionsDialog::COptionsDialog() : CDialogBox(120, 45, 400, 390) {
  theOptions = this;
  musicBar_ = addAdjustBar(120, 30, 69, 70, 71, 72, false, &onMusicMoved, nullptr);
  soundBar_ = addAdjustBar(120, 65, 69, 70, 71, 72, false, nullptr, &onSoundReleased);
  addButton(40, 185, 36, 37, &onChangeName);
  addButton(40, 260, 61, 62, &onSupport);
  addButton(208, 260, 43, 44, &onCredits);
  addButton(40, 300, 28, 29, &onWebSite);
  addButton(40, 340, 22, 23, &onOk);
  addButton(208, 340, 24, 25, &onCancel);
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
  if (!host || host->previousScreen() != kMainMenu) return;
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
  if (host && theOptions) previewMusic(*host, theOptions->musicBar_->getValue(), theOptions->range());
}

void COptionsDialog::onSoundReleased() {
  CShellHost* host = shellHost();
  if (host && theOptions) previewSound(*host, theOptions->soundBar_->getValue(), theOptions->range());
}

void COptionsDialog::onChangeName() { goTo(kNameEntry); }

void COptionsDialog::onSupport() {
  if (CShellHost* host = shellHost()) host->openUrl((std::string(host->webSite()) + "/support.html").c_str());
}

void COptionsDialog::onCredits() { goTo(kCredits); }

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

// --- Help --------------------------------------------------------------------------------------

CHelpDialog::CHelpDialog() : CDialogBox(60, 30, 520, 420) {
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
  VX_ddSurface* surface = drawLayer_ ? drawLayer_->getMixingSurface() : nullptr;
  if (!surface) return;
  // Frame positions, not dialog-relative.
  if (VX_StaticBitmap* left = gameBitmap(140 + animation_.frame)) left->draw(surface, 185, 165);
  if (VX_StaticBitmap* right = gameBitmap(144 + animation_.frame)) right->draw(surface, 441, 120);
}

void CHelpDialog::onOk() {
  CShellHost* host = shellHost();
  if (host && theHelp) acceptHelp(*host, theHelp->dontShowBox_->isChecked());
}

// --- Credits and exit --------------------------------------------------------------------------

CCreditsDialog::CCreditsDialog() : CDialogBox(150, 65, 340, 350) {
  addButton(94, 300, 30, 31, [] { goTo(kOptions); });
  picture_ = makeDialogPicture(*this, 20, 20, 85);
}

CCreditsDialog::~CCreditsDialog() { delete picture_; }

CExitDialog::CExitDialog() : CDialogBox(130, 165, 380, 150) {
  picture_ = makeDialogPicture(*this, 40, 40, 84);
  addButton(60, 100, 45, 46, [] {
    if (CShellHost* host = shellHost()) leaveGame(*host);
  });
  addButton(200, 100, 47, 48, [] {
    if (CShellHost* host = shellHost()) host->showScreen(host->previousScreen());
  });
}

CExitDialog::~CExitDialog() { delete picture_; }
