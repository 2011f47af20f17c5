// SPDX-License-Identifier: GPL-3.0-or-later
// A language's overlay file: the pictures that hold words, drawn in the language, kept as what
// differs from the base archive's pictures of the same ids and compressed as a whole. The file is
// "MGOZ", the payload's size (u32), the payload as one zlib stream, and a seal of eight bytes,
// "MGOV" and the CRC-32 of every byte before the seal; numbers are little-endian.
//
// The payload is the number of pictures (u32), then per picture, in increasing id: its id, width,
// height, bytes per pixel and the CRC-32 of the base picture's pixel rows (u32 each); a bit per
// row, row y in bit y % 8 of byte y / 8, set where the row is the overlay's own; and those rows'
// pixels, width * bytes per pixel each. The pictures are 24-bit, as every picture with words is;
// everything else of a picture (its colour key, how it is stored) is the base picture's. The asset
// builder writes overlays; the game reads one only whole, intact and made against the base it is
// laid over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VX_ImageTable;

inline constexpr std::size_t kVX_OverlaySealBytes = 8;
// The largest payload read, a few times the largest the game ships with (2.2 MB of rows).
inline constexpr std::uint32_t kVX_OverlayPayloadBound = std::uint32_t{16} << 20;

// The CRC-32 (the one of zlib and PNG) of the bytes, continuing from crc.
std::uint32_t VX_Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

// The bytes followed by their seal.
std::vector<std::uint8_t> VX_SealOverlay(std::vector<std::uint8_t> bytes);

// A picture of an overlay and the base picture of its id: height rows of width * bytesPerPixel
// bytes each, top row first, tightly packed.
struct VX_OverlayPicture {
  int id = 0;
  int width = 0, height = 0, bytesPerPixel = 0;
  const std::uint8_t* base = nullptr;
  const std::uint8_t* pixels = nullptr;
};

// The sealed overlay of the pictures, which must come in increasing id; empty when they do not,
// or a picture has no rows or is not of 3 bytes a pixel.
std::vector<std::uint8_t> VX_EncodeOverlay(const std::vector<VX_OverlayPicture>& pictures);

enum class VX_OverlayRead { Read, Missing, Damaged };

// The picture archive the overlay makes of the base: base.getCount() entries, the overlay's
// pictures at their ids, each the base picture with the overlay's rows, stored as the base
// picture is. Damaged, *why saying why, when the bytes are not one sealed overlay with nothing
// after it, its payload is larger than kVX_OverlayPayloadBound or not the size it says, or a
// picture does not fit the base (no static picture of that id, another size or depth, or the
// base picture is not the one the overlay was made against). Nothing of the base changes.
VX_OverlayRead VX_DecodeOverlay(const std::uint8_t* bytes, std::size_t size, VX_ImageTable& base,
                                std::vector<std::uint8_t>& archive, std::string* why = nullptr);
// The same for the file at path: Missing when no regular file can be opened there, Damaged
// without reading it when it is larger than VX_Bound::kOverlay.
VX_OverlayRead VX_ReadOverlayFile(const std::string& path, VX_ImageTable& base,
                                  std::vector<std::uint8_t>& archive, std::string* why = nullptr);
