// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/records_rows.h"

#include <libintl.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "dialogs/shell_host.h"
#include "game/game_modes.h"
#include "store/settings.h"
#include "ui/game_summary.h"

namespace {

std::string number(const char* format, long long value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The name the stored default entries of the table of all modes carry.
constexpr const char* kDefaultName = "Player";

}  // namespace

std::vector<CRecordRowText> recordRowsFor(const CRecordTable& table) {
  std::vector<CRecordRowText> rows;
  for (int i = 0; i < table.count && i < kRecordRows; ++i) {
    const CRecordEntry& entry = table.entries[i];
    if (entry.score < 1) break;
    CRecordRowText row;
    row.rank = i + 1;
    row.score = entry.score;
    // The stored name may lack its terminator: at most 63 characters are shown.
    row.name = entry.name().text();
    if (row.name == kDefaultName)
      // TRANSLATORS: the name of the made-up entries of the records of all modes.
      row.name = gettext("Player");
    row.colourSet = i == table.highlight ? 2 : i % 2;
    row.rankText = number("%lld.", row.rank);
    row.scoreText = number("%lld", row.score);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<CRecordRowText> modeRecordRowsFor(const CModeRecordTable& table, int highlight) {
  std::vector<CRecordRowText> rows;
  for (int i = 0; i < kRecordRows; ++i) {
    CRecordRowText row;
    row.rank = i + 1;
    row.rankText = number("%lld.", row.rank);
    row.taken = i < table.count;
    row.colourSet = row.taken && i == highlight ? 2 : i % 2;
    if (row.taken) {
      const CModeRecord& entry = table.entries[static_cast<std::size_t>(i)];
      row.score = entry.score;
      row.name = entry.name().text();
      row.scoreText = number("%lld", row.score);
      row.levelText = number("%lld", entry.level);
      row.dateText = recordDate(entry.date);
    } else {
      row.scoreText = "-";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string recordDate(std::int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&when, &local)) return "-";
  // xgettext:no-c-format
  // TRANSLATORS: how the records write a date, as strftime reads it (%d day, %m month, %Y
  // year, all in digits): "%d.%m.%Y" writes 31.12.2025. Keep it to ten characters.
  const char* form = gettext("%Y-%m-%d");
  char text[32];
  if (std::strftime(text, sizeof text, form, &local) == 0) return "-";
  return text;
}

std::vector<CRecordRowText> showStoredRecords(CShellHost& host) {
  CRecordTable table;
  host.reportStored(host.settings().loadRecords(table));
  std::vector<CRecordRowText> rows = recordRowsFor(table);
  table.highlight = -1;
  host.reportStored(host.settings().saveRecords(table));
  return rows;
}

std::vector<CRecordRowText> showModeRecords(CShellHost& host, int mode, int highlight) {
  CModeRecordTable table;
  if (isMode(mode))
    host.reportStored(
        host.settings().loadModeRecords(kModes[static_cast<std::size_t>(mode)].storedWord, table));
  return modeRecordRowsFor(table, highlight);
}

bool takeRecordsHighlight(int& mode, int& place) {
  CGameSummary* last = gameSummary();
  if (!last || !last->highlightPending) return false;
  last->highlightPending = false;
  mode = last->mode;
  place = last->place;
  return true;
}
