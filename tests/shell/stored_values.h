// SPDX-License-Identifier: GPL-3.0-or-later
// The stored values of the current platform (withStore's, or the running program's), for tests
// to lay them out as earlier runs left them and to read what a run left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "store/settings.h"

namespace storedValues {

inline store::CSettings settings() { return store::CSettings(platform::current()->settings()); }

inline bool writePlayerName(std::string_view name) {
  return settings().writePlayerName(CPlayerName(name)).written();
}
inline std::string readPlayerName() {
  CPlayerName name;
  (void)settings().readPlayerName(name);
  return name.text();
}
inline bool writeOptions(const COptions& options) {
  return settings().writeOptions(options).written();
}
inline bool readOptions(COptions& options) { return settings().readOptions(options).found(); }
inline CRecordTable loadRecords() {
  CRecordTable table;
  (void)settings().loadRecords(table);
  return table;
}
inline bool saveRecords(const CRecordTable& table) {
  return settings().saveRecords(table).written();
}
inline std::int32_t readLastMode() {
  std::int32_t mode = 0;
  (void)settings().readLastMode(mode);
  return mode;
}
// The bytes when the value is found; creates nothing.
inline std::optional<std::vector<std::uint8_t>> peek(store::Value value) {
  std::vector<std::uint8_t> bytes;
  if (!settings().readBytes(value, bytes, true).found()) return std::nullopt;
  return bytes;
}
inline bool setValue(store::Value value, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return settings().writeBytes(value, {bytes, size}).written();
}

}  // namespace storedValues
