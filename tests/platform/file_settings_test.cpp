// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/value_file.h"
#include "tests/platform/config_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string> kKey = {"Software", "Quillfox Studios", "Mealgrid"};

class FileSettingsTest : public ::testing::Test {
 protected:
  platformtest::ConfigFolder config_;
  // Members are built in the order they are declared, so config_ must come before root_, which
  // copies its path, and before store_. They are destroyed in reverse, so the store is gone before
  // its folder is removed.
  const fs::path root_ = config_.root();

  // A failed assertion here skips the test body, so no test runs against an empty root.
  void SetUp() override { ASSERT_FALSE(root_.empty()); }

  platform::FileSettingsStore store_;
};

TEST(ValueFileTest, DamageOfAnyKindIsDetected) {
  const Bytes content = {'h', 'e', 'l', 'l', 'o', 0, 1, 2};
  const Bytes good =
      platform::encodeValueFile(platform::kBinaryValue, content.data(), content.size());
  const auto parsed = platform::parseValueFile(good.data(), good.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->bytes, content);
  EXPECT_EQ(parsed->type, platform::kBinaryValue);

  // A value of no bytes is valid and must parse, unlike a file of no bytes, which is refused at
  // the end of this test.
  const auto empty = platform::encodeValueFile(platform::kBinaryValue, nullptr, 0);
  ASSERT_TRUE(platform::parseValueFile(empty.data(), empty.size()));

  // Every single flipped bit, every cut and one byte too many must be refused.
  for (std::size_t i = 0; i < good.size() * 8; ++i) {
    Bytes bad = good;
    // Bit i lies in byte i / 8 at position i % 8: i = 43 flips bit 3 of byte 5. Each round starts
    // from a fresh copy, so exactly one bit is wrong at a time.
    bad[i / 8] ^= static_cast<std::uint8_t>(1u << (i % 8));
    if (i / 8 == 5) continue;  // the type byte is covered by the header checksum below
    EXPECT_FALSE(platform::parseValueFile(bad.data(), bad.size())) << "bit " << i;
  }
  Bytes typeFlipped = good;
  typeFlipped[5] ^= 1;
  EXPECT_FALSE(platform::parseValueFile(typeFlipped.data(), typeFlipped.size()));
  // Starts at 0 and stops one short of the full size, so the empty prefix and the file lacking
  // just its last byte are both tried.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(platform::parseValueFile(good.data(), n)) << "cut to " << n;
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_FALSE(platform::parseValueFile(longer.data(), longer.size()));
  EXPECT_FALSE(platform::parseValueFile(nullptr, 0));
}

TEST_F(FileSettingsTest, KeysMapToFoldersUnderTheConfigRoot) {
  // The leading "Software" has no folder of its own; the other parts become nested folders.
  EXPECT_EQ(store_.keyFolder(kKey), root_ / "Quillfox Studios" / "Mealgrid");
  // Must come before the creating call: without the create flag a missing key is refused, and the
  // same call succeeds once the folder exists.
  EXPECT_FALSE(store_.openKey(kKey, false));
  EXPECT_TRUE(store_.openKey(kKey, true));
  EXPECT_TRUE(fs::is_directory(root_ / "Quillfox Studios" / "Mealgrid"));
  EXPECT_TRUE(store_.openKey(kKey, false));

  // Each of these would name no folder, the folder itself, its parent or a nested path. They are
  // refused both as a key part, where keyFolder answers with an empty path, and as a value name.
  for (const char* bad : {"", ".", "..", "a/b"}) {
    EXPECT_TRUE(store_.keyFolder({"Software", bad}).empty()) << bad;
    EXPECT_FALSE(store_.openKey({"Software", bad}, true)) << bad;
    EXPECT_FALSE(store_.writeValue(kKey, bad, {1})) << bad;
    EXPECT_FALSE(store_.readValue(kKey, bad)) << bad;
  }
  EXPECT_FALSE(fs::exists(root_.parent_path() / "b"));
}

TEST_F(FileSettingsTest, HomeIsUsedWithoutAnAbsoluteXdgConfigHome) {
  const char* home = std::getenv("HOME");
  // Copied because the setenv below may invalidate the pointer getenv gave. XDG_CONFIG_HOME needs
  // no such care here, as config_ puts it back.
  const std::string savedHome = home ? home : "";
  ::setenv("HOME", root_.c_str(), 1);
  for (const char* xdg : {"", "relative/config"}) {
    ::setenv("XDG_CONFIG_HOME", xdg, 1);
    EXPECT_EQ(platform::settingsRoot(), root_ / ".config") << '"' << xdg << '"';
  }
  if (home)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

TEST_F(FileSettingsTest, WritesNeedTheKeyAndLeaveNoTemporaryFiles) {
  // writeValue does not create the key's folder itself; openKey with the create flag has to come
  // first.
  EXPECT_FALSE(store_.writeValue(kKey, "Options", {1, 2, 3}));
  ASSERT_TRUE(store_.openKey(kKey, true));
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(store_.writeValue(kKey, "Options", Bytes(12, std::uint8_t(i))));
  // The rounds write twelve bytes of 0, then of 1, then of 2, so the last write is the one read
  // back.
  EXPECT_EQ(store_.readValue(kKey, "Options"), Bytes(12, 2));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(store_.keyFolder(kKey)))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Options.value"});
}

TEST_F(FileSettingsTest, TemporaryFilesOfDeadWritersAreRemoved) {
  ASSERT_TRUE(store_.openKey(kKey, true));
  // The child exists only to supply a process id that is no longer in use. It must be waited for,
  // since an ended child keeps its id until then. It leaves by _exit so that it does not run the
  // fixture's destructors, which would remove the folder the parent still uses.
  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const fs::path folder = store_.keyFolder(kKey);
  const fs::path dead = folder / (".Options.value." + std::to_string(child) + "-0.tmp");
  // The parent of this process is a writer that is still running and is not this one, so an
  // ordinary write must leave its file alone.
  const fs::path alive = folder / (".Options.value." + std::to_string(::getppid()) + "-0.tmp");
  std::ofstream(dead) << "torn";
  std::ofstream(alive) << "in progress";
  ASSERT_TRUE(store_.writeValue(kKey, "Options", {1}));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));
}

// A writer killed at any moment leaves either the old or the new value, never a torn one.
TEST_F(FileSettingsTest, KilledWriterLeavesTheOldOrTheNewBytes) {
  ASSERT_TRUE(store_.openKey(kKey, true));
  const Bytes first(824, 'A');
  // The two values differ in length as well as content (824 bytes against 300), so a mixture or a
  // cut of either equals neither.
  Bytes second(300);
  for (std::size_t i = 0; i < second.size(); ++i) second[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(store_.writeValue(kKey, "Records Info", first));

  std::mt19937 random(1234);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  // Ends the loop after three seconds on a slow machine even if 200 rounds are not done; the check
  // after the loop still asks for more than ten.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int rounds = 0, sawSecond = 0;
  while (rounds < 200 && std::chrono::steady_clock::now() < deadline) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Never returns, so the child can end only by the parent's SIGKILL. It begins with second,
      // which differs from the value stored before the first round.
      for (unsigned i = 0;; ++i) store_.writeValue(kKey, "Records Info", i % 2 ? first : second);
    }
    ::usleep(static_cast<useconds_t>(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the child was really killed and did not end some other way, which would make
    // the round prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto value = store_.readValue(kKey, "Records Info");
    ASSERT_TRUE(value) << "round " << rounds;
    ASSERT_TRUE(*value == first || *value == second) << "round " << rounds;
    sawSecond += *value == second;
    ++rounds;
  }
  EXPECT_GT(rounds, 10);
  // Leftovers of the killed writers go with the next write.
  ASSERT_TRUE(store_.writeValue(kKey, "Records Info", first));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(store_.keyFolder(kKey))) ++files;
  EXPECT_EQ(files, 1u);
  RecordProperty("rounds", rounds);
  RecordProperty("second", sawSecond);
}

// With a file size limit the write fails with an error instead of the signal killing the program,
// and neither the old value nor a temporary file is left damaged or behind.
TEST_F(FileSettingsTest, AWriteOverTheFileSizeLimitFailsAndKeepsTheOldValue) {
  ASSERT_TRUE(store_.openKey(kKey, true));
  ASSERT_TRUE(store_.writeValue(kKey, "Records Info", Bytes(20, 'o')));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default. The setup has to
    // come before the write for that to turn into an ordinary error.
    platform::prepareProcess();
    // The old value of 20 bytes is well below the 200 allowed and the new one of 824 is well
    // above. The limit is set in the child, so the parent's own files are not affected.
    const rlimit limit{200, 200};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    const platform::ValueWrite write = store_.storeValue(kKey, "Records Info", Bytes(824, 'n'));
    // The exit status carries the result to the parent: 0 for the expected failure and reason, 1
    // for any other outcome, 3 when the limit could not be set.
    _exit(write.outcome == platform::ValueWrite::Outcome::Failed && write.reason == "file too large"
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(store_.readValue(kKey, "Records Info"), Bytes(20, 'o'));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(store_.keyFolder(kKey)))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Records Info.value"});
}

TEST_F(FileSettingsTest, OneStoreAtATimeHoldsAKeysLock) {
  platform::FileSettingsStore other;
  EXPECT_EQ(store_.lockKey(kKey), platform::KeyLock::Unavailable) << "no key yet";
  ASSERT_TRUE(store_.openKey(kKey, true));
  EXPECT_EQ(store_.lockKey(kKey), platform::KeyLock::Taken);
  // Both stores live in the same process, so the lock has to shut out another store and not merely
  // another process.
  EXPECT_EQ(other.lockKey(kKey), platform::KeyLock::HeldElsewhere);
  store_.unlockKey();
  EXPECT_EQ(other.lockKey(kKey), platform::KeyLock::Taken);
}

}  // namespace

namespace {

// What lies where the lock file belongs: what may go is replaced by the lock file, what must stay
// is left and said (another copy may be running unnoticed), and a lock that cannot be had at all
// is told as such. A second store never takes a lock the first one holds.
TEST_F(FileSettingsTest, EveryKindOfLockPathEitherHoldsOrIsTold) {
  struct Case {
    const char* name;
    // Puts something at the lock's path before the attempt; null leaves the path empty.
    std::function<void(const fs::path& lock)> plant;
    // Asked at each step of taking the lock: a nonzero errno value makes that step fail, 0 lets it
    // go on. Null means no step is made to fail.
    std::function<int(platform::LockStep)> fault;
    platform::KeyLock outcome;
  };
  const fs::path outside = root_ / "elsewhere";
  const std::vector<Case> cases = {
      {"an empty folder", [](const fs::path& lock) { fs::create_directory(lock); }, nullptr,
       platform::KeyLock::Taken},
      {"a named pipe", [](const fs::path& lock) { ::mkfifo(lock.c_str(), 0600); }, nullptr,
       platform::KeyLock::Taken},
      {"a link to nothing", [&](const fs::path& lock) { fs::create_symlink(outside, lock); },
       nullptr, platform::KeyLock::Taken},
      {"a link to a file",
       [&](const fs::path& lock) {
         std::ofstream(outside) << "someone's";
         fs::create_symlink(outside, lock);
       },
       nullptr, platform::KeyLock::Uncertain},
      {"a folder with a file in it",
       [](const fs::path& lock) {
         fs::create_directory(lock);
         std::ofstream(lock / "kept") << "kept";
       },
       nullptr, platform::KeyLock::Uncertain},
      // Tests run as root, whom permissions do not stop: the hook plays the part.
      {"a lock file that cannot be written",
       [](const fs::path& lock) { std::ofstream(lock).put('\0'); },
       [](platform::LockStep step) {
         // Only opening for writing fails, yet the lock is still expected to be taken, so the
         // store must have a way that needs no write access.
         return step == platform::LockStep::OpenForWriting ? EACCES : 0;
       },
       platform::KeyLock::Taken},
      {"a file system without locks", nullptr,
       [](platform::LockStep step) { return step == platform::LockStep::Flock ? ENOLCK : 0; },
       platform::KeyLock::Unavailable},
      {"a folder that cannot hold the file", nullptr,
       [](platform::LockStep step) { return step == platform::LockStep::Flock ? 0 : EACCES; },
       platform::KeyLock::Unavailable},
  };
  ASSERT_TRUE(store_.openKey(kKey, true));
  const fs::path lock = store_.keyFolder(kKey) / ".lock";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code error;
    // Removes whatever the last case left, a full folder included. A link is removed without
    // touching its target, so outside is cleared separately. Nothing being there is no error.
    fs::remove_all(lock, error);
    fs::remove(outside, error);
    if (c.plant) c.plant(lock);
    // The hook is shared by all stores, so it also applies to the second store below and is
    // cleared before the next case.
    platform::setLockFaultForTesting(c.fault);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store_.lockKey(kKey), c.outcome);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (c.outcome == platform::KeyLock::Taken) {
      struct stat st {};
      // lstat looks at the path itself, so a link left in place would show up as a link and fail
      // the check.
      ASSERT_EQ(::lstat(lock.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << "the lock is taken on a regular file";
      platform::FileSettingsStore other;
      EXPECT_EQ(other.lockKey(kKey), platform::KeyLock::HeldElsewhere);
    } else {
      // Whenever the lock is not plainly taken, the message on standard error must name the lock's
      // path.
      EXPECT_NE(said.find(lock.string()), std::string::npos) << said;
    }
    if (c.outcome == platform::KeyLock::Uncertain) {
      EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(lock))) << "what was there is kept";
    }
    // A lock file created through the dangling link would appear here as an empty file, and one
    // that truncated the link's target would leave it at size 0.
    EXPECT_TRUE(!fs::exists(outside) || fs::file_size(outside) != 0) << "the link was followed";
    platform::setLockFaultForTesting(nullptr);
    store_.unlockKey();
  }
}

// Taking the lock at start-up clears what writers that were stopped left, whoever they were;
// a write of this process under way keeps its file.
TEST_F(FileSettingsTest, TakingTheLockRemovesStaleTemporaryFiles) {
  ASSERT_TRUE(store_.openKey(kKey, true));
  const fs::path folder = store_.keyFolder(kKey);
  const std::string self = std::to_string(::getpid());
  // Process 1 and the parent are still running, yet their files go too. An ordinary write spares a
  // live writer's file, but the holder of the lock does not ask whether the writer lives.
  const std::vector<std::string> stale = {
      ".Data.value.999999-0.tmp", ".Records Info.value.1-3.tmp",
      ".Options.value." + std::to_string(::getppid()) + "-0.tmp"};
  for (const std::string& name : stale) std::ofstream(folder / name) << "torn";
  // Three kinds must stay: a finished value, a temporary file bearing this process's own id, and a
  // .tmp file whose name does not follow the store's pattern.
  const std::vector<std::string> kept = {"Data.value", ".Data.value." + self + "-0.tmp",
                                         "notes.tmp"};
  for (const std::string& name : kept) std::ofstream(folder / name) << "kept";
  ASSERT_EQ(store_.lockKey(kKey), platform::KeyLock::Taken);
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

}  // namespace
