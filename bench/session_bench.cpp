// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on the headless platform: the time from start to the first presented frame,
// and a ten-minute game played by a bot, with the process's peak memory after it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "dialogs/main_menu_dialog.h"
#include "platform/headless/headless.h"
#include "play/game_screen.h"
#include "shell/navigation.h"
#include "shell/startup.h"
#include "store/settings.h"
#include "ui/game_resources.h"

namespace {

using Clock = std::chrono::steady_clock;

// Settings of their own, and the data files of the build tree the program runs from.
void prepareEnvironment() {
  static bool done = false;
  if (done) return;
  done = true;
  char pattern[] = "/tmp/mealgrid-bench-XXXXXX";
  setenv("XDG_CONFIG_HOME", mkdtemp(pattern), 1);
  if (!std::getenv("MEALGRID_DATA_DIR")) {
    setenv("MEALGRID_DATA_DIR", std::filesystem::current_path().c_str(), 1);
  }
}

void click(platform::HeadlessPlatform& headless, int x, int y) {
  headless.pushMouseMove(x, y);
  headless.pushMouseButton(true, true, x, y);
  headless.pushMouseButton(true, false, x, y);
}

void clickButton(platform::HeadlessPlatform& headless, CScreenId dialog, int relX, int relY,
                 int image) {
  const CDialogRect r = dialogRect(dialog);
  int w = 0, h = 0;
  gameBitmapSize(image, w, h);
  click(headless, r.x + relX + w / 2, r.y + relY + h / 2);
}

void StartupToFirstFrame(benchmark::State& state) {
  prepareEnvironment();
  for (auto _ : state) {
    auto headless = platform::createHeadlessPlatform();
    headless->setAudioAvailable(false);
    const Clock::time_point start = Clock::now();
    double firstFrameMs = 0;
    CRunHooks hooks;
    hooks.afterFrame = [&](int frame) {
      if (frame == 1) {
        firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        headless->pushClose();
      }
    };
    if (runGame(*headless, &hooks) != 0) state.SkipWithError("the program did not start");
    state.SetIterationTime(firstFrameMs / 1000.0);
  }
}
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 37,500 frames of 16 ms: ten minutes of play, through the menus, game overs and new games.
void TenMinuteGame(benchmark::State& state) {
  prepareEnvironment();
  for (auto _ : state) {
    auto headless = platform::createHeadlessPlatform();
    headless->setAudioAvailable(true);
    platform::setCurrent(headless.get());
    COptions options;
    options.showHelp = 0;
    options.fullScreen = 0;
    store::CSettings settings(headless->settings());
    if (!settings.writeOptions(options).written())
      state.SkipWithError("the settings could not be written");
    if (!settings.writePlayerName(CPlayerName("Bench")).written())
      state.SkipWithError("the settings could not be written");
    platform::setCurrent(nullptr);

    std::mt19937 random(7);
    constexpr int kFrames = 37500;
    long swaps = 0;
    CRunHooks hooks;
    hooks.afterFrame = [&](int frame) {
      headless->advanceClock(16.0);
      headless->pullAudio(706);  // 16 ms of sound, so the mixer and the music thread work too
      if (frame >= kFrames) {
        headless->pushClose();
        return;
      }
      if (frame % 8 != 0) return;
      const int screen = screenSwitch() ? slotOf(screenSwitch()->currentScreen()) : -2;
      if (screen == -1) {
        // A random cell, then one of its neighbours.
        const int col = static_cast<int>(random() % 8), row = static_cast<int>(random() % 8);
        const int x = 184 + 54 * col + 27, y = 7 + 54 * row + 27;
        click(*headless, x, y);
        const bool across = random() % 2;
        const int step = (across ? col : row) == 7 ? -54 : 54;
        click(*headless, across ? x + step : x, across ? y : y + step);
        ++swaps;
      } else if (screen == 0) {
        clickButton(*headless, CScreenId::MainMenu, kMenuButtonX, menuButtonY(1), 11);  // new game
      } else if (screen == 12) {
        clickButton(*headless, CScreenId::RestartConfirmation, 60, 130, 45);  // yes, restart
      } else if (screen >= 0) {
        showScreen(
            CScreenId::MainMenu);  // the records and the game-over dialogs lead back to the menu
      }
    };
    if (runGame(*headless, &hooks) != 0) state.SkipWithError("the program failed");
    state.counters["swaps"] = static_cast<double>(swaps);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(TenMinuteGame)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
