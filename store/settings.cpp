#include "store/settings.h"

#include <libintl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/file_settings.h"
#include "platform/platform.h"

namespace store {
namespace {

const std::vector<std::string> kProgramKey = {"Software", "Quillfox Studios", "Mealgrid"};

platform::SettingsStore& settingsStore() {
  if (platform::Platform* p = platform::current()) return p->settings();
  static platform::FileSettingsStore fallback;
  return fallback;
}

// How the player is told about a value.
struct ValueWords {
  const char* name;
  const char* read;   // Mealgrid cannot read ...
  const char* saved;  // Mealgrid could not save ...
  bool plural;
};
constexpr ValueWords kValueWords[] = {
    {"Options", "its options", "its options", true},
    {"Records Info", "its records", "its records", true},
    {"Player Name", "its player name", "the player name", false},
    {"Data", "its saved game", "the game in progress", false},
};

ValueWords wordsFor(const std::string& name) {
  for (const ValueWords& words : kValueWords)
    if (name == words.name) return words;
  return {"", "its settings", "its settings", true};
}

// What the player was told in this run, and the last write of each value with its reason.
std::mutex theReportMutex;
std::set<std::string> theToldUnreadable;
std::set<std::string> theToldWriteFailure;
std::map<std::string, platform::ValueWrite> theLastWrite;

// A name the player gave that could not be stored: it stands for the stored one for the rest of
// the run, or the name entry would ask for it before every game and the records would lose it.
std::mutex theUnsavedNameMutex;
std::string theUnsavedName;

// A message box while a platform is set (it writes the text to standard error too).
void tell(const std::string& text) {
  if (platform::Platform* p = platform::current()) {
    p->messageBox("Mealgrid", text);
  } else {
    std::fprintf(stderr, "mealgrid: %s\n", text.c_str());
  }
}

void noteRead(const std::string& name, const platform::ValueRead& read) {
  if (read.outcome != platform::ValueRead::Outcome::Unreadable) return;
  {
    const std::lock_guard<std::mutex> lock(theReportMutex);
    if (!theToldUnreadable.insert(name).second) return;
  }
  const ValueWords words = wordsFor(name);
  // Lines of their own: a message box does not wrap, and a path is long.
  tell(std::string("Mealgrid cannot read ") + words.read + "\n(" + read.file + ": " + read.reason +
       ").\n" + (words.plural ? "They are left as they are" : "It is left as it is") +
       " and will not be changed in this run.");
}

platform::ValueRead readProgramValue(const char* name, bool create) {
  platform::SettingsStore& settings = settingsStore();
  if (!settings.openKey(kProgramKey, create)) return {};
  platform::ValueRead read = settings.loadValue(kProgramKey, name);
  noteRead(name, read);
  return read;
}

}  // namespace

bool queryValue(const char* name, void* buffer, std::size_t capacity, std::size_t* size) {
  if (!name) return false;
  const platform::ValueRead read = readProgramValue(name, true);
  if (read.outcome != platform::ValueRead::Outcome::Found || read.bytes.size() > capacity)
    return false;
  if (!read.bytes.empty()) std::memcpy(buffer, read.bytes.data(), read.bytes.size());
  if (size) *size = read.bytes.size();
  return true;
}

bool setValue(const char* name, const void* data, std::size_t size) {
  if (!name || (!data && size)) return false;
  platform::SettingsStore& settings = settingsStore();
  // A key that cannot be made makes the write fail below, with the folder named.
  settings.openKey(kProgramKey, true);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  platform::ValueWrite result =
      settings.storeValue(kProgramKey, name, std::vector<std::uint8_t>(bytes, bytes + size));
  const bool written = result.outcome == platform::ValueWrite::Outcome::Written;
  const std::lock_guard<std::mutex> lock(theReportMutex);
  theLastWrite[name] = std::move(result);
  return written;
}

std::optional<std::vector<std::uint8_t>> peekValue(const char* name) {
  if (!name) return {};
  platform::ValueRead read = readProgramValue(name, false);
  if (read.outcome != platform::ValueRead::Outcome::Found) return {};
  return std::move(read.bytes);
}

platform::KeyLock lockProgramKey() {
  platform::SettingsStore& settings = settingsStore();
  if (!settings.openKey(kProgramKey, true)) return platform::KeyLock::Unavailable;
  return settings.lockKey(kProgramKey);
}

void unlockProgramKey() { settingsStore().unlockKey(); }

void startRun() {
  const std::lock_guard<std::mutex> lock(theReportMutex);
  theToldUnreadable.clear();
  theToldWriteFailure.clear();
  theLastWrite.clear();
  const std::lock_guard<std::mutex> nameLock(theUnsavedNameMutex);
  theUnsavedName.clear();
}

}  // namespace store

namespace {

void putInt32(std::uint8_t* out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int32_t getInt32(const std::uint8_t* in) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<std::int32_t>(v);
}

}  // namespace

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

bool readOptions(COptions& record) {
  std::uint8_t bytes[kOptionsBytes];
  std::size_t size = 0;
  if (!store::queryValue("Options", bytes, sizeof bytes, &size)) return false;
  if (!decodeOptions(bytes, size, record)) return false;
  // Any stored number reaches the volume curve and the sliders; they know 0 to 100.
  record.musicVolume = std::clamp(record.musicVolume, 0, 100);
  record.soundVolume = std::clamp(record.soundVolume, 0, 100);
  return true;
}

bool writeOptions(const COptions& record) {
  const auto bytes = encodeOptions(record);
  return store::setValue("Options", bytes.data(), bytes.size());
}

namespace {

constexpr std::int32_t kMaxRecords = 12;
constexpr std::size_t kNameBytes = sizeof(CRecordEntry::name);

void storeName(char (&target)[kNameBytes], const char* name) {
  std::memset(target, 0, kNameBytes);
  if (name) std::memcpy(target, name, strnlen(name, kNameBytes - 1));
}

}  // namespace

std::array<std::uint8_t, kRecordTableBytes> encodeRecords(const CRecordTable& table) {
  std::array<std::uint8_t, kRecordTableBytes> out{};
  putInt32(&out[0], table.count);
  putInt32(&out[4], table.highlight);
  std::uint8_t* at = &out[8];
  for (const CRecordEntry& entry : table.entries) {
    putInt32(at, entry.score);
    std::memcpy(at + 4, entry.name, kNameBytes);
    at += 4 + kNameBytes;
  }
  return out;
}

void decodeRecords(const std::uint8_t* bytes, std::size_t size, CRecordTable& table) {
  std::array<std::uint8_t, kRecordTableBytes> in = encodeRecords(table);
  if (bytes && size) std::memcpy(in.data(), bytes, std::min(size, in.size()));
  table.count = getInt32(&in[0]);
  table.highlight = getInt32(&in[4]);
  const std::uint8_t* at = &in[8];
  for (CRecordEntry& entry : table.entries) {
    entry.score = getInt32(at);
    std::memcpy(entry.name, at + 4, kNameBytes);
    at += 4 + kNameBytes;
  }
}

void CRecordTable::loadRecords() {
  std::uint8_t bytes[kRecordTableBytes];
  std::size_t size = 0;
  const bool found = store::queryValue("Records Info", bytes, sizeof bytes, &size);
  loadRecordsFrom(found ? bytes : nullptr, size);
}

void CRecordTable::loadRecordsFrom(const void* stored, std::size_t size) {
  // A shorter value fills only its own length; the rest keeps what the caller cleared.
  if (stored) decodeRecords(static_cast<const std::uint8_t*>(stored), size, *this);
  if (!stored) count = 0;
  count = std::clamp(count, 0, kMaxRecords);
  for (CRecordEntry& entry : entries) entry.name[kNameBytes - 1] = 0;
  if (count == kMaxRecords) {
    if (highlight < -1 || highlight >= count) highlight = -1;
    return;
  }
  for (std::int32_t s = 1200; count < kMaxRecords; s -= 100) addRecord(s, "Player");
  highlight = -1;
}

bool CRecordTable::addRecord(std::int32_t score, const char* name) {
  count = std::clamp(count, 0, kMaxRecords);
  std::int32_t j = 0;
  while (j < count && entries[j].score >= score) ++j;
  highlight = -1;
  if (j >= kMaxRecords) return false;
  // The entry at index 11 of a full table falls out.
  for (std::int32_t i = std::min(count, kMaxRecords - 1) - 1; i >= j; --i)
    entries[i + 1] = entries[i];
  entries[j].score = score;
  storeName(entries[j].name, name);
  count = std::min(count + 1, kMaxRecords);
  highlight = j;
  return true;
}

bool CRecordTable::saveRecords() const {
  const auto bytes = encodeRecords(*this);
  return store::setValue("Records Info", bytes.data(), bytes.size());
}

void readPlayerName(char* buffer) {
  if (!buffer) return;
  std::size_t size = 0;
  if (!store::queryValue("Player Name", buffer, kNameBytes, &size)) {
    const std::lock_guard<std::mutex> lock(store::theUnsavedNameMutex);
    std::memcpy(buffer, store::theUnsavedName.c_str(), store::theUnsavedName.size() + 1);
    return;
  }
  // A name is at most 63 characters, whatever the stored bytes hold.
  buffer[std::min(size, kNameBytes - 1)] = 0;
}

bool writePlayerName(const char* name) {
  char bytes[kNameBytes];
  storeName(bytes, name);
  const bool written = store::setValue("Player Name", bytes, sizeof bytes);
  const std::lock_guard<std::mutex> lock(store::theUnsavedNameMutex);
  store::theUnsavedName = written ? "" : bytes;
  return written;
}

void reportWriteFailure(const char* value) {
  const std::string name = value ? value : "";
  platform::ValueWrite last;
  {
    const std::lock_guard<std::mutex> lock(store::theReportMutex);
    if (const auto it = store::theLastWrite.find(name); it != store::theLastWrite.end())
      last = it->second;
    // A value kept because it could not be read was named when it was read.
    if (last.outcome == platform::ValueWrite::Outcome::Kept) return;
    if (!store::theToldWriteFailure.insert(name).second) return;
  }
  const store::ValueWords words = store::wordsFor(name);
  std::string where = last.file.empty() ? std::string() : last.file + ": ";
  const std::string why = last.reason.empty() ? "it could not be written" : last.reason;
  store::tell(std::string("Mealgrid could not save ") + words.saved + "\n(" + where + why +
              ").\nWhat was stored before is kept.");
}

std::int32_t readLastMode() {
  const auto stored = store::peekValue("Game Mode");
  if (!stored) return 0;
  if (stored->size() == 4) {
    const std::int32_t mode = getInt32(stored->data());
    if (mode >= 0 && mode <= 2) return mode;
  }
  static bool said = false;
  if (!said)
    std::fprintf(stderr,
                 "mealgrid: the stored value \"Game Mode\" holds no mode; Classic is offered\n");
  said = true;
  return 0;
}

bool writeLastMode(std::int32_t mode) {
  std::uint8_t bytes[4];
  putInt32(bytes, mode);
  return store::setValue("Game Mode", bytes, sizeof bytes);
}
