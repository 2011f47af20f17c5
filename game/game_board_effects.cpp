// The board's effects: particles where items land and are eaten, the banners, the items thrown
// off at the end of a game or level, the eaten items flying away, and the mascot.
#include <algorithm>
#include <cmath>

#include "game/board_host.h"
#include "game/game_board.h"
#include "game/game_board_p.h"
#include "game/numeric.h"

using namespace board_detail;

// The emitter is taken by value, so moving it to the cell's centre leaves the stored landing or
// eating emitter unchanged.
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

void CGameBoard::clearBanners() {
  for (int slot = 0; slot < 2; ++slot) {
    banners[slot].image = -1;
    bannerTimer[slot] = 0;
  }
}

// Works only from kEnded and returns false in any other state, so a fly-off already running is not
// thrown again. stepFlyOff later puts the state back to kEnded.
bool CGameBoard::beginGameOverFlyOff() {
  if (state != kEnded) return false;
  state = kGameOverFlyOff;
  throwAllItems(220, 80);
  return true;
}

void CGameBoard::throwAllItems(int slowest, int spread) {
  for (CBoardCell& c : cells) {
    // Negative is upward. With slowest 220 and spread 80 the speeds run from -220 to -299, so the
    // items leave unevenly; spread must not be 0.
    c.velocity = static_cast<float>(-slowest - random.next() % spread);
    c.acceleration = 500;
    c.drift = random.drift();
    c.setState(kCellIdle);
  }
}

void CGameBoard::stepFlyOff(float dt) {
  // In LevelComplete the items wait until the completion banner has settled.
  if (!(bannerTimer[1] < 799)) return;
  // Items already below the frame keep falling, and the state changes only once all 64 have passed
  // kOffScreenY.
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
      // Cleared once the records are shown, so the next game over without a record leads to the
      // main menu.
      newRecord = 0;
    } else {
      host_.showScreen(kMainMenu);
    }
  } else if (state == kLevelComplete) {
    level = saturatingAdd(level, 1);
    setupLevel();
    state = kIntro;
    host_.playEffect(kEffectLevelBegins);
    // The completed level is kept at once: a game continued after a power cut starts here.
    keepProgress();
  }
}

void CGameBoard::showBanner(int image, int slot, float milliseconds) {
  CBanner& b = banners[slot];
  int w = 0, h = 0;
  if (!host_.imageSize(image, w, h)) w = h = 0;
  // Centres the image over the board, which is 432 pixels wide (8 x 54) and starts at 184: a 200
  // pixel image gets x = 300. An unknown image counts as 0 x 0.
  b.x = static_cast<float>((432 - w) / 2 + 184);
  b.restY = static_cast<float>(223 - 2 * h);
  b.y = static_cast<float>(-h);
  b.acceleration = 500;
  b.fallVelocity = -30;
  b.dropVelocity = 25;
  b.drift = random.drift();
  // Far from any real position, so the rest test in stepBanner cannot pass on the first frame.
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
  // A drop velocity of zero marks a settled banner, which is drawn but no longer moved until its
  // timer goes negative.
  if (std::fabs(b.dropVelocity) <= 0.01f) return;
  b.dropVelocity += static_cast<float>(dt * b.acceleration * 0.001);
  b.y += static_cast<float>(dt * b.dropVelocity * 0.001);
  if (b.y > b.restY) {
    // Each bounce keeps a third of the speed: landing at 300 px/s sends it up at 100.
    b.dropVelocity = -std::fabs(b.dropVelocity) * 0.33333334f;
    b.y = b.restY - 0.5f;
  }
  // Less than 1.1 pixels of movement since the previous frame counts as rest. This is also what
  // turns kIntro into kPlaying.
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
  // Compacts the list in place, keeping the order: items still on screen move down over those that
  // have left.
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
  // One trigger plays frames 1, 2, 3 and then 0, which ends the run. The timer must drop below
  // zero before each change, so a frame stays for at least 100 ms.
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
