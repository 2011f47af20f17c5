// SPDX-License-Identifier: GPL-3.0-or-later
// The soak: the whole program on the headless platform for a long stretch of game time, played by
// random clicks, drags, keys and focus changes in every mode, with the process's resident memory
// sampled once a game minute. Built in the sanitizer trees (scripts/soak runs it there), so a
// crash, a memory error or a leak at exit ends it with a report.
//
//   mealgrid_soak [--minutes N] [--seed S]
//
// Each game minute starts a new game in the next mode (Classic, Timed, Covered in turn) through
// the shell host, as a mode chosen from the menu does; in between the random player may open any
// dialog, quit the program (the soak starts it again) or start other games, and a few seconds in
// the menu or in another mode bring the minute's mode back. One line a minute: resident memory,
// the live heap, the share of the minute spent on the board in its mode, the swaps tried and the
// runs of the program so far:
//   minute M mode NAME rss_kib R heap_kib H play_share P swaps S runs N
#include <malloc.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "dialogs/shell_host.h"
#include "game/game_board.h"
#include "platform/headless/headless.h"
#include "play/game_screen.h"
#include "shell/navigation.h"
#include "shell/startup.h"
#include "store/settings.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live allocated bytes (GCC ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr double kFrameMs = 16.0;
constexpr long kFramesPerMinute = 3750;     // 60 s of 16 ms frames
constexpr int kStereoFramesPerFrame = 706;  // 16 ms of 44100 Hz audio

// Windows key codes the game and its dialogs know, and some they ignore.
constexpr std::uint32_t kKeys[] = {8,  9,  13, 16, 17, 27, 32,  37,  38,  39,  40,
                                   46, 48, 57, 65, 77, 90, 112, 113, 121, 122, 123};

long residentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// The bytes the program holds allocated: resident memory also counts what the allocator keeps
// for reuse (under the sanitizer, its quarantine and free lists), the heap only what is live.
long liveHeapKib() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

const char* modeName(int mode) {
  switch (mode) {
    case kClassic: return "Classic";
    case kTimed: return "Timed";
    default: return "Covered";
  }
}

int currentScreen() { return screenSwitch() ? slotOf(screenSwitch()->currentScreen()) : -2; }

class Soak {
 public:
  Soak(long minutes, unsigned seed) : minutes_(minutes), random_(seed) {}

  int run() {
    const long lastFrame = minutes_ * kFramesPerMinute;
    while (frame_ < lastFrame) {
      auto headless = platform::createHeadlessPlatform();
      headless->setAudioAvailable(true);
      headless_ = headless.get();
      ++runs_;
      CRunHooks hooks;
      hooks.started = [this](CShellObjects& objects) { objects_ = &objects; };
      hooks.afterFrame = [&](int) { step(lastFrame); };
      const int status = runGame(*headless, &hooks);
      headless_ = nullptr;
      objects_ = nullptr;
      if (status != 0) {
        std::fprintf(stderr, "soak: the program ended with status %d at frame %ld\n", status,
                     frame_);
        return 1;
      }
    }
    std::printf("soak: %ld game minutes, %ld frames, %ld swaps, %ld runs of the program\n",
                minutes_, frame_, totalSwaps_, runs_);
    return 0;
  }

 private:
  int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  void click(int x, int y) {
    headless_->pushMouseMove(x, y);
    headless_->pushMouseButton(true, true, x, y);
    headless_->pushMouseButton(true, false, x, y);
  }

  // A press, a few moves and a release elsewhere, with either button.
  void drag(int x0, int y0, int x1, int y1) {
    const bool left = pick(4) != 0;
    headless_->pushMouseMove(x0, y0);
    headless_->pushMouseButton(left, true, x0, y0);
    for (int k = 1; k <= 3; ++k)
      headless_->pushMouseMove(x0 + (x1 - x0) * k / 3, y0 + (y1 - y0) * k / 3);
    headless_->pushMouseButton(left, false, x1, y1);
  }

  void key() {
    const std::uint32_t code = kKeys[pick(static_cast<int>(std::size(kKeys)))];
    const char character = code >= 65 && code <= 90   ? static_cast<char>(code + 32)
                           : code >= 48 && code <= 57 ? static_cast<char>(code)
                           : code == 32               ? ' '
                                                      : 0;
    if (pick(10) == 0) {
      headless_->pushKeyEvent(16, true);  // held Shift around the key
      headless_->pushKey(code, character);
      headless_->pushKeyEvent(16, false);
    } else {
      headless_->pushKey(code, character);
    }
  }

  // A cell of the board and one of its neighbours, in frame pixels.
  void swapOnBoard(bool asDrag) {
    const int col = pick(8), row = pick(8);
    const int x = 184 + 54 * col + 27, y = 7 + 54 * row + 27;
    const bool across = pick(2) != 0;
    const int stepPx = (across ? col : row) == 7 ? -54 : 54;
    const int x1 = across ? x + stepPx : x, y1 = across ? y : y + stepPx;
    if (asDrag) {
      drag(x, y, x1, y1);
    } else {
      click(x, y);
      click(x1, y1);
    }
    ++swaps_;
  }

  void startModeGame() {
    ::showScreen(CScreenId::Play);
    objects_->gameScreen->newGame(mode_);
  }

  void play(int screen) {
    if (screen == -1) {
      const int what = pick(100);
      if (what < 70)
        swapOnBoard(false);
      else if (what < 87)
        swapOnBoard(true);
      else if (what < 92)
        click(pick(640), pick(480));  // the panel's buttons among the rest
      else if (what < 96)
        drag(pick(640), pick(480), pick(640), pick(480));
      else
        key();
      return;
    }
    const CDialogRect r = dialogRect(static_cast<CScreenId>(screen));
    const int what = pick(100);
    if (what < 55 && r.width > 0)
      click(r.x + pick(r.width), r.y + pick(r.height));
    else if (what < 70)
      click(pick(640), pick(480));
    else if (what < 78 && r.width > 0)
      drag(r.x + pick(r.width), r.y + pick(r.height), pick(640), pick(480));
    else
      key();
  }

  void step(long lastFrame) {
    ++frame_;
    headless_->advanceClock(kFrameMs);
    headless_->pullAudio(kStereoFramesPerFrame);
    if (frame_ >= lastFrame) {
      if (frame_ == lastFrame) sample();
      headless_->pushClose();
      // A program that does not end when asked is a failure, not a hang.
      if (frame_ > lastFrame + 1000) objects_->application.quit();
      return;
    }
    const int screen = currentScreen();
    CGameScreen* playScreen = objects_ ? objects_->gameScreen.get() : nullptr;
    if (screen == -1 && playScreen && playScreen->board().mode() == mode_) ++framesInMode_;
    // The random player reaches the menu and starts games of its own (the menu's are Covered);
    // a few seconds later this minute's mode takes the board again.
    const bool otherMode = screen == -1 && playScreen && playScreen->board().mode() != mode_;
    framesAway_ = screen == 0 || otherMode ? framesAway_ + 1 : 0;
    if (frame_ % kFramesPerMinute == 1 || framesAway_ > 180) {
      framesAway_ = 0;
      startModeGame();
    }
    if (frame_ % 6 == 0) play(screen);
    if (pick(20000) == 0) {
      headless_->pushFocus(false);
      headless_->pushFocus(true);
    }
    if (frame_ % kFramesPerMinute == 0) {
      sample();
      mode_ = (mode_ + 1) % 3;
    }
  }

  void sample() {
    const long minute = frame_ / kFramesPerMinute;
    std::printf(
        "minute %3ld mode %-7s rss_kib %7ld heap_kib %6ld play_share %3ld%% swaps %5ld runs %ld\n",
        minute, modeName(mode_), residentKib(), liveHeapKib(),
        framesInMode_ * 100 / kFramesPerMinute, swaps_, runs_);
    std::fflush(stdout);
    totalSwaps_ += swaps_;
    swaps_ = 0;
    framesInMode_ = 0;
  }

  long minutes_;
  std::mt19937 random_;
  CShellObjects* objects_ = nullptr;  // while a run lasts
  platform::HeadlessPlatform* headless_ = nullptr;
  long frame_ = 0;
  long framesInMode_ = 0;
  long framesAway_ = 0;
  long swaps_ = 0;
  long totalSwaps_ = 0;
  long runs_ = 0;
  int mode_ = kClassic;
};

}  // namespace

int main(int argc, char** argv) {
  long minutes = 60;
  unsigned seed = 1;
  for (int k = 1; k + 1 < argc; k += 2) {
    if (std::strcmp(argv[k], "--minutes") == 0)
      minutes = std::strtol(argv[k + 1], nullptr, 10);
    else if (std::strcmp(argv[k], "--seed") == 0)
      seed = static_cast<unsigned>(std::strtoul(argv[k + 1], nullptr, 10));
  }
  if (minutes < 1 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: mealgrid_soak [--minutes N] [--seed S]\n");
    return 2;
  }
  // Settings of its own, and the data of the build tree it runs in unless one is named.
  char pattern[] = "/tmp/mealgrid-soak-XXXXXX";
  const char* settings = mkdtemp(pattern);
  if (!settings) return 1;
  setenv("XDG_CONFIG_HOME", settings, 1);
  if (!std::getenv("MEALGRID_DATA_DIR"))
    setenv("MEALGRID_DATA_DIR", std::filesystem::current_path().c_str(), 1);
  {
    auto headless = platform::createHeadlessPlatform();
    platform::setCurrent(headless.get());
    COptions options;
    options.showHelp = 0;
    options.fullScreen = 0;
    store::CSettings stored(headless->settings());
    const bool written = stored.writeOptions(options).written() &&
                         stored.writePlayerName(CPlayerName("Soak")).written();
    platform::setCurrent(nullptr);
    if (!written) {
      std::fprintf(stderr, "soak: cannot write the settings under %s\n", settings);
      return 1;
    }
  }
  const int status = Soak(minutes, seed).run();
  std::error_code ignored;
  std::filesystem::remove_all(settings, ignored);
  return status;
}
