// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settings.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "toolkit/core/utf8.h"

namespace {

// Writes the lowest byte first whatever the machine's own order, so 300 is stored as 2C 01 00 00
// and -1 as four FF bytes.
void putInt32(std::uint8_t* out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Each byte is widened to 32 unsigned bits before its shift; a plain byte would become a signed
// int, and the top byte could run into its sign.
std::int32_t getInt32(const std::uint8_t* in) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<std::int32_t>(v);
}

void putInt64(std::uint8_t* out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t getInt64(const std::uint8_t* in) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return v;
}

constexpr std::int32_t kMaxRecords = 12;
constexpr std::size_t kNameBytes = CPlayerName::kFieldBytes;

}  // namespace

// The volumes sit at 0 and 4, the four single bytes at 8 to 11. The reserved bytes are carried
// along, so reading and writing back does not lose them.
std::array<std::uint8_t, kOptionsBytes> encodeOptions(const COptions& record) {
  std::array<std::uint8_t, kOptionsBytes> out{};
  putInt32(&out[0], record.musicVolume);
  putInt32(&out[4], record.soundVolume);
  out[8] = record.showHelp;
  out[9] = record.fullScreen;
  out[10] = record.reserved[0];
  out[11] = record.reserved[1];
  return out;
}

// Lays the stored bytes over the record's own encoding, so a short value changes only the fields
// it reaches: four bytes replace the music volume and leave the rest. A value that is too long is
// refused with the record untouched.
bool decodeOptions(const std::uint8_t* bytes, std::size_t size, COptions& record) {
  if (size > kOptionsBytes || (!bytes && size)) return false;
  std::array<std::uint8_t, kOptionsBytes> in = encodeOptions(record);
  if (size) std::memcpy(in.data(), bytes, size);
  record.musicVolume = getInt32(&in[0]);
  record.soundVolume = getInt32(&in[4]);
  record.showHelp = in[8];
  record.fullScreen = in[9];
  record.reserved[0] = in[10];
  record.reserved[1] = in[11];
  return true;
}

CPlayerName::CPlayerName(std::string_view text) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  // The entry box holds far less than an int's worth; the cut only has to stay in range.
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), 4 * kMaxBytes));
  text_.assign(text.data(), static_cast<std::size_t>(
                                VX_Utf8Fit(text.data(), size, static_cast<int>(kMaxBytes))));
}

// Takes the bytes up to the first NUL, or kMaxBytes when there is none, so a stored field without
// a terminator is not read past its end. Null gives an empty name.
CPlayerName CPlayerName::fromStored(const std::uint8_t* bytes, std::size_t size) {
  CPlayerName name;
  if (!bytes) return name;
  const auto* text = reinterpret_cast<const char*>(bytes);
  name.text_.assign(text, strnlen(text, std::min(size, kMaxBytes)));
  return name;
}

// The field starts as zeros, so what follows a short name is zero and equal names give equal
// fields.
CPlayerName::Field CPlayerName::field() const {
  Field out{};
  std::memcpy(out.data(), text_.data(), std::min(text_.size(), kMaxBytes));
  return out;
}

// Eight bytes of header, then each entry's score and name field; entry i starts at 8 + i * (4 +
// kNameBytes). decodeRecords walks the same offsets, so the two change together.
std::array<std::uint8_t, kRecordTableBytes> encodeRecords(const CRecordTable& table) {
  std::array<std::uint8_t, kRecordTableBytes> out{};
  putInt32(&out[0], table.count);
  putInt32(&out[4], table.highlight);
  std::uint8_t* at = &out[8];
  for (const CRecordEntry& entry : table.entries) {
    putInt32(at, entry.score);
    std::memcpy(at + 4, entry.nameField.data(), kNameBytes);
    at += 4 + kNameBytes;
  }
  return out;
}

// Works like decodeOptions for a short value, but ignores surplus bytes instead of refusing them.
// Nothing is checked for range here; loadRecordsFrom does that before the numbers are used.
void decodeRecords(const std::uint8_t* bytes, std::size_t size, CRecordTable& table) {
  std::array<std::uint8_t, kRecordTableBytes> in = encodeRecords(table);
  if (bytes && size) std::memcpy(in.data(), bytes, std::min(size, in.size()));
  table.count = getInt32(&in[0]);
  table.highlight = getInt32(&in[4]);
  const std::uint8_t* at = &in[8];
  for (CRecordEntry& entry : table.entries) {
    entry.score = getInt32(at);
    std::memcpy(entry.nameField.data(), at + 4, kNameBytes);
    at += 4 + kNameBytes;
  }
}

void CRecordTable::loadRecordsFrom(const void* stored, std::size_t size) {
  // A shorter value fills only its own length; the rest keeps what the caller cleared.
  if (stored) decodeRecords(static_cast<const std::uint8_t*>(stored), size, *this);
  // With nothing stored the old entries no longer count, and the defaults below fill the whole
  // table.
  if (!stored) count = 0;
  // The count comes from the stored bytes and is used as an index, so it is brought into 0 to 12
  // first.
  count = std::clamp(count, 0, kMaxRecords);
  // Ends every name field with a zero, even when the stored bytes had none.
  for (CRecordEntry& entry : entries) entry.nameField[kNameBytes - 1] = 0;
  if (count == kMaxRecords) {
    // -1 stands for no highlighted entry; a stored index outside the table becomes that.
    if (highlight < -1 || highlight >= count) highlight = -1;
    return;
  }
  const CPlayerName player("Player");
  // Tops the table up to twelve. An empty one gets 1200, 1100 and so on down to 100; one with ten
  // entries gets 1200 and 1100, sorted in among its own. While count is below twelve addRecord
  // finds a place and raises it by one, so the loop ends.
  for (std::int32_t s = 1200; count < kMaxRecords; s -= 100) addRecord(s, player);
  // addRecord marked the last default it placed; no default should stay highlighted.
  highlight = -1;
}

// Keeps the entries sorted from the highest score down, with a new score behind its equals: 300
// added to 500, 300, 300, 100 lands at index 3. The search relies on the table being sorted
// already.
bool CRecordTable::addRecord(std::int32_t score, const CPlayerName& name) {
  count = std::clamp(count, 0, kMaxRecords);
  std::int32_t j = 0;
  while (j < count && entries[j].score >= score) ++j;
  highlight = -1;
  // Twelve scores at least as high leave no place. The entries stay as they were, but the
  // highlight is already cleared.
  if (j >= kMaxRecords) return false;
  // The entry at index 11 of a full table falls out.
  for (std::int32_t i = std::min(count, kMaxRecords - 1) - 1; i >= j; --i)
    entries[i + 1] = entries[i];
  entries[j].score = score;
  entries[j].setName(name);
  count = std::min(count + 1, kMaxRecords);
  highlight = j;
  return true;
}

std::array<std::uint8_t, kDisplayBytes> encodeDisplay(const CDisplayOptions& record) {
  std::array<std::uint8_t, kDisplayBytes> bytes{};
  putInt32(bytes.data(), record.smoothEdges ? 1 : 0);
  return bytes;
}

// The size is checked before the bytes are read, so null with size 0 is refused too. On a refusal
// the record keeps what the caller gave it.
bool decodeDisplay(const std::uint8_t* bytes, std::size_t size, CDisplayOptions& record) {
  if (size != kDisplayBytes) return false;
  const std::int32_t flags = getInt32(bytes);
  // Only the lowest bit has a meaning: 0 and 1 pass, while 3 or a negative number is refused
  // rather than half understood.
  if ((flags & ~1) != 0) return false;
  record.smoothEdges = (flags & 1) != 0;
  return true;
}

// Returns the index the score took, or -1 when it took none; a score below 1 is not entered. Equal
// scores rank behind the earlier ones, as in CRecordTable.
int CModeRecordTable::addRecord(std::int32_t score, std::int32_t level, std::int64_t date,
                                const CPlayerName& name) {
  if (score < 1) return -1;
  count = std::clamp(count, 0, kPlaces);
  int j = 0;
  while (j < count && entries[static_cast<std::size_t>(j)].score >= score) ++j;
  if (j >= kPlaces) return -1;
  // Moves entries from the back, so none is overwritten before it is copied: with three entries,
  // room to spare and j at 1, entry 2 goes to 3, then 1 to 2. In a full table the last entry is
  // overwritten.
  for (int i = std::min(count, kPlaces - 1) - 1; i >= j; --i)
    entries[static_cast<std::size_t>(i + 1)] = entries[static_cast<std::size_t>(i)];
  CModeRecord& entry = entries[static_cast<std::size_t>(j)];
  entry.score = score;
  entry.level = level;
  entry.date = date;
  entry.nameField = name.field();
  count = std::min(count + 1, kPlaces);
  return j;
}

// The version comes first so that decodeModeRecords can refuse another layout. Each entry is
// score, level, the date in eight bytes, and the name field at offset 16; unused places are
// written as well, which keeps the size fixed.
std::array<std::uint8_t, kModeRecordTableBytes> encodeModeRecords(const CModeRecordTable& table) {
  std::array<std::uint8_t, kModeRecordTableBytes> out{};
  putInt32(&out[0], static_cast<std::int32_t>(kModeRecordsVersion));
  putInt32(&out[4], table.count);
  std::uint8_t* at = &out[8];
  for (const CModeRecord& entry : table.entries) {
    putInt32(at, entry.score);
    putInt32(at + 4, entry.level);
    putInt64(at + 8, static_cast<std::uint64_t>(entry.date));
    std::memcpy(at + 16, entry.nameField.data(), kNameBytes);
    at += 16 + kNameBytes;
  }
  return out;
}

// Empties the table first, so a refused value leaves no entries behind. The exact size is required
// before any byte is read; the fixed offsets below depend on it.
bool decodeModeRecords(const std::uint8_t* bytes, std::size_t size, CModeRecordTable& table) {
  table = CModeRecordTable{};
  if (!bytes || size != kModeRecordTableBytes ||
      static_cast<std::uint32_t>(getInt32(bytes)) != kModeRecordsVersion)
    return false;
  // The entries are read whatever the count says; the clamp only keeps later loops over count
  // inside the array.
  table.count = std::clamp(getInt32(bytes + 4), 0, CModeRecordTable::kPlaces);
  const std::uint8_t* at = bytes + 8;
  for (CModeRecord& entry : table.entries) {
    entry.score = getInt32(at);
    entry.level = getInt32(at + 4);
    entry.date = static_cast<std::int64_t>(getInt64(at + 8));
    std::memcpy(entry.nameField.data(), at + 16, kNameBytes);
    entry.nameField[kNameBytes - 1] = 0;
    at += 16 + kNameBytes;
  }
  return true;
}

// Counts and totals add up, while bests take the larger: best scores of 500 and 300 give 500, not
// 800.
void CModeStatistics::add(const CModeStatistics& other) {
  gamesPlayed += other.gamesPlayed;
  playedMs += other.playedMs;
  bestScore = std::max(bestScore, other.bestScore);
  totalScore += other.totalScore;
  highestLevel = std::max(highestLevel, other.highestLevel);
  itemsEaten += other.itemsEaten;
  hintsTaken += other.hintsTaken;
  longestChain = std::max(longestChain, other.longestChain);
  bestMove = std::max(bestMove, other.bestMove);
}

// Makes room for the mode when it is new, with zeroed modes in between; a negative mode counts as
// 0. The reference may dangle once a later call grows the vector, so it should not be kept.
CModeStatistics& CStatistics::mode(int mode) {
  const auto index = static_cast<std::size_t>(std::max(mode, 0));
  if (modes.size() <= index) modes.resize(index + 1);
  return modes[index];
}

// Unlike mode(), this does not grow the vector: an unknown or negative mode gives fresh
// statistics. The sign is tested before the converted index is used.
CModeStatistics CStatistics::ofMode(int mode) const {
  const auto index = static_cast<std::size_t>(mode);
  return mode >= 0 && index < modes.size() ? modes[index] : CModeStatistics{};
}

CModeStatistics CStatistics::total() const {
  CModeStatistics sum;
  for (const CModeStatistics& m : modes) sum.add(m);
  return sum;
}

namespace {

// The nine numbers of a mode in their stored order.
template <class Stats, class F>
void eachNumber(Stats& m, F f) {
  // Encoding and decoding both walk this list, eight bytes a number and 72 a mode. Moving, adding
  // or dropping a line changes the stored layout, so kStatisticsVersion has to change with it, and
  // kModeStatisticsBytes with the number of lines.
  f(m.gamesPlayed);
  f(m.playedMs);
  f(m.bestScore);
  f(m.totalScore);
  f(m.highestLevel);
  f(m.itemsEaten);
  f(m.hintsTaken);
  f(m.longestChain);
  f(m.bestMove);
}

}  // namespace

std::vector<std::uint8_t> encodeStatistics(const CStatistics& statistics) {
  // Modes past the limit are left out, because decodeStatistics would refuse the whole value for a
  // larger count.
  const std::size_t modes = std::min(statistics.modes.size(), CStatistics::kMaxModes);
  std::vector<std::uint8_t> out(8 + kModeStatisticsBytes * modes);
  putInt32(&out[0], static_cast<std::int32_t>(kStatisticsVersion));
  putInt32(&out[4], static_cast<std::int32_t>(modes));
  std::uint8_t* at = out.data() + 8;
  for (std::size_t i = 0; i < modes; ++i) {
    eachNumber(statistics.modes[i], [&at](auto value) {
      putInt64(at, static_cast<std::uint64_t>(value));
      at += 8;
    });
  }
  return out;
}

bool decodeStatistics(const std::uint8_t* bytes, std::size_t size, CStatistics& statistics) {
  statistics = CStatistics{};
  if (!bytes || size < 8 || static_cast<std::uint32_t>(getInt32(bytes)) != kStatisticsVersion)
    return false;
  // Read as unsigned, a stored -1 becomes a huge count and fails the limit. The limit is tested
  // before the multiplication and the resize, so a damaged count cannot ask for a large
  // allocation.
  const auto modes = static_cast<std::uint32_t>(getInt32(bytes + 4));
  if (modes > CStatistics::kMaxModes || size != 8 + kModeStatisticsBytes * modes) return false;
  statistics.modes.resize(modes);
  const std::uint8_t* at = bytes + 8;
  for (CModeStatistics& m : statistics.modes) {
    eachNumber(m, [&at](auto& value) {
      value = static_cast<std::remove_reference_t<decltype(value)>>(getInt64(at));
      at += 8;
    });
  }
  return true;
}

namespace store {
namespace {

// Reads, writes and the lock all use this key; changing a part of it leaves the values stored so
// far behind.
const std::vector<std::string> kProgramKey = {"Software", "Quillfox Studios", "Mealgrid"};

Outcome::Kind kindOf(platform::ValueRead::Outcome read) {
  switch (read) {
    case platform::ValueRead::Outcome::Found: return Outcome::Kind::Found;
    case platform::ValueRead::Outcome::Missing: return Outcome::Kind::Missing;
    case platform::ValueRead::Outcome::Unreadable: return Outcome::Kind::Unreadable;
    case platform::ValueRead::Outcome::Damaged: return Outcome::Kind::Damaged;
  }
  // Reached only by a number outside the enumeration; it reads as nothing stored.
  return Outcome::Kind::Missing;
}

Outcome::Kind kindOf(platform::ValueWrite::Outcome write) {
  switch (write) {
    case platform::ValueWrite::Outcome::Written: return Outcome::Kind::Written;
    case platform::ValueWrite::Outcome::Failed: return Outcome::Kind::WriteFailed;
    case platform::ValueWrite::Outcome::Kept: return Outcome::Kind::Kept;
  }
  // An unknown result counts as a failure, so that it is not taken for a finished write.
  return Outcome::Kind::WriteFailed;
}

// A found value longer than the record it fills is of no use to it.
Outcome readUpTo(CSettings& settings, Value value, std::size_t capacity,
                 std::vector<std::uint8_t>& bytes) {
  Outcome read = settings.readBytes(value, bytes);
  if (read.found() && bytes.size() > capacity) {
    // Only the outcome changes; bytes still holds the long value, so callers have to go by the
    // outcome and not by the vector.
    read.kind = Outcome::Kind::Unusable;
    read.reason = "it is longer than " + std::to_string(capacity) + " bytes";
  }
  return read;
}

}  // namespace

// These words are the names in the store, so changing one loses sight of the value stored under
// it. The entry for ModeRecords is only a label: its real names come from modeRecordsName.
const char* storedName(Value value) {
  switch (value) {
    case Value::Options: return "Options";
    case Value::Records: return "Records Info";
    case Value::PlayerName: return "Player Name";
    case Value::SavedGame: return "Data";
    case Value::GameMode: return "Game Mode";
    case Value::Display: return "Display";
    case Value::Motion: return "Motion";
    case Value::ModeRecords: return "Records <mode>";
    case Value::Statistics: return "Statistics";
  }
  return "";
}

// No mode may use the word "Info", since the result would be the name of the Records value.
std::string modeRecordsName(std::string_view modeWord) {
  return "Records " + std::string(modeWord);
}

Outcome CSettings::readBytes(Value value, std::vector<std::uint8_t>& bytes, bool peek) {
  return readNamed(value, storedName(value), bytes, peek);
}

Outcome CSettings::writeBytes(Value value, std::span<const std::uint8_t> bytes) {
  return writeNamed(value, storedName(value), bytes);
}

Outcome CSettings::readNamed(Value value, const std::string& name, std::vector<std::uint8_t>& bytes,
                             bool peek) {
  Outcome out;
  out.value = value;
  bytes.clear();
  // A peek does not ask for the key to be created, so merely looking leaves the store as it was.
  // When the key cannot be opened, the caller gets empty bytes.
  if (!store_.openKey(kProgramKey, !peek)) return out;
  platform::ValueRead read = store_.loadValue(kProgramKey, name);
  out.kind = kindOf(read.outcome);
  out.file = std::move(read.file);
  out.reason = std::move(read.reason);
  if (out.found()) bytes = std::move(read.bytes);
  return out;
}

Outcome CSettings::writeNamed(Value value, const std::string& name,
                              std::span<const std::uint8_t> bytes) {
  // A key that cannot be made makes the write fail below, with the folder named.
  store_.openKey(kProgramKey, true);
  platform::ValueWrite write =
      store_.storeValue(kProgramKey, name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return {value, kindOf(write.outcome), std::move(write.file), std::move(write.reason)};
}

Outcome CSettings::readOptions(COptions& record) {
  std::vector<std::uint8_t> bytes;
  Outcome read = readUpTo(*this, Value::Options, kOptionsBytes, bytes);
  // On this early return the record keeps the caller's values, which is how defaults survive a
  // missing or overlong value.
  if (!read.found() || !decodeOptions(bytes.data(), bytes.size(), record)) return read;
  // Any stored number reaches the volume curve and the sliders; they know 0 to 100.
  record.musicVolume = std::clamp(record.musicVolume, 0, 100);
  // A stored 250 becomes 100 and a stored -5 becomes 0.
  record.soundVolume = std::clamp(record.soundVolume, 0, 100);
  return read;
}

Outcome CSettings::writeOptions(const COptions& record) {
  return writeBytes(Value::Options, encodeOptions(record));
}

Outcome CSettings::loadRecords(CRecordTable& table) {
  std::vector<std::uint8_t> bytes;
  Outcome read = readUpTo(*this, Value::Records, kRecordTableBytes, bytes);
  // A missing or unusable value goes in as null, which yields the default entries; the table comes
  // out full whatever the outcome says.
  table.loadRecordsFrom(read.found() ? bytes.data() : nullptr, bytes.size());
  return read;
}

Outcome CSettings::saveRecords(const CRecordTable& table) {
  return writeBytes(Value::Records, encodeRecords(table));
}

Outcome CSettings::readPlayerName(CPlayerName& name) {
  std::vector<std::uint8_t> bytes;
  Outcome read = readUpTo(*this, Value::PlayerName, kNameBytes, bytes);
  // Falls back on the name that writePlayerName could not store, so it lasts for the life of this
  // object. A readable stored name goes first.
  name = read.found() ? CPlayerName::fromStored(bytes.data(), bytes.size()) : unsavedName_;
  return read;
}

Outcome CSettings::writePlayerName(const CPlayerName& name) {
  Outcome written = writeBytes(Value::PlayerName, name.field());
  unsavedName_ = written.written() ? CPlayerName() : name;
  return written;
}

// Sets mode to 0 first, so it holds a valid mode whatever the outcome. Only a four-byte value from
// 0 to 3 is taken; a stored 4, or five bytes, is reported as unusable.
Outcome CSettings::readLastMode(std::int32_t& mode) {
  mode = 0;
  std::vector<std::uint8_t> bytes;
  Outcome read = readBytes(Value::GameMode, bytes, true);
  if (!read.found()) return read;
  if (bytes.size() == 4) {
    const std::int32_t stored = getInt32(bytes.data());
    if (stored >= 0 && stored <= 3) {
      mode = stored;
      return read;
    }
  }
  read.kind = Outcome::Kind::Unusable;
  read.reason = "it holds no mode";
  return read;
}

// Writes the number unchecked; a new mode above 3 also needs the range in readLastMode widened, or
// it will not be read back.
Outcome CSettings::writeLastMode(std::int32_t mode) {
  std::uint8_t bytes[4];
  putInt32(bytes, mode);
  return writeBytes(Value::GameMode, bytes);
}

Outcome CSettings::readDisplay(CDisplayOptions& record) {
  record = CDisplayOptions{};
  std::vector<std::uint8_t> bytes;
  Outcome read = readBytes(Value::Display, bytes, true);
  // decodeDisplay leaves the record alone when it refuses, so the defaults set above stand beside
  // the unusable outcome.
  if (!read.found() || decodeDisplay(bytes.data(), bytes.size(), record)) return read;
  read.kind = Outcome::Kind::Unusable;
  read.reason = "it holds no display settings";
  return read;
}

Outcome CSettings::writeDisplay(const CDisplayOptions& record) {
  return writeBytes(Value::Display, encodeDisplay(record));
}

Outcome CSettings::readReducedMotion(bool& on) {
  on = false;
  std::vector<std::uint8_t> bytes;
  Outcome read = readBytes(Value::Motion, bytes, true);
  if (!read.found()) return read;
  if (bytes.size() == 4) {
    const std::int32_t stored = getInt32(bytes.data());
    // Other numbers are reported rather than taken as on, and leave the setting off.
    if (stored == 0 || stored == 1) {
      on = stored == 1;
      return read;
    }
  }
  read.kind = Outcome::Kind::Unusable;
  read.reason = "it holds neither 0 nor 1";
  return read;
}

Outcome CSettings::writeReducedMotion(bool on) {
  std::uint8_t bytes[4];
  putInt32(bytes, on ? 1 : 0);
  return writeBytes(Value::Motion, bytes);
}

Outcome CSettings::loadModeRecords(std::string_view modeWord, CModeRecordTable& table) {
  table = CModeRecordTable{};
  std::vector<std::uint8_t> bytes;
  const std::string name = modeRecordsName(modeWord);
  Outcome read = readNamed(Value::ModeRecords, name, bytes, false);
  if (read.found() && !decodeModeRecords(bytes.data(), bytes.size(), table)) {
    read.kind = Outcome::Kind::Unusable;
    // Names the value in full, since storedName has just one label for the tables of all modes.
    read.reason =
        "\"" + name + "\" is not a records table of layout " + std::to_string(kModeRecordsVersion);
  }
  return read;
}

Outcome CSettings::saveModeRecords(std::string_view modeWord, const CModeRecordTable& table) {
  return writeNamed(Value::ModeRecords, modeRecordsName(modeWord), encodeModeRecords(table));
}

Outcome CSettings::loadStatistics(CStatistics& statistics) {
  statistics = CStatistics{};
  std::vector<std::uint8_t> bytes;
  Outcome read = readBytes(Value::Statistics, bytes);
  // No length limit is needed beforehand, as decodeStatistics demands the exact size for its
  // count; on a refusal it leaves the statistics empty.
  if (read.found() && !decodeStatistics(bytes.data(), bytes.size(), statistics)) {
    read.kind = Outcome::Kind::Unusable;
    read.reason = "it is not statistics of layout " + std::to_string(kStatisticsVersion);
  }
  return read;
}

Outcome CSettings::saveStatistics(const CStatistics& statistics) {
  return writeBytes(Value::Statistics, encodeStatistics(statistics));
}

platform::KeyLock CSettings::lock() {
  // The key has to exist before it can be locked; when it cannot be made, the caller learns that
  // no lock is possible, which differs from one held elsewhere.
  if (!store_.openKey(kProgramKey, true)) return platform::KeyLock::Unavailable;
  return store_.lockKey(kProgramKey);
}

// runGame calls this on its way out even when the lock was not obtained or was already released
// after a failed start, so unlockKey has to accept a call with no lock held.
void CSettings::unlock() { store_.unlockKey(); }

}  // namespace store
