// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup.h"

#include <libintl.h>

#include <cstdio>
#include <exception>
#include <string>

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"
#include "platform/platform.h"
#include "play/game_screen.h"
#include "shell/full_screen_key.h"
#include "shell/game_data.h"
#include "shell/language.h"
#include "shell/loops.h"
#include "shell/navigation.h"
#include "shell/shell_services.h"
#include "shell/sound/effects.h"
#include "shell/sound/music_player.h"
#include "shell/window_icon.h"
#include "store/settings.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/display/screen.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/stream.h"
#include "toolkit/sound/buffer_manager.h"
#include "toolkit/sound/engine.h"
#include "ui/game_resources.h"
#include "ui/game_summary.h"
#include "ui/shell_link.h"

namespace {

// Runs the installed frame callback, then the test's hook.
class CHookedLoop : public VX_Callback {
 public:
  CHookedLoop(VX_Callback* inner, const CRunHooks& hooks) : inner_(inner), hooks_(hooks) {}
  void execute(float elapsed, bool active) override {
    if (inner_) inner_->execute(elapsed, active);
    if (hooks_.afterFrame) hooks_.afterFrame(++frame_);
  }
  void execute2(int value) override {
    if (inner_) inner_->execute2(value);
  }

 private:
  VX_Callback* inner_;
  const CRunHooks& hooks_;
  int frame_ = 0;
};

// The application, named for the window title.
void makeApplication(CShellObjects& o) {
  o.application = createApplication(nullptr);
  o.application.setName("Mealgrid v1.03");
}

// The display device with its window (full screen when chosen), owned by the application.
// Without either nothing can be shown: the player is told and the program ends.
bool openDisplay(platform::Platform& system, CShellObjects& o, bool fullScreen) {
  o.device = createDisplayDevice(o.application, 640, 480, o.window);
  if (!o.device) {
    o.settings.unlock();  // the program ends with the box: a later start must not be refused
    system.messageBox(pgettext("message box title", "Error"),
                      std::string(gettext("Failed create to display device.\nSend "
                                          "e-mail to our support service: ")) +
                          supportEmailAddress());
    return false;
  }
  if (fullScreen) o.device.setFullScreen(true);
  o.application.setDisplayDevice(o.device);
  o.windowHandle = o.window.getWindowHandle();
  if (!o.windowHandle) {
    o.settings.unlock();
    system.messageBox(pgettext("message box title", "Error"),
                      gettext("Failed to create window.\nSend e-mail to support service."));
    return false;
  }
  applySmoothEdges(o, o.display.smoothEdges);
  return true;
}

// The icon, then the window is shown. Without its picture the window keeps the desktop's icon.
void showWindow(CShellObjects& o) {
  const CIconPixels icon = loadIconPixels(platform::resolveDataPath("res/icon.png").string());
  if (!icon.rgba.empty()) {
    o.windowHandle->setIcon(icon.rgba.data(), icon.width, icon.height);
  } else {
    // TRANSLATORS: %s is the path of the icon's picture.
    std::fprintf(stderr, gettext("mealgrid: no window icon at %s\n"),
                 platform::resolveDataPath("res/icon.png").string().c_str());
  }
  o.window.show();
}

// The sound engine, the effects and the music player, or silence when the engine cannot start.
void startSound(CShellObjects& o) {
  o.soundEngine = createSoundEngine(o.windowHandle, 2, 44100, 16);
  if (!o.soundEngine) return;
  o.bufferManager = std::make_unique<VX_BufferManager>();
  loadEffects();
  o.musicPlayer = std::make_unique<CMusicPlayer>(o.soundEngine->engine(), 44100);
}

// Pictures and fonts. Nothing can be drawn without the archive, so its absence is said.
bool loadData(platform::Platform& system, CShellObjects& o) {
  std::string why;
  if (!loadPictures(o, &why)) {
    const std::string looked = platform::resolveDataPath("res/images.dat").string();
    o.settings.unlock();
    system.messageBox(
        pgettext("message box title", "Error"),
        // TRANSLATORS: %1$s says what is wrong with the archive, %2$s where it was looked for.
        formatMessage(gettext("Cannot use the picture archive \"res/images.dat\": %1$s.\nLooked "
                              "for it at: %2$s\nReinstall the game or set MEALGRID_DATA_DIR to the "
                              "folder that holds res/."),
                      why, looked));
    return false;
  }
  makeFonts(o);
  return true;
}

// The game's resources record, the play screen, the dialog table, and the window's screen.
void makeScreens(CShellObjects& o, CShellHost& host, const CRunHooks* hooks) {
  o.resources = std::make_unique<CGameResources>();
  o.resources->window = &o.window;
  o.resources->bitmaps = o.bitmaps.get();
  for (int i = 0; i < 3; ++i) o.resources->fonts[i] = o.fonts[i].get();
  o.resources->mascot = o.mascotAnimation.get();
  setGameResources(o.resources.get());
  o.gameScreen = std::make_unique<CGameScreen>(o.settings);
  CGameScreen& screen = *o.gameScreen;
  CScreenSwitch::Services switchServices;
  switchServices.topLayer = [&screen] { return screen.getTopLayer(); };
  switchServices.gameInProgress = [&screen] { return screen.isGameInProgress(); };
  switchServices.setInputScreen = [&o](VX_ScreenI* input) { o.application.setInputScreen(input); };
  if (hooks) switchServices.noticeShown = hooks->noticeShown;
  o.screens = std::make_unique<CScreenSwitch>(std::move(switchServices));
  setScreenSwitch(o.screens.get());
  o.screens->makeDialogs(host);
  for (const CNotice& notice : o.earlyNotices) o.screens->showNotice(notice);
  o.earlyNotices.clear();
  o.window.setScreen(o.gameScreen.get());
}

// The three frame callbacks; a test's hook runs behind the dialog callback.
std::unique_ptr<CHookedLoop> installFrameCallbacks(CShellObjects& o, const CRunHooks* hooks) {
  o.loop = std::make_unique<CLoop>(*o.gameScreen);
  o.prLoop = std::make_unique<CPRLoop>(*o.gameScreen);
  o.closeLoop = std::make_unique<CCloseLoop>(*o.gameScreen);
  std::unique_ptr<CHookedLoop> hooked;
  if (hooks) hooked = std::make_unique<CHookedLoop>(o.prLoop.get(), *hooks);
  o.application.setLoopCallback(o.loop.get());
  o.application.setPRLoopCallback(hooked ? static_cast<VX_Callback*>(hooked.get())
                                         : o.prLoop.get());
  o.application.setCloseCallback(o.closeLoop.get());
  return hooked;
}

// Everything is deleted before what it points into: the music thread stops and ends before the
// engine it plays through goes, the dialogs and the play screen before the fonts and bitmaps
// they draw with, the fonts and the mascot before the bitmaps they are cut from, the bitmaps
// before the images they were made of, and the window before its device and application.
void shutDown(CShellObjects& o) {
  if (o.musicPlayer) o.musicPlayer->switchTrack(nullptr);
  o.musicPlayer.reset();  // joins every music thread still kept
  if (o.screens) o.screens->clearDialogs();
  setScreenSwitch(nullptr);
  o.screens.reset();
  o.application.setInputScreen(nullptr);
  o.application.setLoopCallback(nullptr);
  o.application.setPRLoopCallback(nullptr);
  o.application.setCloseCallback(nullptr);
  o.window.setScreen(nullptr);
  o.loop.reset();  // the callbacks before the play screen they act on
  o.prLoop.reset();
  o.closeLoop.reset();
  o.gameScreen.reset();
  setShellLink(nullptr);
  setGameResources(nullptr);
  o.resources.reset();
  for (auto& font : o.fonts) font.reset();
  o.mascotAnimation.reset();
  o.mascotBitmap.reset();
  o.mascotImage.reset();
  o.bitmaps.reset();
  o.images.reset();
  o.bufferManager.reset();
  o.soundEngine.reset();
  o.window = VX_Window();
  o.device = VX_DisplayDevice();
  o.application = VX_Application();
}

// Start-up from the options on, the main loop; the exit status.
int runSteps(platform::Platform& system, CShellObjects& o, CShellHost& host, const CRunHooks* hooks,
             const CRunChoices& choices, std::unique_ptr<CHookedLoop>& hooked) {
  makeApplication(o);
  o.notices.report(o.settings.readOptions(o.options));  // what cannot be read keeps its default
  o.notices.report(o.settings.readDisplay(o.display));
  setSoundOptions(&o.options);
  if (!openDisplay(system, o, choices.fullScreen.value_or(o.options.fullScreen != 0)))
    return kStartupFailureStatus;
  showWindow(o);
  startSound(o);
  if (!loadData(system, o)) return kMissingArchiveStatus;
  makeScreens(o, host, hooks);
  hooked = installFrameCallbacks(o, hooks);
  if (hooks && hooks->started) hooks->started(o);

  CFullScreenKey fullScreenKey(o, host);
  o.application.setMessageFilter(&fullScreenKey);
  showScreen(CScreenId::MainMenu);  // and its music
  o.application.run();
  o.application.setMessageFilter(nullptr);
  return 0;
}

void keepGameInProgress(CShellObjects& o) {
  try {
    if (o.gameScreen) o.gameScreen->saveIfInProgress();
  } catch (...) {
    std::fputs(gettext("mealgrid: the game in progress could not be saved\n"), stderr);
  }
}

}  // namespace

CShellObjects::CShellObjects(platform::Platform& system)
    : settings(system.settings()),
      notices([this](const std::string& text, const std::string& file) {
        const CNotice notice{text, file, false};
        if (!screens) earlyNotices.push_back(notice);  // shown once the pictures are loaded
        tellPlayer(notice);
      }) {}

int runGame(platform::Platform& system, const CRunHooks* hooks, const CRunChoices& choices) {
  platform::Platform* const before = platform::current();
  platform::setCurrent(&system);
  CShellObjects o(system);
  CShellServices services(o);
  setShellLink(&services);
  resetNewGameState();
  clearGameSummary();
  std::unique_ptr<CHookedLoop> hooked;
  auto finish = [&](int status) {
    shutDown(o);
    o.settings.unlock();
    hooked.reset();
    setSoundOptions(nullptr);
    platform::setCurrent(before);
    return status;
  };

  // One game per settings folder: a second copy would write over the first one's saved game.
  switch (o.settings.lock()) {
    case platform::KeyLock::Taken: break;
    case platform::KeyLock::HeldElsewhere:
      system.messageBox("Mealgrid", gettext("Mealgrid is already running."));
      return finish(kAlreadyRunningStatus);
    case platform::KeyLock::Uncertain:
      // TRANSLATORS: the two buttons of the question follow: Continue and Quit.
      if (!system.askQuestion(
              "Mealgrid", gettext("Another copy of Mealgrid may be running on the same settings."),
              gettext("Continue"), gettext("Quit")))
        return finish(kAlreadyRunningStatus);
      break;
    case platform::KeyLock::Unavailable:
      system.messageBox("Mealgrid", gettext("The settings folder cannot be locked; a second copy "
                                            "of the game would not be noticed."));
      break;
  }
  try {
    return finish(runSteps(system, o, services, hooks, choices, hooked));
  } catch (...) {
    // The game in progress is kept before anything else can fail; the caller says what happened.
    keepGameInProgress(o);
    finish(1);
    throw;
  }
}

int runCatchingEverything(const std::function<int()>& program) {
  try {
    return program();
  } catch (const std::exception& error) {
    // TRANSLATORS: %s is the error's own words, in English.
    std::fprintf(stderr, gettext("mealgrid: ended by an unexpected error: %s\n"), error.what());
  } catch (...) {
    std::fputs(gettext("mealgrid: ended by an unexpected error\n"), stderr);
  }
  return 1;
}
