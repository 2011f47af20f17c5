// SPDX-License-Identifier: GPL-3.0-or-later
// The name entry's letter grid: its pages and the way the arrows move over its keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/input_name_grid.h"

namespace {

// A font that draws Latin-1 and, of Latin Extended-A, the letters given.
auto drawing(std::vector<std::uint32_t> extended) {
  // The lambda holds its own copy of the list, so the predicate stays usable after drawing()
  // returns. Codes below 32 count as not drawn.
  return [extended](std::uint32_t code) {
    if (code <= 0xFF) return code >= 32;
    for (std::uint32_t e : extended)
      if (e == code) return true;
    return false;
  };
}

std::string pageText(CNameGrid& grid) {
  std::string text;
  // An empty cell gives letter 0 and adds nothing, so the text holds the filled cells only.
  for (int cell = 0; cell < CNameGrid::kCells; ++cell)
    if (std::uint32_t letter = grid.letter(cell)) text += utf8Of(letter);
  return text;
}

TEST(NameGrid, PagesHoldTheLettersThenEveryAccentedLetterTheFontDraws) {
  // Latin-1 has 62 accented letters from U+00C0 (the times and divide signs left out); with
  // Ł and ł that is 64, two pages of forty.
  CNameGrid grid(drawing({0x141, 0x142}));
  ASSERT_EQ(grid.pageCount(), 4);
  EXPECT_EQ(pageText(grid), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-'.&");
  EXPECT_EQ(grid.nextPageLabel(), "abc");
  grid.nextPage();
  EXPECT_EQ(pageText(grid), "abcdefghijklmnopqrstuvwxyz0123456789-'.&");
  EXPECT_EQ(grid.nextPageLabel(), "\xc3\x80\xc3\x81\xc3\x82");  // ÀÁÂ
  grid.nextPage();
  const std::string accented = pageText(grid);
  EXPECT_EQ(accented.find("\xc3\x97"), std::string::npos) << "no times sign";
  EXPECT_EQ(grid.letter(0), 0xC0u);
  // Cell 39 would hold U+00E7 if the codes ran on from U+00C0 without a gap; leaving out U+00D7
  // moves it on to U+00E8.
  EXPECT_EQ(grid.letter(CNameGrid::kCells - 1), 0xE8u) << "the times sign passed";
  grid.nextPage();
  EXPECT_EQ(pageText(grid).size(), 24u * 2) << "the rest: 24 two-byte letters";
  // The first accented page took 40 of the 62 Latin-1 letters, so the other 22 fill cells 0 to 21
  // and the extended ones follow.
  EXPECT_EQ(grid.letter(22), 0x141u);
  EXPECT_EQ(grid.letter(23), 0x142u);
  EXPECT_EQ(grid.letter(24), 0u) << "the rest of the page is empty";
  EXPECT_EQ(grid.nextPageLabel(), "ABC") << "round to the capitals";
  grid.nextPage();
  EXPECT_EQ(grid.page(), 0);
}

TEST(NameGrid, KeysLieInsideTheDialogWithoutOverlapping) {
  const CNameGrid grid(drawing({}));
  const auto& rows = grid.rows();
  ASSERT_EQ(rows.size(), 6u);
  std::vector<CGridItem> all;
  for (const auto& row : rows) all.insert(all.end(), row.begin(), row.end());
  EXPECT_EQ(all.size(), 40u + 3 + 2);
  for (std::size_t a = 0; a < all.size(); ++a) {
    EXPECT_GE(all[a].x, 20);
    EXPECT_LE(all[a].x + all[a].width, 400 - 20) << "inside the 400-wide dialog's frame";
    EXPECT_LE(all[a].y + all[a].height, 340 - 16);
    for (std::size_t b = a + 1; b < all.size(); ++b) {
      // Two keys are apart when one ends at or before the other's start on either axis, so shared
      // edges pass.
      const bool apart =
          all[a].x + all[a].width <= all[b].x || all[b].x + all[b].width <= all[a].x ||
          all[a].y + all[a].height <= all[b].y || all[b].y + all[b].height <= all[a].y;
      EXPECT_TRUE(apart) << a << " and " << b;
    }
  }
}

TEST(NameGrid, ArrowsMoveRoundRowsAndColumnsToTheNearestKey) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> moves;  // dx, dy
    bool onLastPage;
    // The column is the key's index in its own row: the space bar is column 1 of row 4 although it
    // is reached from letter column 4.
    int row, column;
    CGridKey kind;
  };
  // In the wide-key case the second left lands on column 9, five downs end on Cancel at column 1,
  // and two ups return to column 9, so the grid must remember more than the current key's column.
  const Case cases[] = {
      {"the first arrow only shows the cursor", {{1, 0}}, false, 0, 0, CGridKey::Letter},
      {"right", {{1, 0}, {1, 0}, {1, 0}}, false, 0, 2, CGridKey::Letter},
      {"left goes round the row", {{1, 0}, {-1, 0}}, false, 0, 9, CGridKey::Letter},
      {"down from the letters to the page key", {{0, 1}, {0, 4}}, false, 4, 0, CGridKey::Page},
      {"the middle letters go down onto the space bar",
       {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},
       false,
       4,
       1,
       CGridKey::Space},
      {"the last column reaches erase, then Cancel",
       {{-1, 0}, {-1, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},
       false,
       5,
       1,
       CGridKey::Cancel},
      {"up from the first row goes round to OK", {{0, -1}, {0, -1}}, false, 5, 0, CGridKey::Ok},
      {"the column is kept across the wide keys",
       {{-1, 0}, {-1, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, -1}, {0, -1}},
       false,
       3,
       9,
       CGridKey::Letter},
      // The last page of this font holds four letters in its first row only.
      {"empty keys are passed over", {{0, 1}, {-1, 0}}, true, 0, 3, CGridKey::Letter},
      {"a row of empty keys is passed over", {{0, 1}, {0, 1}}, true, 4, 0, CGridKey::Page},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 62 Latin-1 letters and 22 more: the last page holds four.
    std::vector<std::uint32_t> extended;
    for (std::uint32_t code = 0x100; code < 0x116; ++code) extended.push_back(code);
    CNameGrid grid(drawing(extended));
    if (c.onLastPage) {
      while (grid.page() != grid.pageCount() - 1) grid.nextPage();
      // The last of the 84 accented letters comes after two full pages of 40, so it lands in cell
      // 3 and cell 4 is the first empty one.
      ASSERT_EQ(grid.letter(3), 0x115u);
      ASSERT_EQ(grid.letter(4), 0u);
    }
    // Turning pages alone must not show the cursor; the first move does that and leaves it at row
    // 0, column 0, whatever its direction.
    EXPECT_FALSE(grid.shown());
    // The size of dy is a repeat count and its sign the direction, so {0, 4} makes four calls of
    // move(0, 1), while {-1, 0} makes one call.
    for (auto [dx, dy] : c.moves) {
      for (int step = 0; step < std::max(1, std::abs(dy)); ++step)
        grid.move(dx, dy > 0 ? 1 : dy < 0 ? -1 : 0);
    }
    EXPECT_TRUE(grid.shown());
    EXPECT_EQ(grid.row(), c.row);
    EXPECT_EQ(grid.column(), c.column);
    EXPECT_EQ(grid.current().kind, c.kind);
  }
}

}  // namespace
