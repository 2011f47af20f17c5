#include "game/game_board.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>

#include "game/board_host.h"
#include "game/game_board_p.h"
#include "game/numeric.h"
#include "store/settings.h"

using namespace board_detail;

CGameBoard::CGameBoard(CBoardHost& host, CBoardPainter* boardLayer)
    : layer(boardLayer),
      landingEmitter(landingPreset()),
      eatingEmitter(eatingPreset()),
      host_(host) {
  for (CBoardCell& c : cells) c.setLayer(layer);
  host_.setLabelText(CBoardLabel::Level, levelText);
  host_.setLabelText(CBoardLabel::Moves, movesText);
}

int CGameBoard::randomKind() {
  // A restored board may use fewer than seven kinds; only present kinds are drawn.
  const int n = static_cast<int>(kinds.size());
  return kinds[random.next() % n] + kFirstItemImage;
}

int CGameBoard::placeCell(int row, int col, int kind, bool revealed) {
  CBoardCell& c = cell(row, col);
  c.setKind(kind);
  c.setLayer(layer);
  c.velocity = 0;
  c.setHint(false);
  c.setState(kCellIdle);
  c.setRevealed(revealed);
  // Item art is 54 x 54; a missing picture keeps the grid rather than piling every item
  // onto the board's corner.
  int w = kCellPitch, h = kCellPitch;
  if (!host_.imageSize(kind, w, h) || w <= 0 || h <= 0) w = h = kCellPitch;
  c.setTarget(kBoardLeft + col * w, kBoardTop + row * h);
  return h;
}

void CGameBoard::showLevelText() {
  std::snprintf(levelText, sizeof levelText, "%lld", static_cast<long long>(level) + 1);
  host_.setLabelText(CBoardLabel::Level, levelText);
}

void CGameBoard::setupLevel() {
  random.seed(static_cast<std::uint32_t>(host_.timeSeconds()));

  std::set<int> chosen;
  while (chosen.size() < 7) chosen.insert(random.next() % 12);
  kinds.assign(chosen.begin(), chosen.end());

  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const int kind = kinds[random.next() % 7] + kFirstItemImage;
      const int h = placeCell(row, col, kind, true);
      CBoardCell& c = cell(row, col);
      // Items start above the frame, lower rows lower, each with up to 54 px of random offset.
      const int offset = random.next() % 5400;
      c.setPosition(c.targetX, truncToInt(2.2 * h * row - 0.01 * offset - 864));
    }
  }

  if (mode == kCovered) {
    const int draws = std::min(level / 2 + 1, 10);
    for (int i = 0; i < draws; ++i) {
      const int row = random.next() % 8;
      const int col = random.next() % 8;
      cell(row, col).setRevealed(false);
    }
  }

  showBanner(kLevelStartBanner, 0, kBannerTime);
  bar = mode == kTimed ? levelGoal() / 2 : 0;
  selection2.clear();
  selection1.clear();
  newRecord = 0;
  swapPending = 0;
  mascotTrigger = 0;
  mascotFrame = 0;
  host_.showMascotFrame(0);
  mascotTimer = 0;
  showLevelText();
}

void CGameBoard::trackHover(int x, int y) {
  auto dropStale = [this](int keepRow, int keepCol) {
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        CBoardCell& c = cell(row, col);
        if (c.state == kCellHover && !(row == keepRow && col == keepCol)) c.setState(kCellIdle);
        const bool selected = (row == selection1.row && col == selection1.col) ||
                              (row == selection2.row && col == selection2.col);
        if (c.state == kCellSwapping && !selected) c.setState(kCellIdle);
      }
    }
  };
  if (!insideBoard(x, y)) {
    dropStale(-1, -1);
    return;
  }
  const int row = (y - kBoardTop) / kCellPitch;
  const int col = (x - kBoardLeft) / kCellPitch;
  CBoardCell& under = cell(row, col);
  if (under.distanceToRest() > kSettled) return;
  if (swapRunning()) return;
  dropStale(row, col);
  if (under.state == kCellIdle && under.distanceToRest() < kSettled) under.setState(kCellHover);
}

void CGameBoard::onClick(int x, int y) {
  if (!insideBoard(x, y) || swapRunning()) return;
  const int row = (y - kBoardTop) / kCellPitch;
  const int col = (x - kBoardLeft) / kCellPitch;
  clearHints();
  CBoardCell& clicked = cell(row, col);
  if (clicked.distanceToRest() >= kSettled) return;

  if (row == selection1.row && col == selection1.col) {
    clicked.setState(kCellHover);
    selection1.clear();
    return;
  }

  if (selection1.holdsCell() &&
      std::abs(selection1.row - row) + std::abs(selection1.col - col) == 1) {
    CBoardCell& first = cell(selection1.row, selection1.col);
    clicked.setState(kCellSwapping);
    first.setState(kCellSwapping);
    selection2.row = row;
    selection2.col = col;
    selection2.x = static_cast<float>(truncToInt(clicked.x));
    selection2.y = static_cast<float>(truncToInt(clicked.y));
    selection1.x = static_cast<float>(truncToInt(first.x));
    selection1.y = static_cast<float>(truncToInt(first.y));
    selection1.turned = selection2.turned = 0;
    if (col < selection1.col) {
      selection2.angle = 3.14f;
      selection1.angle = 0;
      swapDirection = -1;
    } else if (col > selection1.col) {
      selection2.angle = 0;
      selection1.angle = 3.14f;
      swapDirection = 1;
    } else if (row < selection1.row) {
      selection2.angle = 4.82f;
      selection1.angle = 1.68f;
      swapDirection = -1;
    } else {
      selection2.angle = 1.68f;
      selection1.angle = 4.82f;
      swapDirection = 1;
    }
    swapPending = 1;
    const float cx = (selection1.x - selection2.x) * 0.5f + selection2.x;
    const float cy = (selection1.y - selection2.y) * 0.5f + selection2.y;
    selection1.centreX = selection2.centreX = cx;
    selection1.centreY = selection2.centreY = cy;
    return;
  }

  if (selection1.holdsCell()) cell(selection1.row, selection1.col).setState(kCellIdle);
  clicked.setState(kCellSelected);
  selection1.row = row;
  selection1.col = col;
}

void CGameBoard::stepSwap(float dt) {
  const float step = static_cast<float>(dt * swapDirection * 0.01);
  for (CSelection* s : {&selection1, &selection2}) {
    s->angle += step;
    s->x = static_cast<float>(s->centreX + kHalfPitch * std::cos(s->angle));
    s->y = static_cast<float>(s->centreY + kHalfPitch * std::sin(s->angle));
    s->turned += step;
  }
  if (selection2.turned > -3.14f && selection2.turned < 3.14f) return;

  CBoardCell& a = cell(selection1.row, selection1.col);
  CBoardCell& b = cell(selection2.row, selection2.col);
  auto exchange = [&a, &b] {
    const int kind = a.kind;
    a.setKind(b.kind);
    b.setKind(kind);
    std::swap(a.revealed, b.revealed);
  };
  a.setState(kCellIdle);
  b.setState(kCellIdle);
  if (swapPending) {
    exchange();
    if (!resolveMatches(false)) {
      // Refused: the items go back, carried by a second half turn.
      exchange();
      a.setState(kCellSwapping);
      b.setState(kCellSwapping);
      selection1.turned = selection2.turned = 0;
    } else {
      selection1.clear();
      selection2.clear();
      unsavedMove = 1;
    }
    swapPending = 0;
    return;
  }
  // The return half turn of a refused swap has ended: the items are back where they started.
  selection1.clear();
  selection2.clear();
}

bool CGameBoard::resolveMatches(bool eat) {
  CCellSet found;
  for (int k : kinds) findRuns(k + kFirstItemImage, found);
  if (eat) {
    // Ascending order: eating a cell moves only the items above it, so the cells processed
    // later still hold their matched items.
    found.forEach([this](int row, int col) { eatCell(row, col); });
    if (!found.empty()) {
      host_.playEffect(kEffectEaten);
      score = saturatingAdd(
          score, static_cast<std::int32_t>(std::min<std::int64_t>(5LL * level, INT32_MAX)));
    }
    return !found.empty();
  }
  return (selection1.holdsCell() && found.contains(selection1.row, selection1.col)) ||
         (selection2.holdsCell() && found.contains(selection2.row, selection2.col));
}

void CGameBoard::findRuns(int kind, CCellSet& found) const {
  // Counts from (row, col) along (dr, dc): stops at the edge, at another kind and at a swapping
  // cell; an unsettled item makes the whole count 0.
  auto runFrom = [&](int row, int col, int dr, int dc) {
    int n = 0;
    while (row < kRows && col < kCols) {
      const CBoardCell& c = cell(row, col);
      if (c.kind != kind || c.state == kCellSwapping) break;
      if (c.distanceToRest() > kSettled) return 0;
      ++n;
      row += dr;
      col += dc;
    }
    return n;
  };
  for (int row = 0; row < kRows; ++row) {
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

void CGameBoard::eatCell(int row, int col) {
  emitAt(eatingEmitter, cell(row, col));
  score = saturatingAdd(score, 5);
  if (selection1.col == col && selection1.row < row) selection1.row += 1;
  bar = saturatingAdd(bar, 1000);
  if (bar > levelGoal()) bar = levelGoal();
  launchEatenItem(row, col);

  const CBoardCell eaten = cell(row, col);
  const CBoardCell top = cell(0, col);
  for (int r = row; r >= 1; --r) {
    cell(r, col) = cell(r - 1, col);
    cell(r, col).targetY += kCellPitch;
  }
  CBoardCell& fresh = cell(0, col);
  fresh = eaten;
  fresh.targetY = top.targetY;
  // The new item starts 135 px above the item that was on top, which may itself still be
  // above the frame: several new items of one column stack up there.
  fresh.y = static_cast<float>(top.y - 135 + 0.01 * ((54 * random.next()) % 100));
  fresh.kind = randomKind();
  fresh.velocity = 0;
  fresh.previousY = -100000.0f;
  fresh.setState(kCellIdle);
  fresh.setHint(false);
  fresh.revealed = (mode == kCovered && random.next() % 16 == 0) ? 0 : 1;
  mascotTrigger = 1;
}

void CGameBoard::stepPhysics(float dt) {
  for (int row = kRows - 1; row >= 0; --row)
    for (int col = 0; col < kCols; ++col) cell(row, col).integrate(dt);
  for (int i = 0; i < 64; ++i) velocitySnapshot[i] = cells[i].velocity;
  for (int row = kRows - 1; row >= 0; --row)
    for (int col = 0; col < kCols; ++col) collideCell(row, col);
}

void CGameBoard::collideCell(int row, int col) {
  CBoardCell& c = cell(row, col);
  if (row == kRows - 1) {
    if (truncToInt(c.y) > kBottomRowY && std::fabs(c.velocity) > 0.01f) {
      c.velocity = -0.5f * std::fabs(c.velocity);
      c.y = kBottomRowY;
      emitLanding(c);
    }
  } else {
    CBoardCell& below = cell(row + 1, col);
    if (truncToInt(below.y) - truncToInt(c.y) - kCellPitch < 0 && std::fabs(c.velocity) > 0.01f) {
      c.y = static_cast<float>(below.y - kCellPitch - 1.1);
      const float e = static_cast<float>((std::fabs(velocitySnapshot[(row + 1) * kCols + col]) +
                                          std::fabs(velocitySnapshot[row * kCols + col])) *
                                         0.45);
      below.velocity = e;
      c.velocity = -0.6f * e;
      emitLanding(c);
    }
  }
  c.acceleration = 500;
}

bool CGameBoard::recomputeMoves() {
  moves.clear();
  for (int k : kinds) addMovesForKind(k + kFirstItemImage);
  std::snprintf(movesText, sizeof movesText, "%d", moves.size());
  host_.setLabelText(CBoardLabel::Moves, movesText);
  return !moves.empty();
}

void CGameBoard::addMovesForKind(int kind) {
  auto holds = [&](int row, int col) { return cell(row, col).kind == kind; };
  for (int row = 0; row < kRows; ++row) {
    for (int j = 0; j <= 5; ++j) {
      const int present = holds(row, j) + holds(row, j + 1) + holds(row, j + 2);
      if (present != 2) continue;
      const int g = !holds(row, j) ? j : !holds(row, j + 1) ? j + 1 : j + 2;
      if (row > 0 && holds(row - 1, g)) moves.insert(row - 1, g);
      if (row < 7 && holds(row + 1, g)) moves.insert(row + 1, g);
      if (g == j && j > 0 && holds(row, j - 1)) moves.insert(row, j - 1);
      if (g == j + 2 && j < 5 && holds(row, j + 3)) moves.insert(row, j + 3);
    }
  }
  for (int col = 0; col < kCols; ++col) {
    for (int i = 0; i <= 5; ++i) {
      const int present = holds(i, col) + holds(i + 1, col) + holds(i + 2, col);
      if (present != 2) continue;
      const int g = !holds(i, col) ? i : !holds(i + 1, col) ? i + 1 : i + 2;
      if (col > 0 && holds(g, col - 1)) moves.insert(g, col - 1);
      if (col < 7 && holds(g, col + 1)) moves.insert(g, col + 1);
      if (g == i && i > 0 && holds(i - 1, col)) moves.insert(i - 1, col);
      if (g == i + 2 && i < 5 && holds(i + 3, col)) moves.insert(i + 3, col);
    }
  }
}

void CGameBoard::showHint() {
  if (!active || moves.empty()) return;
  const int index = moves.nth(random.next() % moves.size());
  cells[index].setHint(true);
  score = std::max(score - 100, 0);
  bar = std::max(saturatingAdd(bar, -5000), 0);
  hintCoolDown = 10000;
}

bool CGameBoard::isHintAvailable() const {
  return active && !moves.empty() && hintCoolDown <= 0 &&
         (mode == kClassic || mode == kCovered || bar > 10000);
}

void CGameBoard::clearHints() {
  for (CBoardCell& c : cells) c.setHint(false);
  if (bar < 0) bar = 0;
  hintCoolDown = 0;
}

void CGameBoard::update(float dt) {
  const bool dialogShown = host_.isDialogShown();
  if (dialogShown) dt = 0;

  sinceSaveMs += dt;
  if (state == kPlaying && !dialogShown) {
    int px = -1, py = -1;
    if (cursor.shown) {
      // The keyboard's cursor is drawn with the hover ring, as if the pointer rested there.
      px = kBoardLeft + cursor.col * kCellPitch + kHalfPitch;
      py = kBoardTop + cursor.row * kCellPitch + kHalfPitch;
    } else {
      host_.pointerPosition(px, py);
    }
    trackHover(px, py);
    if (hintCoolDown >= 0) hintCoolDown -= dt;
  }

  if (!swapRunning() && ready) {
    active = 1;
    if (state == kPlaying) {
      const bool eaten = resolveMatches(true);
      if (eaten) clearHints();
      recomputeMoves();
      // Completion is tested before game over: a full bar wins even with no move left.
      if (!eaten && state == kPlaying && goalReached()) completeLevel();
      if (!eaten && state == kPlaying && unsavedMove && boardAtRest()) {
        unsavedMove = 0;
        if (sinceSaveMs >= kProgressSaveMs) keepProgress();
      }
    }
    if (flying.empty() && state == kPlaying) {
      if (mode == kTimed && bar <= 0) {
        endGame(kTimeOverDialog);
      } else if (moves.empty()) {
        endGame(kNoMovesDialog);
      }
    }
    if (state == kPlaying && mode == kTimed && flying.empty()) {
      const float d = level <= 30 ? 0.06666667f * static_cast<float>(level) * dt : 2.0f * dt;
      bar = truncToInt(static_cast<float>(bar) - (0.33333334f * dt + d));
    }
  } else {
    active = 0;
  }

  drawBackground();

  if (ready) {
    if (state == kPlaying || state == kIntro) stepPhysics(dt);
    for (int slot = 0; slot < 2; ++slot) {
      if (bannerTimer[slot] >= 0 && std::fabs(banners[slot].dropVelocity) < 0.01f)
        bannerTimer[slot] -= dt;
    }
    if (state == kPlaying || state == kIntro) {
      // The dragged item last, so that it lies over the neighbour it moves toward.
      CBoardCell* dragged = placeDraggedItem();
      for (CBoardCell& c : cells)
        if (&c != dragged) c.draw(dt, dialogShown);
      if (dragged) dragged->draw(dt, dialogShown);
    } else if (layer) {
      for (const CBoardCell& c : cells)
        layer->drawImage(c.revealed ? c.kind : kCoverImage, truncToInt(c.x), truncToInt(c.y));
    }
    if (swapRunning()) {
      if (layer) {
        for (const CSelection* s : {&selection1, &selection2})
          layer->drawImage(cell(s->row, s->col).kind, truncToInt(s->x), truncToInt(s->y));
      }
      stepSwap(dt);
    }
  }

  stepMascot(dt);
  stepFlyingItems(dt);
  if (state == kLevelComplete || state == kGameOverFlyOff) stepFlyOff(dt);
  stepBanner(dt, 0);
  stepBanner(dt, 1);
  particles.step(dt, random, layer);
}

void CGameBoard::drawBackground() {
  if (!layer) return;
  layer->drawImage(kBoardBackgroundImage, 170, 0);
  layer->drawImage(kPanelImage, 36, 290);
  layer->drawLabelText(CBoardLabel::Level, levelText);
  layer->drawLabelText(CBoardLabel::Moves, movesText);
  int barWidth = 0, barHeight = 0;
  const int goal = levelGoal();
  if (goal > 0 && host_.imageSize(kBarImage, barWidth, barHeight)) {
    // In 64 bits and clamped to the picture: the bar can never draw more than its image.
    const std::int64_t w =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(barWidth) * bar / goal, 0, barWidth);
    if (w > 0) layer->drawImagePart(kBarImage, 184, 447, 0, 0, static_cast<int>(w), barHeight);
  }
}

bool CGameBoard::boardAtRest() const {
  for (const CBoardCell& c : cells)
    if (c.distanceToRest() > kSettled) return false;
  return true;
}

void CGameBoard::keepProgress() {
  (void)saveGame();  // saveGame reports a failure to the host
}

void CGameBoard::endGame(int dialog) {
  store::CSettings& stored = host_.settings();
  CRecordTable table;
  host_.reportStored(stored.loadRecords(table));
  CPlayerName name;
  host_.reportStored(stored.readPlayerName(name));
  newRecord = table.addRecord(score, name) ? 1 : 0;
  host_.reportStored(stored.saveRecords(table));
  host_.showScreen(dialog);
  (void)clearSavedGame();  // clearSavedGame reports a failure to the host
  state = kEnded;
}

void CGameBoard::startFirstLevel() {
  clearBanners();
  state = kIntro;
  hintCoolDown = 0;
  score = 0;
  level = 0;
  setupLevel();
}

void CGameBoard::newGame(int gameMode) {
  mode = gameMode;
  startFirstLevel();
  ready = 1;
  keepProgress();
  host_.playEffect(kEffectLevelBegins);
}

void CGameBoard::restartGame() {
  startFirstLevel();
  host_.playEffect(kEffectLevelBegins);
}

void CGameBoard::completeLevel() {
  state = kLevelComplete;
  showBanner(kLevelCompleteBanner, 1, kBannerTime);
  throwAllItems(100, 200);
  host_.playEffect(kEffectLevelComplete);
}
