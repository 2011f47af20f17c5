// SPDX-License-Identifier: GPL-3.0-or-later
// The board's effects: particles where items land and are eaten, the banners, the items thrown
// off at the end of a game or level, the eaten items flying away, and the mascot. Their state
// stays here because the rules and the generator's sequence depend on it; they are shown from
// the scene and the board's state.
#include <algorithm>
#include <cmath>

#include "game/game_board.h"
#include "game/game_board_p.h"
#include "game/numeric.h"

using namespace board_detail;

void CGameBoard::emitAt(CEmitter emitter, const CBoardCell& at) {
  emitter.x = at.x + kHalfPitch;
  emitter.y = at.y + kHalfPitch;
  particles_.emit(emitter);
}

void CGameBoard::emitLanding(const CBoardCell& at) {
  landingEmitter_.red = 166;
  landingEmitter_.green = 214;
  landingEmitter_.blue = 230;
  emitAt(landingEmitter_, at);
}

void CGameBoard::clearBanners() {
  for (int slot = 0; slot < 2; ++slot) {
    banners_[slot].kind = CBannerKind::None;
    bannerTimer_[slot] = 0;
  }
}

bool CGameBoard::beginGameOverFlyOff() {
  if (state_ != kEnded) return false;
  state_ = kGameOverFlyOff;
  throwAllItems(220, 80);
  return true;
}

void CGameBoard::throwAllItems(int slowest, int spread) {
  for (CBoardCell& c : cells_) {
    c.velocity = static_cast<float>(-slowest - random_.next() % spread);
    c.acceleration = 500;
    c.drift = random_.drift();
    c.setState(kCellIdle);
  }
}

void CGameBoard::stepFlyOff(float dt) {
  // In LevelComplete the items wait until the completion banner has settled.
  if (!(bannerTimer_[1] < 799)) return;
  bool allGone = true;
  for (CBoardCell& c : cells_) {
    fallStep(dt, c.acceleration, c.velocity, c.x, c.y, c.drift);
    if (c.y < geometry_.goneBelowY) allGone = false;
  }
  if (!allGone) return;
  if (state_ == kGameOverFlyOff) {
    state_ = kEnded;
    report(CFlyOffEnded{});
  } else if (state_ == kLevelComplete) {
    level_ = saturatingAdd(level_, 1);
    setupLevel();
    state_ = kIntro;
    report(CBoardSound::LevelBegins);
    // The completed level is worth keeping at once: a game continued after a power cut
    // starts here.
    report(CNextLevelBegins{gameToKeep()});
  }
}

void CGameBoard::showBanner(CBannerKind kind, int slot, float milliseconds) {
  CBanner& b = banners_[slot];
  int w = 0, h = 0;
  if (!environment_.bannerSize(kind, w, h)) w = h = 0;
  // Centred over the board, resting by its height about the board's middle; it starts just
  // above the view.
  b.x = static_cast<float>((kCols * kCellPitch - w) / 2 + geometry_.left);
  b.restY = static_cast<float>(geometry_.top + kRows / 2 * kCellPitch - 2 * h);
  b.y = static_cast<float>(-h);
  b.acceleration = 500;
  b.fallVelocity = -30;
  b.dropVelocity = 25;
  b.drift = random_.drift();
  b.previousY = -1000;
  b.kind = kind;
  bannerTimer_[slot] = milliseconds;
}

void CGameBoard::stepBanner(float dt, int slot) {
  CBanner& b = banners_[slot];
  scene_.banners[slot].shown = false;
  if (b.kind == CBannerKind::None || b.restY >= geometry_.goneBelowY) return;
  const bool fallingAway = bannerTimer_[slot] < 0;
  // A banner that has fallen away stays below the view until its slot is used again.
  if (fallingAway && b.y >= geometry_.goneBelowY) return;
  scene_.banners[slot] = {true, b.kind, truncToInt(b.x), truncToInt(b.y)};
  if (fallingAway) {
    fallStep(dt, b.acceleration, b.fallVelocity, b.x, b.y, b.drift);
    return;
  }
  if (std::fabs(b.dropVelocity) <= 0.01f) return;
  b.dropVelocity += static_cast<float>(dt * b.acceleration * 0.001);
  b.y += static_cast<float>(dt * b.dropVelocity * 0.001);
  if (b.y > b.restY) {
    b.dropVelocity = -std::fabs(b.dropVelocity) * 0.33333334f;
    b.y = b.restY - 0.5f;
  }
  if (std::fabs(b.previousY - b.y) < 1.1f && b.dropVelocity < 5) {
    b.dropVelocity = 0;
    if (state_ == kIntro) state_ = kPlaying;
  }
  b.previousY = b.y;
}

void CGameBoard::launchEatenItem(int row, int col) {
  const CBoardCell& c = cellAt(row, col);
  CFlyingItem item;
  item.x = c.x;
  item.y = c.y;
  item.acceleration = 500;
  item.velocity = static_cast<float>(-220 - random_.next() % 80);
  item.drift = random_.drift();
  item.kind = c.kind;
  flying_.push_back(item);
}

void CGameBoard::stepFlyingItems(float dt) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < flying_.size(); ++i) {
    CFlyingItem& f = flying_[i];
    fallStep(dt, f.acceleration, f.velocity, f.x, f.y, f.drift);
    if (f.y >= geometry_.goneBelowY) continue;
    if (kept != i) flying_[kept] = f;
    ++kept;
  }
  flying_.resize(kept);
}

void CGameBoard::stepMascot(float dt) {
  if (mascotTimer_ < 0 && mascotTrigger_) {
    if (mascotFrame_ == kMascotLastFrame) {
      mascotTrigger_ = 0;
      mascotFrame_ = 0;
      mascotTimer_ = 0;
    } else {
      mascotFrame_ = (mascotFrame_ + 1) % kMascotFrames;
      mascotTimer_ = 100;
    }
  }
  if (mascotTimer_ >= 0) mascotTimer_ -= dt;
}

void CGameBoard::setReducedMotion(bool on) {
  reducedMotion_ = on;
  // The emitters stay: they go on drawing from the generator as they would with particles.
  if (on) particles_.particles.clear();
}

void CGameBoard::reshuffle() {
  constexpr int kDeals = 200;
  // A deal is playable when it holds a move and no line ready-made, so it scores nothing.
  auto playable = [this] {
    CCellSet lines;
    for (int k : kinds_) findRuns(k, lines);
    return lines.empty() && recomputeMoves();
  };
  const std::array<CBoardCell, 64> before = cells_;
  std::array<int, 64> order{};
  bool dealt = false;
  for (int deal = 0; deal < kDeals && !dealt; ++deal) {
    for (int i = 0; i < 64; ++i) order[static_cast<std::size_t>(i)] = i;
    for (int i = 63; i > 0; --i) std::swap(order[i], order[random_.next() % (i + 1)]);
    for (int i = 0; i < 64; ++i) {
      cells_[i].kind = before[order[i]].kind;
      cells_[i].revealed = before[order[i]].revealed;
    }
    dealt = playable();
  }
  // Items too few in kind to be dealt into a playable board (none a game deals) give way to
  // new ones.
  for (int deal = 0; deal < kDeals && !dealt; ++deal) {
    for (int i = 0; i < 64; ++i) {
      cells_[i].kind = randomKind();
      cells_[i].revealed = 1;
    }
    dealt = playable();
  }
  recomputeMoves();
  for (int i = 0; i < 64; ++i) {
    CBoardCell& c = cells_[i];
    const CBoardCell& from = before[order[i]];
    reshuffleFrom_[i] = {from.x, from.y};
    c.velocity = 0;
    c.setState(kCellIdle);
  }
  selection1_.clear();
  selection2_.clear();
  cancelDrag();
  clearHints();
  reshuffleTime_ = kReshuffleMs;
  report(CBoardReshuffled{});
}

void CGameBoard::stepReshuffle(float dt) {
  reshuffleTime_ = std::max(reshuffleTime_ - dt, 0.0f);
  const float t = 1 - reshuffleTime_ / kReshuffleMs;
  const float ease = t * t * (3 - 2 * t);
  // Each item flies along a low arc from where it lay to its new place.
  const float lift = 40 * std::sin(3.14159265f * t);
  for (int i = 0; i < 64; ++i) {
    CBoardCell& c = cells_[i];
    const auto [fromX, fromY] = reshuffleFrom_[i];
    if (reshuffleTime_ <= 0) {
      c.setPosition(c.targetX, c.targetY);
      c.previousY = c.y;
      c.velocity = 0;
    } else {
      c.x = fromX + (static_cast<float>(c.targetX) - fromX) * ease;
      c.y = fromY + (static_cast<float>(c.targetY) - fromY) * ease - lift;
    }
  }
}
