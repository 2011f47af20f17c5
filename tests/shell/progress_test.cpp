// SPDX-License-Identifier: GPL-3.0-or-later
// Progress is kept as it is made: the game in progress reaches the settings store when a level
// completes, when the board comes to rest after a move (at most every 30 s), when the window loses
// the focus, when the program is asked to end by a signal, and when an error ends it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/platform.h"
#include "play/board_pictures.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

// The saved game as stored now; none when there is no usable one.
std::optional<CSavedGame> storedGame() {
  const auto bytes = storedValues::peek(store::Value::SavedGame);
  if (!bytes) return std::nullopt;
  return decodeSavedGame(bytes->data(), bytes->size());
}

class Progress : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
    platform::setCurrent(headless.get());
    EXPECT_TRUE(storedValues::writePlayerName("Flo"));
    COptions options;
    options.showHelp = 0;
    EXPECT_TRUE(storedValues::writeOptions(options));
    platform::setCurrent(nullptr);
  }
  // The middle of a board cell in frame pixels.
  static int cellX(int col) { return kBoardPlacement.left + col * kCellPitch + kCellPitch / 2; }
  static int cellY(int row) { return kBoardPlacement.top + row * kCellPitch + kCellPitch / 2; }
};

TEST_F(Progress, ACompletedLevelIsSavedAsTheNextOneBegins) {
  Player player(*headless);
  std::optional<CSavedGame> atStart;
  int frame = 0;
  CRunHooks hooks;
  watch(hooks);
  hooks.afterFrame = [&](int f) {
    headless->advanceClock(16.0);
    frame = f;
    if (f == 1) player.newGame();
    if (f == 3) {
      CSavedGame game = stuckGame(kClassic, 2500, true);
      game.bar = levelGoalFor(0);
      session().restoreGame(game);
    }
    if (f > 3 && !atStart && board().level() == 1) {
      atStart = storedGame();  // read before anything else could save
      headless->pushClose();
    }
    if (f > 3000) objects->application.quit();
  };
  EXPECT_EQ(runGame(*headless, &hooks), 0);
  ASSERT_TRUE(atStart) << "no saved game when level 2 began (frame " << frame << ")";
  EXPECT_EQ(atStart->level, 1);
  EXPECT_EQ(atStart->score, 2500);
  EXPECT_EQ(atStart->state, kIntro);
}

// A move on a board with one: (3, 2) and (3, 3) swap into a row of three.
TEST_F(Progress, TheBoardAtRestAfterAMoveIsSavedWhenTheLastSaveIsOlderThan30Seconds) {
  struct Case {
    const char* name;
    float sinceSave;
    bool saved;
  } cases[] = {{"last save 31 s ago", 31000, true}, {"last save 5 s ago", 5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No game from the case before, which a new game would ask to replace.
    std::filesystem::remove(std::filesystem::path(folder()) / "Quillfox Studios" / "Mealgrid" /
                            "Data.value");
    Player player(*headless);
    std::optional<CSavedGame> afterMove;
    int scoreAfterMove = -1;
    CRunHooks hooks;
    watch(hooks);
    hooks.afterFrame = [&](int f) {
      headless->advanceClock(16.0);
      if (f == 1) player.newGame();
      // Nothing has been saved since the game began (it had no points): the move comes once
      // the case's time has passed in frames of 16 ms.
      const int moveAt = 3 + static_cast<int>(c.sinceSave / 16);
      if (f == 3) session().restoreGame(stuckGame(kClassic, 300, true));
      if (f == moveAt) player.click(cellX(2), cellY(3));
      if (f == moveAt + 2) player.click(cellX(3), cellY(3));
      if (f > moveAt + 2 && scoreAfterMove < 0 && board().score() > 300 &&
          !board().moveUnsettled()) {
        scoreAfterMove = board().score();
        afterMove = storedGame();
        headless->pushClose();
      }
      if (f > moveAt + 3000) objects->application.quit();
    };
    EXPECT_EQ(runGame(*headless, &hooks), 0);
    ASSERT_GT(scoreAfterMove, 300) << "the move was not made";
    ASSERT_EQ(afterMove.has_value(), c.saved);
    if (c.saved) {
      EXPECT_EQ(afterMove->score, scoreAfterMove);
    }
  }
}

TEST_F(Progress, LosingTheFocusSavesTheGame) {
  Player player(*headless);
  std::optional<CSavedGame> before, after;
  run({{1, [&] { player.newGame(); }},
       {3,
        [&] {
          session().restoreGame(stuckGame(kCovered, 1234, true));
          before = storedGame();
          // Frames stop while the window is inactive: it comes back before the next one.
          headless->pushFocus(false);
          headless->pushFocus(true);
        }},
       {5, [&] { after = storedGame(); }}});
  EXPECT_FALSE(before);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->score, 1234);
  EXPECT_EQ(after->mode, kCovered);
}

// The program runs in a child that the test ends with a signal while a game is in progress.
class EndingSignal : public Progress, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, SavesTheGameAndEndsTheProgram) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::prepareProcess();
    Player player(*headless);
    CRunHooks hooks;
    watch(hooks);
    hooks.afterFrame = [&](int f) {
      headless->advanceClock(16.0);
      if (f == 1) player.newGame();
      if (f == 3) {
        session().restoreGame(stuckGame(kCovered, 4242, true));
        const char byte = 'r';
        if (::write(ready[1], &byte, 1) != 1) _exit(3);
      }
      if (f > 3) ::usleep(1000);
      if (f > 100000) _exit(4);  // the signal never arrived
    };
    _exit(runGame(*headless, &hooks));
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(child, GetParam());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  platform::setCurrent(headless.get());
  const std::optional<CSavedGame> saved = storedGame();
  platform::setCurrent(nullptr);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->score, 4242);
  EXPECT_EQ(saved->mode, kCovered);
  ::close(ready[0]);
  ::close(ready[1]);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGHUP, SIGTERM, SIGINT),
                         [](const auto& testInfo) {
                           return testInfo.param == SIGHUP    ? "Hangup"
                                  : testInfo.param == SIGTERM ? "Terminate"
                                                              : "Interrupt";
                         });

TEST_F(Progress, AnErrorThatWouldEscapeSavesTheGameAndEndsWithStatusOne) {
  Player player(*headless);
  CRunHooks hooks;
  watch(hooks);
  hooks.afterFrame = [&](int f) {
    headless->advanceClock(16.0);
    if (f == 1) player.newGame();
    if (f == 3) session().restoreGame(stuckGame(kClassic, 808, true));
    if (f == 5) throw std::runtime_error("a fault deep in a frame");
  };
  ::testing::internal::CaptureStderr();
  const int status = runCatchingEverything([&] { return runGame(*headless, &hooks); });
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(said.find("a fault deep in a frame"), std::string::npos) << said;
  EXPECT_EQ(screenSwitch(), nullptr) << "everything was shut down";
  platform::setCurrent(headless.get());
  const std::optional<CSavedGame> saved = storedGame();
  platform::setCurrent(nullptr);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->score, 808);
}

}  // namespace
