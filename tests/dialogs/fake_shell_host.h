// SPDX-License-Identifier: GPL-3.0-or-later
// A shell host that records what the dialogs ask of it, with a game that is only two flags,
// over a settings folder of its own for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"
#include "platform/file_settings.h"
#include "store/settings.h"

// Lets the dialog functions run without a window: most calls are noted in a counter or list that a
// test reads straight from the public fields. Navigation and the game are simulated just far
// enough to steer a dialog, with showScreen moving current and previous, and newGame and loadGame
// raising inProgress. The settings are real, so what a dialog writes through settings() goes to
// the folder on disk and can be read back.
class FakeShellHost : public CShellHost {
 public:
  void showScreen(CScreenId screen) override {
    // Showing the screen that is already up changes nothing, so previous still names where the
    // dialog was opened from and screens gets no repeated entry.
    if (screen == current) return;
    previous = current;
    current = screen;
    screens.push_back(screen);
  }
  CScreenId previousScreen() const override { return previous; }
  CDialogBox* currentDialog() const override { return nullptr; }
  bool openUrl(const char* address) override {
    urls.emplace_back(address);
    return false;
  }
  bool openWebSite() override { return openUrl(webSite()); }
  const char* webSite() const override { return "https://site.test"; }
  void applyFullScreen(bool on) override { fullScreenApplied.push_back(on); }
  void quit() override { quitCalls++; }
  bool isGameInProgress() const override { return inProgress; }
  bool hasSavedGame() const override { return saved; }
  void newGame(int mode) override {
    newGames.push_back(mode);
    inProgress = true;
  }
  void loadGame() override {
    loads++;
    inProgress = true;
  }
  void restartGame() override { restarts++; }
  void clearSavedGame() override { saved = false; }
  bool beginGameOverFlyOff() override {
    flyOffs++;
    return true;
  }
  void saveIfInProgress() override {
    // Without a game in progress the flag stays as it was; an older saved game is not dropped
    // here.
    if (inProgress) saved = true;
  }
  void clearPanel() override { panelClears++; }
  // The options in memory, begun from the defaults of COptions. Writing through settings() does
  // not change them.
  COptions& options() override { return opts; }
  void applyMusicVolume(int percent) override { musicVolumes.push_back(percent); }
  void playEffect(CSoundEffect effect) override { effects.push_back(effect); }
  void reportStored(const store::Outcome& outcome) override { reported.push_back(outcome); }
  store::CSettings& settings() override { return stored; }
  CDisplayOptions& displayOptions() override { return display; }
  void applySmoothEdges(bool on) override { smoothEdgesApplied.push_back(on); }
  void dismissNotice() override { noticesDismissed++; }
  void copyToClipboard(const std::string& text) override { clipboard.push_back(text); }

  CScreenId current = CScreenId::MainMenu;
  // A test that assigns current directly leaves this as it is; the next showScreen sets it from
  // current.
  CScreenId previous = CScreenId::Play;
  bool inProgress = false;
  bool saved = false;
  int loads = 0, restarts = 0, flyOffs = 0, quitCalls = 0, panelClears = 0, noticesDismissed = 0;
  COptions opts;
  CDisplayOptions display;
  std::vector<bool> smoothEdgesApplied;
  std::vector<CScreenId> screens;
  std::vector<int> newGames, musicVolumes;
  std::vector<CSoundEffect> effects;
  std::vector<bool> fullScreenApplied;
  std::vector<std::string> urls, clipboard;
  std::vector<store::Outcome> reported;
  // Under $XDG_CONFIG_HOME, looked up on every call: the test's own folder.
  platform::FileSettingsStore files;
  // Borrows files by reference, so it has to stay declared after it: members are built in this
  // order and destroyed in reverse.
  store::CSettings stored{files};
};

// Each test gets an empty settings folder and a fresh run of the new-game sequence.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the folder's real name over the X's in place.
    char pattern[] = "/tmp/mealgrid-dialogs-XXXXXX";
    folder_ = mkdtemp(pattern);
    // The host member is built before SetUp runs, which works because its store looks the variable
    // up on each call. The 1 replaces the value left by the test before.
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    resetNewGameState();
  }
  void TearDown() override {
    std::error_code ignored;
    // With the error code, a folder that cannot be removed does not throw out of the teardown.
    std::filesystem::remove_all(folder_, ignored);
  }

  FakeShellHost host;

 private:
  std::string folder_;
};
