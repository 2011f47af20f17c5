#include "store/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_settings.h"
#include "platform/value_file.h"
#include "tests/platform/config_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh, empty configuration folder.
class SettingsTest : public ::testing::Test {
 protected:
  platformtest::ConfigFolder config_;
  const fs::path root_ = config_.root();

  void SetUp() override { ASSERT_FALSE(root_.empty()); }

  fs::path programKey() const { return root_ / "Quillfox Studios" / "Mealgrid"; }
  fs::path valuePath(const std::string& name) const { return programKey() / (name + ".value"); }

  // Stores raw bytes as a value, bypassing the helpers under test.
  void storeRaw(const std::string& name, const void* data, std::size_t size) {
    fs::create_directories(programKey());
    const auto file = platform::encodeValueFile(platform::kBinaryValue,
                                                static_cast<const std::uint8_t*>(data), size);
    std::ofstream(valuePath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }

  static CRecordTable loaded() {
    CRecordTable table;
    table.loadRecords();
    return table;
  }
};

void expectDefaultTable(const CRecordTable& table) {
  ASSERT_EQ(table.count, 12);
  EXPECT_EQ(table.highlight, -1);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(table.entries[i].score, 1200 - 100 * i) << "entry " << i;
    EXPECT_STREQ(table.entries[i].name, "Player") << "entry " << i;
  }
}

TEST_F(SettingsTest, NoKeyAtAllGivesDefaultsAndCreatesTheKey) {
  COptions options;
  EXPECT_FALSE(readOptions(options));
  EXPECT_EQ(options.musicVolume, 50);
  EXPECT_EQ(options.soundVolume, 50);
  EXPECT_EQ(options.showHelp, 1);
  EXPECT_EQ(options.fullScreen, 1);
  EXPECT_TRUE(fs::is_directory(programKey()));

  expectDefaultTable(loaded());

  char name[256];
  std::memset(name, 'x', sizeof name);
  readPlayerName(name);
  EXPECT_EQ(name[0], 0);
}

TEST_F(SettingsTest, PeekCreatesNothing) {
  EXPECT_FALSE(store::peekValue("Data"));
  EXPECT_FALSE(fs::exists(root_ / "Quillfox Studios"));
  const std::uint8_t saved[4] = {1, 2, 3, 4};
  ASSERT_TRUE(store::setValue("Data", saved, sizeof saved));
  EXPECT_EQ(store::peekValue("Data"), std::vector<std::uint8_t>(saved, saved + 4));
}

TEST_F(SettingsTest, OptionsSurviveARun) {
  COptions written;
  written.musicVolume = 0;
  written.soundVolume = 100;
  written.showHelp = 0;
  written.fullScreen = 0;
  EXPECT_TRUE(writeOptions(written));
  COptions read;
  EXPECT_TRUE(readOptions(read));
  EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
}

TEST_F(SettingsTest, QueryRespectsCapacityAndFillsOnlyTheStoredLength) {
  const std::uint8_t thirteen[13] = {9};
  storeRaw("Options", thirteen, sizeof thirteen);
  COptions options;
  EXPECT_FALSE(readOptions(options));
  EXPECT_EQ(options.musicVolume, 50);

  const std::int32_t music = 7;
  storeRaw("Options", &music, sizeof music);
  EXPECT_TRUE(readOptions(options));
  EXPECT_EQ(options.musicVolume, 7);
  EXPECT_EQ(options.soundVolume, 50);

  std::size_t size = 99;
  std::uint8_t buffer[16];
  EXPECT_TRUE(store::queryValue("Options", buffer, sizeof buffer, &size));
  EXPECT_EQ(size, 4u);
}

struct AddCase {
  const char* name;
  std::int32_t score;
  bool entered;
  std::int32_t index;  // where the new entry lands, or -1
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class AddRecordTest : public SettingsTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddRecordTest, OnTheDefaultTable) {
  const AddCase& c = GetParam();
  CRecordTable table = loaded();
  const CRecordTable before = table;
  EXPECT_EQ(table.addRecord(c.score, "New"), c.entered);
  EXPECT_EQ(table.highlight, c.index);
  EXPECT_EQ(table.count, 12);
  if (!c.entered) {
    EXPECT_EQ(std::memcmp(table.entries, before.entries, sizeof table.entries), 0);
    return;
  }
  EXPECT_EQ(table.entries[c.index].score, c.score);
  EXPECT_STREQ(table.entries[c.index].name, "New");
  // Everything before stays, everything after moved one place down, the last fell out.
  for (int i = 0; i < 12; ++i) {
    if (i == c.index) continue;
    const CRecordEntry& expected = before.entries[i < c.index ? i : i - 1];
    EXPECT_EQ(table.entries[i].score, expected.score) << "entry " << i;
    EXPECT_STREQ(table.entries[i].name, expected.name) << "entry " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AddRecordTest,
                         ::testing::Values(AddCase{"EqualTopGoesBehindIt", 1200, true, 1},
                                           AddCase{"BestGoesFirst", 5000, true, 0},
                                           AddCase{"EqualToLastDoesNotEnter", 100, false, -1},
                                           AddCase{"LowerThanAllDoesNotEnter", -5, false, -1},
                                           AddCase{"JustAboveLastTakesTheLastPlace", 101, true,
                                                   11}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SettingsTest, AddRecordOnAPartTableKeepsEqualScoresInArrivalOrder) {
  CRecordTable table;
  EXPECT_TRUE(table.addRecord(500, "a"));
  EXPECT_TRUE(table.addRecord(700, "b"));
  EXPECT_TRUE(table.addRecord(500, "c"));
  EXPECT_EQ(table.count, 3);
  EXPECT_EQ(table.highlight, 2);
  EXPECT_STREQ(table.entries[0].name, "b");
  EXPECT_STREQ(table.entries[1].name, "a");
  EXPECT_STREQ(table.entries[2].name, "c");
}

TEST_F(SettingsTest, FullStoredTableKeepsItsHighlight) {
  CRecordTable stored = loaded();
  stored.highlight = 4;
  EXPECT_TRUE(stored.saveRecords());
  EXPECT_EQ(loaded().highlight, 4);
}

TEST_F(SettingsTest, PartStoredTableIsFilledUpWithDefaults) {
  CRecordTable stored;
  const std::int32_t scores[5] = {5000, 1000, 1000, 650, 50};
  const char* names[5] = {"ann", "bob", "cy", "dee", "eve"};
  for (int i = 0; i < 5; ++i) stored.addRecord(scores[i], names[i]);
  EXPECT_TRUE(stored.saveRecords());

  const CRecordTable table = loaded();
  EXPECT_EQ(table.count, 12);
  EXPECT_EQ(table.highlight, -1);
  // The seven defaults 1200..600 join by score, each behind stored entries of equal score.
  const std::pair<std::int32_t, const char*> expected[12] = {
      {5000, "ann"},   {1200, "Player"}, {1100, "Player"}, {1000, "bob"},
      {1000, "cy"},    {1000, "Player"}, {900, "Player"},  {800, "Player"},
      {700, "Player"}, {650, "dee"},     {600, "Player"},  {50, "eve"}};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(table.entries[i].score, expected[i].first) << "entry " << i;
    EXPECT_STREQ(table.entries[i].name, expected[i].second) << "entry " << i;
  }
}

TEST_F(SettingsTest, NamesOf63CharactersSurviveAndLongerOnesAreCut) {
  const std::string name63(63, 'n');
  const std::string name80(80, 'L');

  CRecordTable table = loaded();
  ASSERT_TRUE(table.addRecord(9000, name63.c_str()));
  ASSERT_TRUE(table.addRecord(8000, name80.c_str()));
  EXPECT_TRUE(table.saveRecords());
  const CRecordTable back = loaded();
  EXPECT_EQ(std::string(back.entries[0].name), name63);
  EXPECT_EQ(back.entries[0].name[63], 0);
  EXPECT_EQ(std::string(back.entries[1].name), name80.substr(0, 63));

  EXPECT_TRUE(writePlayerName(name63.c_str()));
  EXPECT_EQ(fs::file_size(valuePath("Player Name")), platform::kValueHeaderSize + 64);
  char buffer[256] = {};
  readPlayerName(buffer);
  EXPECT_EQ(std::string(buffer), name63);

  EXPECT_TRUE(writePlayerName(name80.c_str()));
  std::memset(buffer, 'x', sizeof buffer);
  readPlayerName(buffer);
  EXPECT_EQ(std::string(buffer), name80.substr(0, 63));
}

TEST_F(SettingsTest, StoredTableIsRepaired) {
  struct Case {
    const char* what;
    std::int32_t count;
    std::int32_t highlight;
    std::int32_t expectedCount;
    std::int32_t expectedHighlight;
  };
  const Case cases[] = {
      {"count above 12", 40, 3, 12, 3},
      {"negative count", -3, 2, 12, -1},
      {"highlight beyond the entries", 12, 12, 12, -1},
      {"highlight below -1", 12, -7, 12, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRecordTable raw = loaded();
    raw.count = c.count;
    raw.highlight = c.highlight;
    // Names without their terminating zero.
    for (CRecordEntry& entry : raw.entries) std::memset(entry.name, 'z', sizeof entry.name);
    storeRaw("Records Info", &raw, sizeof raw);

    const CRecordTable table = loaded();
    EXPECT_EQ(table.count, c.expectedCount);
    EXPECT_EQ(table.highlight, c.expectedHighlight);
    for (const CRecordEntry& entry : table.entries) EXPECT_LE(strnlen(entry.name, 64), 63u);
  }

  const std::uint8_t tooLong[900] = {};
  storeRaw("Records Info", tooLong, sizeof tooLong);
  expectDefaultTable(loaded());
}

TEST_F(SettingsTest, UnusableProgramKeyFailsWithoutTouchingTheRecord) {
  // A plain file where the studio's folder should be: the key can be neither opened nor made.
  std::ofstream(root_ / "Quillfox Studios") << "not a folder";
  COptions options;
  options.musicVolume = 33;
  EXPECT_FALSE(readOptions(options));
  EXPECT_EQ(options.musicVolume, 33);
  EXPECT_FALSE(writeOptions(options));
  EXPECT_FALSE(CRecordTable{}.saveRecords());
  EXPECT_FALSE(writePlayerName("Al"));
  EXPECT_FALSE(store::setValue("Data", "abcd", 4));
  expectDefaultTable(loaded());
  // The name that could not be stored stands for this run only.
  char name[256] = {'q'};
  readPlayerName(name);
  EXPECT_STREQ(name, "Al");
  store::startRun();
  readPlayerName(name);
  EXPECT_EQ(name[0], 0);
}

TEST_F(SettingsTest, AFailedWriteIsSaidOncePerValueWithItsReason) {
  std::ofstream(root_ / "Quillfox Studios") << "not a folder";
  EXPECT_FALSE(writeOptions(COptions{}));
  EXPECT_FALSE(writePlayerName("Al"));
  testing::internal::CaptureStderr();
  reportWriteFailure("Options");
  reportWriteFailure("Player Name");
  reportWriteFailure("Options");
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string folder = (root_ / "Quillfox Studios" / "Mealgrid").string();
  EXPECT_EQ(said, "mealgrid: Mealgrid could not save its options\n(" +
                      valuePath("Options").string() + ": the folder " + folder +
                      " is missing or is not a folder).\nWhat was stored before is kept.\n"
                      "mealgrid: Mealgrid could not save the player name\n(" +
                      valuePath("Player Name").string() + ": the folder " + folder +
                      " is missing or is not a folder).\nWhat was stored before is kept.\n");
  // A new run may say it again.
  store::startRun();
  testing::internal::CaptureStderr();
  reportWriteFailure("Options");
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SettingsTest, OptionsAndRecordsKeepTheirStoredBytes) {
  COptions options{70, 30, 0, 1, {5, 6}};
  const std::uint8_t expected[12] = {70, 0, 0, 0, 30, 0, 0, 0, 0, 1, 5, 6};
  const auto bytes = encodeOptions(options);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected));
  COptions back;
  ASSERT_TRUE(decodeOptions(bytes.data(), bytes.size(), back));
  EXPECT_EQ(encodeOptions(back), bytes);
  EXPECT_FALSE(decodeOptions(bytes.data(), 13, back)) << "longer than the record";

  CRecordTable table;
  table.count = 1;
  table.highlight = 0;
  table.entries[0].score = 0x01020304;
  std::strcpy(table.entries[0].name, "Zed");
  const auto stored = encodeRecords(table);
  ASSERT_EQ(stored.size(), 824u);
  const std::uint8_t head[] = {1, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1, 'Z', 'e', 'd', 0};
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), stored.begin()));
  EXPECT_EQ(stored[8 + 68], 0) << "the second entry starts 68 bytes on";
  CRecordTable read;
  decodeRecords(stored.data(), stored.size(), read);
  EXPECT_EQ(encodeRecords(read), stored);
}

std::vector<char> fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What is in a value's place decides whether the game may write over it: a damaged value is
// moved aside first, anything it cannot read is left alone for the whole run.
TEST_F(SettingsTest, ADamagedValueIsMovedAsideAndAnUnreadableOneIsNeverWritten) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& value);
    bool damaged;  // else unreadable
    const char* reason;
  } cases[] = {
      {"damaged header",
       [](const fs::path& v) {
         std::fstream file(v, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(8);
         file.put(13);
       },
       true, "damaged"},
      {"a folder",
       [](const fs::path& v) {
         fs::remove(v);
         fs::create_directory(v);
       },
       false, "it is a folder"},
      {"a named pipe",
       [](const fs::path& v) {
         fs::remove(v);
         ::mkfifo(v.c_str(), 0600);
       },
       false, "it is a named pipe"},
      {"a link to a device",
       [](const fs::path& v) {
         fs::remove(v);
         fs::create_symlink("/dev/zero", v);
       },
       false, "it is a device"},
      {"permission denied",
       [](const fs::path& v) {
         const std::string file = v.string();
         platform::setValueOpenFaultForTesting(
             [file](const fs::path& p) { return p == file ? EACCES : 0; });
       },
       false, "permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platformtest::ConfigFolder folder;
    store::startRun();
    const fs::path value = folder.root() / "Quillfox Studios" / "Mealgrid" / "Options.value";
    const COptions stored{10, 20, 0, 0, {0, 0}};
    ASSERT_TRUE(writeOptions(stored));
    c.make(value);
    const auto before = fs::symlink_status(value).type();
    const std::vector<char> bytes =
        before == fs::file_type::regular ? fileBytes(value) : std::vector<char>{};

    ::testing::internal::CaptureStderr();
    ::alarm(20);  // a read that blocks fails the test instead of hanging it
    COptions options;
    EXPECT_FALSE(readOptions(options));
    EXPECT_FALSE(readOptions(options));
    ::alarm(0);
    EXPECT_EQ(options.musicVolume, 50);
    const bool written = writeOptions(COptions{});
    const std::string said = ::testing::internal::GetCapturedStderr();
    platform::setValueOpenFaultForTesting(nullptr);
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;

    if (c.damaged) {
      EXPECT_EQ(fileBytes(value.string() + ".damaged"), bytes) << "kept aside as it was";
      EXPECT_TRUE(written);
      EXPECT_TRUE(readOptions(options));
      // Said once on standard error, and no message for the player: nothing was lost.
      EXPECT_EQ(said.find("Mealgrid cannot read"), std::string::npos) << said;
    } else {
      EXPECT_FALSE(written);
      EXPECT_EQ(fs::symlink_status(value).type(), before);
      if (before == fs::file_type::regular) {
        EXPECT_EQ(fileBytes(value), bytes);
      }
      EXPECT_FALSE(fs::exists(value.string() + ".damaged"));
      // Told once with the file and why; the skipped write is not a second message.
      reportWriteFailure("Options");
      const std::string box = "Mealgrid cannot read its options\n(" + value.string() + ": " +
                              c.reason +
                              ").\nThey are left as they are and will not be changed in this run.";
      std::size_t told = 0;
      for (std::size_t at = said.find(box); at != std::string::npos; at = said.find(box, at + 1))
        ++told;
      EXPECT_EQ(told, 1u) << said;
    }
  }
}

TEST_F(SettingsTest, ANewerDamagedValueReplacesTheOneKeptAside) {
  for (int round = 0; round < 2; ++round) {
    storeRaw("Player Name", "x", 1);
    std::ofstream(valuePath("Player Name"), std::ios::binary | std::ios::app)
        << round;  // one byte too many
    char name[256] = {'q'};
    readPlayerName(name);
    EXPECT_EQ(name[0], 0);
    EXPECT_FALSE(fs::exists(valuePath("Player Name")));
  }
  const std::vector<char> kept = fileBytes(valuePath("Player Name").string() + ".damaged");
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), '1');
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(programKey())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(SettingsTest, StoredVolumesAreClampedOnReading) {
  struct Case {
    std::int32_t stored, read;
  } cases[] = {{30000000, 100}, {101, 100}, {-1, 0}, {INT32_MIN, 0}, {0, 0}, {100, 100}, {37, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const auto bytes = encodeOptions(COptions{c.stored, c.stored, 1, 0, {0, 0}});
    storeRaw("Options", bytes.data(), bytes.size());
    COptions options;
    ASSERT_TRUE(readOptions(options));
    EXPECT_EQ(options.musicVolume, c.read);
    EXPECT_EQ(options.soundVolume, c.read);
  }
}

TEST_F(SettingsTest, TheLastModeReadsBackAndAnythingElseIsClassic) {
  EXPECT_EQ(readLastMode(), 0) << "nothing stored: Classic the first time";
  for (std::int32_t mode : {2, 1, 0}) {
    ASSERT_TRUE(writeLastMode(mode));
    EXPECT_EQ(readLastMode(), mode);
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } damaged[] = {
      {"no mode", {3, 0, 0, 0}},
      {"negative", {0xff, 0xff, 0xff, 0xff}},
      {"short", {1, 0}},
      {"long", {1, 0, 0, 0, 0}},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    storeRaw("Game Mode", c.bytes.data(), c.bytes.size());
    EXPECT_EQ(readLastMode(), 0);
  }
}

}  // namespace
