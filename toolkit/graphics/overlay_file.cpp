// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/overlay_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "toolkit/core/regular_file.h"
#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/stream.h"

namespace {

constexpr std::uint8_t kSealMagic[4] = {'M', 'G', 'O', 'V'};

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

std::array<std::uint8_t, kVX_OverlaySealBytes> sealOf(const std::uint8_t* data, std::size_t size) {
  const std::uint32_t crc = VX_Crc32(data, size);
  std::array<std::uint8_t, kVX_OverlaySealBytes> seal{};
  std::memcpy(seal.data(), kSealMagic, 4);
  for (int k = 0; k < 4; ++k) seal[4 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
  return seal;
}

VX_OverlayRead damaged(std::string* why, const char* text) {
  if (why) *why = text;
  return VX_OverlayRead::Damaged;
}

// Where the archive's furthest record ends, read record by record from the file; 0 when a
// record cannot be read. The bytes between the records are not looked at.
std::uint64_t recordsEnd(VX_Stream& file) {
  file.seek(0);
  VX_ImageDir dir(file);
  std::uint64_t end = 8 + std::uint64_t{VX_DirectoryEntry::kRecordBytes} * dir.count();
  for (int id = 0; id < dir.count(); ++id) {
    const VX_DirectoryEntry* entry = dir.entryAt(id);
    if (!entry || entry->dataOffset() == 0) continue;
    VX_Compression* method = nullptr;
    if (entry->compressionId() != 0) {
      method = findCompression(static_cast<std::int32_t>(entry->compressionId()));
      if (!method) return 0;
    }
    if (entry->dataOffset() >= file.size()) return 0;
    file.seek(entry->dataOffset());
    const std::unique_ptr<VX_ImageI> record(readImageRecord(file, method));
    if (!record) return 0;
    end = std::max<std::uint64_t>(end, file.tell());
  }
  dir.attachStream(nullptr);
  return end;
}

}  // namespace

std::uint32_t VX_Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<std::uint8_t> VX_SealOverlay(std::vector<std::uint8_t> archive) {
  const auto seal = sealOf(archive.data(), archive.size());
  archive.insert(archive.end(), seal.begin(), seal.end());
  return archive;
}

bool VX_SealOverlayFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(path, bytes, VX_Bound::kOverlay)) return false;
  const auto seal = sealOf(bytes.data(), bytes.size());
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return false;
  const bool written = std::fwrite(seal.data(), 1, seal.size(), file) == seal.size();
  return std::fclose(file) == 0 && written;
}

VX_OverlayRead VX_ReadOverlayFile(const std::string& path, std::vector<std::uint8_t>& archive,
                                  std::string* why) {
  archive.clear();
  std::string openError;
  const int fd = VX_OpenRegularFile(path.c_str(), &openError);
  if (fd < 0) {
    if (why) *why = openError;
    return VX_OverlayRead::Missing;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    if (why) *why = "it cannot be measured";
    return VX_OverlayRead::Missing;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > VX_Bound::kOverlay) {
    ::close(fd);
    return damaged(why, "it is too large");
  }
  VX_FileStream file;
  if (!file.adopt(fd)) return damaged(why, "it cannot be read");
  if (size < 8 + kVX_OverlaySealBytes) return damaged(why, "it is too short");
  const std::uint64_t end = recordsEnd(file);
  if (end == 0) return damaged(why, "a picture in it cannot be read");
  if (end + kVX_OverlaySealBytes != size) return damaged(why, "it does not end after its pictures");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.seek(0);
  if (file.read(bytes.data(), bytes.size()) != bytes.size())
    return damaged(why, "it cannot be read");
  const std::size_t content = bytes.size() - kVX_OverlaySealBytes;
  const auto seal = sealOf(bytes.data(), content);
  if (!std::equal(seal.begin(), seal.end(), bytes.begin() + static_cast<std::ptrdiff_t>(content)))
    return damaged(why, "its checksum does not match");
  bytes.resize(content);
  archive = std::move(bytes);
  return VX_OverlayRead::Read;
}
