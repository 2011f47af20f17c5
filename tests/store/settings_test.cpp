// SPDX-License-Identifier: GPL-3.0-or-later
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
  // The order of these four members matters, as they are built from top to bottom: the folder
  // gives the root, the root the file store, and the store the settings. Moving one up would hand
  // it something not yet built.
  platformtest::ConfigFolder config_;
  const fs::path root_ = config_.root();
  platform::FileSettingsStore files_{root_};
  store::CSettings settings_{files_};

  // Without a root the paths below would be relative and the tests would write into the working
  // folder, so the test stops here.
  void SetUp() override { ASSERT_FALSE(root_.empty()); }

  fs::path programKey() const { return root_ / "Quillfox Studios" / "Mealgrid"; }
  fs::path valuePath(const std::string& name) const { return programKey() / (name + ".value"); }

  // Stores raw bytes as a value, bypassing the helpers under test.
  void storeRaw(const std::string& name, const void* data, std::size_t size) {
    // Makes the folder itself, because a test may store raw bytes before anything has created the
    // key.
    fs::create_directories(programKey());
    // The bytes are wrapped as a well-formed value file, so a test gets odd contents in a sound
    // file. Tests that want a broken file change it afterwards.
    const auto file = platform::encodeValueFile(platform::kBinaryValue,
                                                static_cast<const std::uint8_t*>(data), size);
    std::ofstream(valuePath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }

  // Gives back whatever loadRecords leaves in a new table and drops the outcome, so defaults and
  // stored entries look alike to the caller.
  CRecordTable loaded() {
    CRecordTable table;
    (void)settings_.loadRecords(table);
    return table;
  }
  std::string storedName() {
    CPlayerName name;
    (void)settings_.readPlayerName(name);
    return name.text();
  }
};

void expectDefaultTable(const CRecordTable& table) {
  // An ASSERT in a helper leaves only the helper; the calling test goes on.
  ASSERT_EQ(table.count, 12);
  EXPECT_EQ(table.highlight, -1);
  for (int i = 0; i < 12; ++i) {
    // The default scores fall by 100 from 1200 in entry 0 to 100 in entry 11.
    EXPECT_EQ(table.entries[i].score, 1200 - 100 * i) << "entry " << i;
    EXPECT_EQ(table.entries[i].name(), CPlayerName("Player")) << "entry " << i;
  }
}

TEST_F(SettingsTest, NoKeyAtAllGivesDefaultsAndCreatesTheKey) {
  COptions options;
  EXPECT_EQ(settings_.readOptions(options).kind, store::Outcome::Kind::Missing);
  EXPECT_EQ(options.musicVolume, 50);
  EXPECT_EQ(options.soundVolume, 50);
  EXPECT_EQ(options.showHelp, 1);
  EXPECT_EQ(options.fullScreen, 1);
  // A plain read creates the program's folder even though it finds nothing. Reading with the peek
  // argument, tested next, must not.
  EXPECT_TRUE(fs::is_directory(programKey()));

  expectDefaultTable(loaded());

  // Starts with a text, so the empty name below shows that a read with no result clears it.
  CPlayerName name("x");
  EXPECT_EQ(settings_.readPlayerName(name).kind, store::Outcome::Kind::Missing);
  EXPECT_TRUE(name.empty());
}

TEST_F(SettingsTest, PeekCreatesNothing) {
  // Not empty at the start, so that the check below proves the vector was cleared and not just
  // left alone.
  std::vector<std::uint8_t> bytes{9};
  EXPECT_EQ(settings_.readBytes(store::Value::SavedGame, bytes, true).kind,
            store::Outcome::Kind::Missing);
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(fs::exists(root_ / "Quillfox Studios"));
  const std::uint8_t saved[4] = {1, 2, 3, 4};
  ASSERT_TRUE(settings_.writeBytes(store::Value::SavedGame, saved).written());
  // The saved game is stored under the name "Data", so that is the file to look for.
  EXPECT_TRUE(fs::exists(valuePath("Data")));
  EXPECT_TRUE(settings_.readBytes(store::Value::SavedGame, bytes, true).found());
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(saved, saved + 4));
}

TEST_F(SettingsTest, OptionsSurviveARun) {
  COptions written;
  // All four values differ from the defaults 50, 50, 1 and 1, so a read that quietly fell back to
  // them would show.
  written.musicVolume = 0;
  written.soundVolume = 100;
  written.showHelp = 0;
  written.fullScreen = 0;
  EXPECT_TRUE(settings_.writeOptions(written).written());
  COptions read;
  EXPECT_TRUE(settings_.readOptions(read).found());
  EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
}

TEST_F(SettingsTest, QueryRespectsCapacityAndFillsOnlyTheStoredLength) {
  // One byte more than the 12 of the options record. The whole value is refused, not cut to fit,
  // and the defaults stay.
  const std::uint8_t thirteen[13] = {9};
  storeRaw("Options", thirteen, sizeof thirteen);
  COptions options;
  const store::Outcome tooLong = settings_.readOptions(options);
  EXPECT_EQ(tooLong.kind, store::Outcome::Kind::Unusable);
  EXPECT_EQ(tooLong.file, valuePath("Options").string());
  EXPECT_EQ(options.musicVolume, 50);

  // Four bytes cover only the first field. Music becomes 7 and sound, which lies beyond the stored
  // length, stays 50.
  const std::int32_t music = 7;
  storeRaw("Options", &music, sizeof music);
  EXPECT_TRUE(settings_.readOptions(options).found());
  EXPECT_EQ(options.musicVolume, 7);
  EXPECT_EQ(options.soundVolume, 50);

  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(settings_.readBytes(store::Value::Options, bytes).found());
  // The raw read gives the stored length and does not pad it to the size of the record.
  EXPECT_EQ(bytes.size(), 4u);
}

struct AddCase {
  const char* name;
  std::int32_t score;
  bool entered;
  std::int32_t index;  // where the new entry lands, or -1
};
// Found by GoogleTest through its name and argument types; a failing case is then printed by its
// name and not as raw bytes.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class AddRecordTest : public SettingsTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddRecordTest, OnTheDefaultTable) {
  const AddCase& c = GetParam();
  // Nothing is stored yet, so this is the default table: twelve entries, 1200 down to 100.
  CRecordTable table = loaded();
  const CRecordTable before = table;
  EXPECT_EQ(table.addRecord(c.score, CPlayerName("New")), c.entered);
  EXPECT_EQ(table.highlight, c.index);
  EXPECT_EQ(table.count, 12);
  // Has to return here: index is -1 for a refused score and would reach outside the entries below.
  if (!c.entered) {
    EXPECT_EQ(std::memcmp(table.entries, before.entries, sizeof table.entries), 0);
    return;
  }
  EXPECT_EQ(table.entries[c.index].score, c.score);
  EXPECT_EQ(table.entries[c.index].name(), CPlayerName("New"));
  // Everything before stays, everything after moved one place down, the last fell out.
  for (int i = 0; i < 12; ++i) {
    if (i == c.index) continue;
    // With a new score of 1200 at index 1, entry 0 is compared with the old entry 0, entry 2 with
    // the old entry 1, and entry 11 with the old entry 10. The old entry 11, with 100 points, is
    // the one that dropped out.
    const CRecordEntry& expected = before.entries[i < c.index ? i : i - 1];
    EXPECT_EQ(table.entries[i].score, expected.score) << "entry " << i;
    EXPECT_EQ(table.entries[i].name(), expected.name()) << "entry " << i;
  }
}

// In a full table a score must beat the last one, not equal it: 100 is refused and 101 takes index
// 11. A tie higher up goes behind the older entry, so 1200 lands at index 1.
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
  // After 500 and 700 the order is b, a. The second 500 goes behind a, at index 2, and the
  // highlight points to that latest entry.
  EXPECT_TRUE(table.addRecord(500, CPlayerName("a")));
  EXPECT_TRUE(table.addRecord(700, CPlayerName("b")));
  EXPECT_TRUE(table.addRecord(500, CPlayerName("c")));
  EXPECT_EQ(table.count, 3);
  EXPECT_EQ(table.highlight, 2);
  EXPECT_EQ(table.entries[0].name().text(), "b");
  EXPECT_EQ(table.entries[1].name().text(), "a");
  EXPECT_EQ(table.entries[2].name().text(), "c");
}

TEST_F(SettingsTest, FullStoredTableKeepsItsHighlight) {
  CRecordTable stored = loaded();
  // All twelve places are taken, so loading adds no defaults and the highlight still points to the
  // same entry. The next test has the opposite case.
  stored.highlight = 4;
  EXPECT_TRUE(settings_.saveRecords(stored).written());
  EXPECT_EQ(loaded().highlight, 4);
}

TEST_F(SettingsTest, PartStoredTableIsFilledUpWithDefaults) {
  CRecordTable stored;
  const std::int32_t scores[5] = {5000, 1000, 1000, 650, 50};
  const char* names[5] = {"ann", "bob", "cy", "dee", "eve"};
  for (int i = 0; i < 5; ++i) stored.addRecord(scores[i], CPlayerName(names[i]));
  EXPECT_TRUE(settings_.saveRecords(stored).written());

  const CRecordTable table = loaded();
  // Five stored entries leave room for seven defaults and the filling ends there. That is why eve
  // stays with 50 points although the defaults from 500 down to 100 score more: they are not tried
  // against her.
  EXPECT_EQ(table.count, 12);
  // The defaults move stored entries down, so an old index could point to another player; none is
  // highlighted after filling up.
  EXPECT_EQ(table.highlight, -1);
  // The seven defaults 1200..600 join by score, each behind stored entries of equal score.
  const std::pair<std::int32_t, const char*> expected[12] = {
      {5000, "ann"},   {1200, "Player"}, {1100, "Player"}, {1000, "bob"},
      {1000, "cy"},    {1000, "Player"}, {900, "Player"},  {800, "Player"},
      {700, "Player"}, {650, "dee"},     {600, "Player"},  {50, "eve"}};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(table.entries[i].score, expected[i].first) << "entry " << i;
    EXPECT_EQ(table.entries[i].name().text(), expected[i].second) << "entry " << i;
  }
}

TEST_F(SettingsTest, NamesOf63CharactersSurviveAndLongerOnesAreCut) {
  // 63 characters and the closing zero fill the 64-byte field exactly, which makes this the
  // longest name that survives whole.
  const std::string name63(63, 'n');
  const std::string name80(80, 'L');

  CRecordTable table = loaded();
  ASSERT_TRUE(table.addRecord(9000, CPlayerName(name63)));
  ASSERT_TRUE(table.addRecord(8000, CPlayerName(name80)));
  EXPECT_TRUE(settings_.saveRecords(table).written());
  const CRecordTable back = loaded();
  EXPECT_EQ(back.entries[0].name().text(), name63);
  EXPECT_EQ(back.entries[0].nameField[63], 0);
  EXPECT_EQ(back.entries[1].name().text(), name80.substr(0, 63));

  EXPECT_TRUE(settings_.writePlayerName(CPlayerName(name63)).written());
  // The stored value is the field with its closing zero, 64 bytes after the header.
  EXPECT_EQ(fs::file_size(valuePath("Player Name")), platform::kValueHeaderSize + 64);
  EXPECT_EQ(storedName(), name63);

  EXPECT_TRUE(settings_.writePlayerName(CPlayerName(name80)).written());
  EXPECT_EQ(storedName(), name80.substr(0, 63));
}

TEST_F(SettingsTest, StoredTableIsRepaired) {
  struct Case {
    const char* what;
    // The first two numbers are written into the stored table; the other two are what loading must
    // make of them.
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
    // From the second round on this reads back the table stored in the round before, so the two
    // numbers are both set again.
    CRecordTable raw = loaded();
    raw.count = c.count;
    raw.highlight = c.highlight;
    // Names without their terminating zero.
    for (CRecordEntry& entry : raw.entries) entry.nameField.fill('z');
    // The struct's memory is stored as it is, so the bad numbers and the unclosed names reach the
    // loader without the encoder in between.
    storeRaw("Records Info", &raw, sizeof raw);

    const CRecordTable table = loaded();
    EXPECT_EQ(table.count, c.expectedCount);
    EXPECT_EQ(table.highlight, c.expectedHighlight);
    for (const CRecordEntry& entry : table.entries) {
      // Loading puts a zero into the last byte, so a name filled with 64 letters reads as 63 and
      // not on into the next entry.
      EXPECT_EQ(entry.nameField[63], 0);
      EXPECT_LE(entry.name().text().size(), 63u);
    }
  }

  // More than the 824 bytes of a table: nothing of it is used and the defaults stand in.
  const std::uint8_t tooLong[900] = {};
  storeRaw("Records Info", tooLong, sizeof tooLong);
  expectDefaultTable(loaded());
}

TEST_F(SettingsTest, UnusableProgramKeyFailsWithoutTouchingTheRecord) {
  // A plain file where the studio's folder should be: the key can be neither opened nor made.
  std::ofstream(root_ / "Quillfox Studios") << "not a folder";
  COptions options;
  options.musicVolume = 33;
  // The key cannot be opened, and the record passed in keeps its 33. It is not reset to the
  // default 50.
  EXPECT_EQ(settings_.readOptions(options).kind, store::Outcome::Kind::Missing);
  EXPECT_EQ(options.musicVolume, 33);
  const std::uint8_t game[4] = {'a', 'b', 'c', 'd'};
  // All five kinds of write are tried in one run, since each has to report the failure under its
  // own value and file.
  const store::Outcome writes[] = {
      settings_.writeOptions(options), settings_.saveRecords(CRecordTable{}),
      settings_.writePlayerName(CPlayerName("Al")), settings_.writeLastMode(1),
      settings_.writeBytes(store::Value::SavedGame, game)};
  const std::string folder = (root_ / "Quillfox Studios" / "Mealgrid").string();
  for (const store::Outcome& write : writes) {
    SCOPED_TRACE(store::storedName(write.value));
    // What the player is told names the file and the reason.
    EXPECT_EQ(write.kind, store::Outcome::Kind::WriteFailed);
    EXPECT_EQ(write.file, valuePath(store::storedName(write.value)).string());
    EXPECT_EQ(write.reason, "the folder " + folder + " is missing or is not a folder");
  }
  expectDefaultTable(loaded());
  // The name that could not be stored stands for this run only: a new run has a new object.
  EXPECT_EQ(storedName(), "Al");
  // A second settings object on the same file store stands for the next start of the program: the
  // name kept in memory is gone and the disk has none.
  store::CSettings nextRun(files_);
  CPlayerName name("q");
  (void)nextRun.readPlayerName(name);
  EXPECT_TRUE(name.empty());
}

// A name made from text must not end in half a letter, while stored bytes are taken as they come.
// The cases run through the first rule; the lines after the loop test the second.
TEST(PlayerName, TextIsCutBetweenCharactersAndStoredBytesAsTheyAre) {
  struct Case {
    const char* what;
    std::string text;
    std::string kept;
  } cases[] = {
      {"short", "Ann", "Ann"},
      {"63 bytes", std::string(63, 'n'), std::string(63, 'n')},
      {"longer", std::string(80, 'L'), std::string(63, 'L')},
      // 62 bytes and a two-byte letter: the letter does not fit and goes whole.
      {"a letter across the end", std::string(62, 'a') + "\xc3\xb1", std::string(62, 'a')},
      {"a zero ends it", std::string("Al\0ice", 6), "Al"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CPlayerName name(c.text);
    EXPECT_EQ(name.text(), c.kept);
    const CPlayerName::Field field = name.field();
    // The field holds the text from its first byte on.
    EXPECT_EQ(std::string(field.begin(), field.begin() + static_cast<long>(c.kept.size())), c.kept);
    // All bytes after the text are zero, so equal names give equal fields.
    EXPECT_TRUE(std::all_of(field.begin() + static_cast<long>(c.kept.size()), field.end(),
                            [](std::uint8_t b) { return b == 0; }));
    // Reading the field back must give the same name, which ties the two ways of making one
    // together.
    EXPECT_EQ(CPlayerName::fromStored(field.data(), field.size()), name);
  }
  // Stored bytes are not checked: 64 of them without an end read as their first 63.
  CPlayerName::Field full;
  // Each byte starts a two-byte letter that never comes. Cutting between letters would change the
  // text; the stored form keeps 63 of them.
  full.fill(0xC3);
  EXPECT_EQ(CPlayerName::fromStored(full.data(), full.size()).text(), std::string(63, '\xc3'));
  // Three bytes without a zero: the given size ends the name, and nothing beyond it may be read.
  const std::uint8_t shorter[3] = {'B', 'o', 'b'};
  EXPECT_EQ(CPlayerName::fromStored(shorter, sizeof shorter).text(), "Bob");
}

// Bytes after a name's end were kept by every earlier version; a table read and saved again must
// not lose them.
TEST_F(SettingsTest, ARecordTableIsSavedBackByteForByte) {
  std::array<std::uint8_t, kRecordTableBytes> stored{};
  // The pattern puts non-zero bytes behind the ends of most names, the ones a careless save would
  // wipe. It also leaves the scores unsorted: entry 5 is negative and entry 6 is not, so any
  // sorting would show.
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<std::uint8_t>(i * 7);
  // A full count, so that loading has no reason to add defaults, which would change the bytes.
  stored[0] = 12;  // the count
  stored[4] = 3;   // the highlight
  // Clears the upper three bytes of both numbers, bytes 1 to 3 and 5 to 7, so that they read as 12
  // and 3.
  for (std::size_t i = 1; i < 4; ++i) stored[i] = stored[4 + i] = 0;
  // The last byte of each name: 8 bytes of header, 68 for each entry before, 4 of score and 63
  // into the name. That is byte 75 for the first entry and 823, the very last, for the twelfth.
  // Loading sets these to zero, so they must be zero already for the bytes to match.
  for (std::size_t entry = 0; entry < 12; ++entry) stored[8 + 68 * entry + 4 + 63] = 0;
  storeRaw("Records Info", stored.data(), stored.size());
  const CRecordTable table = loaded();
  EXPECT_EQ(table.highlight, 3);
  EXPECT_TRUE(settings_.saveRecords(table).written());
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(settings_.readBytes(store::Value::Records, back).found());
  EXPECT_EQ(back, std::vector<std::uint8_t>(stored.begin(), stored.end()));
}

TEST_F(SettingsTest, OptionsAndRecordsKeepTheirStoredBytes) {
  COptions options{70, 30, 0, 1, {5, 6}};
  // Numbers are stored with the low byte first, so 70 becomes 70, 0, 0, 0. The two flags take a
  // byte each and the last two bytes are carried along unread.
  const std::uint8_t expected[12] = {70, 0, 0, 0, 30, 0, 0, 0, 0, 1, 5, 6};
  const auto bytes = encodeOptions(options);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected));
  COptions back;
  ASSERT_TRUE(decodeOptions(bytes.data(), bytes.size(), back));
  EXPECT_EQ(encodeOptions(back), bytes);
  // Only 12 bytes are there, so the size has to be refused before anything is read.
  EXPECT_FALSE(decodeOptions(bytes.data(), 13, back)) << "longer than the record";

  CRecordTable table;
  table.count = 1;
  table.highlight = 0;
  // Four different bytes, so that a wrong byte order would show: they are stored as 4, 3, 2, 1.
  table.entries[0].score = 0x01020304;
  table.entries[0].setName(CPlayerName("Zed"));
  const auto stored = encodeRecords(table);
  // 8 bytes for count and highlight and 12 entries of 68 bytes, whatever the count says.
  ASSERT_EQ(stored.size(), 824u);
  const std::uint8_t head[] = {1, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1, 'Z', 'e', 'd', 0};
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), stored.begin()));
  EXPECT_EQ(stored[8 + 68], 0) << "the second entry starts 68 bytes on";
  CRecordTable read;
  decodeRecords(stored.data(), stored.size(), read);
  EXPECT_EQ(encodeRecords(read), stored);
}

// A file that cannot be opened gives an empty result, so a caller that relies on the contents has
// to check for that.
std::vector<char> fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What is in a value's place decides whether the game may write over it: a damaged value is
// moved aside first, anything it cannot read is left alone for the whole run.
TEST_F(SettingsTest, ADamagedValueIsMovedAsideAndAnUnreadableOneIsNeverWritten) {
  struct Case {
    const char* name;
    // Turns the good value written just before into the case's obstacle.
    void (*make)(const fs::path& value);
    // Picks the half of the checks at the end of the loop: moved aside and writable again, or left
    // alone and never written.
    bool damaged;  // else unreadable
    const char* reason;
  } cases[] = {
      {"damaged header",
       [](const fs::path& v) {
         // Opened for reading and writing so the rest of the file stays; output alone would cut it
         // to nothing. Just the byte at offset 8 is changed.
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
         // The device never ends, so a reader that followed the link and read up to the end would
         // not come back.
         fs::remove(v);
         fs::create_symlink("/dev/zero", v);
       },
       false, "it is a device"},
      {"permission denied",
       [](const fs::path& v) {
         // The path is captured by value because the hook is called long after this function has
         // returned.
         const std::string file = v.string();
         platform::setValueOpenFaultForTesting(
             [file](const fs::path& p) { return p == file ? EACCES : 0; });
       },
       false, "permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder and a store of its own for each case: what the settings remember about a file they
    // could not read must not reach the next case.
    platformtest::ConfigFolder folder;
    platform::FileSettingsStore files(folder.root());
    store::CSettings settings(files);
    const fs::path value = folder.root() / "Quillfox Studios" / "Mealgrid" / "Options.value";
    const COptions stored{10, 20, 0, 0, {0, 0}};
    ASSERT_TRUE(settings.writeOptions(stored).written());
    c.make(value);
    // symlink_status looks at the link itself; status would follow it and report the device.
    const auto before = fs::symlink_status(value).type();
    // Contents are taken only from a regular file. Reading the pipe or the device here would hang
    // the test before the code under test had its turn.
    const std::vector<char> bytes =
        before == fs::file_type::regular ? fileBytes(value) : std::vector<char>{};

    ::testing::internal::CaptureStderr();
    ::alarm(20);  // a read that blocks fails the test instead of hanging it
    COptions options;
    const store::Outcome first = settings.readOptions(options);
    // The second read tells the two kinds apart: a damaged file is gone from its place by now, an
    // unreadable one must give the same answer again.
    const store::Outcome again = settings.readOptions(options);
    ::alarm(0);
    EXPECT_EQ(options.musicVolume, 50);
    // Comes after the reads, because what they found decides whether this write is carried out.
    const store::Outcome written = settings.writeOptions(COptions{});
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The hook is shared by the whole program and has to go before the checks below and the next
    // case open files.
    platform::setValueOpenFaultForTesting(nullptr);
    // The settings store logs the file once; the store itself says nothing to anyone.
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_EQ(said.find("Mealgrid cannot read"), std::string::npos) << said;
    EXPECT_EQ(first.file, value.string());
    EXPECT_NE(first.reason.find(c.reason), std::string::npos) << first.reason;

    if (c.damaged) {
      EXPECT_EQ(first.kind, store::Outcome::Kind::Damaged);
      EXPECT_EQ(again.kind, store::Outcome::Kind::Missing) << "moved aside";
      EXPECT_EQ(fileBytes(value.string() + ".damaged"), bytes) << "kept aside as it was";
      EXPECT_TRUE(written.written());
      // The new value is in the place of the damaged one and can be read like any other.
      EXPECT_TRUE(settings.readOptions(options).found());
    } else {
      EXPECT_EQ(first.kind, store::Outcome::Kind::Unreadable);
      EXPECT_EQ(again.kind, store::Outcome::Kind::Unreadable);
      EXPECT_EQ(again.reason, first.reason);
      // Kept is not a failed write: the settings refuse to write over something they could not
      // read.
      EXPECT_EQ(written.kind, store::Outcome::Kind::Kept);
      EXPECT_EQ(fs::symlink_status(value).type(), before);
      // True only for the denied file, the one unreadable case that leaves a regular file whose
      // bytes can be compared.
      if (before == fs::file_type::regular) {
        EXPECT_EQ(fileBytes(value), bytes);
      }
      EXPECT_FALSE(fs::exists(value.string() + ".damaged"));
    }
  }
}

TEST_F(SettingsTest, ANewerDamagedValueReplacesTheOneKeptAside) {
  // Each round stores the name again, damages it and reads it. The round number is the extra byte,
  // so the two damaged files end in '0' and '1'.
  for (int round = 0; round < 2; ++round) {
    storeRaw("Player Name", "x", 1);
    std::ofstream(valuePath("Player Name"), std::ios::binary | std::ios::app)
        << round;  // one byte too many
    CPlayerName name("q");
    EXPECT_EQ(settings_.readPlayerName(name).kind, store::Outcome::Kind::Damaged);
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(fs::exists(valuePath("Player Name")));
  }
  const std::vector<char> kept = fileBytes(valuePath("Player Name").string() + ".damaged");
  ASSERT_FALSE(kept.empty());
  // The copy kept aside is the one from the second round.
  EXPECT_EQ(kept.back(), '1');
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(programKey())) ++files;
  // One file in all: the first copy was replaced, not kept next to the newer one under another
  // name.
  EXPECT_EQ(files, 1u);
}

TEST_F(SettingsTest, StoredVolumesAreClampedOnReading) {
  struct Case {
    std::int32_t stored, read;
  } cases[] = {{30000000, 100}, {101, 100}, {-1, 0}, {INT32_MIN, 0}, {0, 0}, {100, 100}, {37, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The encoder writes the volumes as given, so values out of range do get into the file and the
    // limits are applied on reading: 101 becomes 100 and -1 becomes 0.
    const auto bytes = encodeOptions(COptions{c.stored, c.stored, 1, 0, {0, 0}});
    storeRaw("Options", bytes.data(), bytes.size());
    COptions options;
    ASSERT_TRUE(settings_.readOptions(options).found());
    EXPECT_EQ(options.musicVolume, c.read);
    EXPECT_EQ(options.soundVolume, c.read);
  }
}

TEST_F(SettingsTest, TheLastModeReadsBackAndAnythingElseIsClassic) {
  // Neither a mode nor the fallback, so the 0 below must come from the read.
  std::int32_t mode = -1;
  EXPECT_EQ(settings_.readLastMode(mode).kind, store::Outcome::Kind::Missing);
  EXPECT_EQ(mode, 0) << "nothing stored: Classic the first time";
  EXPECT_FALSE(fs::exists(programKey())) << "asking creates nothing";
  // Counts down so that the first mode stored already differs from the fallback 0.
  for (std::int32_t written : {3, 2, 1, 0}) {
    ASSERT_TRUE(settings_.writeLastMode(written).written());
    mode = -1;
    EXPECT_TRUE(settings_.readLastMode(mode).found());
    EXPECT_EQ(mode, written);
  }
  struct Case {
    // Modes run from 0 to 3, so 4 is the first that means nothing. A value of any length but 4
    // bytes is refused too, even when its first byte would be a mode.
    const char* name;
    std::vector<std::uint8_t> bytes;
  } damaged[] = {
      {"no mode", {4, 0, 0, 0}},
      {"negative", {0xff, 0xff, 0xff, 0xff}},
      {"short", {1, 0}},
      {"long", {1, 0, 0, 0, 0}},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    storeRaw("Game Mode", c.bytes.data(), c.bytes.size());
    mode = -1;
    EXPECT_EQ(settings_.readLastMode(mode).kind, store::Outcome::Kind::Unusable);
    EXPECT_EQ(mode, 0);
  }
}

// Smooth edges are on unless "Display" says off in the four bytes this version writes; what it
// cannot read, what was damaged and what holds other bits all leave them on. "Options" keeps its
// 12 bytes, the two kept as read included.
TEST_F(SettingsTest, TheDisplayValueHoldsSmoothEdgesAndOnlyItsOwnBytes) {
  CDisplayOptions display;
  // Set to the opposite of the fallback, here and before the later failing reads, so that on can
  // only come from the read.
  display.smoothEdges = false;
  EXPECT_EQ(settings_.readDisplay(display).kind, store::Outcome::Kind::Missing);
  EXPECT_TRUE(display.smoothEdges) << "missing: on";
  EXPECT_FALSE(fs::exists(programKey())) << "asking creates nothing";

  // The last two bytes belong to no known option. They are there to show that writing "Display"
  // leaves the options file alone down to its last byte.
  const std::uint8_t options[12] = {10, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0xAB, 0xCD};
  storeRaw("Options", options, sizeof options);
  ASSERT_TRUE(settings_.writeDisplay(CDisplayOptions{false}).written());
  display.smoothEdges = true;
  EXPECT_TRUE(settings_.readDisplay(display).found());
  EXPECT_FALSE(display.smoothEdges);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(settings_.readBytes(store::Value::Display, bytes).found());
  // Off is four zero bytes; on sets only the lowest bit of the first.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  ASSERT_TRUE(settings_.writeDisplay(CDisplayOptions{true}).written());
  ASSERT_TRUE(settings_.readBytes(store::Value::Display, bytes).found());
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  ASSERT_TRUE(settings_.readBytes(store::Value::Options, bytes).found());
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(options, options + 12)) << "Options untouched";

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } unusable[] = {
      {"another bit", {3, 0, 0, 0}},
      {"a high bit", {0, 0, 0, 0x80}},
      {"short", {0}},
      {"long", {0, 0, 0, 0, 0}},
  };
  for (const Case& c : unusable) {
    SCOPED_TRACE(c.name);
    storeRaw("Display", c.bytes.data(), c.bytes.size());
    display.smoothEdges = false;
    EXPECT_EQ(settings_.readDisplay(display).kind, store::Outcome::Kind::Unusable);
    EXPECT_TRUE(display.smoothEdges);
  }

  // Four zeros mean off when the file is sound, so finding the edges on afterwards proves that
  // nothing was taken from the damaged file.
  storeRaw("Display", "\0\0\0\0", 4);
  std::fstream file(valuePath("Display"), std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(8);
  file.put(13);  // a damaged header
  // Closing brings the changed byte to the disk before the read.
  file.close();
  display.smoothEdges = false;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(settings_.readDisplay(display).kind, store::Outcome::Kind::Damaged);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(display.smoothEdges);
  EXPECT_TRUE(fs::exists(valuePath("Display").string() + ".damaged"));

  // The damaged file has been moved aside already. remove then just returns false, and the name is
  // sure to be free for mkfifo, which fails on an existing one.
  fs::remove(valuePath("Display"));
  ASSERT_EQ(::mkfifo(valuePath("Display").c_str(), 0600), 0);
  display.smoothEdges = false;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(settings_.readDisplay(display).kind, store::Outcome::Kind::Unreadable);
  EXPECT_TRUE(display.smoothEdges);
  // Refused because of the read before it: the pipe was unreadable, so this run does not write
  // there.
  EXPECT_EQ(settings_.writeDisplay(CDisplayOptions{false}).kind, store::Outcome::Kind::Kept);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fs::symlink_status(valuePath("Display")).type(), fs::file_type::fifo);
}

}  // namespace
