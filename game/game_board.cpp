#include "game/game_board.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>

#include "game/board_host.h"
#include "game/numeric.h"
#include "store/settings.h"

namespace {

constexpr const char* kSavedGameValue = "Data";
constexpr int kHalfPitch = 27;
constexpr float kSettled = 1.1f;
constexpr int kNoMovesDialog = 10;
constexpr int kTimeOverDialog = 11;
constexpr int kMainMenu = 0;
constexpr int kRecordsDialog = 3;
constexpr int kEffectEaten = 1;
constexpr int kEffectLevelComplete = 2;
constexpr int kEffectLevelBegins = 3;
constexpr float kBannerTime = 800;
constexpr int kMascotLastFrame = 3;
constexpr int kMascotFrames = 4;
constexpr float kOffScreenY = 640;

// One step of dt ms of an item or banner thrown off the board: it falls faster, and drifts
// sideways with its speed, the drift dying away.
void fallStep(float dt, float acceleration, float& velocity, float& x, float& y, float& drift) {
  velocity += static_cast<float>(dt * acceleration * 0.001);
  y += static_cast<float>(dt * velocity * 0.001);
  x += static_cast<float>(dt * std::fabs(velocity) * drift * 0.001);
  drift *= static_cast<float>(1 - dt * 0.001);
}

}  // namespace

CGameBoard::CGameBoard(CBoardHost& host, CBoardPainter* boardLayer)
    : layer(boardLayer), landingEmitter(landingPreset()), eatingEmitter(eatingPreset()), host_(host) {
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

namespace {

bool insideBoard(int x, int y) {
  return x > kBoardLeft && x < kBoardLeft + 8 * kCellPitch && y > kBoardTop &&
         y < kBoardTop + 8 * kCellPitch;
}

}  // namespace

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

  if (selection1.holdsCell() && std::abs(selection1.row - row) + std::abs(selection1.col - col) == 1) {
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
      score = saturatingAdd(score, static_cast<std::int32_t>(std::min<std::int64_t>(5LL * level, INT32_MAX)));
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

void CGameBoard::emitAt(CEmitter emitter, const CBoardCell& at) {
  emitter.x = at.x + kHalfPitch;
  emitter.y = at.y + kHalfPitch;
  particles.emit(emitter);
}

void CGameBoard::emitLanding(const CBoardCell& at) {
  landingEmitter.red = 166;
  landingEmitter.green = 214;
  landingEmitter.blue = 230;
  emitAt(landingEmitter, at);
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
      const float e = static_cast<float>(
          (std::fabs(velocitySnapshot[(row + 1) * kCols + col]) + std::fabs(velocitySnapshot[row * kCols + col])) * 0.45);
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

  if (state == kPlaying && !dialogShown) {
    int px = -1, py = -1;
    host_.pointerPosition(px, py);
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

  if (layer) {
    layer->drawImage(kBoardBackgroundImage, 170, 0);
    layer->drawImage(kPanelImage, 36, 290);
    layer->drawLabelText(CBoardLabel::Level, levelText);
    layer->drawLabelText(CBoardLabel::Moves, movesText);
    int barWidth = 0, barHeight = 0;
    const int goal = levelGoal();
    if (goal > 0 && host_.imageSize(kBarImage, barWidth, barHeight)) {
      // In 64 bits and clamped to the picture: the bar can never draw more than its image.
      const std::int64_t w = std::clamp<std::int64_t>(
          static_cast<std::int64_t>(barWidth) * bar / goal, 0, barWidth);
      if (w > 0) layer->drawImagePart(kBarImage, 184, 447, 0, 0, static_cast<int>(w), barHeight);
    }
  }

  if (ready) {
    if (state == kPlaying || state == kIntro) stepPhysics(dt);
    for (int slot = 0; slot < 2; ++slot) {
      if (bannerTimer[slot] >= 0 && std::fabs(banners[slot].dropVelocity) < 0.01f) bannerTimer[slot] -= dt;
    }
    if (state == kPlaying || state == kIntro) {
      for (CBoardCell& c : cells) c.draw(dt, dialogShown);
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

void CGameBoard::endGame(int dialog) {
  CRecordTable table;
  table.loadRecords();
  char name[256] = {};
  readPlayerName(name);
  newRecord = table.addRecord(score, name) ? 1 : 0;
  table.saveRecords();
  host_.showScreen(dialog);
  clearSavedGame();
  state = kEnded;
}

void CGameBoard::clearBanners() {
  for (int slot = 0; slot < 2; ++slot) {
    banners[slot].image = -1;
    bannerTimer[slot] = 0;
  }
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
  saveGame();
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

bool CGameBoard::beginGameOverFlyOff() {
  if (state != kEnded) return false;
  state = kGameOverFlyOff;
  throwAllItems(220, 80);
  return true;
}

void CGameBoard::throwAllItems(int slowest, int spread) {
  for (CBoardCell& c : cells) {
    c.velocity = static_cast<float>(-slowest - random.next() % spread);
    c.acceleration = 500;
    c.drift = random.drift();
    c.setState(kCellIdle);
  }
}

void CGameBoard::stepFlyOff(float dt) {
  // In LevelComplete the items wait until the completion banner has settled.
  if (!(bannerTimer[1] < 799)) return;
  bool allGone = true;
  for (CBoardCell& c : cells) {
    fallStep(dt, c.acceleration, c.velocity, c.x, c.y, c.drift);
    if (c.y < kOffScreenY) allGone = false;
  }
  if (!allGone) return;
  if (state == kGameOverFlyOff) {
    state = kEnded;
    if (newRecord) {
      host_.showScreen(kRecordsDialog);
      newRecord = 0;
    } else {
      host_.showScreen(kMainMenu);
    }
  } else if (state == kLevelComplete) {
    level = saturatingAdd(level, 1);
    setupLevel();
    state = kIntro;
    host_.playEffect(kEffectLevelBegins);
  }
}

CSavedGame CGameBoard::toSavedGame() const {
  CSavedGame saved;
  for (int i = 0; i < 64; ++i) {
    saved.cells[i].kind = cells[i].kind;
    saved.cells[i].revealed = cells[i].revealed ? 1 : 0;
  }
  saved.mode = mode;
  saved.state = state;
  saved.score = score;
  saved.bar = bar;
  saved.hintCoolDown = hintCoolDown;
  saved.level = level;
  return saved;
}

void CGameBoard::saveGame() const {
  if (!ready || state == kGameOverFlyOff || state == kEnded || score == 0) return;
  const auto bytes = encodeSavedGame(toSavedGame());
  store::setValue(kSavedGameValue, bytes.data(), bytes.size());
}

void CGameBoard::loadGame() {
  std::uint8_t buffer[kSavedGameSize] = {};
  std::size_t size = 0;
  std::optional<CSavedGame> saved;
  if (store::queryValue(kSavedGameValue, buffer, sizeof buffer, &size)) saved = decodeSavedGame(buffer, size);
  if (!saved) {
    newGame(kClassic);
    return;
  }
  restoreGame(*saved);
}

void CGameBoard::restoreGame(const CSavedGame& saved) {
  mode = saved.mode;
  state = saved.state;
  hintCoolDown = saved.hintCoolDown;
  bar = saved.bar;
  level = saved.level;
  random.seed(static_cast<std::uint32_t>(host_.timeSeconds()));
  clearBanners();
  if (state != kPlaying) {
    // Saved while a level started or ended: a fresh board for the same level.
    state = kIntro;
    hintCoolDown = 0;
    setupLevel();
    host_.playEffect(kEffectLevelBegins);
    ready = 1;
  } else {
    // The continued game starts with nothing selected, as a fresh level does.
    selection2.clear();
    selection1.clear();
    swapPending = 0;
    std::set<int> present;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        const CSavedGame::Cell& from = saved.cells[row * kCols + col];
        placeCell(row, col, from.kind, from.revealed != 0);
        CBoardCell& c = cell(row, col);
        c.setPosition(c.targetX, c.targetY);
        present.insert(from.kind - kFirstItemImage);
      }
    }
    kinds.assign(present.begin(), present.end());
    ready = 1;
    showLevelText();
  }
  recomputeMoves();
  score = saved.score;
}

bool CGameBoard::hasSavedGame() const {
  const auto bytes = store::peekValue(kSavedGameValue);
  return bytes && decodeSavedGame(bytes->data(), bytes->size()).has_value();
}

void CGameBoard::clearSavedGame() const {
  const std::uint8_t cleared[kClearedSavedGameSize] = {};
  store::setValue(kSavedGameValue, cleared, sizeof cleared);
}

void CGameBoard::showBanner(int image, int slot, float milliseconds) {
  CBanner& b = banners[slot];
  int w = 0, h = 0;
  if (!host_.imageSize(image, w, h)) w = h = 0;
  b.x = static_cast<float>((432 - w) / 2 + 184);
  b.restY = static_cast<float>(223 - 2 * h);
  b.y = static_cast<float>(-h);
  b.acceleration = 500;
  b.fallVelocity = -30;
  b.dropVelocity = 25;
  b.drift = random.drift();
  b.previousY = -1000;
  b.image = image;
  bannerTimer[slot] = milliseconds;
}

void CGameBoard::stepBanner(float dt, int slot) {
  CBanner& b = banners[slot];
  if (b.image < 1 || b.restY >= 640) return;
  const bool fallingAway = bannerTimer[slot] < 0;
  // A banner that has fallen away stays below the frame until its slot is used again.
  if (fallingAway && b.y >= kOffScreenY) return;
  if (layer) layer->drawImage(b.image, truncToInt(b.x), truncToInt(b.y));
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
    if (state == kIntro) state = kPlaying;
  }
  b.previousY = b.y;
}

void CGameBoard::launchEatenItem(int row, int col) {
  const CBoardCell& c = cell(row, col);
  CFlyingItem item;
  item.x = c.x;
  item.y = c.y;
  item.acceleration = 500;
  item.velocity = static_cast<float>(-220 - random.next() % 80);
  item.drift = random.drift();
  item.kind = c.kind;
  flying.push_back(item);
}

void CGameBoard::stepFlyingItems(float dt) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < flying.size(); ++i) {
    CFlyingItem& f = flying[i];
    fallStep(dt, f.acceleration, f.velocity, f.x, f.y, f.drift);
    if (f.y >= kOffScreenY) continue;
    if (kept != i) flying[kept] = f;
    ++kept;
  }
  flying.resize(kept);
  if (!layer) return;
  for (const CFlyingItem& f : flying) layer->drawImage(f.kind, truncToInt(f.x), truncToInt(f.y));
}

void CGameBoard::stepMascot(float dt) {
  if (mascotTimer < 0 && mascotTrigger) {
    if (mascotFrame == kMascotLastFrame) {
      mascotTrigger = 0;
      mascotFrame = 0;
      mascotTimer = 0;
    } else {
      mascotFrame = (mascotFrame + 1) % kMascotFrames;
      mascotTimer = 100;
    }
    host_.showMascotFrame(mascotFrame);
  }
  if (mascotTimer >= 0) mascotTimer -= dt;
}
