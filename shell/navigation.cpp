#include "shell/navigation.h"

#include <libintl.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "shell/language.h"
#include "shell/sound/music_player.h"
#include "shell/startup.h"
#include "ui/dialog_box.h"

#ifndef MEALGRID_WEB_SITE_ADDRESS
#define MEALGRID_WEB_SITE_ADDRESS "https://mealgrid.example"
#endif
#ifndef MEALGRID_SUPPORT_EMAIL_ADDRESS
#define MEALGRID_SUPPORT_EMAIL_ADDRESS "support@mealgrid.example"
#endif

namespace {

constexpr CDialogRect kRects[kDialogSlots] = {
    {170, 110, 300, 260},                        // 0 main menu
    {120, 45, 400, 390},                         // 1 options
    {60, 30, 520, 420},                          // 2 help
    {80, 30, 480, 420},                          // 3 records
    {173, 160, 294, 160},                        // 4 name entry
    {0, 0, 0, 0},         {130, 165, 380, 150},  // 6 exit
    {150, 65, 340, 350},                         // 7 credits
    {150, 75, 340, 330},                         // 8 game mode
    {0, 0, 0, 0},         {170, 170, 300, 140},  // 10 no moves
    {170, 170, 300, 140},                        // 11 time over
    {130, 150, 380, 180},                        // 12 restart confirmation
    {0, 0, 0, 0},         {0, 0, 0, 0},
};

CScreenSwitch* theScreenSwitch = nullptr;

bool isGameOverDialog(int index) { return index == 10 || index == 11; }

}  // namespace

CDialogSlot::CDialogSlot(std::unique_ptr<CDialogBox> dialog) : dialog_(std::move(dialog)) {}
CDialogSlot::~CDialogSlot() = default;

void CDialogSlot::show(VX_LayerI* layer) {
  if (dialog_) dialog_->show(layer);
}

VX_ScreenI* CDialogSlot::inputScreen() { return dialog_ ? dialog_->screenBody() : nullptr; }

CDialogRect dialogRect(int index) {
  if (index < 0 || index >= kDialogSlots) return {0, 0, 0, 0};
  return kRects[index];
}

CMusicChange musicChangeFor(int index, int previous, bool musicStarted, bool hasPlayer,
                            bool gameInProgress) {
  if (index == kPlayScreen) {
    if (!musicStarted) return CMusicChange::StartGameTrack;
    if (isGameOverDialog(previous) || !hasPlayer) return CMusicChange::None;
    return CMusicChange::SwitchGameTrack;
  }
  if (previous != kPlayScreen) return CMusicChange::None;
  if (!musicStarted) return CMusicChange::StartMenuTrack;
  if (hasPlayer && gameInProgress) return CMusicChange::SwitchMenuTrack;
  return CMusicChange::None;
}

void CScreenSwitch::setDialog(int index, std::unique_ptr<CScreenDialog> dialog) {
  if (index < 0 || index >= kDialogSlots) return;
  dialogs_[index] = std::move(dialog);
}

CScreenDialog* CScreenSwitch::dialog(int index) const {
  if (index < 0 || index >= kDialogSlots) return nullptr;
  return dialogs_[index].get();
}

void CScreenSwitch::clearDialogs() {
  currentDialog_ = nullptr;
  for (auto& slot : dialogs_) slot.reset();
}

void CScreenSwitch::showScreen(int index) {
  if (index == current_) return;
  // An index outside the table would read past it; the game never passes one.
  if (index < kPlayScreen || index >= kDialogSlots) return;
  previous_ = current_;
  if (index != kPlayScreen) {
    currentDialog_ = dialogs_[index].get();
    if (currentDialog_) {
      currentDialog_->show(services_.topLayer ? services_.topLayer() : nullptr);
      if (services_.setInputScreen) services_.setInputScreen(currentDialog_->inputScreen());
    }
  } else {
    currentDialog_ = nullptr;
    if (services_.setInputScreen) services_.setInputScreen(nullptr);
  }
  current_ = index;
  changeMusic(index);
}

void CScreenSwitch::changeMusic(int index) {
  CMusicPlayer* player = CMusicPlayer::instance();
  const bool started =
      services_.musicStarted ? services_.musicStarted() : player && player->musicStarted();
  const bool hasPlayer = services_.hasPlayer ? services_.hasPlayer() : player != nullptr;
  const bool inProgress = services_.gameInProgress && services_.gameInProgress();
  auto gameTrack = [this]() -> TrackStarter {
    const int r = (services_.random ? services_.random() : std::rand()) % 100;
    return r % 2 == 0 ? playGameMusic2 : playGameMusic1;
  };
  auto start = [this](TrackStarter starter) {
    if (services_.startTrack) {
      services_.startTrack(starter);
    } else {
      starter();
    }
  };
  auto switchTo = [this, player](TrackStarter starter) {
    if (services_.switchTrack) {
      services_.switchTrack(starter);
    } else if (player) {
      player->switchTrack(starter);
    }
  };
  switch (musicChangeFor(index, previous_, started, hasPlayer, inProgress)) {
    case CMusicChange::None: break;
    case CMusicChange::StartGameTrack: start(gameTrack()); break;
    case CMusicChange::SwitchGameTrack: switchTo(gameTrack()); break;
    case CMusicChange::StartMenuTrack: start(playMenuMusic); break;
    case CMusicChange::SwitchMenuTrack: switchTo(playMenuMusic); break;
  }
}

CScreenSwitch* screenSwitch() { return theScreenSwitch; }
void setScreenSwitch(CScreenSwitch* screens) { theScreenSwitch = screens; }

void showScreen(int index) {
  if (theScreenSwitch) theScreenSwitch->showScreen(index);
}

void applyFullScreen(bool on) {
  CShellObjects* objects = shellObjects();
  if (!objects) return;
  objects->device.setFullScreen(on);
  objects->windowHandle = objects->window.getWindowHandle();
}

namespace {
// The player still gets to the page: the address is shown to be typed or copied.
void sayPageNotOpened(platform::Platform& system, const std::string& address) {
  const char* format = gettext(
      // TRANSLATORS: %s is the page's address, on a line of its own.
      "This page could not be opened. Please open it in your web browser:\n\n%s");
  system.messageBox("Mealgrid", formatMessage(format, address));
}
}  // namespace

bool openUrl(const char* address) {
  platform::Platform* system = platform::current();
  if (!system || !address) return false;
  if (system->openUrl(address)) return true;
  sayPageNotOpened(*system, address);
  return false;
}

void reportPagesNotOpened() {
  platform::Platform* system = platform::current();
  if (!system) return;
  while (const std::optional<std::string> address = system->takeFailedUrl())
    sayPageNotOpened(*system, *address);
}

const char* webSiteAddress() { return MEALGRID_WEB_SITE_ADDRESS; }
const char* supportEmailAddress() { return MEALGRID_SUPPORT_EMAIL_ADDRESS; }

bool openWebSite() { return openUrl(webSiteAddress()); }
