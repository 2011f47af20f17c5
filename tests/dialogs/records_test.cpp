// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "dialogs/records_rows.h"
#include "tests/dialogs/fake_shell_host.h"

namespace {

TEST_F(DialogTest, FirstShowListsTheDefaultTableInAlternatingSets) {
  const std::vector<CRecordRowText> rows = showStoredRecords(host);
  ASSERT_EQ(rows.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].name, "Player");
    EXPECT_EQ(rows[i].score, 1200 - 100 * i);
    EXPECT_EQ(rows[i].rankText, std::to_string(i + 1) + ".");
    EXPECT_EQ(rows[i].scoreText, std::to_string(1200 - 100 * i));
    EXPECT_EQ(rows[i].colourSet, i % 2);
  }
}

TEST_F(DialogTest, HighlightShowsOnceThenTheRowGoesBackToItsSet) {
  EXPECT_TRUE(host.settings().writePlayerName(CPlayerName("Zed")).written());
  CRecordTable table;
  (void)host.settings().loadRecords(table);
  // 1050 falls between the default scores 1100 and 1000, so the new entry takes index 2.
  ASSERT_TRUE(table.addRecord(1050, CPlayerName("Zed")));
  ASSERT_EQ(table.highlight, 2);
  EXPECT_TRUE(host.settings().saveRecords(table).written());

  std::vector<CRecordRowText> rows = showStoredRecords(host);
  EXPECT_EQ(rows[2].name, "Zed");
  // Set 2 marks the highlight; the row's own set is 2 % 2 = 0.
  EXPECT_EQ(rows[2].colourSet, 2);
  // The same call with nothing changed in between gives another colour, so the first showing must
  // have dropped the highlight from what the host keeps.
  rows = showStoredRecords(host);
  EXPECT_EQ(rows[2].colourSet, 0);
}

struct ListingCase {
  const char* name;
  int count;
  int zeroScoreAt;  // -1 none
  std::size_t expectedRows;
};

class RecordListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(RecordListing, StopsAtCountOrAtTheFirstScoreBelowOne) {
  const ListingCase& c = GetParam();
  CRecordTable table;
  table.count = c.count;
  // Scores 100 down to 89 are all above zero, so a list ends only by its count, by the limit of
  // twelve entries or by the zero written next.
  for (int i = 0; i < 12; ++i) table.entries[i].score = 100 - i;
  if (c.zeroScoreAt >= 0) table.entries[c.zeroScoreAt].score = 0;
  // A zero at index 4 leaves rows 0 to 3, so four rows; a count of 40 must still stop at twelve.
  EXPECT_EQ(recordRowsFor(table).size(), c.expectedRows);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordListing,
                         ::testing::Values(ListingCase{"Full", 12, -1, 12},
                                           ListingCase{"Counted", 5, -1, 5},
                                           ListingCase{"Empty", 0, -1, 0},
                                           ListingCase{"ZeroScoreEnds", 12, 4, 4},
                                           ListingCase{"CountBeyondTwelve", 40, -1, 12}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(RecordRows, NameWithoutTerminatorShowsSixtyThreeCharacters) {
  CRecordTable table;
  table.count = 1;
  // A score below one would end the list before this row.
  table.entries[0].score = 5;
  // Filling the whole field leaves no zero byte to end the name, so its length has to be limited
  // by the field's size.
  table.entries[0].nameField.fill('n');
  const std::vector<CRecordRowText> rows = recordRowsFor(table);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, std::string(63, 'n'));
}

}  // namespace
