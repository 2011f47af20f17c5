// SPDX-License-Identifier: GPL-3.0-or-later
// The name entry's logic: when OK may be pressed, and what accepting the name does.
#pragma once

#include <string_view>

#include "store/settings.h"

class CShellHost;

inline constexpr int kReturnKey = 13, kEscapeKey = 27;
// A name is UTF-8 of at most 63 bytes, so that it fits the stored 64 with its end.
inline constexpr int kLongestNameBytes = static_cast<int>(CPlayerName::kMaxBytes);

// The stored player name, the empty name when none is stored.
CPlayerName storedPlayerName(CShellHost& host);
// The name as it is stored: the field's text without the blanks at either end.
CPlayerName trimmedName(std::string_view text);
// OK is enabled while the field holds more than blanks.
inline bool nameAcceptable(std::string_view text) { return !trimmedName(text).empty(); }
// Stores the name without its outer blanks when anything is left, then goes back to the options
// when the entry was opened from there, else on with the new-game sequence.
void acceptPlayerName(CShellHost& host, std::string_view text);
// Cancel (or Escape): the stored name stays; back to the options when the entry was opened from
// there, else (the new-game sequence asked, as no name is stored yet) back to the menu, with no
// game started.
void cancelPlayerName(CShellHost& host);
