// The name entry's logic: when OK may be pressed, and what accepting the name does.
#pragma once

#include <string>

class CShellHost;

inline constexpr int kReturnKey = 13;
// A name is UTF-8 of at most 63 bytes, so that it fits the stored 64 with its end.
inline constexpr int kLongestNameBytes = 63;

// The stored player name, the empty text when none is stored.
std::string storedPlayerName();
// OK is enabled while the field holds any text.
inline bool nameAcceptable(const std::string& text) { return !text.empty(); }
// Stores a non-empty name cut to 63 bytes between two characters, then goes back to the options
// when the entry was opened from there, else on with the new-game sequence.
void acceptPlayerName(CShellHost& host, const std::string& text);
