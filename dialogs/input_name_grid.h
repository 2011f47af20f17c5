// SPDX-License-Identifier: GPL-3.0-or-later
// The name entry's letter grid as plain logic: its pages of letters, where each key lies in the
// dialog, and how the arrows (the keyboard's or a pad's) move between the keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a key of the grid does when pressed.
enum class CGridKey : std::uint8_t { Letter, Page, Space, Erase, Ok, Cancel };

// A key of the grid: its place in the dialog and, for a letter, the cell of the page it shows.
struct CGridItem {
  CGridKey kind = CGridKey::Letter;
  int x = 0, y = 0, width = 0, height = 0;
  int cell = -1;  // a letter's cell on the page, 0 to kCells - 1
};

class CNameGrid {
 public:
  static constexpr int kColumns = 10, kLetterRows = 4, kCells = kColumns * kLetterRows;
  // The letter keys' first corner in the dialog, their size and the step from one to the next.
  static constexpr int kLeft = 31, kTop = 100, kKey = 32, kStep = 34;
  // The row of page, space and erase keys under the letters, then OK and Cancel.
  static constexpr int kCommandY = kTop + kLetterRows * kStep, kPageWidth = 64, kSpaceWidth = 206;
  static constexpr int kButtonY = kCommandY + 42, kOkX = 40, kCancelX = 208, kButtonWidth = 152,
                       kButtonHeight = 38;

  // The pages: capitals, small letters (each with the digits and a few signs), then every
  // accented letter from U+00C0 to U+017F that the name font can draw, forty to a page.
  explicit CNameGrid(const std::function<bool(std::uint32_t)>& canDraw);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  int page() const { return page_; }
  void nextPage() { page_ = (page_ + 1) % pageCount(); }
  // The letter of a cell on the current page; 0 for an empty cell.
  std::uint32_t letter(int cell) const;
  // The first three letters of the page that Page turns to, in UTF-8: the page key's label.
  std::string nextPageLabel() const;

  // Every key, row by row: four rows of ten letters, page, space and erase, OK and Cancel.
  const std::vector<std::vector<CGridItem>>& rows() const { return rows_; }

  // The cursor: the key the arrows rest on, shown only after the first arrow.
  int row() const { return row_; }
  int column() const { return column_; }
  const CGridItem& current() const { return rows_[row_][column_]; }
  bool shown() const { return shown_; }
  void show() { shown_ = true; }
  void hide() { shown_ = false; }
  // Left and right go round the row; up and down go round the rows to the key nearest the column
  // the cursor was last moved to. Keys without a letter are passed over. The first move only
  // shows the cursor where it rests.
  void move(int dx, int dy);
  // Back to the first letter of the first page, hidden.
  void reset();

 private:
  bool usable(int row, int column) const;
  int centreOf(const CGridItem& item) const { return item.x + item.width / 2; }

  std::vector<std::vector<std::uint32_t>> pages_;
  std::vector<std::vector<CGridItem>> rows_;
  int page_ = 0;
  int row_ = 0, column_ = 0;
  int wantX_ = 0;  // the centre the up and down moves aim for
  bool shown_ = false;
};

// A code point in UTF-8.
std::string utf8Of(std::uint32_t code);
