#include "play/board_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "game/game_board.h"
#include "game/numeric.h"
#include "play/board_painter.h"
#include "play/board_pictures.h"

namespace {

constexpr int kBackgroundX = 170, kBackgroundY = 0;
constexpr int kPanelX = 36, kPanelY = 290;
constexpr int kBarX = 184, kBarY = 447;
constexpr int kFrameWidth = 640, kFrameHeight = 480;

}  // namespace

void CBoardView::drawBackground(const CGameBoard& board) {
  drawPanel(board.bar(), board.levelGoal(), board.level() + 1, board.moves().size());
}

void CBoardView::drawPanel(int bar, int goal, int level, int moves) {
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
  }
}

void CBoardView::drawCell(const CBoardCell& c, bool overlays) {
  const int px = truncToInt(c.x) + c.dragX;
  const int py = truncToInt(c.y) + c.dragY;
  // A swapping cell draws nothing: the swap draws its item.
  if (c.state != kCellSwapping && (c.revealed || c.state != kCellIdle)) {
    painter_.drawImage(itemPicture(c.kind), px, py);
  } else if (!c.revealed && c.state == kCellIdle) {
    painter_.drawImage(kCoverPicture, px, py);
  }
  if (!overlays) return;
  if (c.state == kCellHover) painter_.drawImage(pictureAfter(kHoverPicture, c.hoverFrame), px, py);
  if (c.state == kCellSelected) painter_.drawImage(kSelectionPicture, px, py);
  if (c.hintOn) painter_.drawImage(pictureAfter(kHintPicture, c.hintFrame), px, py);
}

void CBoardView::draw(const CGameBoard& board) {
  const CBoardScene& scene = board.scene();
  drawPanel(scene.bar, scene.goal, scene.level, scene.moves);
  if (scene.cellsShown) {
    if (scene.inPlay) {
      // The dragged item last, so that it lies over the neighbour it moves toward.
      for (int i = 0; i < 64; ++i)
        if (i != scene.dragged) drawCell(scene.cells[i], scene.overlays);
      if (scene.dragged >= 0) drawCell(scene.cells[scene.dragged], scene.overlays);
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
  for (const CFlyingItem& f : board.flying())
    painter_.drawImage(itemPicture(f.kind), truncToInt(f.x), truncToInt(f.y));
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
}
