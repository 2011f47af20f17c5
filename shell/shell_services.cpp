// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/shell_services.h"

#include <libintl.h>

#include <cstdio>

#include "platform/platform.h"

#include "play/game_screen.h"
#include "shell/navigation.h"
#include "shell/settings_notices.h"
#include "shell/sound/effects.h"
#include "shell/sound/music_player.h"
#include "shell/startup.h"

// The play screen and the switch are made after the services and go before them: each call
// finds them or does nothing.

void CShellServices::showScreen(CScreenId screen) {
  if (o_.screens) o_.screens->showScreen(screen);
}

CScreenId CShellServices::previousScreen() const {
  // Without a switch the answer is Play, the value a fresh switch starts with, so the caller gets
  // a valid screen either way.
  return o_.screens ? o_.screens->previousScreen() : CScreenId::Play;
}

// The leading :: is needed here, in openWebSite and in playEffect: a plain name would find this
// member first and call itself without end.
bool CShellServices::openUrl(const char* address) { return ::openUrl(address); }
bool CShellServices::openWebSite() { return ::openWebSite(); }
const char* CShellServices::webSite() const { return webSiteAddress(); }
void CShellServices::applyFullScreen(bool on) { ::applyFullScreen(o_, on); }
void CShellServices::applyReducedMotion(bool on) {
  if (o_.gameScreen) o_.gameScreen->setReducedMotion(on);
}
void CShellServices::quit() { o_.application.quit(); }

bool CShellServices::isGameInProgress() const {
  // The pointer is tested first, so having no play screen reads as no game in progress.
  return o_.gameScreen && o_.gameScreen->isGameInProgress();
}
bool CShellServices::hasSavedGame() const { return o_.gameScreen && o_.gameScreen->hasSavedGame(); }

void CShellServices::newGame(int mode) {
  if (o_.gameScreen) o_.gameScreen->newGame(mode);
}
void CShellServices::loadGame() {
  if (o_.gameScreen) o_.gameScreen->loadGame();
}
void CShellServices::restartGame() {
  if (o_.gameScreen) o_.gameScreen->restartGame();
}
void CShellServices::clearSavedGame() {
  if (o_.gameScreen) o_.gameScreen->clearSavedGame();
}
bool CShellServices::beginGameOverFlyOff() {
  return o_.gameScreen && o_.gameScreen->beginGameOverFlyOff();
}
void CShellServices::saveIfInProgress() {
  if (o_.gameScreen) o_.gameScreen->saveIfInProgress();
}

void CShellServices::clearPanel() {
  if (o_.gameScreen) o_.gameScreen->clearPanel();
}

CDialogBox* CShellServices::currentDialog() const {
  CScreenDialog* shown = o_.screens ? o_.screens->currentDialog() : nullptr;
  return shown ? shown->dialogBox() : nullptr;
}

COptions& CShellServices::options() { return o_.options; }

void CShellServices::applyMusicVolume(int percent) {
  // Changes the player's volume but not the options record. start() reads soundOptions() again
  // when music starts outside a handover, so a level not stored there too is lost then. A playing
  // track takes the new level when its thread next wakes.
  if (o_.musicPlayer) o_.musicPlayer->setMusicVolume(percentToAttenuation(percent));
}

void CShellServices::playEffect(CSoundEffect effect) { ::playEffect(effect); }

void CShellServices::reportStored(const store::Outcome& outcome) { o_.notices.report(outcome); }

store::CSettings& CShellServices::settings() { return o_.settings; }

CDisplayOptions& CShellServices::displayOptions() { return o_.display; }
void CShellServices::applySmoothEdges(bool on) { ::applySmoothEdges(o_, on); }

void CShellServices::dismissNotice() {
  if (o_.screens) o_.screens->dismissNotice();
}

void CShellServices::copyToClipboard(const std::string& text) {
  platform::Platform* system = platform::current();
  // A missing platform and a refused copy end alike, in one line on standard error; the caller
  // gets no result.
  if (!system || !system->setClipboardText(text))
    std::fprintf(stderr, "%s\n",
                 gettext("mealgrid: the address could not be put on the clipboard"));
}
