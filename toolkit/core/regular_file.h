// Opening the files the toolkit and the game read (pictures, sounds, music, the icon) so that
// no file can block or stop the program: a named pipe, a folder or a device where a file should
// be is refused before it is read, and every error is a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A descriptor open for reading on a regular file, or -1 with the reason in *why ("no such file
// or directory", "it is a named pipe", ...). Opening never waits.
int VX_OpenRegularFile(const char* path, std::string* why = nullptr);

// The whole file; false, with the reason, when it cannot be opened or read or holds more than
// maxBytes.
bool VX_ReadRegularFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                        std::string* why = nullptr);
