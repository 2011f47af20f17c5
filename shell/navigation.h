// SPDX-License-Identifier: GPL-3.0-or-later
// The screen switch: the dialog table, which of play or one dialog is in front, and the music
// that goes with the change. Also the display-mode switch and the web pages.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>

#include "dialogs/dialog_table.h"
#include "dialogs/notice_dialog.h"
#include "ui/screens.h"

class CDialogBox;
class CShellHost;
struct CShellObjects;
class VX_LayerI;
class VX_ScreenI;

// What the switch needs of a dialog of the table.
class CScreenDialog {
 public:
  virtual ~CScreenDialog() = default;
  // Opens the dialog over the play screen, drawing on its top layer.
  virtual void show(VX_LayerI* layer) = 0;
  // The screen that takes mouse and keyboard while the dialog is shown.
  virtual VX_ScreenI* inputScreen() = 0;
  // The game's dialog behind the slot, none for stand-ins.
  virtual CDialogBox* dialogBox() { return nullptr; }
};

// A slot holding one of the game's dialogs.
class CDialogSlot : public CScreenDialog {
 public:
  explicit CDialogSlot(std::unique_ptr<CDialogBox> dialog);
  ~CDialogSlot() override;
  void show(VX_LayerI* layer) override;
  VX_ScreenI* inputScreen() override;
  CDialogBox* dialogBox() override { return dialog_.get(); }

 private:
  std::unique_ptr<CDialogBox> dialog_;
};

enum class CMusicChange { None, StartGameTrack, SwitchGameTrack, StartMenuTrack, SwitchMenuTrack };

// The music that goes with showing screen after previous. musicStarted: a music thread was
// created in this run; hasPlayer: a music player exists.
CMusicChange musicChangeFor(CScreenId screen, CScreenId previous, bool musicStarted, bool hasPlayer,
                            bool gameInProgress);

// Whether the screensaver is kept away: only while a game is being played (the play screen in
// front with a game in progress, not paused, the window focused); never on the menu, in a
// dialog, paused, without the focus or after the game is over.
bool screensaverHeldFor(CScreenId shown, bool gameInProgress, bool paused, bool focused);

class CScreenSwitch {
 public:
  // What the switch asks of the rest of the program; each may be left empty.
  struct Services {
    std::function<VX_LayerI*()> topLayer;  // the play screen's top layer
    std::function<bool()> gameInProgress;
    std::function<void(VX_ScreenI*)> setInputScreen;
    std::function<int()> random;  // the C library's generator unless given
    // The music player's state and operations; the process-wide player's unless given.
    std::function<bool()> musicStarted;
    std::function<bool()> hasPlayer;
    std::function<void(void (*starter)())> startTrack;
    std::function<void(void (*starter)())> switchTrack;
    // Keeps the screensaver away or lets it run; the game window's unless given.
    std::function<void(bool hold)> holdScreensaver;
    // Told of every notice as it comes to the front.
    std::function<void(const CNotice&)> noticeShown;
  };

  explicit CScreenSwitch(Services services) : services_(std::move(services)) {}

  void setDialog(CScreenId slot, std::unique_ptr<CScreenDialog> dialog);
  // Makes every dialog of the dialog table in its slot, acting through the host.
  void makeDialogs(CShellHost& host);
  CScreenDialog* dialog(CScreenId slot) const;
  // Deletes the dialogs of all slots.
  void clearDialogs();

  // Play or a dialog of the table; the notices' slots are not screens and are ignored. While a
  // notice is up the screen behind it changes all the same, and the notice stays in front.
  void showScreen(CScreenId screen);
  CScreenId currentScreen() const { return current_; }
  CScreenId previousScreen() const { return previous_; }
  // The dialog in front: the notice while one is up, else the current screen's dialog.
  CScreenDialog* currentDialog() const { return notice_ ? notice_ : currentDialog_; }

  // Puts the notice in front of whatever is shown, or behind the notices already waiting. The
  // screen behind it stays as it is: its music, its state and whether the game's clock runs
  // (it stops under any dialog) do not change, and it takes the input back afterwards.
  void showNotice(const CNotice& notice);
  // Takes the notice in front away; the next waiting one comes up.
  void dismissNotice();
  // The notice in front, none while there is none; the ones waiting behind it.
  CNoticeDialog* shownNotice() const;
  std::size_t waitingNotices() const { return waiting_.size(); }

  // What the frame loop sees of the play screen on every frame. The screensaver is held or let
  // go when screensaverHeldFor's answer changes, here or with the screen shown.
  void observePlay(bool paused, bool focused);
  // A new window does not hold the screensaver: it is asked again for what the game needs.
  void windowChanged();

 private:
  void changeMusic(CScreenId screen);
  void updateScreensaver();
  void showNextNotice();

  Services services_;
  std::array<std::unique_ptr<CScreenDialog>, kDialogSlots> dialogs_;
  CScreenId current_ = CScreenId::Play;
  CScreenId previous_ = CScreenId::Play;
  CScreenDialog* currentDialog_ = nullptr;
  // As the loop last saw the play screen, and what the window was last asked (a window starts
  // without the hold).
  bool paused_ = false;
  bool focused_ = true;
  bool screensaverHeld_ = false;
  CScreenDialog* notice_ = nullptr;
  std::deque<CNotice> waiting_;
};

// The process-wide switch, none before start-up and after shutdown.
CScreenSwitch* screenSwitch();
void setScreenSwitch(CScreenSwitch* screens);
// showScreen on the process-wide switch; nothing without one.
void showScreen(CScreenId screen);

// Switches the display to full screen or a window, then takes the window's handle again, since
// the switch may change it.
void applyFullScreen(CShellObjects& objects, bool on);
// Shows the frame with smooth edges or with plain pixel repetition, on the window there is now
// (applyFullScreen hands the choice on to a window it takes again).
void applySmoothEdges(CShellObjects& objects, bool on);

// Tells the player in a notice on the process-wide switch, and on standard error for the log;
// without a switch (before the pictures are loaded, after shutdown) on standard error only.
void tellPlayer(const CNotice& notice);

// Hands the address to the desktop; false, with a notice giving the address, when the
// address cannot be handed on or the opener cannot start.
[[nodiscard]] bool openUrl(const char* address);
// Gives the address in a notice for every page whose opener reported failure since the
// last call; the frame loop calls it, since openers answer after openUrl has returned.
void reportPagesNotOpened();
// The maker's web site address, a build setting, and the page that opens it.
const char* webSiteAddress();
const char* supportEmailAddress();
[[nodiscard]] bool openWebSite();
