// SPDX-License-Identifier: GPL-3.0-or-later
// A language's overlay file: a picture archive (image_dir.h) whose last record is followed by a
// seal of eight bytes, "MGOV" and the CRC-32 of every byte before the seal, little-endian. The
// asset builder writes the seal; the game reads an overlay only whole, unpadded and intact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kVX_OverlaySealBytes = 8;

// The CRC-32 (the one of zlib and PNG) of the bytes, continuing from crc.
std::uint32_t VX_Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

// The archive's bytes followed by their seal.
std::vector<std::uint8_t> VX_SealOverlay(std::vector<std::uint8_t> archive);
// Appends the seal to the archive file at path; false when it cannot be read or written.
bool VX_SealOverlayFile(const std::string& path);

enum class VX_OverlayRead { Read, Missing, Damaged };

// The archive of the overlay at path, without its seal. Missing when no regular file can be
// opened there; Damaged, having read no more than the directory and the records, when it is
// larger than VX_Bound::kOverlay, holds anything between its last record and the seal or after
// the seal, or when the seal does not match. *why says which.
VX_OverlayRead VX_ReadOverlayFile(const std::string& path, std::vector<std::uint8_t>& archive,
                                  std::string* why = nullptr);
