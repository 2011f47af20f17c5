// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the whole program on the headless platform with a settings folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/startup.h"

// The objects of the program the fixture runs, for the helpers below that reach the board; set
// when the program has made them and left pointing at them until the next run.
inline CShellObjects*& runningObjects() {
  static CShellObjects* objects = nullptr;
  return objects;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mealgrid-shell-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    if (const char* data = std::getenv("MEALGRID_DATA_DIR")) dataDir_ = data;
    // The tests run in the build folder, which holds the built res/.
    if (dataDir_.empty() && std::filesystem::exists("res/images.dat")) {
      setenv("MEALGRID_DATA_DIR", std::filesystem::current_path().c_str(), 1);
    }
    headless = platform::createHeadlessPlatform();
  }
  void TearDown() override {
    headless.reset();
    if (dataDir_.empty()) {
      unsetenv("MEALGRID_DATA_DIR");
    } else {
      setenv("MEALGRID_DATA_DIR", dataDir_.c_str(), 1);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Runs f with the headless platform current, so that the store reads and writes its values.
  template <class F>
  void withStore(F f) {
    platform::setCurrent(headless.get());
    f();
    platform::setCurrent(nullptr);
  }

  // Runs the program; at[frame] runs after that frame (the clock moves 16 ms a frame). The
  // program is closed after the last scripted frame unless the script ended it itself.
  int run(std::map<int, std::function<void()>> at) {
    const int last = at.empty() ? 1 : at.rbegin()->first;
    CRunHooks hooks;
    watch(hooks);
    hooks.afterFrame = [&](int frame) {
      headless->advanceClock(16.0);
      if (auto it = at.find(frame); it != at.end()) it->second();
      if (frame == last) headless->pushClose();
      // A program that does not end on its own is a failure, not a hang.
      if (frame > last + 1000) objects->application.quit();
      frames = frame;
    };
    return runGame(*headless, &hooks);
  }

  // The program's objects are in `objects` while it runs, none before and after.
  // The notices shown are in `told`: each text, and its file or address on a line below.
  void watch(CRunHooks& hooks) {
    objects = nullptr;
    hooks.started = [this](CShellObjects& o) { objects = runningObjects() = &o; };
    hooks.noticeShown = [this](const CNotice& notice) {
      told.push_back(notice.detail.empty() ? notice.text : notice.text + "\n" + notice.detail);
    };
  }

  std::string folder() const { return folder_; }

  // The last presented frame, for a person to look at, in shots/ of the build folder.
  void shoot(const std::string& name) {
    std::error_code ignored;
    std::filesystem::create_directories("shots", ignored);
    headless->dumpFrame("shots/" + name + ".png");
  }

  std::unique_ptr<platform::HeadlessPlatform> headless;
  CShellObjects* objects = nullptr;
  std::vector<std::string> told;
  int frames = 0;

 private:
  std::string folder_;
  std::string dataDir_;
};

#include "dialogs/main_menu_dialog.h"
#include "game/game_board.h"
#include "play/game_screen.h"
#include "play/game_session.h"
#include "shell/navigation.h"
#include "tests/game/board_fixture.h"
#include "ui/game_resources.h"

// What a player does, in frame pixels (the headless window is 640 x 480).
class Player {
 public:
  explicit Player(platform::HeadlessPlatform& headless) : headless_(headless) {}

  void click(int x, int y) {
    headless_.pushMouseMove(x, y);
    headless_.pushMouseButton(true, true, x, y);
    headless_.pushMouseButton(true, false, x, y);
  }
  // Clicks the middle of a button with this image whose corner is at (dialog + relative).
  void clickButton(CScreenId dialog, int relX, int relY, int image) {
    const CDialogRect r = dialogRect(dialog);
    int w = 0, h = 0;
    gameBitmapSize(image, w, h);
    click(r.x + relX + w / 2, r.y + relY + h / 2);
  }
  void type(const std::string& text) {
    for (char c : text) {
      const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      headless_.pushKey(static_cast<std::uint8_t>(upper), c);
    }
  }
  void press(std::uint32_t virtualKey) { headless_.pushKey(virtualKey, 0); }

  // The main menu's buttons; new game goes on through the mode choice with the mode given.
  void newGame(int mode = kCovered) {
    clickButton(CScreenId::MainMenu, kMenuButtonX, menuButtonY(1), 11);
    chooseMode(mode);
  }
  void chooseMode(int mode) {
    // Classic, Timed and Covered have pictures 152 to 160, Relaxed 93.
    clickButton(CScreenId::GameMode, 95, 60 + 68 * mode, mode == 3 ? 93 : 152 + 3 * mode);
  }
  void continueGame() { clickButton(CScreenId::MainMenu, kMenuButtonX, menuButtonY(0), 49); }
  void options() { clickButton(CScreenId::MainMenu, kMenuButtonX, menuButtonY(2), 13); }
  void records() { clickButton(CScreenId::MainMenu, kMenuButtonX, menuButtonY(3), 15); }
  void exitGame() { clickButton(CScreenId::MainMenu, kMenuButtonX, menuButtonY(4), 20); }
  // The play screen's menu button.
  void menu() { clickButton(CScreenId::Play, 14, 442, 54); }

 private:
  platform::HeadlessPlatform& headless_;
};

inline int currentScreen() { return screenSwitch() ? slotOf(screenSwitch()->currentScreen()) : -2; }
inline CGameSession& session() { return runningObjects()->gameScreen->session(); }
inline CGameBoard& board() { return session().board(); }
// The board as it stands with something changed, put back at once.
inline boardtest::BoardBuilder boardNow() { return boardtest::BoardBuilder(board()); }

// The board with no move left (or with one).
inline CSavedGame stuckGame(int mode, int score, bool oneMove = false) {
  const char* rows[8] = {"bdfbdfbd", "cegcegce", "dfbdfbdf", oneMove ? "aagagceg" : "egcegceg",
                         "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};
  CSavedGame saved;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) saved.cells[r * 8 + c].kind = rows[r][c] - 'a';
  saved.mode = mode;
  saved.state = kPlaying;
  saved.score = score;
  saved.bar = 0;  // an empty clock in the timed mode
  return saved;
}
