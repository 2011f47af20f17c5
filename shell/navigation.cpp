// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/navigation.h"

#include <libintl.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "shell/language.h"
#include "shell/sound/music_player.h"
#include "shell/startup.h"
#include "ui/dialog_box.h"
#include "ui/game_resources.h"

#ifndef MEALGRID_WEB_SITE_ADDRESS
// Used when the build defines no address of its own; the support address below works the same way.
#define MEALGRID_WEB_SITE_ADDRESS "https://mealgrid.example"
#endif
#ifndef MEALGRID_SUPPORT_EMAIL_ADDRESS
#define MEALGRID_SUPPORT_EMAIL_ADDRESS "support@mealgrid.example"
#endif

namespace {

// A plain pointer that owns nothing. It is null until setScreenSwitch is called, so showScreen and
// tellPlayer check it first.
CScreenSwitch* theScreenSwitch = nullptr;

bool isGameOverDialog(CScreenId screen) {
  return screen == CScreenId::NoMoves || screen == CScreenId::TimeOver;
}

// A slot of the table, or -1 for the play screen and numbers that name no slot.
int slotIndex(CScreenId screen) {
  const int slot = slotOf(screen);
  return slot >= 0 && slot < kDialogSlots ? slot : -1;
}

}  // namespace

CDialogSlot::CDialogSlot(std::unique_ptr<CDialogBox> dialog) : dialog_(std::move(dialog)) {}
// Defined here, where CDialogBox is a complete type, as unique_ptr needs in order to delete it.
CDialogSlot::~CDialogSlot() = default;

void CDialogSlot::show(VX_LayerI* layer) {
  if (dialog_) dialog_->show(layer);
}

VX_ScreenI* CDialogSlot::inputScreen() { return dialog_ ? dialog_->screenBody() : nullptr; }

// Decides from its arguments alone, and changeMusic carries the decision out. With music started,
// a player and a game in progress, going from Play to Options gives SwitchMenuTrack, from Options
// to Records None, and from Options back to Play SwitchGameTrack.
CMusicChange musicChangeFor(CScreenId screen, CScreenId previous, bool musicStarted, bool hasPlayer,
                            bool gameInProgress) {
  if (screen == CScreenId::Play) {
    if (!musicStarted) return CMusicChange::StartGameTrack;
    // After a game-over dialog the next game goes on with the track that is playing.
    if (isGameOverDialog(previous) || !hasPlayer) return CMusicChange::None;
    return CMusicChange::SwitchGameTrack;
  }
  // Moving from one dialog to another leaves the music alone, even if none has started.
  if (previous != CScreenId::Play) return CMusicChange::None;
  if (!musicStarted) return CMusicChange::StartMenuTrack;
  if (hasPlayer && gameInProgress) return CMusicChange::SwitchMenuTrack;
  return CMusicChange::None;
}

// Takes ownership. A dialog already in the slot is destroyed, so it must not be the one shown:
// currentDialog_ and notice_ point into these slots without owning them.
void CScreenSwitch::setDialog(CScreenId slot, std::unique_ptr<CScreenDialog> dialog) {
  if (const int index = slotIndex(slot); index >= 0) dialogs_[index] = std::move(dialog);
}

void CScreenSwitch::makeDialogs(CShellHost& host) {
  for (const CDialogEntry& entry : dialogTable())
    setDialog(entry.slot, std::make_unique<CDialogSlot>(entry.make(entry.rect, host)));
}

CScreenDialog* CScreenSwitch::dialog(CScreenId slot) const {
  const int index = slotIndex(slot);
  return index < 0 ? nullptr : dialogs_[index].get();
}

// The pointers into the slots are cleared before the slots are emptied, so that they do not
// outlive the dialogs.
void CScreenSwitch::clearDialogs() {
  currentDialog_ = nullptr;
  notice_ = nullptr;
  waiting_.clear();
  for (auto& slot : dialogs_) slot.reset();
}

// Shows the slot's dialog, or none for the play screen, then passes input, music and screensaver
// on to the new screen. Notices are turned away here because they come through showNotice and lie
// over the current screen without replacing it.
void CScreenSwitch::showScreen(CScreenId screen) {
  if (screen == current_ || isNotice(screen)) return;
  // A number outside the table would read past it; the board passes numbers, never such one.
  const int index = slotIndex(screen);
  if (index < 0 && screen != CScreenId::Play) return;
  // Saved before current_ changes, because changeMusic compares the new screen with the one being
  // left.
  previous_ = current_;
  currentDialog_ = index >= 0 ? dialogs_[index].get() : nullptr;
  if (currentDialog_) currentDialog_->show(services_.topLayer ? services_.topLayer() : nullptr);
  // A shown notice keeps the input and just learns which dialog now lies beneath it. The new
  // dialog gets the input when the last notice is dismissed.
  if (CNoticeDialog* notice = shownNotice()) {
    notice->setBeneath(currentDialog_ ? currentDialog_->dialogBox() : nullptr);
  } else if (services_.setInputScreen) {
    services_.setInputScreen(currentDialog_ ? currentDialog_->inputScreen() : nullptr);
  }
  // Must be set before updateScreensaver, which reads it.
  current_ = screen;
  changeMusic(screen);
  updateScreensaver();
}

bool screensaverHeldFor(CScreenId shown, bool gameInProgress, bool paused, bool focused) {
  return shown == CScreenId::Play && gameInProgress && !paused && focused;
}

// Called from CLoop on each frame with the play screen's state, which is kept for the updates that
// screen changes trigger.
void CScreenSwitch::observePlay(bool paused, bool focused) {
  paused_ = paused;
  focused_ = focused;
  updateScreensaver();
}

// Forgetting the recorded hold makes updateScreensaver ask again, if a hold is due, for a window
// that may be new and know nothing of the earlier one.
void CScreenSwitch::windowChanged() {
  screensaverHeld_ = false;
  updateScreensaver();
}

void CScreenSwitch::updateScreensaver() {
  const bool hold = screensaverHeldFor(
      current_, services_.gameInProgress && services_.gameInProgress(), paused_, focused_);
  // Asks just when the answer changes, as this runs every frame.
  if (hold == screensaverHeld_) return;
  screensaverHeld_ = hold;
  if (services_.holdScreensaver) {
    services_.holdScreensaver(hold);
  } else if (platform::Window* window = gameWindow().getWindowHandle()) {
    window->holdScreensaver(hold);
  }
}

CNoticeDialog* CScreenSwitch::shownNotice() const {
  return notice_ ? dynamic_cast<CNoticeDialog*>(notice_->dialogBox()) : nullptr;
}

// Notices are shown one at a time in the order they came. With A on show, B and C wait; dismissing
// A brings up B, and dismissing B brings up C.
void CScreenSwitch::showNotice(const CNotice& notice) {
  waiting_.push_back(notice);
  if (!notice_) showNextNotice();
}

void CScreenSwitch::dismissNotice() {
  if (!notice_) return;
  // Cleared first, so that with nothing waiting no notice counts as shown and showScreen hands out
  // the input again.
  notice_ = nullptr;
  showNextNotice();
}

void CScreenSwitch::showNextNotice() {
  while (!waiting_.empty()) {
    const CNotice next = waiting_.front();
    waiting_.pop_front();
    const int index = slotIndex(next.address ? CScreenId::AddressNotice : CScreenId::Notice);
    CScreenDialog* slot = dialogs_[index].get();
    auto* dialog = slot ? dynamic_cast<CNoticeDialog*>(slot->dialogBox()) : nullptr;
    if (!dialog) continue;  // a table without notices: the log has it
    dialog->setNotice(next);
    dialog->setBeneath(currentDialog_ ? currentDialog_->dialogBox() : nullptr);
    notice_ = slot;
    slot->show(services_.topLayer ? services_.topLayer() : nullptr);
    if (services_.setInputScreen) services_.setInputScreen(slot->inputScreen());
    if (services_.noticeShown) services_.noticeShown(next);
    return;
  }
  // Reached when no notice could be shown: the input goes back to the dialog beneath, or to none
  // on the play screen.
  if (services_.setInputScreen)
    services_.setInputScreen(currentDialog_ ? currentDialog_->inputScreen() : nullptr);
}

// Runs after previous_ is set and collects the facts for musicChangeFor. A service that is set
// takes the place of the real player, clock of chance or starter.
void CScreenSwitch::changeMusic(CScreenId screen) {
  CMusicPlayer* player = CMusicPlayer::instance();
  const bool started =
      services_.musicStarted ? services_.musicStarted() : player && player->musicStarted();
  const bool hasPlayer = services_.hasPlayer ? services_.hasPlayer() : player != nullptr;
  const bool inProgress = services_.gameInProgress && services_.gameInProgress();
  auto gameTrack = [this]() -> TrackStarter {
    // The parity picks the track: 142 gives 42, which is even, so playGameMusic2; 37 is odd, so
    // playGameMusic1.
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
  // Switching needs a player to act on; without one or a service, nothing happens.
  auto switchTo = [this, player](TrackStarter starter) {
    if (services_.switchTrack) {
      services_.switchTrack(starter);
    } else if (player) {
      player->switchTrack(starter);
    }
  };
  switch (musicChangeFor(screen, previous_, started, hasPlayer, inProgress)) {
    case CMusicChange::None: break;
    case CMusicChange::StartGameTrack: start(gameTrack()); break;
    case CMusicChange::SwitchGameTrack: switchTo(gameTrack()); break;
    case CMusicChange::StartMenuTrack: start(playMenuMusic); break;
    case CMusicChange::SwitchMenuTrack: switchTo(playMenuMusic); break;
  }
}

CScreenSwitch* screenSwitch() { return theScreenSwitch; }
void setScreenSwitch(CScreenSwitch* screens) { theScreenSwitch = screens; }

void showScreen(CScreenId screen) {
  if (theScreenSwitch) theScreenSwitch->showScreen(screen);
}

// The handle is fetched again after the device has switched, since the switch may replace the
// window. The screensaver hold is then renewed, and a new window gets the smooth-edges setting
// that the old one had.
void applyFullScreen(CShellObjects& objects, bool on) {
  objects.device.setFullScreen(on);
  platform::Window* before = objects.windowHandle;
  objects.windowHandle = objects.window.getWindowHandle();
  if (objects.screens) objects.screens->windowChanged();
  if (objects.windowHandle != before) applySmoothEdges(objects, objects.display.smoothEdges);
}

void applySmoothEdges(CShellObjects& objects, bool on) {
  if (objects.windowHandle) objects.windowHandle->setSmoothEdges(on);
}

// Written to standard error first, so the message is not lost when there is no screen switch or no
// notice dialog to show it.
void tellPlayer(const CNotice& notice) {
  if (notice.detail.empty()) {
    std::fprintf(stderr, "mealgrid: %s\n", notice.text.c_str());
  } else {
    std::fprintf(stderr, "mealgrid: %s %s\n", notice.text.c_str(), notice.detail.c_str());
  }
  if (theScreenSwitch) theScreenSwitch->showNotice(notice);
}

namespace {
// The player still gets to the page: the address is shown to be typed or copied.
void sayPageNotOpened(const std::string& address) {
  tellPlayer({gettext("This page could not be opened. Please open it in your web browser:"),
              address, true});
}
}  // namespace

// False has two meanings: without a platform or an address nothing is said, while a page that
// fails at once also brings up a notice. A failure that shows later is picked up by
// reportPagesNotOpened.
bool openUrl(const char* address) {
  platform::Platform* system = platform::current();
  if (!system || !address) return false;
  if (system->openUrl(address)) return true;
  sayPageNotOpened(address);
  return false;
}

// Called by CLoop each frame. It takes failed addresses until none is left, so several failures in
// one frame each get their notice.
void reportPagesNotOpened() {
  platform::Platform* system = platform::current();
  if (!system) return;
  while (const std::optional<std::string> address = system->takeFailedUrl())
    sayPageNotOpened(*address);
}

const char* webSiteAddress() { return MEALGRID_WEB_SITE_ADDRESS; }
const char* supportEmailAddress() { return MEALGRID_SUPPORT_EMAIL_ADDRESS; }

bool openWebSite() { return openUrl(webSiteAddress()); }
