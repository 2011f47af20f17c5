// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the files the toolkit and the game read (pictures, sounds, music, the icon) so that
// no file can block or stop the program: a named pipe, a folder or a device where a file should
// be is refused before it is read, and every error is a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest file of each kind the game reads, a few times the largest one it ships with, so
// that a file padded or swapped for something huge is refused before it is read.
namespace VX_Bound {
inline constexpr std::uint64_t kArchive = std::uint64_t{16} << 20;  // res/images.dat, 1.1 MB
inline constexpr std::uint64_t kOverlay = std::uint64_t{4} << 20;   // res/lang/*.dat, 0.7 MB
inline constexpr std::uint64_t kSound = std::uint64_t{1} << 20;     // res/sound/*.wav, 0.2 MB
inline constexpr std::uint64_t kMusic = std::uint64_t{8} << 20;     // res/sound/*.ogg, 1.2 MB
inline constexpr std::uint64_t kIcon = std::uint64_t{1} << 20;      // res/icon.png, 4 KB
inline constexpr std::uint64_t kPicture = std::uint64_t{64} << 20;  // a PCX or BMP picture
}  // namespace VX_Bound

// A descriptor open for reading on a regular file of at most maxBytes, or -1 with the reason
// in *why ("no such file or directory", "it is a named pipe", "the file is too large", ...).
// Opening never waits.
int VX_OpenRegularFile(const char* path, std::string* why = nullptr,
                       std::uint64_t maxBytes = UINT64_MAX);

// The whole file; false, with the reason, when it cannot be opened or read or holds more than
// maxBytes.
bool VX_ReadRegularFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                        std::string* why = nullptr);
