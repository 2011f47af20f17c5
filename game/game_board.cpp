// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_board.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "game/game_board_p.h"
#include "game/numeric.h"

using namespace board_detail;

// Runs a match game on an 8 x 8 grid: it deals items, swaps two neighbours, eats lines of three or
// more, drops new items in and decides when a level or game ends. update is the path of a frame:
// the rules come first, and only while no swap is turning, then the motion, then the effects, with
// scene_ filled along the way. A click starts a swap, stepSwap exchanges the items when the half
// turn ends, and the following update eats the line. Events gather in events_ until takeEvents
// hands them over. The rules and the effects share random_, so the order of draws shapes the game.
CGameBoard::CGameBoard(const CBoardEnvironment& environment, const CBoardGeometry& geometry)
    : environment_(environment),
      geometry_(geometry),
      landingEmitter_(landingPreset()),
      eatingEmitter_(eatingPreset()) {}

// Callers divide by kCellPitch straight after this test, so it must keep the result in 0 to 7.
// With both edges excluded x - left runs from 1 to 431, and 431 / 54 is still 7.
bool CGameBoard::insideBoard(int x, int y) const {
  return x > geometry_.left && x < geometry_.left + kCols * kCellPitch && y > geometry_.top &&
         y < geometry_.top + kRows * kCellPitch;
}

int CGameBoard::centreX(int col) const { return geometry_.left + col * kCellPitch + kHalfPitch; }
int CGameBoard::centreY(int row) const { return geometry_.top + row * kCellPitch + kHalfPitch; }

CBoardEvents CGameBoard::takeEvents() {
  // The swap leaves events_ empty, so an event is handed over once.
  CBoardEvents out;
  out.swap(events_);
  return out;
}

// kinds_ must not be empty, since its size is the divisor.
int CGameBoard::randomKind() {
  // A restored board may use fewer than seven kinds; only present kinds are drawn.
  const int n = static_cast<int>(kinds_.size());
  return kinds_[random_.next() % n];
}

int CGameBoard::placeCell(int row, int col, int kind, bool revealed) {
  CBoardCell& c = cellAt(row, col);
  c.setKind(kind);
  c.velocity = 0;
  c.setHint(false);
  c.setState(kCellIdle);
  c.setRevealed(revealed);
  // Items are shown 54 x 54; one without a size keeps the grid rather than piling every item
  // onto the board's corner.
  int w = kCellPitch, h = kCellPitch;
  // A failed or unusable size resets both values together, as itemSize may have written one of
  // them already. The height returned is then the pitch, which setupLevel uses to space the
  // starting rows.
  if (!environment_.itemSize(kind, w, h) || w <= 0 || h <= 0) w = h = kCellPitch;
  c.setTarget(geometry_.left + col * w, geometry_.top + row * h);
  return h;
}

// Uses mode_ and level_, so both must be set before the call; the score is left alone. Nothing
// here prevents ready-made lines: update eats those once the items have landed and the state is
// kPlaying.
void CGameBoard::setupLevel() {
  random_.seed(static_cast<std::uint32_t>(environment_.timeSeconds()));

  // Drawing into a set repeats until seven different kinds out of twelve are in, and leaves them
  // in ascending order. The deal below counts on exactly seven.
  std::set<int> chosen;
  while (chosen.size() < 7) chosen.insert(random_.next() % 12);
  kinds_.assign(chosen.begin(), chosen.end());

  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const int kind = kinds_[random_.next() % 7];
      const int h = placeCell(row, col, kind, true);
      CBoardCell& c = cellAt(row, col);
      // Items start above the view, lower rows lower, each with up to 54 px of random offset.
      const int offset = random_.next() % 5400;
      // With h = 54 and no offset, row 7 starts at 831.6 - 864, about -32, and row 0 at -864. The
      // 2.2 spreads the rows to more than twice their resting distance, so they land one after
      // another, the bottom row first.
      c.setPosition(c.targetX, truncToInt(2.2 * h * row - 0.01 * offset - 864));
    }
  }

  if (mode_ == kCovered) {
    // level_ 0 gives 1 draw, level_ 5 gives 3, and from level_ 18 on it stays at 10. Draws may hit
    // the same cell twice, so fewer cells than draws can end up covered.
    const int draws = std::min(level_ / 2 + 1, 10);
    for (int i = 0; i < draws; ++i) {
      const int row = random_.next() % 8;
      const int col = random_.next() % 8;
      cellAt(row, col).setRevealed(false);
    }
  }

  showBanner(CBannerKind::LevelStart, 0, kBannerTime);
  // A timed game drains the bar and ends at 0, so it starts half full; in the other modes the bar
  // only has to fill up.
  bar_ = mode_ == kTimed ? levelGoal() / 2 : 0;
  selection2_.clear();
  selection1_.clear();
  swapPending_ = 0;
  mascotTrigger_ = 0;
  mascotFrame_ = 0;
  mascotTimer_ = 0;
  chain_ = 0;
  hint_ = {-1, -1};
  reshuffleTime_ = 0;
}

void CGameBoard::trackHover(int x, int y) {
  // Returns hover rings and leftover swap states to idle. Selected cells keep their state, and so
  // do the cells named by either selection while they swap. (-1, -1) matches no cell, so nothing
  // keeps its ring when the pointer is off the board.
  auto dropStale = [this](int keepRow, int keepCol) {
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        CBoardCell& c = cellAt(row, col);
        if (c.state == kCellHover && !(row == keepRow && col == keepCol)) c.setState(kCellIdle);
        const bool selected = (row == selection1_.row && col == selection1_.col) ||
                              (row == selection2_.row && col == selection2_.col);
        if (c.state == kCellSwapping && !selected) c.setState(kCellIdle);
      }
    }
  };
  if (!insideBoard(x, y)) {
    dropStale(-1, -1);
    return;
  }
  const int row = (y - geometry_.top) / kCellPitch;
  const int col = (x - geometry_.left) / kCellPitch;
  CBoardCell& under = cellAt(row, col);
  // Leaving before dropStale means that an item still falling under the pointer does not take the
  // ring away from the cell that had it.
  if (under.distanceToRest() > kSettled) return;
  if (swapRunning()) return;
  dropStale(row, col);
  if (under.state == kCellIdle && under.distanceToRest() < kSettled) under.setState(kCellHover);
}

// The first click selects, a second on the same cell deselects, one on a direct neighbour starts a
// swap, and one elsewhere moves the selection. Clicks are ignored while a swap or a reshuffle
// runs.
void CGameBoard::onClick(int x, int y) {
  if (!insideBoard(x, y) || swapRunning() || reshuffling()) return;
  const int row = (y - geometry_.top) / kCellPitch;
  const int col = (x - geometry_.left) / kCellPitch;
  // Comes before the test for rest, so a click on a falling item still removes the hint.
  clearHints();
  CBoardCell& clicked = cellAt(row, col);
  if (clicked.distanceToRest() >= kSettled) return;

  if (row == selection1_.row && col == selection1_.col) {
    clicked.setState(kCellHover);
    selection1_.clear();
    return;
  }

  // The sum of the row and column distances is 1 only for the four direct neighbours; a diagonal
  // one gives 2 and falls through to a new selection.
  if (selection1_.holdsCell() &&
      std::abs(selection1_.row - row) + std::abs(selection1_.col - col) == 1) {
    CBoardCell& first = cellAt(selection1_.row, selection1_.col);
    clicked.setState(kCellSwapping);
    first.setState(kCellSwapping);
    selection2_.row = row;
    selection2_.col = col;
    selection2_.x = static_cast<float>(truncToInt(clicked.x));
    selection2_.y = static_cast<float>(truncToInt(clicked.y));
    selection1_.x = static_cast<float>(truncToInt(first.x));
    selection1_.y = static_cast<float>(truncToInt(first.y));
    selection1_.turned = selection2_.turned = 0;
    // The angles place each item on its own side of the midpoint. If the clicked cell is on the
    // left, it gets 3.14, where the cosine is -1, and the first gets 0, where it is 1. The
    // direction sets which way both turn.
    if (col < selection1_.col) {
      selection2_.angle = 3.14f;
      selection1_.angle = 0;
      swapDirection_ = -1;
    } else if (col > selection1_.col) {
      selection2_.angle = 0;
      selection1_.angle = 3.14f;
      swapDirection_ = 1;
    } else if (row < selection1_.row) {
      selection2_.angle = 4.82f;
      selection1_.angle = 1.68f;
      swapDirection_ = -1;
    } else {
      selection2_.angle = 1.68f;
      selection1_.angle = 4.82f;
      swapDirection_ = 1;
    }
    // Marks the first half turn, at whose end stepSwap tries the exchange. selection2_ holding a
    // cell is what makes swapRunning true and stops the rules in update.
    swapPending_ = 1;
    // The midpoint of the two places: items at x = 108 and x = 54 turn about 81.
    const float cx = (selection1_.x - selection2_.x) * 0.5f + selection2_.x;
    const float cy = (selection1_.y - selection2_.y) * 0.5f + selection2_.y;
    selection1_.centreX = selection2_.centreX = cx;
    selection1_.centreY = selection2_.centreY = cy;
    return;
  }

  if (selection1_.holdsCell()) cellAt(selection1_.row, selection1_.col).setState(kCellIdle);
  clicked.setState(kCellSelected);
  selection1_.row = row;
  selection1_.col = col;
}

void CGameBoard::stepSwap(float dt) {
  // 0.01 radian per millisecond, so a half turn takes about 314 ms. At 16 ms a step adds 0.16 and
  // the 20th step, at 3.2, passes the limit.
  const float step = static_cast<float>(dt * swapDirection_ * 0.01);
  for (CSelection* s : {&selection1_, &selection2_}) {
    s->angle += step;
    s->x = static_cast<float>(s->centreX + kHalfPitch * std::cos(s->angle));
    s->y = static_cast<float>(s->centreY + kHalfPitch * std::sin(s->angle));
    s->turned += step;
  }
  if (selection2_.turned > -3.14f && selection2_.turned < 3.14f) return;

  CBoardCell& a = cellAt(selection1_.row, selection1_.col);
  CBoardCell& b = cellAt(selection2_.row, selection2_.col);
  auto exchange = [&a, &b] {
    const int kind = a.kind;
    a.setKind(b.kind);
    b.setKind(kind);
    std::swap(a.revealed, b.revealed);
  };
  // Both cells must be idle before the match test, because findRuns stops at a swapping cell and
  // would miss the new line.
  a.setState(kCellIdle);
  b.setState(kCellIdle);
  if (swapPending_) {
    exchange();
    // Only asks whether one of the two swapped cells is in a line; nothing is eaten yet. A line
    // elsewhere on the board does not make the swap valid.
    if (!resolveMatches(false)) {
      // Refused: the items go back, carried by a second half turn.
      exchange();
      a.setState(kCellSwapping);
      b.setState(kCellSwapping);
      // Both selections stay set, so the swap keeps running, and the angles carry on from where
      // they are. With swapPending_ at 0, the end of this second half turn only clears the
      // selections.
      selection1_.turned = selection2_.turned = 0;
    } else {
      selection1_.clear();
      selection2_.clear();
      unsavedMove_ = 1;
      // The first line eaten after this move then reports chain 1, and the ones that follow from
      // falling items 2, 3 and so on.
      chain_ = 0;
    }
    swapPending_ = 0;
    return;
  }
  // The return half turn of a refused swap has ended: the items are back where they started.
  selection1_.clear();
  selection2_.clear();
}

// With eat false it changes nothing and tells whether a selected cell is in a line. With eat true
// it eats every cell found in one go, reports it and tells whether there were any.
bool CGameBoard::resolveMatches(bool eat) {
  CCellSet found;
  for (int k : kinds_) findRuns(k, found);
  if (eat) {
    if (found.empty()) return false;
    CItemsEaten eaten;
    eaten.cells = found;
    // Before eating: the cells still hold the items that lined up.
    std::vector<CEatenLine> lines = linesOf(found, 0);
    const std::int32_t before = score_;
    // Ascending order: eating a cell moves only the items above it, so the cells processed
    // later still hold their matched items.
    found.forEach([this, &eaten](int row, int col) {
      if (!cellAt(row, col).revealed) eaten.uncovered.insert(row, col);
      eatCell(row, col);
    });
    report(CBoardSound::ItemsEaten);
    // The product is taken in 64 bits and capped before the cast, so a large level cannot
    // overflow. level_ counts from 0, so the first level adds nothing here.
    score_ = saturatingAdd(
        score_, static_cast<std::int32_t>(std::min<std::int64_t>(5LL * level_, INT32_MAX)));
    eaten.points = score_ - before;
    // Makes the lines' points add up to the step's total. One line of 4 at level_ 2 scores 4 x 5 +
    // 10 = 30; the line itself counts 20 and the first line receives the missing 10.
    std::int32_t shared = 0;
    for (const CEatenLine& line : lines) shared += line.points;
    if (!lines.empty()) lines.front().points += eaten.points - shared;
    eaten.lines = std::move(lines);
    eaten.chain = ++chain_;
    report(eaten);
    return true;
  }
  return (selection1_.holdsCell() && found.contains(selection1_.row, selection1_.col)) ||
         (selection2_.holdsCell() && found.contains(selection2_.row, selection2_.col));
}

void CGameBoard::findRuns(int kind, CCellSet& found) const {
  // Counts from (row, col) along (dr, dc): stops at the edge, at another kind and at a swapping
  // cell; an unsettled item makes the whole count 0.
  auto runFrom = [&](int row, int col, int dr, int dc) {
    int n = 0;
    while (row < kRows && col < kCols) {
      const CBoardCell& c = cell(row, col);
      if (c.kind != kind || c.state == kCellSwapping) break;
      // Kind is compared first, so a falling item of another kind just ends the run. In a row of
      // four alike whose last item still falls, starts 0 and 1 both count 0, and nothing is eaten
      // until it lands.
      if (c.distanceToRest() > kSettled) return 0;
      ++n;
      row += dr;
      col += dc;
    }
    return n;
  };
  for (int row = 0; row < kRows; ++row) {
    // A run of three cannot start beyond index 5. A longer run is found again from its later
    // starts, which the set absorbs.
    for (int start = 0; start <= 5; ++start) {
      const int n = runFrom(row, start, 0, 1);
      if (n >= 3)
        for (int i = 0; i < n; ++i) found.insert(row, start + i);
    }
  }
  for (int col = 0; col < kCols; ++col) {
    for (int start = 0; start <= 5; ++start) {
      const int n = runFrom(start, col, 1, 0);
      if (n >= 3)
        for (int i = 0; i < n; ++i) found.insert(start + i, col);
    }
  }
}

std::vector<CEatenLine> CGameBoard::linesOf(const CCellSet& found, std::int32_t points) const {
  std::vector<CEatenLine> lines;
  CCellSet counted;
  // A line is a run of one kind among the cells found: three or more in a row or a column.
  auto scan = [&](bool rows) {
    for (int a = 0; a < 8; ++a) {
      int b = 0;
      while (b < 8) {
        const int row = rows ? a : b, col = rows ? b : a;
        if (!found.contains(row, col)) {
          ++b;
          continue;
        }
        const int kind = cell(row, col).kind;
        int n = 1;
        while (b + n < 8) {
          const int r = rows ? a : b + n, c = rows ? b + n : a;
          // The kind has to be compared because found mixes all kinds: two different runs side by
          // side in one row are two lines.
          if (!found.contains(r, c) || cell(r, c).kind != kind) break;
          ++n;
        }
        // Shorter stretches occur where a column's run crosses this row; they are skipped here and
        // counted by the column scan.
        if (n >= 3) {
          CEatenLine line;
          int sumX = 0, sumY = 0;
          for (int i = 0; i < n; ++i) {
            const int r = rows ? a : b + i, c = rows ? b + i : a;
            sumX += centreX(c);
            sumY += centreY(r);
            // A cell shared by a row and a column pays once. For two crossing lines of three the
            // row gets 15 and the column 10, which matches the five items eaten.
            if (!counted.contains(r, c)) line.points += 5;
            counted.insert(r, c);
          }
          line.x = sumX / n;
          line.y = sumY / n;
          lines.push_back(line);
        }
        b += n;
      }
    }
  };
  scan(true);
  scan(false);
  if (!lines.empty()) lines.front().points += points;
  return lines;
}

// Removes one item and refills its column from above. Cells must be eaten from the top row down,
// or the shift would move matched items out of the places still to be visited.
void CGameBoard::eatCell(int row, int col) {
  emitAt(eatingEmitter_, cellAt(row, col));
  score_ = saturatingAdd(score_, 5);
  // The selected item is about to drop one row, so the selection follows it.
  if (selection1_.col == col && selection1_.row < row) selection1_.row += 1;
  bar_ = saturatingAdd(bar_, 1000);
  if (bar_ > levelGoal()) bar_ = levelGoal();
  // Must run before the column shifts, while (row, col) still holds the eaten item.
  launchEatenItem(row, col);

  // Copies, not references, since the loop overwrites both cells. For row 0 the loop does nothing
  // and both copies are the same item.
  const CBoardCell eaten = cellAt(row, col);
  const CBoardCell top = cellAt(0, col);
  for (int r = row; r >= 1; --r) {
    cellAt(r, col) = cellAt(r - 1, col);
    // The copied item keeps its current y and only its resting place moves down, so it falls there
    // instead of jumping.
    cellAt(r, col).targetY += kCellPitch;
  }
  CBoardCell& fresh = cellAt(0, col);
  fresh = eaten;
  fresh.targetY = top.targetY;
  // The new item starts 135 px above the item that was on top, which may itself still be
  // above the view: several new items of one column stack up there.
  fresh.y = static_cast<float>(top.y - 135 + 0.01 * ((54 * random_.next()) % 100));
  fresh.kind = randomKind();
  fresh.velocity = 0;
  fresh.previousY = -100000.0f;
  fresh.setState(kCellIdle);
  fresh.setHint(false);
  // In covered mode one new item in 16 arrives covered. The draw is made in that mode only.
  fresh.revealed = (mode_ == kCovered && random_.next() % 16 == 0) ? 0 : 1;
  mascotTrigger_ = 1;
}

void CGameBoard::stepPhysics(float dt) {
  for (int row = kRows - 1; row >= 0; --row)
    for (int col = 0; col < kCols; ++col) cellAt(row, col).integrate(dt);
  // Collisions rewrite velocities as they go, so they read this copy to make each impact depend on
  // the speeds before any bounce. Working from the bottom up lets each row meet a neighbour below
  // whose position is already corrected.
  for (int i = 0; i < 64; ++i) velocitySnapshot_[i] = cells_[i].velocity;
  for (int row = kRows - 1; row >= 0; --row)
    for (int col = 0; col < kCols; ++col) collideCell(row, col);
}

void CGameBoard::collideCell(int row, int col) {
  CBoardCell& c = cellAt(row, col);
  if (row == kRows - 1) {
    const int bottomRowY = geometry_.top + (kRows - 1) * kCellPitch;
    if (truncToInt(c.y) > bottomRowY && std::fabs(c.velocity) > 0.01f) {
      // y grows downward, so a negative velocity rises: landing at 300 bounces back at -150.
      c.velocity = -0.5f * std::fabs(c.velocity);
      c.y = static_cast<float>(bottomRowY);
      emitLanding(c);
    }
  } else {
    CBoardCell& below = cellAt(row + 1, col);
    if (truncToInt(below.y) - truncToInt(c.y) - kCellPitch < 0 && std::fabs(c.velocity) > 0.01f) {
      c.y = static_cast<float>(below.y - kCellPitch - 1.1);
      // An item falling at 200 onto a still one gives e = 90: the lower one is pushed down at 90
      // and the upper one rebounds at -54.
      const float e = static_cast<float>((std::fabs(velocitySnapshot_[(row + 1) * kCols + col]) +
                                          std::fabs(velocitySnapshot_[row * kCols + col])) *
                                         0.45);
      below.velocity = e;
      c.velocity = -0.6f * e;
      emitLanding(c);
    }
  }
  c.acceleration = 500;
}

bool CGameBoard::recomputeMoves() {
  moves_.clear();
  for (int k : kinds_) addMovesForKind(k);
  return !moves_.empty();
}

// Looks at each three cells in a line that hold the kind exactly twice. Any further item of that
// kind next to the odd cell, outside the three, can move in and complete the line; it is that
// item's cell that goes into moves_. For A A B A the odd cell is the third, and the A after it is
// the move.
void CGameBoard::addMovesForKind(int kind) {
  auto holds = [&](int row, int col) { return cell(row, col).kind == kind; };
  for (int row = 0; row < kRows; ++row) {
    for (int j = 0; j <= 5; ++j) {
      const int present = holds(row, j) + holds(row, j + 1) + holds(row, j + 2);
      if (present != 2) continue;
      const int g = !holds(row, j) ? j : !holds(row, j + 1) ? j + 1 : j + 2;
      if (row > 0 && holds(row - 1, g)) moves_.insert(row - 1, g);
      if (row < 7 && holds(row + 1, g)) moves_.insert(row + 1, g);
      if (g == j && j > 0 && holds(row, j - 1)) moves_.insert(row, j - 1);
      if (g == j + 2 && j < 5 && holds(row, j + 3)) moves_.insert(row, j + 3);
    }
  }
  for (int col = 0; col < kCols; ++col) {
    for (int i = 0; i <= 5; ++i) {
      const int present = holds(i, col) + holds(i + 1, col) + holds(i + 2, col);
      if (present != 2) continue;
      const int g = !holds(i, col) ? i : !holds(i + 1, col) ? i + 1 : i + 2;
      if (col > 0 && holds(g, col - 1)) moves_.insert(g, col - 1);
      if (col < 7 && holds(g, col + 1)) moves_.insert(g, col + 1);
      if (g == i && i > 0 && holds(i - 1, col)) moves_.insert(i - 1, col);
      if (g == i + 2 && i < 5 && holds(i + 3, col)) moves_.insert(i + 3, col);
    }
  }
}

int CGameBoard::swapPartner(int row, int col) const {
  const int kind = cell(row, col).kind;
  // The item moved onto (r, c) lines up with its kind there; the cell it leaves no longer
  // holds its kind.
  auto same = [&](int r, int c) {
    return r >= 0 && r < kRows && c >= 0 && c < kCols && !(r == row && c == col) &&
           cell(r, c).kind == kind;
  };
  auto linesUp = [&](int r, int c) {
    int left = 0, right = 0, up = 0, down = 0;
    while (same(r, c - left - 1)) ++left;
    while (same(r, c + right + 1)) ++right;
    while (same(r - up - 1, c)) ++up;
    while (same(r + down + 1, c)) ++down;
    return left + right >= 2 || up + down >= 2;
  };
  const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& step : steps) {
    const int r = row + step[0], c = col + step[1];
    if (r < 0 || r >= kRows || c < 0 || c >= kCols) continue;
    // The first fit wins, in the order up, down, left, right.
    if (linesUp(r, c)) return r * kCols + c;
  }
  return -1;
}

void CGameBoard::showHint() {
  if (!active_ || moves_.empty() || reshuffling()) return;
  // The emptiness test above keeps the divisor from being 0 and n below size(). The index splits
  // back into row and column: 19 is row 2, column 3.
  const int index = moves_.nth(random_.next() % moves_.size());
  cells_[index].setHint(true);
  const int partner = swapPartner(index / kCols, index % kCols);
  if (partner >= 0) cells_[partner].setHint(true);
  hint_ = {index, partner};
  if (mode_ != kRelaxed) {
    // A hint costs 100 points and 5000 of the bar, neither going below 0; Relaxed pays nothing.
    // The cool-down and the bar's level are tested in isHintAvailable, not here.
    score_ = std::max(score_ - 100, 0);
    bar_ = std::max(saturatingAdd(bar_, -5000), 0);
  }
  hintCoolDown_ = 10000;
}

bool CGameBoard::isHintAvailable() const {
  // A timed game needs more than 10000 in the bar, so paying 5000 for a hint cannot empty it and
  // end the game.
  return active_ && !moves_.empty() && hintCoolDown_ <= 0 && !reshuffling() &&
         (mode_ == kClassic || mode_ == kCovered || mode_ == kRelaxed || bar_ > 10000);
}

void CGameBoard::placeCursor(int row, int col) {
  cursor_.shown = true;
  cursor_.row = std::clamp(row, 0, kRows - 1);
  cursor_.col = std::clamp(col, 0, kCols - 1);
}

void CGameBoard::clearHints() {
  hint_ = {-1, -1};
  for (CBoardCell& c : cells_) c.setHint(false);
  if (bar_ < 0) bar_ = 0;
  hintCoolDown_ = 0;
}

CBoardEvents CGameBoard::update(float dt, const CBoardInput& input) {
  const bool covered = input.covered;
  // A zero dt freezes clock and motion while the rest of the step still runs and fills the scene.
  if (covered) dt = 0;

  if (state_ == kPlaying && !covered) {
    int px = input.pointer.x, py = input.pointer.y;
    if (cursor_.shown) {
      // The keyboard's cursor shows as the hover ring, as if the pointer rested there.
      px = centreX(cursor_.col);
      py = centreY(cursor_.row);
    }
    trackHover(px, py);
    if (hintCoolDown_ >= 0) hintCoolDown_ -= dt;
  }

  if (!swapRunning() && ready_) {
    active_ = 1;
    if (state_ == kPlaying) {
      const bool eaten = resolveMatches(true);
      if (eaten) clearHints();
      // Comes after eating, so that the moves describe the refilled board and the no-move test
      // below does not use the old one.
      recomputeMoves();
      // Completion is tested before game over: a full bar wins even with no move left.
      if (!eaten && state_ == kPlaying && goalReached()) completeLevel();
      // state_ is read again because completeLevel may just have changed it. The record is
      // reported once per move, after the falling and any chain have ended.
      if (!eaten && state_ == kPlaying && unsavedMove_ && boardAtRest()) {
        unsavedMove_ = 0;
        report(CMoveSettled{gameToKeep()});
      }
    }
    // The end of a game waits until the eaten items have left the view.
    if (flying_.empty() && state_ == kPlaying) {
      if (mode_ == kTimed && bar_ <= 0) {
        endGame(CGameOverReason::TimeUp);
      } else if (moves_.empty()) {
        // Relaxed never ends: once the items have come to rest they are dealt again.
        if (mode_ != kRelaxed) {
          endGame(CGameOverReason::NoMoves);
        } else if (!reshuffling() && boardAtRest()) {
          reshuffle();
        }
      }
    }
    if (state_ == kPlaying && mode_ == kTimed && flying_.empty()) {
      // At level_ 6 a 16 ms step takes 5.33 + 6.4, about 11.7, off the bar. The level's share
      // reaches 2 per millisecond at level_ 30 and stays there.
      const float d = level_ <= 30 ? 0.06666667f * static_cast<float>(level_) * dt : 2.0f * dt;
      bar_ = truncToInt(static_cast<float>(bar_) - (0.33333334f * dt + d));
    }
  } else {
    active_ = 0;
  }

  showPanel();
  scene_.cellsShown = ready_ != 0;
  scene_.swapping = false;
  scene_.dragged = -1;
  if (ready_) {
    if (reshuffling()) {
      stepReshuffle(dt);
    } else if (state_ == kPlaying || state_ == kIntro) {
      stepPhysics(dt);
    }
    for (int slot = 0; slot < 2; ++slot) {
      // The timer waits until the banner has stopped bouncing, so its full time is spent at rest.
      if (bannerTimer_[slot] >= 0 && std::fabs(banners_[slot].dropVelocity) < 0.01f)
        bannerTimer_[slot] -= dt;
    }
    if (state_ == kPlaying || state_ == kIntro) {
      const CBoardCell* dragged = placeDraggedItem();
      showCells(true, !covered, dragged);
      for (CBoardCell& c : cells_) c.animate(dt);
    } else {
      showCells(false, !covered, nullptr);
    }
    if (swapRunning()) {
      scene_.swapping = true;
      int i = 0;
      // Read before stepSwap, which may exchange the kinds or clear the selections in this same
      // step.
      for (const CSelection* s : {&selection1_, &selection2_})
        scene_.turning[i++] = {truncToInt(s->x), truncToInt(s->y), cell(s->row, s->col).kind};
      stepSwap(dt);
    }
  }

  stepMascot(dt);
  stepFlyingItems(dt);
  if (state_ == kLevelComplete || state_ == kGameOverFlyOff) stepFlyOff(dt);
  stepBanner(dt, 0);
  stepBanner(dt, 1);
  particles_.step(dt, random_, !reducedMotion_);
  return takeEvents();
}

void CGameBoard::showPanel() {
  scene_.bar = bar_;
  scene_.goal = levelGoal();
  scene_.level = saturatingAdd(level_, 1);
  scene_.moves = moves_.size();
}

void CGameBoard::showCells(bool inPlay, bool overlays, const CBoardCell* dragged) {
  scene_.inPlay = inPlay;
  scene_.overlays = overlays;
  scene_.cells = cells_;
  // dragged must point into cells_, as its index comes from the pointer difference.
  scene_.dragged = dragged ? static_cast<int>(dragged - cells_.data()) : -1;
  const auto [from, to] = hint_;
  // hint_ alone is not enough: a refilled cell loses its hint flag while hint_ still names its
  // index.
  const bool hinted = inPlay && from >= 0 && to >= 0 && cells_[from].hintOn && cells_[to].hintOn;
  scene_.hintFrom = hinted ? from : -1;
  scene_.hintTo = hinted ? to : -1;
  scene_.reshuffling = reshuffling();
}

bool CGameBoard::boardAtRest() const {
  for (const CBoardCell& c : cells_)
    if (c.distanceToRest() > kSettled) return false;
  return true;
}

void CGameBoard::endGame(CGameOverReason reason) {
  // Leaving kPlaying also keeps later updates from reporting the end again.
  state_ = kEnded;
  report(CGameOver{reason, score_});
}

void CGameBoard::startFirstLevel() {
  clearBanners();
  state_ = kIntro;
  hintCoolDown_ = 0;
  score_ = 0;
  level_ = 0;
  // Last, because the bar and the number of covers depend on the level reset above.
  setupLevel();
}

CBoardEvents CGameBoard::newGame(int gameMode) {
  mode_ = gameMode;
  startFirstLevel();
  ready_ = 1;
  report(CBoardSound::LevelBegins);
  return takeEvents();
}

CBoardEvents CGameBoard::restartGame() {
  startFirstLevel();
  report(CBoardSound::LevelBegins);
  return takeEvents();
}

void CGameBoard::completeLevel() {
  // Stops the rules from the next test on and lets update run stepFlyOff. level_ is not raised
  // here.
  state_ = kLevelComplete;
  showBanner(CBannerKind::LevelComplete, 1, kBannerTime);
  throwAllItems(100, 200);
  report(CBoardSound::LevelComplete);
  report(CLevelComplete{});
}
