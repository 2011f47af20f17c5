// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/navigation.h"
#include "shell/sound/music_player.h"
#include "shell/startup.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Pulls audio until the music thread has nothing pending, so what it wrote is heard.
std::vector<std::int16_t> listen(platform::HeadlessPlatform& headless, int frames) {
  std::vector<std::int16_t> all;
  // The sound is taken in 40 slices, with a wait before each, so the music thread can refill in
  // between. For 44100 frames a slice is 1102, which asks for 44080 in all; the rest of the
  // division is dropped.
  for (int i = 0; i < 40; ++i) {
    CMusicPlayer* player = CMusicPlayer::instance();
    // Gives up after 2000 naps of a millisecond, so a stuck thread gives a failed check and not a
    // hang. Without a player there is no wait.
    for (int wait = 0; player && !player->isIdle() && wait < 2000; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::vector<std::int16_t> part = headless.pullAudio(frames / 40);
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

bool audible(const std::vector<std::int16_t>& samples) {
  for (std::int16_t s : samples) {
    // Values from -200 to 200 count as silence; 201 is heard.
    if (s > 200 || s < -200) return true;
  }
  return false;
}

TEST_F(ShellTest, MenuMusicStartsAtStartUpAndDialogsDoNotSwitchIt) {
  int afterStart = -1, afterDialogs = -1;
  bool heard = false;
  run({{1, [&] {
          afterStart = CMusicPlayer::instance()->threadsStarted();
          heard = audible(listen(*headless, 44100));
          showScreen(CScreenId::Options);
          showScreen(CScreenId::Credits);
          showScreen(CScreenId::Options);
          showScreen(CScreenId::MainMenu);
          afterDialogs = CMusicPlayer::instance()->threadsStarted();
        }}});
  EXPECT_EQ(afterStart, 1);
  // Still the one thread from start-up: a restart on any of the four screen changes would have
  // raised the count.
  EXPECT_EQ(afterDialogs, 1);
  EXPECT_TRUE(heard);
  EXPECT_EQ(CMusicPlayer::instance(), nullptr);
}

TEST_F(ShellTest, LeavingTheMenuForPlaySwitchesToAGameTrack) {
  int threads = 0;
  run({{1, [&] { showScreen(CScreenId::Play); }},
       {2, [&] {
          // The switch ends the menu thread, which starts the game track's.
          for (int wait = 0; CMusicPlayer::instance()->threadsStarted() < 2 && wait < 2000;
               ++wait) {
            // The test itself takes the audio here, so it must go on pulling while it waits for
            // the old track to end.
            headless->pullAudio(1024);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          threads = CMusicPlayer::instance()->threadsStarted();
        }}});
  EXPECT_EQ(threads, 2);
}

}  // namespace
