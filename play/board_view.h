// SPDX-License-Identifier: GPL-3.0-or-later
// The board drawn from the model after its step: the background, the bar, the level and moves
// numbers, the cells with their covers and overlays, the hint's arrow, the swapping and dragged
// items, the eaten items flying away, the banners, the particles, and what the board says back
// (the eaten lines' points, the callouts, the Timed bar's flash).
#pragma once

class CBoardFeedback;
class CBoardPainter;
class CGameBoard;
class CBoardCell;
struct CBoardScene;

class CBoardView {
 public:
  // The painter must outlive the view.
  explicit CBoardView(CBoardPainter& painter) : painter_(painter) {}

  // The background, the panel's picture, the level and moves numbers and the bar, from the
  // board as it stands: all a paused board shows.
  void drawBackground(const CGameBoard& board);
  // The frame the board's last step stands for, with the feedback over it when there is one.
  void draw(const CGameBoard& board, const CBoardFeedback* feedback = nullptr);

  // Reduced motion: the hint steady, the eaten items gone without their flight, a reshuffle's
  // items at their new places at once.
  void setReducedMotion(bool on) { reducedMotion_ = on; }

 private:
  void drawPanel(int bar, int goal, int level, int moves, bool flash = false);
  void drawCell(const CBoardCell& cell, bool overlays, bool atRest);
  // An arrow from the hint's first item toward the one it swaps with, over their shared edge.
  void drawHintArrow(const CBoardScene& scene);

  CBoardPainter& painter_;
  bool reducedMotion_ = false;
};
