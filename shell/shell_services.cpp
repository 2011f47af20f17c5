#include "shell/shell_services.h"

#include "play/game_screen.h"
#include "shell/navigation.h"
#include "shell/sound/effects.h"
#include "shell/sound/music_player.h"
#include "shell/startup.h"

namespace {
CGameScreen* board() {
  CShellObjects* o = shellObjects();
  return o ? o->gameScreen.get() : nullptr;
}
// Used only when no program runs, so that options() always has a record to give.
COptions spareOptions;
}  // namespace

void CShellServices::showScreen(int index) { ::showScreen(index); }

int CShellServices::previousScreen() const {
  CScreenSwitch* screens = screenSwitch();
  return screens ? screens->previousScreen() : kPlayScreen;
}

bool CShellServices::openUrl(const char* address) { return ::openUrl(address); }
bool CShellServices::openWebSite() { return ::openWebSite(); }
const char* CShellServices::webSite() const { return webSiteAddress(); }
void CShellServices::applyFullScreen(bool on) { ::applyFullScreen(on); }

void CShellServices::quit() {
  if (CShellObjects* o = shellObjects()) o->application.quit();
}

bool CShellServices::isGameInProgress() const { return board() && board()->isGameInProgress(); }
bool CShellServices::hasSavedGame() const { return board() && board()->hasSavedGame(); }

void CShellServices::newGame(int mode) {
  if (board()) board()->newGame(mode);
}
void CShellServices::loadGame() {
  if (board()) board()->loadGame();
}
void CShellServices::restartGame() {
  if (board()) board()->restartGame();
}
void CShellServices::clearSavedGame() {
  if (board()) board()->clearSavedGame();
}
bool CShellServices::beginGameOverFlyOff() { return board() && board()->beginGameOverFlyOff(); }
void CShellServices::saveIfInProgress() {
  if (board()) board()->saveIfInProgress();
}

CDialogBox* CShellServices::currentDialog() const {
  CScreenSwitch* screens = screenSwitch();
  CScreenDialog* shown = screens ? screens->currentDialog() : nullptr;
  return shown ? shown->dialogBox() : nullptr;
}

COptions& CShellServices::options() {
  CShellObjects* o = shellObjects();
  return o ? o->options : spareOptions;
}

void CShellServices::applyMusicVolume(int percent) {
  if (CMusicPlayer* player = CMusicPlayer::instance())
    player->setMusicVolume(percentToAttenuation(percent));
}

void CShellServices::playEffect(int effect) { ::playEffect(effect); }
