// The board drawn from the model after its step: the background, the bar, the level and moves
// numbers, the cells with their covers and overlays, the swapping and dragged items, the eaten
// items flying away, the banners and the particles.
#pragma once

class CBoardPainter;
class CGameBoard;
class CBoardCell;

class CBoardView {
 public:
  // The painter must outlive the view.
  explicit CBoardView(CBoardPainter& painter) : painter_(painter) {}

  // The background, the panel's picture, the level and moves numbers and the bar, from the
  // board as it stands: all a paused board shows.
  void drawBackground(const CGameBoard& board);
  // The frame the board's last step stands for.
  void draw(const CGameBoard& board);

 private:
  void drawPanel(int bar, int goal, int level, int moves);
  void drawCell(const CBoardCell& cell, bool overlays);

  CBoardPainter& painter_;
};
