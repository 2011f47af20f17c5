// What the records dialog lists: one row per stored result, best first, in alternating colour
// sets with the entry of the game just finished in the highlight set, once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CShellHost;
struct CRecordTable;

inline constexpr int kRecordRows = 12;

// Backgrounds as 0x00RRGGBB, by colour set: 0 rows 1, 3, 5 ...; 1 rows 2, 4, 6 ...; 2 highlight.
inline constexpr std::uint32_t kRankScoreColours[3] = {0x2A8026, 0x14A00E, 0x9A7D0B};
inline constexpr std::uint32_t kNameColours[3] = {0x266F80, 0x0E839F, 0x0C9C1D};

struct CRecordRowText {
  int rank = 0;
  int score = 0;
  std::string name;
  int colourSet = 0;
  std::string rankText;   // "%d."
  std::string scoreText;  // "%d"
};

// The rows to set, from the top; the listing stops at the first entry scoring below 1.
std::vector<CRecordRowText> recordRowsFor(const CRecordTable& table);

// The records show: loads the stored table, returns its rows, then clears the highlight and
// saves the table, so the highlight is shown by this show only.
std::vector<CRecordRowText> showStoredRecords(CShellHost& host);
