// The board's input beyond the click: dragging an item onto a neighbour, and the keyboard's
// cursor. Both end in onClick, so they follow the click's rules, sounds and refusals.
#include <algorithm>
#include <cstdlib>

#include "game/board_host.h"
#include "game/game_board.h"
#include "game/game_board_p.h"

using namespace board_detail;

namespace {

int centreX(int col) { return kBoardLeft + col * kCellPitch + kHalfPitch; }
int centreY(int row) { return kBoardTop + row * kCellPitch + kHalfPitch; }
bool onBoard(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }

}  // namespace

void CGameBoard::onPress(int x, int y) {
  cancelDrag();
  if (!insideBoard(x, y) || swapRunning()) {
    onClick(x, y);
    return;
  }
  const int row = (y - kBoardTop) / kCellPitch;
  const int col = (x - kBoardLeft) / kCellPitch;
  const bool wasSelected = row == selection1.row && col == selection1.col;
  if (wasSelected) {
    // The click's deselection waits for the release: a drag from here swaps instead.
    clearHints();
    if (cell(row, col).distanceToRest() >= kSettled) return;
  } else {
    onClick(x, y);
    if (row != selection1.row || col != selection1.col) return;
  }
  drag = CBoardDrag{true, wasSelected, row, col, x, y, x, y};
}

void CGameBoard::onPointerMove(int x, int y) {
  if (!drag.active) return;
  drag.x = x;
  drag.y = y;
}

void CGameBoard::cancelDrag() {
  drag.active = false;
  for (CBoardCell& c : cells) c.dragX = c.dragY = 0;
}

void CGameBoard::onRelease(int x, int y) {
  if (!drag.active) return;
  int row = -1, col = -1;
  const bool ends = dragTarget(x, y, row, col);
  const CBoardDrag ended = drag;
  cancelDrag();
  // The item went away under the pointer (eaten, a new level): nothing is left to drag.
  if (!ends || ended.row != selection1.row || ended.col != selection1.col) return;
  const bool itself = row == ended.row && col == ended.col;
  if (itself && !ended.wasSelected) return;  // the press already selected it
  onClick(centreX(col), centreY(row));
}

bool CGameBoard::dragTarget(int x, int y, int& row, int& col) const {
  if (!insideBoard(x, y)) return false;
  const int r = (y - kBoardTop) / kCellPitch;
  const int c = (x - kBoardLeft) / kCellPitch;
  if (std::abs(r - drag.row) + std::abs(c - drag.col) == 1) {
    row = r;
    col = c;
    return true;
  }
  // Far enough along one axis counts as the neighbour that way, wherever the pointer ends.
  const int dx = x - drag.pressX, dy = y - drag.pressY;
  const int ax = std::abs(dx), ay = std::abs(dy);
  int nr = drag.row, nc = drag.col;
  if (ax > kHalfPitch && ax >= 2 * ay) {
    nc += dx > 0 ? 1 : -1;
  } else if (ay > kHalfPitch && ay >= 2 * ax) {
    nr += dy > 0 ? 1 : -1;
  }
  const bool moved = nr != drag.row || nc != drag.col;
  if (moved && onBoard(nr, nc)) {
    row = nr;
    col = nc;
    return true;
  }
  if (r == drag.row && c == drag.col && !moved) {
    row = r;
    col = c;
    return true;
  }
  return false;
}

CBoardCell* CGameBoard::placeDraggedItem() {
  for (CBoardCell& c : cells) c.dragX = c.dragY = 0;
  if (!drag.active || drag.row != selection1.row || drag.col != selection1.col || swapRunning())
    return nullptr;
  int row = -1, col = -1;
  if (!dragTarget(drag.x, drag.y, row, col)) return nullptr;
  CBoardCell& dragged = cell(drag.row, drag.col);
  const int dx = drag.x - drag.pressX, dy = drag.y - drag.pressY;
  int ax = 0, ay = 0;
  if (row != drag.row || col != drag.col) {
    ax = col - drag.col;
    ay = row - drag.row;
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

void CGameBoard::showCursor() {
  cursor.shown = true;
  int x = -1, y = -1;
  host_.pointerPosition(x, y);
  if (insideBoard(x, y)) {
    cursor.row = (y - kBoardTop) / kCellPitch;
    cursor.col = (x - kBoardLeft) / kCellPitch;
  } else if (selection1.holdsCell()) {
    cursor.row = selection1.row;
    cursor.col = selection1.col;
  }
}

void CGameBoard::moveCursor(int dRow, int dCol) {
  if (!cursor.shown) {
    showCursor();
    return;
  }
  cursor.row = std::clamp(cursor.row + dRow, 0, kRows - 1);
  cursor.col = std::clamp(cursor.col + dCol, 0, kCols - 1);
}

void CGameBoard::cursorClick() {
  if (!cursor.shown) {
    showCursor();
    return;
  }
  cancelDrag();
  onClick(centreX(cursor.col), centreY(cursor.row));
}
