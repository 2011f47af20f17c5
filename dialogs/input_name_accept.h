// The name entry's logic: when OK may be pressed, and what accepting the name does.
#pragma once

#include "store/settings.h"

class CShellHost;

inline constexpr int kReturnKey = 13;
// A name is UTF-8 of at most 63 bytes, so that it fits the stored 64 with its end.
inline constexpr int kLongestNameBytes = static_cast<int>(CPlayerName::kMaxBytes);

// The stored player name, the empty name when none is stored.
CPlayerName storedPlayerName(CShellHost& host);
// OK is enabled while the field holds any text.
inline bool nameAcceptable(const CPlayerName& name) { return !name.empty(); }
// Stores a non-empty name, then goes back to the options when the entry was opened from there,
// else on with the new-game sequence.
void acceptPlayerName(CShellHost& host, const CPlayerName& name);
