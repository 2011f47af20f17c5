// One cell of the 8 x 8 board: the item it holds, where the item rests and where it is drawn,
// its vertical motion, and the hover and hint animations drawn over it.
#pragma once

#include <cstdint>

class CBoardPainter;

// Images of the bitmap table the cells use.
inline constexpr int kFirstItemImage = 119;  // kind number k (0 to 11) is image 119 + k
inline constexpr int kLastItemImage = 130;
inline constexpr int kCoverImage = 131;
inline constexpr int kHoverImage = 132;  // three frames
inline constexpr int kSelectionImage = 135;
inline constexpr int kHintImage = 136;  // four frames

enum CCellState : std::int32_t {
  kCellIdle = 0,
  kCellHover = 1,
  kCellSelected = 2,
  kCellSwapping = 3
};

class CBoardCell {
 public:
  void setKind(int k) {
    if (k != kind) {
      kind = k;
      dirty = 1;
    }
  }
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
  void setLayer(CBoardPainter* l) { layer = l; }

  // |y - targetY|: at most 1.1 counts as settled (each rule says whether 1.1 itself does).
  float distanceToRest() const;

  // One physics step of dt milliseconds.
  void integrate(float dt);
  // Draws the cell (overlays only when no dialog is shown) and steps its animations.
  void draw(float dt, bool dialogShown);

  float acceleration = 0;
  float velocity = 0;
  std::int32_t kind = 0;
  std::int32_t targetX = 0, targetY = 0;
  float x = 0, y = 0;
  float previousY = -100000.0f;
  float drift = 0;
  std::int32_t state = kCellIdle;
  CBoardPainter* layer = nullptr;  // not owned
  std::uint8_t dirty = 1;
  std::uint8_t hintOn = 0;
  std::uint8_t revealed = 1;
  float hoverTimer = 0, hintTimer = 0;
  std::int32_t hoverFrame = 0;
  std::int32_t hintFrame = 0;
  std::int32_t hoverStep = 1, hintStep = 1;
  float hintAge = 0;
  // Where the item is drawn relative to its place while the player drags it.
  std::int32_t dragX = 0, dragY = 0;
};
