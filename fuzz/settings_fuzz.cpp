// SPDX-License-Identifier: GPL-3.0-or-later
// Stored settings come from disk and may be anything: parse them as a value file, then use the
// bytes as the records table the way loading does.
#include <cstddef>
#include <cstdint>

#include "platform/value_file.h"
#include "store/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = platform::parseValueFile(data, size);
  const std::uint8_t* bytes = value ? value->bytes.data() : data;
  const std::size_t length = value ? value->bytes.size() : size;
  CRecordTable table;
  if (length <= sizeof table) {
    table.loadRecordsFrom(bytes, length);
    if (table.count < 0 || table.count > 12) __builtin_trap();
    if (table.highlight < -1 || table.highlight >= table.count) __builtin_trap();
    for (const CRecordEntry& entry : table.entries)
      if (entry.nameField.back() != 0 || entry.name().text().size() > CPlayerName::kMaxBytes)
        __builtin_trap();
    table.addRecord(length > 4 ? static_cast<std::int32_t>(bytes[0] * 40) : 0,
                    table.entries[0].name());
  }
  return 0;
}
