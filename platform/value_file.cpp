// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/value_file.h"

#include <array>
#include <cstring>

namespace platform {
namespace {

// Packs one value into a checksummed block of bytes and unpacks it again, giving nothing back when
// a check does not match. Encoding fills the header from front to back, because its last checksum
// covers the fields before it. Parsing checks the size and the header before it uses the stored
// length, and the content last. Integers are written byte by byte, so the format does not depend
// on the host's byte order.
constexpr std::uint8_t kMagic[4] = {'M', 'G', 'S', 'V'};
constexpr std::uint8_t kVersion = 1;

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kCrcTable = makeCrcTable();

void put32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

// The inversion on entry and exit lets a result be carried on: crc32(b, n, crc32(a, m)) is the
// checksum of a followed by b.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<std::uint8_t> encodeValueFile(std::uint8_t type, const std::uint8_t* bytes,
                                          std::size_t size) {
  // The vector starts out zeroed, which is what sets bytes 6 and 7.
  std::vector<std::uint8_t> file(kValueHeaderSize + size);
  std::memcpy(file.data(), kMagic, 4);
  file[4] = kVersion;
  file[5] = type;
  put32(&file[8], static_cast<std::uint32_t>(size));
  put32(&file[12], crc32(bytes, size));
  put32(&file[16], crc32(file.data(), 16));
  if (size) std::memcpy(file.data() + kValueHeaderSize, bytes, size);
  return file;
}

std::optional<StoredValue> parseValueFile(const std::uint8_t* data, std::size_t size) {
  if (!data || size < kValueHeaderSize || size > kValueHeaderSize + kMaxValueSize) return {};
  if (std::memcmp(data, kMagic, 4) != 0 || data[4] != kVersion) return {};
  if (get32(data + 16) != crc32(data, 16)) return {};
  const std::size_t length = get32(data + 8);
  // Bytes missing or left over mean a torn or foreign file, not a value.
  if (length != size - kValueHeaderSize) return {};
  const std::uint8_t* bytes = data + kValueHeaderSize;
  if (get32(data + 12) != crc32(bytes, length)) return {};
  StoredValue value;
  value.type = data[5];
  value.bytes.assign(bytes, bytes + length);
  return value;
}

}  // namespace platform
