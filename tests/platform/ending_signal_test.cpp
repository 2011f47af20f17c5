// SPDX-License-Identifier: GPL-3.0-or-later
// Stop signals that come in pairs while the game is being saved: the child plays a game whose
// every save takes a while (a slow disk), saves it once more when it is asked to end, and must
// end with that save complete, whatever the second signal says and however soon it comes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_settings.h"
#include "tests/platform/config_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string> kKey = {"Software", "Quillfox Studios", "Mealgrid"};

// The saved game after move n.
Bytes game(int n) {
  Bytes bytes(536);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(n + i);
  bytes[0] = static_cast<std::uint8_t>(n);
  bytes[1] = static_cast<std::uint8_t>(n >> 8);
  return bytes;
}

enum class Child { Ends, Stuck };

class EndingSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(config_.root().empty());
    ASSERT_TRUE(store_.openKey(kKey, true));
  }

  // Forks the game. It tells `ready` when it has saved once, and, once it has ended by itself,
  // the last move it saved. Each save spends writeMs with its temporary file written.
  pid_t startGame(Child kind, int writeMs, int report[2]) {
    if (::pipe(report) != 0) return -1;
    const pid_t child = ::fork();
    if (child != 0) {
      ::close(report[1]);
      return child;
    }
    ::close(report[0]);
    platform::prepareProcess();
    platform::setValueWriteHookForTesting([writeMs](const fs::path&) {
      if (writeMs < 0) {
        for (;;) ::pause();  // a disk that never answers
      }
      ::usleep(static_cast<useconds_t>(writeMs) * 1000);
    });
    for (int move = 1;; ++move) {
      if (!store_.writeValue(kKey, "Data", game(move))) _exit(3);
      if (move == 1 && ::write(report[1], "r", 1) != 1) _exit(3);
      if (kind == Child::Ends && platform::endRequested()) {
        ++move;
        if (!store_.writeValue(kKey, "Data", game(move))) _exit(3);
        const std::string said = std::to_string(move);
        if (::write(report[1], said.data(), said.size()) != ssize_t(said.size())) _exit(3);
        _exit(0);
      }
    }
  }

  // What the child said after its "r"; empty when it said nothing more.
  static std::string readReport(int fd) {
    std::string said;
    char buffer[32];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) said.append(buffer, buffer + n);
    ::close(fd);
    return said;
  }

  std::vector<std::string> filesInKey() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(store_.keyFolder(kKey)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  platformtest::ConfigFolder config_;
  platform::FileSettingsStore store_;
};

TEST_F(EndingSignals, ASecondSignalLetsTheSaveUnderWayAndTheLastOneFinish) {
  struct Case {
    int first, second, gapMs;
  };
  std::vector<Case> cases;
  // Two of the same kind that come together are one signal to the kernel; they count as a pair
  // once the first has been taken.
  for (const auto& [first, second] : {std::pair{SIGTERM, SIGHUP}, std::pair{SIGHUP, SIGTERM},
                                      std::pair{SIGINT, SIGTERM}, std::pair{SIGTERM, SIGTERM}})
    for (int gap : {0, 1, 5}) cases.push_back({first, second, gap});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.first)) + ", then " + strsignal(c.second) + " " +
                 std::to_string(c.gapMs) + " ms later");
    int report[2];
    const pid_t child = startGame(Child::Ends, 20, report);
    ASSERT_GT(child, 0);
    char byte = 0;
    ASSERT_EQ(::read(report[0], &byte, 1), 1);
    ::usleep(10000);  // into the middle of the second save
    ::kill(child, c.first);
    if (c.gapMs) ::usleep(static_cast<useconds_t>(c.gapMs) * 1000);
    ::kill(child, c.second);
    const std::string lastMove = readReport(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by " << strsignal(WTERMSIG(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_FALSE(lastMove.empty());
    EXPECT_EQ(store_.readValue(kKey, "Data"), game(std::stoi(lastMove)));
    EXPECT_EQ(filesInKey(), std::vector<std::string>{"Data.value"});
  }
}

// A program that does not end by itself (stuck in a message box, say) is ended by the second
// signal a few seconds later, after the write under way and not in its middle.
TEST_F(EndingSignals, AForcedEndWaitsForTheWriteUnderWay) {
  int report[2];
  const pid_t child = startGame(Child::Stuck, 20, report);
  ASSERT_GT(child, 0);
  char byte = 0;
  ASSERT_EQ(::read(report[0], &byte, 1), 1);
  ::kill(child, SIGTERM);
  ::kill(child, SIGHUP);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(report[0]);
  // Sent together, they are taken in the kernel's order: the end is the second one's.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGHUP) << WTERMSIG(status);
  const auto saved = store_.readValue(kKey, "Data");
  ASSERT_TRUE(saved) << "the value was torn";
  EXPECT_EQ(saved->size(), 536u);
  EXPECT_EQ(filesInKey(), std::vector<std::string>{"Data.value"}) << "a write was cut";
}

// A write that never finishes does not hold the end off for ever; what it leaves behind goes
// with the next start.
TEST_F(EndingSignals, AWriteThatNeverFinishesIsCutAndItsLeftoverGoesAtTheNextStart) {
  ASSERT_TRUE(store_.writeValue(kKey, "Data", game(7)));
  int report[2];
  const pid_t child = startGame(Child::Stuck, -1, report);
  ASSERT_GT(child, 0);
  ::usleep(20000);
  ::kill(child, SIGINT);
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(report[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM) << WTERMSIG(status);
  EXPECT_EQ(filesInKey().size(), 2u) << "the cut write's temporary file";

  platform::FileSettingsStore next;
  ASSERT_EQ(next.lockKey(kKey), platform::KeyLock::Taken);
  EXPECT_EQ(filesInKey(), (std::vector<std::string>{".lock", "Data.value"}));
  EXPECT_EQ(next.readValue(kKey, "Data"), game(7));
}

}  // namespace
