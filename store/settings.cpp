#include "store/settings.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

bool queryValue(const char* name, void* buffer, std::size_t capacity, std::size_t* size) {
  if (!name) return false;
  platform::SettingsStore& settings = settingsStore();
  if (!settings.openKey(kProgramKey, true)) return false;
  const auto value = settings.readValue(kProgramKey, name);
  if (!value || value->size() > capacity) return false;
  if (!value->empty()) std::memcpy(buffer, value->data(), value->size());
  if (size) *size = value->size();
  return true;
}

bool setValue(const char* name, const void* data, std::size_t size) {
  if (!name || (!data && size)) return false;
  platform::SettingsStore& settings = settingsStore();
  if (!settings.openKey(kProgramKey, true)) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return settings.writeValue(kProgramKey, name, std::vector<std::uint8_t>(bytes, bytes + size));
}

std::optional<std::vector<std::uint8_t>> peekValue(const char* name) {
  if (!name) return {};
  platform::SettingsStore& settings = settingsStore();
  if (!settings.openKey(kProgramKey, false)) return {};
  return settings.readValue(kProgramKey, name);
}

}  // namespace store

bool readOptions(COptions& record) {
  return store::queryValue("Options", &record, sizeof record);
}

void writeOptions(const COptions& record) { store::setValue("Options", &record, sizeof record); }

namespace {

constexpr std::int32_t kMaxRecords = 12;
constexpr std::size_t kNameBytes = sizeof(CRecordEntry::name);

void storeName(char (&target)[kNameBytes], const char* name) {
  std::memset(target, 0, kNameBytes);
  if (name) std::memcpy(target, name, strnlen(name, kNameBytes - 1));
}

}  // namespace

void CRecordTable::loadRecords() {
  std::size_t size = 0;
  const bool found = store::queryValue("Records Info", this, sizeof *this, &size);
  loadRecordsFrom(found ? this : nullptr, size);
}

void CRecordTable::loadRecordsFrom(const void* stored, std::size_t size) {
  // A shorter value fills only its own length; the rest keeps what the caller cleared.
  if (stored && stored != this) std::memcpy(this, stored, std::min(size, sizeof *this));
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
  for (std::int32_t i = std::min(count, kMaxRecords - 1) - 1; i >= j; --i) entries[i + 1] = entries[i];
  entries[j].score = score;
  storeName(entries[j].name, name);
  count = std::min(count + 1, kMaxRecords);
  highlight = j;
  return true;
}

void CRecordTable::saveRecords() const { store::setValue("Records Info", this, sizeof *this); }

void readPlayerName(char* buffer) {
  if (!buffer) return;
  std::size_t size = 0;
  if (!store::queryValue("Player Name", buffer, kNameBytes, &size)) {
    buffer[0] = 0;
    return;
  }
  // A name is at most 63 characters, whatever the stored bytes hold.
  buffer[std::min(size, kNameBytes - 1)] = 0;
}

void writePlayerName(const char* name) {
  char bytes[kNameBytes];
  storeName(bytes, name);
  store::setValue("Player Name", bytes, sizeof bytes);
}
