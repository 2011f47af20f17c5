// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/board_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/game_board.h"
#include "game/numeric.h"
#include "play/board_feedback.h"
#include "play/board_painter.h"
#include "play/board_pictures.h"

namespace {

constexpr int kBackgroundX = 170, kBackgroundY = 0;
constexpr int kPanelX = 36, kPanelY = 290;
constexpr int kBarX = 184, kBarY = 447;
constexpr int kFrameWidth = 640, kFrameHeight = 480;
// The Timed bar's flash, 0x00BBGGRR, and how strongly it tints the bar.
constexpr std::uint32_t kFlashColour = 0x003A3AF0;
constexpr float kFlashIntensity = 0.55f;
// The hint's arrow: a pale gold over a dark shadow.
constexpr std::uint32_t kArrowColour = 0x0090F4FF, kArrowShadow = 0x00101830;
// The hint frame a steady marker shows.
constexpr int kSteadyHintFrame = 2;

}  // namespace

void CBoardView::drawBackground(const CGameBoard& board) {
  drawPanel(board.bar(), board.levelGoal(), board.level() + 1, board.moves().size());
}

void CBoardView::drawPanel(int bar, int goal, int level, int moves, bool flash) {
  painter_.drawImage(kBoardBackgroundPicture, kBackgroundX, kBackgroundY);
  painter_.drawImage(kBoardPanelPicture, kPanelX, kPanelY);
  char text[32];
  std::snprintf(text, sizeof text, "%d", level);
  painter_.drawLabelText(CBoardLabel::Level, text);
  std::snprintf(text, sizeof text, "%d", moves);
  painter_.drawLabelText(CBoardLabel::Moves, text);
  int barWidth = 0, barHeight = 0;
  if (goal > 0 && painter_.imageSize(kBarPicture, barWidth, barHeight)) {
    // In 64 bits and clamped to the picture: the bar can never draw more than its image.
    const std::int64_t w =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(barWidth) * bar / goal, 0, barWidth);
    if (w > 0)
      painter_.drawImagePart(kBarPicture, kBarX, kBarY, 0, 0, static_cast<int>(w), barHeight);
    // Over the whole bar, so that it shows however little time is left.
    if (flash) painter_.tintRect(kBarX, kBarY, barWidth, barHeight, kFlashColour, kFlashIntensity);
  }
}

void CBoardView::drawCell(const CBoardCell& c, bool overlays, bool atRest) {
  const int px = (atRest ? c.targetX : truncToInt(c.x)) + c.dragX;
  const int py = (atRest ? c.targetY : truncToInt(c.y)) + c.dragY;
  // A swapping cell draws nothing: the swap draws its item.
  if (c.state != kCellSwapping && (c.revealed || c.state != kCellIdle)) {
    painter_.drawImage(itemPicture(c.kind), px, py);
  } else if (!c.revealed && c.state == kCellIdle) {
    painter_.drawImage(kCoverPicture, px, py);
  }
  if (!overlays) return;
  if (c.state == kCellHover) painter_.drawImage(pictureAfter(kHoverPicture, c.hoverFrame), px, py);
  if (c.state == kCellSelected) painter_.drawImage(kSelectionPicture, px, py);
  if (c.hintOn) {
    painter_.drawImage(pictureAfter(kHintPicture, reducedMotion_ ? kSteadyHintFrame : c.hintFrame),
                       px, py);
  }
}

void CBoardView::drawHintArrow(const CBoardScene& scene) {
  if (!scene.overlays || scene.hintFrom < 0 || scene.hintTo < 0) return;
  const CBoardCell& from = scene.cells[static_cast<std::size_t>(scene.hintFrom)];
  const CBoardCell& to = scene.cells[static_cast<std::size_t>(scene.hintTo)];
  const int dx = (to.targetX > from.targetX) - (to.targetX < from.targetX);
  const int dy = (to.targetY > from.targetY) - (to.targetY < from.targetY);
  if ((dx == 0) == (dy == 0)) return;  // not neighbours along one side
  // The middle of the shared edge, items being 54 x 54.
  const int cx = (from.targetX + to.targetX) / 2 + 27;
  const int cy = (from.targetY + to.targetY) / 2 + 27;
  // It beats with the hint's frames unless the marker is steady.
  const float beat = reducedMotion_ ? 1.0f : 0.7f + 0.1f * static_cast<float>(from.hintFrame);
  // In the arrow's own axes: along (a) toward the partner, across (b); a shaft then a head.
  auto strip = [&](int along, int across0, int across1, std::uint32_t colour, float intensity,
                   int shift) {
    const int x0 = dx != 0 ? cx + dx * along : cx + across0;
    const int y0 = dx != 0 ? cy + across0 : cy + dy * along;
    const int w = dx != 0 ? 1 : across1 - across0 + 1;
    const int h = dx != 0 ? across1 - across0 + 1 : 1;
    painter_.tintRect(x0 + shift, y0 + shift, w, h, colour, intensity);
  };
  for (int pass = 0; pass < 2; ++pass) {
    const std::uint32_t colour = pass == 0 ? kArrowShadow : kArrowColour;
    const float intensity = pass == 0 ? 0.6f : beat;
    const int shift = pass == 0 ? 1 : 0;
    for (int along = -12; along <= 1; ++along) strip(along, -2, 2, colour, intensity, shift);
    for (int i = 0; i <= 9; ++i) strip(2 + i, -9 + i, 9 - i, colour, intensity, shift);
  }
}

void CBoardView::draw(const CGameBoard& board, const CBoardFeedback* feedback) {
  const CBoardScene& scene = board.scene();
  drawPanel(scene.bar, scene.goal, scene.level, scene.moves, feedback && feedback->flashLit());
  if (scene.cellsShown) {
    if (scene.inPlay) {
      // With reduced motion a reshuffle's items stand at their new places from the start.
      const bool atRest = reducedMotion_ && scene.reshuffling;
      // The dragged item last, so that it lies over the neighbour it moves toward.
      for (int i = 0; i < 64; ++i)
        if (i != scene.dragged) drawCell(scene.cells[i], scene.overlays, atRest);
      if (scene.dragged >= 0) drawCell(scene.cells[scene.dragged], scene.overlays, atRest);
      drawHintArrow(scene);
    } else {
      for (const CBoardCell& c : scene.cells)
        painter_.drawImage(c.revealed ? itemPicture(c.kind) : kCoverPicture, truncToInt(c.x),
                           truncToInt(c.y));
    }
    if (scene.swapping) {
      for (const CBoardScene::Turning& t : scene.turning)
        painter_.drawImage(itemPicture(t.kind), t.x, t.y);
    }
  }
  // With reduced motion the eaten items are gone at once rather than thrown off the board.
  if (!reducedMotion_) {
    for (const CFlyingItem& f : board.flying())
      painter_.drawImage(itemPicture(f.kind), truncToInt(f.x), truncToInt(f.y));
  }
  for (const CBoardScene::ShownBanner& b : scene.banners)
    if (b.shown) painter_.drawImage(bannerPicture(b.kind), b.x, b.y);
  for (const CParticle& p : board.particles().particles) {
    const int px = truncToInt(p.x);
    const int py = truncToInt(p.y);
    const int side = truncToInt(p.size);
    // Only squares wholly inside the frame are drawn.
    if (px < 0 || py < 0 || side <= 0 || px > kFrameWidth - side || py > kFrameHeight - side)
      continue;
    painter_.blendSquare(px, py, side, p.colour, p.life);
  }
  if (!feedback) return;
  for (const CFloatingPoints& p : feedback->points()) {
    const CShownText shown = feedback->shownPoints(p);
    painter_.drawText(shown.text.c_str(), shown.x, shown.y, shown.scale, shown.opacity, 0);
  }
  if (feedback->callout().kind != CCallout::Kind::None) {
    const CShownText shown = feedback->shownCallout();
    painter_.drawText(shown.text.c_str(), shown.x, shown.y, shown.scale, shown.opacity, 1);
  }
}
