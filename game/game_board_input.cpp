// SPDX-License-Identifier: GPL-3.0-or-later
// The board's input beyond the click: dragging an item onto a neighbour, and the keyboard's
// cursor. Both end in onClick, so they follow the click's rules, sounds and refusals.
#include <algorithm>
#include <cstdlib>

#include "game/game_board.h"
#include "game/game_board_p.h"

using namespace board_detail;

namespace {

bool onBoard(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }

}  // namespace

void CGameBoard::onPress(int x, int y) {
  cancelDrag();
  if (!insideBoard(x, y) || swapRunning()) {
    onClick(x, y);
    return;
  }
  const int row = (y - geometry_.top) / kCellPitch;
  const int col = (x - geometry_.left) / kCellPitch;
  const bool wasSelected = row == selection1_.row && col == selection1_.col;
  if (wasSelected) {
    // The click's deselection waits for the release: a drag from here swaps instead.
    clearHints();
    if (cell(row, col).distanceToRest() >= kSettled) return;
  } else {
    onClick(x, y);
    if (row != selection1_.row || col != selection1_.col) return;
  }
  drag_ = CBoardDrag{true, wasSelected, row, col, x, y, x, y};
}

void CGameBoard::onPointerMove(int x, int y) {
  if (!drag_.active) return;
  drag_.x = x;
  drag_.y = y;
}

void CGameBoard::cancelDrag() {
  drag_.active = false;
  for (CBoardCell& c : cells_) c.dragX = c.dragY = 0;
}

void CGameBoard::onRelease(int x, int y) {
  if (!drag_.active) return;
  int row = -1, col = -1;
  const bool ends = dragTarget(x, y, row, col);
  const CBoardDrag ended = drag_;
  cancelDrag();
  // The item went away under the pointer (eaten, a new level): nothing is left to drag.
  if (!ends || ended.row != selection1_.row || ended.col != selection1_.col) return;
  const bool itself = row == ended.row && col == ended.col;
  if (itself && !ended.wasSelected) return;  // the press already selected it
  onClick(centreX(col), centreY(row));
}

bool CGameBoard::dragTarget(int x, int y, int& row, int& col) const {
  if (!insideBoard(x, y)) return false;
  const int r = (y - geometry_.top) / kCellPitch;
  const int c = (x - geometry_.left) / kCellPitch;
  if (std::abs(r - drag_.row) + std::abs(c - drag_.col) == 1) {
    row = r;
    col = c;
    return true;
  }
  // Far enough along one axis counts as the neighbour that way, wherever the pointer ends.
  const int dx = x - drag_.pressX, dy = y - drag_.pressY;
  const int ax = std::abs(dx), ay = std::abs(dy);
  int nr = drag_.row, nc = drag_.col;
  if (ax > kHalfPitch && ax >= 2 * ay) {
    nc += dx > 0 ? 1 : -1;
  } else if (ay > kHalfPitch && ay >= 2 * ax) {
    nr += dy > 0 ? 1 : -1;
  }
  const bool moved = nr != drag_.row || nc != drag_.col;
  if (moved && onBoard(nr, nc)) {
    row = nr;
    col = nc;
    return true;
  }
  if (r == drag_.row && c == drag_.col && !moved) {
    row = r;
    col = c;
    return true;
  }
  return false;
}

CBoardCell* CGameBoard::placeDraggedItem() {
  for (CBoardCell& c : cells_) c.dragX = c.dragY = 0;
  if (!drag_.active || drag_.row != selection1_.row || drag_.col != selection1_.col ||
      swapRunning())
    return nullptr;
  int row = -1, col = -1;
  if (!dragTarget(drag_.x, drag_.y, row, col)) return nullptr;
  CBoardCell& dragged = cellAt(drag_.row, drag_.col);
  const int dx = drag_.x - drag_.pressX, dy = drag_.y - drag_.pressY;
  int ax = 0, ay = 0;
  if (row != drag_.row || col != drag_.col) {
    ax = col - drag_.col;
    ay = row - drag_.row;
  } else if (std::abs(dx) >= std::abs(dy)) {
    ax = dx > 0 ? 1 : -1;
  } else {
    ay = dy > 0 ? 1 : -1;
  }
  // Toward the neighbour only, and no further than half a cell.
  dragged.dragX = ax * std::clamp(ax * dx, 0, kHalfPitch);
  dragged.dragY = ay * std::clamp(ay * dy, 0, kHalfPitch);
  return &dragged;
}

void CGameBoard::showCursor(CBoardPoint pointer) {
  cursor_.shown = true;
  const int x = pointer.x, y = pointer.y;
  if (insideBoard(x, y)) {
    cursor_.row = (y - geometry_.top) / kCellPitch;
    cursor_.col = (x - geometry_.left) / kCellPitch;
  } else if (selection1_.holdsCell()) {
    cursor_.row = selection1_.row;
    cursor_.col = selection1_.col;
  }
}

void CGameBoard::moveCursor(int dRow, int dCol, CBoardPoint pointer) {
  if (!cursor_.shown) {
    showCursor(pointer);
    return;
  }
  cursor_.row = std::clamp(cursor_.row + dRow, 0, kRows - 1);
  cursor_.col = std::clamp(cursor_.col + dCol, 0, kCols - 1);
}

void CGameBoard::cursorClick(CBoardPoint pointer) {
  if (!cursor_.shown) {
    showCursor(pointer);
    return;
  }
  cancelDrag();
  onClick(centreX(cursor_.col), centreY(cursor_.row));
}
