// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs' host over the program's objects.
#pragma once

#include "dialogs/shell_host.h"
#include "ui/shell_link.h"

// Lets the dialogs act on the program through the CShellHost interface, without knowing the
// objects behind it. A call goes to the play screen, the screen switch, the music player, the
// notices or a free function of the shell. Nothing is cached here: each call reads the shared
// objects anew, so one made or removed since the last call is seen at once.
struct CShellObjects;

class CShellServices : public CShellHost {
 public:
  // The objects must outlive the services.
  explicit CShellServices(CShellObjects& objects) : o_(objects) {}

  CDialogBox* currentDialog() const override;
  void showScreen(CScreenId screen) override;
  CScreenId previousScreen() const override;
  bool openUrl(const char* address) override;
  bool openWebSite() override;
  const char* webSite() const override;
  void applyFullScreen(bool on) override;
  void applyReducedMotion(bool on) override;
  void quit() override;
  bool isGameInProgress() const override;
  bool hasSavedGame() const override;
  void newGame(int mode) override;
  void loadGame() override;
  void restartGame() override;
  void clearSavedGame() override;
  bool beginGameOverFlyOff() override;
  void saveIfInProgress() override;
  void clearPanel() override;
  COptions& options() override;
  void applyMusicVolume(int percent) override;
  void playEffect(CSoundEffect effect) override;
  void reportStored(const store::Outcome& outcome) override;
  store::CSettings& settings() override;
  CDisplayOptions& displayOptions() override;
  void applySmoothEdges(bool on) override;
  void dismissNotice() override;
  void copyToClipboard(const std::string& text) override;

 private:
  // Not owned; options, settings and display options are handed out as references, so a dialog's
  // change reaches the shared record directly.
  CShellObjects& o_;
};
