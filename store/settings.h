// SPDX-License-Identifier: GPL-3.0-or-later
// The settings and records store: the options, the records table, the player name, the last
// mode chosen, the saved game, the records of each mode and the statistics, each a binary value of
// the program key Software / Quillfox Studios / Mealgrid. Nothing is cached: every operation opens
// the key path, reads or writes one value, closes it. The store reports what it found; it shows and
// prints nothing, and whether the player is told is its caller's decision.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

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

// "Display", 4 bytes: a 32-bit little-endian number whose bit 0 is set for smooth edges and
// whose other bits are 0. A value of its own, so that "Options" keeps the 12 bytes every earlier
// version wrote and read (two of them kept as read, whatever they hold).
struct CDisplayOptions {
  bool smoothEdges = true;
};
inline constexpr std::size_t kDisplayBytes = 4;

std::array<std::uint8_t, kDisplayBytes> encodeDisplay(const CDisplayOptions& record);
// False, with the record untouched, unless the bytes are 4 and only bit 0 may be set.
bool decodeDisplay(const std::uint8_t* bytes, std::size_t size, CDisplayOptions& record);

// The player's name from the entry box to the stored bytes: at most 63 bytes, so that it fits a
// 64-byte field with its terminating zero.
class CPlayerName {
 public:
  static constexpr std::size_t kMaxBytes = 63;
  // The 64 bytes of "Player Name" and of a record entry's name: the name, then zeros.
  static constexpr std::size_t kFieldBytes = kMaxBytes + 1;
  using Field = std::array<std::uint8_t, kFieldBytes>;

  CPlayerName() = default;
  // Text the player typed, cut to 63 bytes between two UTF-8 characters.
  explicit CPlayerName(std::string_view text);
  // Stored bytes as they are, up to the first zero and at most 63 of them.
  static CPlayerName fromStored(const std::uint8_t* bytes, std::size_t size);

  Field field() const;
  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  friend bool operator==(const CPlayerName&, const CPlayerName&) = default;

 private:
  std::string text_;
};

struct CRecordEntry {
  std::int32_t score = 0;
  // Kept as stored, bytes after the name's end included, so that a table read and saved again
  // is written back byte for byte.
  CPlayerName::Field nameField{};

  CPlayerName name() const { return CPlayerName::fromStored(nameField.data(), nameField.size()); }
  void setName(const CPlayerName& name) { nameField = name.field(); }
};

// "Records Info", 824 bytes, stored whole: the count and the highlight, then twelve entries of a
// score and a 64-byte name, numbers as 32-bit little-endian.
struct CRecordTable {
  std::int32_t count = 0;
  std::int32_t highlight = -1;
  CRecordEntry entries[12];

  // The stored table from its bytes (count clamped to 0..12, a highlight outside the entries in
  // use dropped, every name cut to 63 bytes) filled up with the default entries; stored is null
  // when there is no usable value.
  void loadRecordsFrom(const void* stored, std::size_t size);
  bool addRecord(std::int32_t score, const CPlayerName& name);
};
inline constexpr std::size_t kRecordTableBytes = 824;

std::array<std::uint8_t, kRecordTableBytes> encodeRecords(const CRecordTable& table);
// The table's encoding with the first min(size, 824) stored bytes laid over it, decoded back.
void decodeRecords(const std::uint8_t* bytes, std::size_t size, CRecordTable& table);

// One result of a mode's records table. level is the level reached as shown (from 1); date is
// when the game ended, in seconds since 1970 (UTC).
struct CModeRecord {
  std::int32_t score = 0;
  std::int32_t level = 0;
  std::int64_t date = 0;
  CPlayerName::Field nameField{};

  CPlayerName name() const { return CPlayerName::fromStored(nameField.data(), nameField.size()); }
};

// "Records <mode>", 968 bytes: the table of one mode, begun empty (no made-up entries).
//   0  layout version, 32-bit little-endian (1)
//   4  entries in use, 0 to 12
//   8  twelve entries of 80 bytes: score (32-bit), level (32-bit), date (64-bit), name (64 bytes)
struct CModeRecordTable {
  static constexpr int kPlaces = 12;
  std::int32_t count = 0;
  std::array<CModeRecord, kPlaces> entries{};

  // Enters a result below every entry at least as good (a tie goes below the older entry);
  // the index it took, or -1 when it takes no place (twelve as good or better, or no points).
  int addRecord(std::int32_t score, std::int32_t level, std::int64_t date, const CPlayerName& name);
  // The best score in the table, 0 when it is empty.
  std::int32_t best() const { return count > 0 ? entries[0].score : 0; }
};
inline constexpr std::uint32_t kModeRecordsVersion = 1;
inline constexpr std::size_t kModeRecordTableBytes = 968;

std::array<std::uint8_t, kModeRecordTableBytes> encodeModeRecords(const CModeRecordTable& table);
// False, with the table emptied, when the bytes are not a table of this layout and version; the
// count is clamped to 0..12 and every name ends within its 64 bytes.
bool decodeModeRecords(const std::uint8_t* bytes, std::size_t size, CModeRecordTable& table);

// What the games of one mode came to. Counters only grow; best and highest values are maxima.
struct CModeStatistics {
  std::uint64_t gamesPlayed = 0;  // finished games
  std::uint64_t playedMs = 0;     // time in play, pauses and dialogs not counted
  std::int64_t bestScore = 0;     // of a finished game
  std::uint64_t totalScore = 0;   // of the finished games, for the average
  std::int64_t highestLevel = 0;  // as shown, from 1
  std::uint64_t itemsEaten = 0;
  std::uint64_t hintsTaken = 0;
  std::int64_t longestChain = 0;  // cascades in one move
  std::int64_t bestMove = 0;      // the points of one move, its cascades together

  // Counters summed, best and highest values the greater of the two.
  void add(const CModeStatistics& other);
  // Rounded down; 0 before the first finished game.
  std::uint64_t averageScore() const { return gamesPlayed ? totalScore / gamesPlayed : 0; }
  friend bool operator==(const CModeStatistics&, const CModeStatistics&) = default;
};

// "Statistics", 8 + 72 bytes per mode, numbers little-endian:
//   0  layout version, 32-bit (1)
//   4  modes stored, 32-bit (at most kMaxModes)
//   8  per mode in the modes' order, nine 64-bit numbers in the order of CModeStatistics
// A mode added later than the value was written reads as nothing played yet.
struct CStatistics {
  static constexpr std::size_t kMaxModes = 32;
  std::vector<CModeStatistics> modes;

  // The mode's numbers, made (empty) when the value holds none for it yet.
  CModeStatistics& mode(int mode);
  CModeStatistics ofMode(int mode) const;
  // Every mode's numbers together.
  CModeStatistics total() const;
};
inline constexpr std::uint32_t kStatisticsVersion = 1;
inline constexpr std::size_t kModeStatisticsBytes = 72;

std::vector<std::uint8_t> encodeStatistics(const CStatistics& statistics);
// False, with nothing counted, when the bytes are not statistics of this layout and version.
bool decodeStatistics(const std::uint8_t* bytes, std::size_t size, CStatistics& statistics);

namespace store {

// The values of the program key.
enum class Value : std::uint8_t {
  Options,      // "Options"
  Records,      // "Records Info"
  PlayerName,   // "Player Name"
  SavedGame,    // "Data"
  GameMode,     // "Game Mode": the mode last chosen for a new game
  Display,      // "Display": how the frame is shown (smooth edges)
  Motion,       // "Motion": reduced motion, on or off
  ModeRecords,  // "Records <mode>": one per mode, named by the mode's stored word
  Statistics,   // "Statistics"
};
// The name the value is stored under; "Records <mode>" for the mode records.
const char* storedName(Value value);
// The name one mode's records table is stored under.
std::string modeRecordsName(std::string_view modeWord);

// What one read or write of a value came to.
struct [[nodiscard]] Outcome {
  enum class Kind : std::uint8_t {
    Found,
    Missing,
    // It exists but cannot be read (file, reason); it is left as it is for the rest of the run.
    Unreadable,
    // It did not hold an intact value and was moved aside as "<file>.damaged"; the default
    // stands for it.
    Damaged,
    // It was read whole but holds nothing the game can use (too long, a mode that is none); the
    // default stands for it.
    Unusable,
    Written,
    // Not written (file, reason); what was stored before is kept.
    WriteFailed,
    // Not written because the value could not be read in this run and may be good.
    Kept,
  };
  Value value = Value::Options;
  Kind kind = Kind::Missing;
  std::string file;
  std::string reason;

  bool found() const { return kind == Kind::Found; }
  bool written() const { return kind == Kind::Written; }
};

// The stored values over a settings store, which it borrows. It keeps no state but the name a
// player gave that could not be stored: that stands for the stored one for as long as the object
// lives (one run), or the name entry would ask for it before every game and the records would
// lose it.
class CSettings {
 public:
  explicit CSettings(platform::SettingsStore& store) : store_(store) {}
  CSettings(const CSettings&) = delete;
  CSettings& operator=(const CSettings&) = delete;

  // The record keeps what the caller put in it unless "Options" is found with at most 12 bytes;
  // the volumes read are clamped to 0..100.
  [[nodiscard]] Outcome readOptions(COptions& record);
  [[nodiscard]] Outcome writeOptions(const COptions& record);

  // The table is always filled: with the stored entries when usable, else the defaults.
  [[nodiscard]] Outcome loadRecords(CRecordTable& table);
  [[nodiscard]] Outcome saveRecords(const CRecordTable& table);

  // The empty name when none is stored (or the name that could not be stored in this run).
  [[nodiscard]] Outcome readPlayerName(CPlayerName& name);
  [[nodiscard]] Outcome writePlayerName(const CPlayerName& name);

  // A 32-bit little-endian number 0 (Classic), 1 (Timed), 2 (Covered) or 3 (Relaxed); Classic
  // when missing, unreadable or holding no mode (Unusable).
  [[nodiscard]] Outcome readLastMode(std::int32_t& mode);
  [[nodiscard]] Outcome writeLastMode(std::int32_t mode);

  // Smooth edges on when missing, unreadable, damaged or holding what no version wrote
  // (Unusable); the record is set either way.
  [[nodiscard]] Outcome readDisplay(CDisplayOptions& record);
  [[nodiscard]] Outcome writeDisplay(const CDisplayOptions& record);
  // A 32-bit little-endian number, 1 for reduced motion and 0 for full motion; off when
  // missing, unreadable or holding anything else (Unusable).
  [[nodiscard]] Outcome readReducedMotion(bool& on);
  [[nodiscard]] Outcome writeReducedMotion(bool on);
  // An empty table when there is none usable (missing, damaged, unreadable, another layout).
  [[nodiscard]] Outcome loadModeRecords(std::string_view modeWord, CModeRecordTable& table);
  [[nodiscard]] Outcome saveModeRecords(std::string_view modeWord, const CModeRecordTable& table);

  // Nothing counted when there are none usable.
  [[nodiscard]] Outcome loadStatistics(CStatistics& statistics);
  [[nodiscard]] Outcome saveStatistics(const CStatistics& statistics);

  // A value's bytes as stored, for those the store has no record of its own for (the saved
  // game). Creates the missing keys of the path on the way unless peek, which creates nothing.
  [[nodiscard]] Outcome readBytes(Value value, std::vector<std::uint8_t>& bytes, bool peek = false);
  [[nodiscard]] Outcome writeBytes(Value value, std::span<const std::uint8_t> bytes);

  // One game per settings folder: the program key's lock, held until unlock.
  platform::KeyLock lock();
  void unlock();

 private:
  Outcome readNamed(Value value, const std::string& name, std::vector<std::uint8_t>& bytes,
                    bool peek);
  Outcome writeNamed(Value value, const std::string& name, std::span<const std::uint8_t> bytes);

  platform::SettingsStore& store_;
  CPlayerName unsavedName_;
};

}  // namespace store
