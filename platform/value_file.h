// SPDX-License-Identifier: GPL-3.0-or-later
// The on-disk form of one settings value: a 20-byte header, then the value's bytes.
//   0  magic "MGSV"
//   4  format version (1)
//   5  value type (kBinaryValue; readers do not check it)
//   6  two zero bytes
//   8  length of the bytes, 32-bit little-endian
//  12  CRC-32 of the bytes
//  16  CRC-32 of header bytes 0 to 15
// Both checksums let a reader tell a damaged header or torn content from a good value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

inline constexpr std::uint8_t kBinaryValue = 3;
inline constexpr std::size_t kValueHeaderSize = 20;
// Far above any value the program stores (the records table, 824 bytes, is the largest); a
// longer file is treated as damaged without being read.
inline constexpr std::size_t kMaxValueSize = 8u << 10;

struct StoredValue {
  std::uint8_t type = kBinaryValue;
  std::vector<std::uint8_t> bytes;
};

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

std::vector<std::uint8_t> encodeValueFile(std::uint8_t type, const std::uint8_t* bytes,
                                          std::size_t size);
// The value held by the bytes of a value file; nullopt when they are not exactly one intact value.
std::optional<StoredValue> parseValueFile(const std::uint8_t* data, std::size_t size);

}  // namespace platform
