// SPDX-License-Identifier: GPL-3.0-or-later
// One cell of the 8 x 8 board: the item it holds, where the item rests and where it is now,
// its vertical motion, and the hover and hint animations shown over it.
#pragma once

#include <cstdint>

// Item kinds are 0 to 11; a board uses seven of them.
inline constexpr int kItemKinds = 12;

enum CCellState : std::int32_t {
  kCellIdle = 0,
  kCellHover = 1,
  kCellSelected = 2,
  kCellSwapping = 3
};

class CBoardCell {
 public:
  void setKind(int k) { kind = k; }
  int getKind() const { return kind; }
  void setTarget(int tx, int ty) {
    targetX = tx;
    targetY = ty;
  }
  void setPosition(int px, int py);
  void setState(int s);
  int getState() const { return state; }
  void setHint(bool on);
  void setRevealed(bool r) { revealed = r ? 1 : 0; }
  bool isRevealed() const { return revealed != 0; }

  // |y - targetY|: at most 1.1 counts as settled (each rule says whether 1.1 itself does).
  float distanceToRest() const;

  // One physics step of dt milliseconds.
  void integrate(float dt);
  // Steps the hover and hint animations by dt milliseconds; the hint ends after ten seconds.
  void animate(float dt);

  float acceleration = 0;
  float velocity = 0;
  std::int32_t kind = 0;
  std::int32_t targetX = 0, targetY = 0;
  float x = 0, y = 0;
  float previousY = -100000.0f;
  float drift = 0;
  std::int32_t state = kCellIdle;
  std::uint8_t hintOn = 0;
  std::uint8_t revealed = 1;
  float hoverTimer = 0, hintTimer = 0;
  std::int32_t hoverFrame = 0;  // 0 to 2
  std::int32_t hintFrame = 0;   // 0 to 3
  std::int32_t hoverStep = 1, hintStep = 1;
  float hintAge = 0;
  // Where the item is shown relative to its place while the player drags it.
  std::int32_t dragX = 0, dragY = 0;
};
