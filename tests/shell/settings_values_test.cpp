// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program against settings values it cannot use: a pipe, a folder or a device in a
// value's place, a value it may not read, a damaged value, a folder it cannot write, and a second
// copy of the game on the same folder.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dialogs/help_dialog.h"
#include "dialogs/input_name_dialog.h"
#include "platform/file_settings.h"
#include "platform/platform.h"
#include "shell/navigation.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

class SettingsValues : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
  fs::path valueFile(const std::string& name) const {
    return fs::path(folder()) / "Quillfox Studios" / "Mealgrid" / (name + ".value");
  }
  // Good values of every kind, as a player who has played before has them.
  void storeEverything(bool showHelp = true) {
    platform::setCurrent(headless.get());
    EXPECT_TRUE(storedValues::writePlayerName("Eve"));
    COptions options;
    options.showHelp = showHelp ? 1 : 0;  // the help page shows and writes the options
    EXPECT_TRUE(storedValues::writeOptions(options));
    CRecordTable records = storedValues::loadRecords();
    records.addRecord(5000, CPlayerName("Old"));
    EXPECT_TRUE(storedValues::saveRecords(records));
    CModeRecordTable classic;
    classic.addRecord(6000, 4, 1700000000, CPlayerName("Old"));
    EXPECT_TRUE(storedValues::settings().saveModeRecords("Classic", classic).written());
    CStatistics statistics;
    statistics.mode(kClassic).gamesPlayed = 3;
    EXPECT_TRUE(storedValues::settings().saveStatistics(statistics).written());
    const auto game = encodeSavedGame(stuckGame(kClassic, 700, true));
    EXPECT_TRUE(storedValues::setValue(store::Value::SavedGame, game.data(), game.size()));
    platform::setCurrent(nullptr);
  }

  // A whole game: a new one (with the restart confirmation, the name entry and the help page as
  // they come), played to the
  // end, the window losing and gaining the focus on the way, then the records or the menu and
  // a close. The status; -1 when the program did not get through.
  int playAWholeGame() {
    Player player(*headless);
    bool started = false, stuck = false, ended = false;
    int closeAt = -1;
    CRunHooks hooks;
    watch(hooks);
    hooks.afterFrame = [&](int frame) {
      headless->advanceClock(16.0);
      if (frame % 3) return;  // each step's input is taken in before the next is decided
      const int screen = currentScreen();
      if (closeAt < 0 && ended && (screen == 0 || screen == 13)) closeAt = frame + 3;
      if (frame == closeAt) headless->pushClose();
      if (frame > 3000) objects->application.quit();
      if (closeAt >= 0) return;
      if (screenSwitch()->shownNotice()) {
        player.press(13);  // what the player is told is read and answered first
      } else if (screen == 0 && !started) {
        started = true;
        player.newGame();
      } else if (screen == 12) {
        player.clickButton(CScreenId::RestartConfirmation, 60, 130,
                           45);  // a saved game is there: start over all the same
      } else if (screen == 4 && started) {
        player.type("Eve");
        player.clickButton(CScreenId::NameEntry, kNameOkX, kNameButtonY, 30);
      } else if (screen == 2 && started) {
        player.clickButton(CScreenId::Help, kHelpOkX, kHelpOkY, 30);
      } else if (screen == -1 && !stuck) {
        stuck = true;
        headless->pushFocus(false);
        headless->pushFocus(true);
        player.click(600, 470);  // the game stays paused until the player goes on
        session().restoreGame(stuckGame(kClassic, 1050));
      } else if (screen == 10) {
        ended = true;
        player.clickButton(CScreenId::NoMoves, 74, 90, 30);
      }
    };
    const int status = runGame(*headless, &hooks);
    return closeAt >= 0 ? status : -1;
  }
};

enum class Spoil { Fifo, Folder, DeviceLink, Unreadable, Damaged };

struct SpoiledCase {
  const char* name;
  const char* value;
  Spoil spoil;
  const char* reason;  // in the message box; none for a damaged value
};

class SpoiledValue : public SettingsValues, public ::testing::WithParamInterface<SpoiledCase> {};

TEST_P(SpoiledValue, TheGameRunsAndWritesNothingOverIt) {
  const SpoiledCase& c = GetParam();
  storeEverything();
  const fs::path file = valueFile(c.value);
  const std::vector<char> good = fileBytes(file);
  switch (c.spoil) {
    case Spoil::Fifo:
      fs::remove(file);
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case Spoil::Folder:
      fs::remove(file);
      fs::create_directory(file);
      break;
    case Spoil::DeviceLink:
      fs::remove(file);
      fs::create_symlink("/dev/zero", file);
      break;
    case Spoil::Unreadable: {
      // Root reads anything: the store is told that this file cannot be opened.
      const std::string path = file.string();
      platform::setValueOpenFaultForTesting(
          [path](const fs::path& p) { return p == path ? EACCES : 0; });
      break;
    }
    case Spoil::Damaged: {
      std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
      damage.seekp(13);
      damage.put('\x5a');
      break;
    }
  }
  const fs::file_type type = fs::symlink_status(file).type();
  const std::vector<char> before =
      type == fs::file_type::regular ? fileBytes(file) : std::vector<char>{};

  ::alarm(120);  // a read that blocks fails the test rather than hanging it
  const int status = playAWholeGame();
  ::alarm(0);
  platform::setValueOpenFaultForTesting(nullptr);
  EXPECT_EQ(status, 0);

  const std::vector<std::string>& boxes = told;
  if (c.spoil == Spoil::Damaged) {
    EXPECT_EQ(fileBytes(file.string() + ".damaged"), before) << "kept aside as it was";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
  } else {
    EXPECT_EQ(fs::symlink_status(file).type(), type);
    if (type == fs::file_type::regular) {
      EXPECT_EQ(fileBytes(file), good) << "byte for byte as before the game";
    }
    EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
    ASSERT_EQ(boxes.size(), 1u) << "one message, and no second one for the skipped writes";
    EXPECT_NE(boxes[0].find("(" + std::string(c.reason) + ")"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("\n" + file.string()), std::string::npos) << "the file on its own line";
    EXPECT_NE(boxes[0].find("will not be changed in this run"), std::string::npos) << boxes[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, SpoiledValue,
    ::testing::Values(
        SpoiledCase{"OptionsFifo", "Options", Spoil::Fifo, "it is a named pipe"},
        SpoiledCase{"RecordsFifo", "Records Info", Spoil::Fifo, "it is a named pipe"},
        SpoiledCase{"NameFifo", "Player Name", Spoil::Fifo, "it is a named pipe"},
        SpoiledCase{"SavedGameFifo", "Data", Spoil::Fifo, "it is a named pipe"},
        SpoiledCase{"RecordsFolder", "Records Info", Spoil::Folder, "it is a folder"},
        SpoiledCase{"SavedGameDeviceLink", "Data", Spoil::DeviceLink, "it is a device"},
        SpoiledCase{"OptionsDeviceLink", "Options", Spoil::DeviceLink, "it is a device"},
        SpoiledCase{"RecordsUnreadable", "Records Info", Spoil::Unreadable, "permission denied"},
        SpoiledCase{"SavedGameUnreadable", "Data", Spoil::Unreadable, "permission denied"},
        SpoiledCase{"NameUnreadable", "Player Name", Spoil::Unreadable, "permission denied"},
        SpoiledCase{"RecordsDamaged", "Records Info", Spoil::Damaged, nullptr},
        SpoiledCase{"SavedGameDamaged", "Data", Spoil::Damaged, nullptr},
        SpoiledCase{"OptionsDamaged", "Options", Spoil::Damaged, nullptr},
        SpoiledCase{"ModeRecordsFifo", "Records Classic", Spoil::Fifo, "it is a named pipe"},
        SpoiledCase{"ModeRecordsUnreadable", "Records Classic", Spoil::Unreadable,
                    "permission denied"},
        SpoiledCase{"ModeRecordsDamaged", "Records Classic", Spoil::Damaged, nullptr},
        SpoiledCase{"StatisticsFolder", "Statistics", Spoil::Folder, "it is a folder"},
        SpoiledCase{"StatisticsUnreadable", "Statistics", Spoil::Unreadable, "permission denied"},
        SpoiledCase{"StatisticsDamaged", "Statistics", Spoil::Damaged, nullptr}),
    [](const auto& testInfo) { return testInfo.param.name; });

// The settings folder replaced by a file after the program started: nothing can be written, and
// the player hears of each value once, with the reason, while the run goes on.
TEST_F(SettingsValues, ASaveThatFailsIsToldOnceAndTheGameGoesOn) {
  storeEverything(false);
  const fs::path key = fs::path(folder()) / "Quillfox Studios" / "Mealgrid";
  Player player(*headless);
  int status = run({
      {2,
       [&] {
         fs::rename(key, key.string() + ".away");
         std::ofstream(key) << "a file where the folder should be";
         player.continueGame();
       }},
      {4,
       [&] {
         ASSERT_EQ(currentScreen(), -1);
         session().restoreGame(stuckGame(kClassic, 900, true));
         for (int i = 0; i < 3; ++i) {
           headless->pushFocus(false);
           headless->pushFocus(true);
         }
       }},
      {10, [&] { boardNow().score(950).putOn(board()); }},
  });
  EXPECT_EQ(status, 0);
  const std::vector<std::string>& boxes = told;
  ASSERT_EQ(boxes.size(), 1u) << "three focus losses and the close: one message";
  EXPECT_EQ(boxes[0].rfind("Mealgrid could not save the game in progress (", 0), 0u) << boxes[0];
  EXPECT_NE(boxes[0].find("is missing or is not a folder). What was stored before is kept.\n" +
                          (key / "Data.value").string()),
            std::string::npos)
      << boxes[0];
  fs::remove(key);
  fs::rename(key.string() + ".away", key);
  platform::setCurrent(headless.get());
  const auto kept = storedValues::peek(store::Value::SavedGame);
  platform::setCurrent(nullptr);
  ASSERT_TRUE(kept);
  EXPECT_EQ(decodeSavedGame(kept->data(), kept->size())->score, 700) << "the old game is kept";
}

// The game's data (res/ and locale/) copied into a new folder under /tmp that every user may
// read, for a child that gives up root: the build tree may lie where the other user cannot go.
// Empty when the copy could not be made.
fs::path readableCopyOfData() {
  char pattern[] = "/tmp/mealgrid-data-XXXXXX";
  if (!::mkdtemp(pattern)) return {};
  const fs::path copy = pattern;
  std::error_code error;
  bool copied = true;
  const fs::path data = platform::dataFolder();
  for (const char* part : {"res", "locale"}) {
    if (!fs::exists(data / part, error)) continue;
    fs::copy(data / part, copy / part, fs::copy_options::recursive, error);
    copied = copied && !error;
  }
  const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const auto enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(copy, readable | enterable, fs::perm_options::add, error);
  copied = copied && !error;
  for (auto it = fs::recursive_directory_iterator(copy, error);
       copied && !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    fs::permissions(it->path(), it->is_directory() ? readable | enterable : readable,
                    fs::perm_options::add, error);
    copied = !error;
  }
  copied = copied && !error;
  if (!copied || !fs::exists(copy / "res" / "images.dat", error)) {
    fs::remove_all(copy, error);
    return {};
  }
  return copy;
}

// As a user other than root the folder's permissions are real: a read-only folder refuses the
// save, and a records file of another user's mode cannot be read and stays as it is.
TEST_F(SettingsValues, AsAnotherUserPermissionsAreReal) {
  storeEverything();
  const fs::path key = fs::path(folder()) / "Quillfox Studios" / "Mealgrid";
  const bool root = ::geteuid() == 0;
  const fs::path data = root ? readableCopyOfData() : fs::path();
  if (root && data.empty())
    GTEST_SKIP() << "the game's data could not be copied where another user can read it";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root) {
      ::setenv("MEALGRID_DATA_DIR", data.c_str(), 1);
      if (::chdir(data.c_str()) != 0) _exit(3);
      // The folders become the other user's, read-only for the key; the records root's alone.
      for (const fs::path& f : {fs::path(folder()), fs::path(folder()) / "Quillfox Studios", key})
        if (::chown(f.c_str(), 65534, 65534) != 0) _exit(3);
      for (const auto& entry : fs::directory_iterator(key))
        if (entry.path().filename() != "Records Info.value" &&
            ::chown(entry.path().c_str(), 65534, 65534) != 0)
          _exit(3);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(3);
    }
    ::chmod((key / "Records Info.value").c_str(), 0);
    ::chmod(key.c_str(), 0500);
    const int status = playAWholeGame();
    const auto& boxes = told;
    const bool toldRecords =
        contains(boxes,
                 "cannot read its records (permission denied). They are left as they are "
                 "and will not be changed in this run.\n" +
                     (key / "Records Info.value").string());
    const bool toldSave = contains(boxes, "could not save") && contains(boxes, "permission denied");
    _exit(status == 0 && toldRecords && toldSave ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  std::error_code ignored;
  if (!data.empty()) fs::remove_all(data, ignored);
  ::chmod(key.c_str(), 0700);
  ::chmod((key / "Records Info.value").c_str(), 0600);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 3) << "could not become another user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's messages did not name both failures";
  platform::setCurrent(headless.get());
  CRecordTable records = storedValues::loadRecords();
  platform::setCurrent(nullptr);
  EXPECT_EQ(records.entries[0].score, 5000) << "the records are as they were";
}

TEST_F(SettingsValues, ASecondCopyOnTheSameFolderSaysSoAndEnds) {
  storeEverything();
  // The first copy is another process, which holds the folder's lock while it runs.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    platform::FileSettingsStore store;
    const bool locked =
        store.openKey({"Software", "Quillfox Studios", "Mealgrid"}, true) &&
        store.lockKey({"Software", "Quillfox Studios", "Mealgrid"}) == platform::KeyLock::Taken;
    const char byte = locked ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) _exit(1);
    ::pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  const std::vector<char> game = fileBytes(valueFile("Data"));

  bool ranFrames = false;
  CRunHooks hooks;
  watch(hooks);
  hooks.afterFrame = [&](int) { ranFrames = true; };
  // Nothing failed, the first copy goes on: whoever started the second one sees success.
  EXPECT_EQ(runGame(*headless, &hooks), 0);
  EXPECT_FALSE(ranFrames);
  EXPECT_EQ(headless->messageBoxes(), std::vector<std::string>{"Mealgrid is already running."});
  EXPECT_EQ(fileBytes(valueFile("Data")), game);

  // A first copy that died leaves the lock free.
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  EXPECT_EQ(run({{2, [] {}}}), 0);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(headless->messageBoxes().size(), 1u);
  ::close(ready[0]);
  ::close(ready[1]);
}

// A lock file whose place holds what must be kept makes the game ask whether to go on; a folder
// that cannot be locked at all is told in the window, once, and the game runs.
TEST_F(SettingsValues, ALockThatCannotBeTrustedIsAskedAboutOrToldInTheWindow) {
  const std::filesystem::path lock =
      std::filesystem::path(folder()) / "Quillfox Studios" / "Mealgrid" / ".lock";
  struct Case {
    const char* name;
    bool keptInItsPlace, flockFails, answer, runs;
    const char* said;
  } cases[] = {
      {"left alone, quit", true, false, false, false,
       "Another copy of Mealgrid may be running on the same settings."},
      {"left alone, continue", true, false, true, true,
       "Another copy of Mealgrid may be running on the same settings."},
      {"no locks", false, true, false, true,
       "The settings folder cannot be locked; a second copy of the game would not be noticed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless = platform::createHeadlessPlatform();
    headless->setAudioAvailable(false);
    storeEverything();
    std::filesystem::remove_all(lock);
    if (c.keptInItsPlace) {
      std::filesystem::create_directory(lock);
      std::ofstream(lock / "kept") << "kept";
    }
    platform::setLockFaultForTesting([&](platform::LockStep step) {
      return c.flockFails && step == platform::LockStep::Flock ? ENOLCK : 0;
    });
    headless->setQuestionAnswer(c.answer);
    bool ranFrames = false;
    CRunHooks hooks;
    hooks.afterFrame = [&](int) {
      ranFrames = true;
      headless->pushClose();
    };
    EXPECT_EQ(runGame(*headless, &hooks), 0);
    platform::setLockFaultForTesting(nullptr);
    EXPECT_EQ(ranFrames, c.runs);
    EXPECT_EQ(headless->messageBoxes(), std::vector<std::string>{c.said});
  }
  std::filesystem::remove_all(lock);
}

}  // namespace
