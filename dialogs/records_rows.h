// SPDX-License-Identifier: GPL-3.0-or-later
// What the records dialog lists: one row per place, best first, in alternating colour sets with
// the entry of the game just finished in the highlight set, once. The table of all modes lists
// its stored results; a mode's table lists its twelve places, a dash in those not yet taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CShellHost;
struct CModeRecordTable;
struct CRecordTable;

inline constexpr int kRecordRows = 12;

// Backgrounds as 0x00RRGGBB, by colour set: 0 rows 1, 3, 5 ... (dark wood); 1 rows 2, 4, 6 ...
// (wood); 2 the highlight, the buttons' light orange, far lighter than either wood so that it
// stands out without telling colours apart (and its name is marked as well).
inline constexpr std::uint32_t kRowColours[3] = {0x6e4220, 0x9a6233, 0xf6a04d};
// The mark before the highlighted name ("» Ann"): a sign the names' font draws.
inline constexpr const char* kHighlightMark = "\xc2\xbb ";

struct CRecordRowText {
  int rank = 0;
  int score = 0;
  std::string name;  // as stored (the default entries' name in the player's language)
  int colourSet = 0;
  std::string rankText;   // "%d."
  std::string scoreText;  // "%d", or a dash for a place not taken
  std::string levelText;  // empty in the table of all modes, which keeps no level
  std::string dateText;   // in the player's language's form; empty as the level
  bool taken = true;      // the place holds a result
};

// The rows to set, from the top; the listing stops at the first entry scoring below 1.
std::vector<CRecordRowText> recordRowsFor(const CRecordTable& table);
// The twelve places of a mode's table; highlight is the index to highlight, -1 for none.
std::vector<CRecordRowText> modeRecordRowsFor(const CModeRecordTable& table, int highlight);

// The date of a record in the form the player's language writes dates (a catalogue gives the
// form; day, month and year in digits).
std::string recordDate(std::int64_t seconds);

// The records show of the table of all modes: loads the stored table, returns its rows, then
// clears the highlight and saves the table, so the highlight is shown by this show only.
std::vector<CRecordRowText> showStoredRecords(CShellHost& host);
// The records of a mode with the entry at index highlight (-1: none) highlighted.
std::vector<CRecordRowText> showModeRecords(CShellHost& host, int mode, int highlight);

// The entry the game just finished made in its mode's table, for the first records show after
// it: true with its mode and index, once.
bool takeRecordsHighlight(int& mode, int& place);
