// SPDX-License-Identifier: GPL-3.0-or-later
// Which music plays as the player goes through the running program, with the sound on.
#include <chrono>
#include <thread>

#include "dialogs/help_dialog.h"
#include "dialogs/main_menu_dialog.h"
#include "dialogs/options_dialog.h"
#include "shell/sound/music_player.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

class MusicFlow : public ShellTest {
 protected:
  static int threads() {
    return CMusicPlayer::instance() ? CMusicPlayer::instance()->threadsStarted() : -1;
  }

  // Plays audio until the music threads started reach n (a switch ends one thread, which starts
  // the next), or a generous limit.
  int waitForThreads(int n) {
    for (int i = 0; i < 4000 && threads() < n; ++i) {
      headless->pullAudio(512);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return threads();
  }

  // Plays `count` audio frames in step with the music thread and tells whether any was loud.
  bool audible(int count) {
    bool loud = false;
    for (int done = 0; done < count; done += 1024) {
      CMusicPlayer* player = CMusicPlayer::instance();
      for (int wait = 0; player && !player->isIdle() && wait < 2000; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      for (std::int16_t s : headless->pullAudio(1024)) loud = loud || s > 200 || s < -200;
    }
    return loud;
  }

  // Drags the knob of an options slider (its track at dialog-relative y, its value now
  // `value`) by dx pixels, as a player does.
  void dragKnob(int trackY, int value, int dx) {
    const CDialogRect r = dialogRect(CScreenId::Options);
    int kw = 0, kh = 0;
    gameBitmapSize(69, kw, kh);
    const int x0 = r.x + 120 + value + kw / 2, y = r.y + trackY + kh / 2;
    headless->pushMouseMove(x0, y);
    headless->pushMouseButton(true, true, x0, y);
    headless->pushMouseMove(x0 + dx, y);
    headless->pushMouseButton(true, false, x0 + dx, y);
  }
};

TEST_F(MusicFlow, TracksFollowTheScreensThroughAGameAndItsEnd) {
  platform::setCurrent(headless.get());
  EXPECT_TRUE(storedValues::writePlayerName("Gus"));
  COptions options;
  options.showHelp = 0;
  EXPECT_TRUE(storedValues::writeOptions(options));
  platform::setCurrent(nullptr);
  Player player(*headless);
  std::vector<int> counts;
  run({
      {2,
       [&] {
         counts.push_back(waitForThreads(1));  // the menu track at start-up
         player.newGame();
       }},
      {4,
       [&] {
         EXPECT_EQ(currentScreen(), -1);
         counts.push_back(waitForThreads(2));  // a game track
         player.menu();
       }},
      {6,
       [&] {
         counts.push_back(waitForThreads(3));  // back to the menu track over the paused game
         player.options();
       }},
      {8,
       [&] { player.clickButton(CScreenId::Options, 208, 366, 24); }},  // cancel: dialog to dialog
      {10,
       [&] {
         EXPECT_EQ(currentScreen(), 0);
         audible(20000);
         counts.push_back(threads());
         player.continueGame();  // resume: a game track
       }},
      {12,
       [&] {
         counts.push_back(waitForThreads(4));
         session().restoreGame(stuckGame(kClassic, 30));
       }},
      {15,
       [&] {
         EXPECT_EQ(currentScreen(), 10);
         counts.push_back(waitForThreads(5));  // game over: the menu track
         player.clickButton(CScreenId::NoMoves, 74, 90, 30);
       }},
      {400,
       [&] {
         EXPECT_EQ(currentScreen(), slotOf(CScreenId::GameSummary));
         audible(20000);
         counts.push_back(
             threads());  // closing the game-over dialog and the fly-off switch nothing
       }},
  });
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3, 4, 5, 5}));
  EXPECT_EQ(CMusicPlayer::instance(), nullptr) << "the player goes at shutdown";
}

TEST_F(MusicFlow, TheMusicSliderIsHeardAtOnce) {
  Player player(*headless);
  bool loudBefore = false, loudAfter = true;
  run({
      {2,
       [&] {
         waitForThreads(1);
         loudBefore = audible(8192);
         player.options();
       }},
      {4,
       [&] {
         auto& options =
             *static_cast<COptionsDialog*>(screenSwitch()->dialog(CScreenId::Options)->dialogBox());
         dragKnob(30, options.musicBar()->getValue(), -300);  // far past the left end
       }},
      {6,
       [&] {
         EXPECT_EQ(objects->options.musicVolume, 0);
         audible(40000);  // what was already mixed at the old volume plays out
         loudAfter = audible(8192);
       }},
  });
  EXPECT_TRUE(loudBefore);
  EXPECT_FALSE(loudAfter);
}

TEST_F(MusicFlow, LettingGoOfTheSoundSliderPlaysTheAdjustingSoundAtTheNewVolume) {
  platform::setCurrent(headless.get());
  COptions options;
  options.musicVolume = 0;  // silent music, so only the effect can be heard
  EXPECT_TRUE(storedValues::writeOptions(options));
  platform::setCurrent(nullptr);
  Player player(*headless);
  bool loudBefore = true, loudAfter = false;
  int stored = -1;
  run({
      {2,
       [&] {
         waitForThreads(1);
         loudBefore = audible(8192);
         player.options();
       }},
      {4,
       [&] {
         auto& dialog =
             *static_cast<COptionsDialog*>(screenSwitch()->dialog(CScreenId::Options)->dialogBox());
         dragKnob(65, dialog.soundBar()->getValue(), 40);
       }},
      {6,
       [&] {
         stored = objects->options.soundVolume;
         loudAfter = audible(8192);
       }},
  });
  EXPECT_FALSE(loudBefore);
  EXPECT_GT(stored, 50);
  EXPECT_TRUE(loudAfter);
}

}  // namespace
