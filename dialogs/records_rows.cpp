#include "dialogs/records_rows.h"

#include <cstdio>
#include <cstring>

#include "dialogs/shell_host.h"
#include "store/settings.h"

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
    row.colourSet = i == table.highlight ? 2 : i % 2;
    char text[16];
    std::snprintf(text, sizeof text, "%d.", row.rank);
    row.rankText = text;
    std::snprintf(text, sizeof text, "%d", row.score);
    row.scoreText = text;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<CRecordRowText> showStoredRecords(CShellHost& host) {
  CRecordTable table;
  host.reportStored(host.settings().loadRecords(table));
  std::vector<CRecordRowText> rows = recordRowsFor(table);
  table.highlight = -1;
  host.reportStored(host.settings().saveRecords(table));
  return rows;
}
