// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/input_name_grid.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/core/utf8.h"

namespace {

// The digits and the signs a name may hold follow the letters on the first two pages.
constexpr const char* kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-'.&";
// Each of these two strings becomes one page without being split, so it must not grow past kCells
// characters: the rest would have no key.
constexpr const char* kSmall = "abcdefghijklmnopqrstuvwxyz0123456789-'.&";
// U+00C0 to U+017F holds the accented Latin letters, but also the multiplication and division
// signs, which are left out by the codes below.
constexpr std::uint32_t kFirstAccented = 0xC0, kLastAccented = 0x17F;
constexpr std::uint32_t kTimes = 0xD7, kDivide = 0xF7;

// Takes one byte as one code point, so it suits ASCII strings only.
std::vector<std::uint32_t> pageOf(const char* letters) {
  std::vector<std::uint32_t> page;
  for (const char* c = letters; *c; ++c) page.push_back(static_cast<unsigned char>(*c));
  return page;
}

}  // namespace

// The length comes from the encoder, so the four bytes, the most UTF-8 needs, leave no room for a
// terminating zero and need none.
std::string utf8Of(std::uint32_t code) {
  char bytes[4];
  const int n = VX_Utf8Encode(code, bytes);
  return std::string(bytes, static_cast<std::size_t>(n));
}

CNameGrid::CNameGrid(const std::function<bool(std::uint32_t)>& canDraw) {
  pages_.push_back(pageOf(kCapitals));
  pages_.push_back(pageOf(kSmall));
  std::vector<std::uint32_t> accented;
  for (std::uint32_t code = kFirstAccented; code <= kLastAccented; ++code)
    if (code != kTimes && code != kDivide && canDraw(code)) accented.push_back(code);
  // Cuts the accented letters into pages of kCells, the last one shorter. If kCells were 40, 90
  // letters would give pages of 40, 40 and 10; with no drawable letter no page is added.
  for (std::size_t at = 0; at < accented.size(); at += kCells)
    pages_.emplace_back(
        accented.begin() + static_cast<std::ptrdiff_t>(at),
        accented.begin() + static_cast<std::ptrdiff_t>(std::min(accented.size(), at + kCells)));

  // Cells are numbered on across the rows, so a cell number is also the index into a page.
  for (int r = 0; r < kLetterRows; ++r) {
    std::vector<CGridItem> row;
    for (int c = 0; c < kColumns; ++c)
      row.push_back(
          {CGridKey::Letter, kLeft + c * kStep, kTop + r * kStep, kKey, kKey, r * kColumns + c});
    rows_.push_back(row);
  }
  const int spaceX = kLeft + kPageWidth + 2, eraseX = spaceX + kSpaceWidth + 2;
  rows_.push_back({{CGridKey::Page, kLeft, kCommandY, kPageWidth, kKey},
                   {CGridKey::Space, spaceX, kCommandY, kSpaceWidth, kKey},
                   {CGridKey::Erase, eraseX, kCommandY, kPageWidth, kKey}});
  rows_.push_back({{CGridKey::Ok, kOkX, kButtonY, kButtonWidth, kButtonHeight},
                   {CGridKey::Cancel, kCancelX, kButtonY, kButtonWidth, kButtonHeight}});
  // Comes last because it reads the current item from rows_.
  reset();
}

// Returns 0 for a cell past the end of the page, which the callers take as an empty key.
std::uint32_t CNameGrid::letter(int cell) const {
  const std::vector<std::uint32_t>& letters = pages_[static_cast<std::size_t>(page_)];
  return cell >= 0 && cell < static_cast<int>(letters.size())
             ? letters[static_cast<std::size_t>(cell)]
             : 0;
}

// Names the next page by its first three letters, "abc" while the capitals are shown, and wraps
// from the last page to the first.
std::string CNameGrid::nextPageLabel() const {
  const std::vector<std::uint32_t>& next =
      pages_[static_cast<std::size_t>((page_ + 1) % pageCount())];
  std::string label;
  for (std::size_t k = 0; k < next.size() && k < 3; ++k) label += utf8Of(next[k]);
  return label;
}

bool CNameGrid::usable(int row, int column) const {
  const CGridItem& item = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  return item.kind != CGridKey::Letter || letter(item.cell) != 0;
}

void CNameGrid::reset() {
  page_ = 0;
  row_ = 0;
  column_ = 0;
  wantX_ = centreOf(current());
  shown_ = false;
}

// The first arrow only shows the cursor where it was left, unless that cell is empty. Sideways
// moves stay in the row and vertical ones look for the nearest key; both wrap round.
void CNameGrid::move(int dx, int dy) {
  if (!shown_) {
    shown_ = true;
    // A page turned under the cursor may have left it on an empty cell.
    if (usable(row_, column_)) return;
    // The press becomes a step to the left, whatever arrow it was, since a page fills its cells
    // from the front.
    dx = -1;
    dy = 0;
  }
  const int rowCount = static_cast<int>(rows_.size());
  if (dx != 0) {
    const int n = static_cast<int>(rows_[static_cast<std::size_t>(row_)].size());
    int c = column_;
    for (int tries = 0; tries < n; ++tries) {
      // Adding n keeps the index from going negative: in a row of three, left from 0 gives (0 - 1
      // + 3) % 3 = 2. In a row with no usable key, n steps end where they began.
      c = (c + (dx > 0 ? 1 : -1) + n) % n;
      if (usable(row_, c)) break;
    }
    column_ = c;
    // Vertical moves leave wantX_ alone, so passing through a row of wide keys does not lose the
    // column aimed at.
    wantX_ = centreOf(current());
  }
  if (dy != 0) {
    int r = row_;
    for (int tries = 0; tries < rowCount; ++tries) {
      r = (r + (dy > 0 ? 1 : -1) + rowCount) % rowCount;
      // The usable key of that row nearest the column aimed at; a row with none is passed.
      int best = -1, bestDistance = 0;
      const std::vector<CGridItem>& keys = rows_[static_cast<std::size_t>(r)];
      for (int c = 0; c < static_cast<int>(keys.size()); ++c) {
        if (!usable(r, c)) continue;
        const int distance = std::abs(centreOf(keys[static_cast<std::size_t>(c)]) - wantX_);
        // With two keys equally far away the left one wins, as the comparison is strict.
        if (best < 0 || distance < bestDistance) {
          best = c;
          bestDistance = distance;
        }
      }
      if (best >= 0) {
        row_ = r;
        column_ = best;
        break;
      }
    }
  }
}
