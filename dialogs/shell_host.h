// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialogs need from the program around them beyond the screen switch and the effects
// of CShellLink: the game in the play screen, the display mode, the web pages, the music
// volume and the stored values. The shell implements it over its process-wide objects; tests give a
// recording fake. Keeping this narrow lets the dialogs' logic run with no window, no sound and no
// play screen.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/shell_link.h"

struct COptions;
namespace store {
class CSettings;
}  // namespace store
struct CDisplayOptions;

class CShellHost : public CShellLink {
 public:
  // False when the page could not be opened; the player has then been given the address.
  [[nodiscard]] virtual bool openUrl(const char* address) = 0;
  [[nodiscard]] virtual bool openWebSite() = 0;
  // The maker's web site address, without a trailing slash.
  virtual const char* webSite() const = 0;
  virtual void applyFullScreen(bool on) = 0;
  // Reduced motion on or off for the play screen from now on; nothing without one.
  virtual void applyReducedMotion(bool on) { static_cast<void>(on); }
  // The main loop returns after its next pass.
  virtual void quit() = 0;

  // The game of the play screen.
  virtual bool isGameInProgress() const = 0;
  virtual bool hasSavedGame() const = 0;
  virtual void newGame(int mode) = 0;
  virtual void loadGame() = 0;
  virtual void restartGame() = 0;
  virtual void clearSavedGame() = 0;
  virtual bool beginGameOverFlyOff() = 0;
  virtual void saveIfInProgress() = 0;
  // The play screen's panel shows no score, level or moves until a game is in progress again:
  // the menu is up with none in progress, so what it showed would be a finished game's.
  virtual void clearPanel() = 0;

  // The process-wide options record the game runs with.
  virtual COptions& options() = 0;
  // Applies a music volume in percent at once; nothing without a music player.
  virtual void applyMusicVolume(int percent) = 0;
  // The stored values; what a read or write of them came to goes to reportStored.
  virtual store::CSettings& settings() = 0;

  // How the frame is shown, as the game runs with it; applySmoothEdges changes the window.
  virtual CDisplayOptions& displayOptions() = 0;
  virtual void applySmoothEdges(bool on) = 0;

  // Takes the notice in front away; the next waiting one, if any, comes up.
  virtual void dismissNotice() = 0;
  // Puts the text on the desktop's clipboard.
  virtual void copyToClipboard(const std::string& text) = 0;
};

// A control's action that shows the screen through the host.
CControlCallback showing(CShellHost& host, CScreenId screen);
