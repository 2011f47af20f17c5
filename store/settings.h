// The settings and records store: the options, the records table, the player name and the
// saved game, each a binary value of the program key Software / Quillfox Studios / Mealgrid.
// Nothing is cached: every operation opens the key path, reads or writes one value, closes it.
// The store used is platform::current()->settings() while a platform is set; without one, a
// process-wide file store at the same place ($XDG_CONFIG_HOME, looked up on every call), so the
// puzzle core can be tested without creating a platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace store {

// Reads a value of the program key, creating missing keys of the path on the way.
// Query semantics: fails when the value is missing, unreadable, or longer than capacity;
// on success *size holds the stored length (at most capacity).
bool queryValue(const char* name, void* buffer, std::size_t capacity, std::size_t* size = nullptr);
// Sets a value of the program key (creating the path); false when it could not be written.
bool setValue(const char* name, const void* data, std::size_t size);
// Open-only form: the value's bytes when the program key and the value exist; creates nothing.
std::optional<std::vector<std::uint8_t>> peekValue(const char* name);
// A value that exists but cannot be read is named to the player in a message box, once per value
// and run, and is not written in that run; a damaged one is set aside by the settings store.

// One game per settings folder: the program key's lock, held until unlockProgramKey.
platform::KeyLock lockProgramKey();
void unlockProgramKey();
// A new run: what was said about unreadable values and failed writes may be said again.
void startRun();

}  // namespace store

// "Options", 12 bytes: the two volumes as 32-bit little-endian numbers, then the help and full
// screen flags and two bytes kept as read.
struct COptions {
  std::int32_t musicVolume = 50;
  std::int32_t soundVolume = 50;
  std::uint8_t showHelp = 1;
  std::uint8_t fullScreen = 1;
  std::uint8_t reserved[2] = {0, 0};
};
inline constexpr std::size_t kOptionsBytes = 12;

std::array<std::uint8_t, kOptionsBytes> encodeOptions(const COptions& record);
// The record with the first `size` stored bytes laid over its own encoding (a shorter value
// leaves the rest as it was); false, with the record untouched, when size is over 12.
bool decodeOptions(const std::uint8_t* bytes, std::size_t size, COptions& record);

// False when "Options" is missing, unreadable, longer than 12 bytes, or the program key can be
// neither opened nor created; the record then keeps what the caller put in it. The volumes read
// are clamped to 0..100.
bool readOptions(COptions& record);
// False when the value could not be written; the caller says so.
[[nodiscard]] bool writeOptions(const COptions& record);

struct CRecordEntry {
  std::int32_t score = 0;
  char name[64] = {};
};

// "Records Info", 824 bytes, stored whole: the count and the highlight, then twelve entries of a
// score and a 64-byte name, numbers as 32-bit little-endian.
struct CRecordTable {
  std::int32_t count = 0;
  std::int32_t highlight = -1;
  CRecordEntry entries[12];

  // Reads the stored table (count clamped to 0..12, a highlight outside the entries in use
  // dropped, every name cut to 63 characters) and fills it up with the default entries.
  void loadRecords();
  // loadRecords on stored bytes already read; stored is null when there is no usable value.
  void loadRecordsFrom(const void* stored, std::size_t size);
  // A name of 64 characters or more is cut to 63.
  bool addRecord(std::int32_t score, const char* name);
  // False when the value could not be written; the caller says so.
  [[nodiscard]] bool saveRecords() const;
};
inline constexpr std::size_t kRecordTableBytes = 824;

std::array<std::uint8_t, kRecordTableBytes> encodeRecords(const CRecordTable& table);
// The table's encoding with the first min(size, 824) stored bytes laid over it, decoded back.
void decodeRecords(const std::uint8_t* bytes, std::size_t size, CRecordTable& table);

// buffer: at least 65 bytes; receives the name or the empty name.
void readPlayerName(char* buffer);
// False when the value could not be written; the caller says so.
[[nodiscard]] bool writePlayerName(const char* name);

// Tells the player in a message box (and on standard error) that a value could not be written
// and why, once per value and run, so that a player whose folder went read-only is not told the
// same thing every frame. Silent for a value left alone because it could not be read.
void reportWriteFailure(const char* value);

// "Game Mode", 4 bytes: the mode last chosen for a new game (0 Classic, 1 Timed, 2 Covered), a
// 32-bit little-endian number. Classic when missing or unreadable; a stored value that is no
// mode is said once and read as Classic.
std::int32_t readLastMode();
// False when the value could not be written; the caller says so.
[[nodiscard]] bool writeLastMode(std::int32_t mode);
