// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board_cell.h"

#include <cmath>

namespace {

// An overlay's frames from 0 to last and back again, one step each time more than period ms
// have gathered in timer.
void swing(float dt, float period, int last, float& timer, std::int32_t& frame,
           std::int32_t& step) {
  timer += dt;
  if (timer > period) {
    frame += step;
    if (frame >= last) step = -1;
    if (frame <= 0) step = 1;
    timer = 0;
  }
}

}  // namespace

void CBoardCell::setPosition(int px, int py) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
}

void CBoardCell::setState(int s) {
  if (s != state) {
    state = s;
    hoverFrame = 0;
    hoverStep = 1;
    hoverTimer = 0;
  }
}

void CBoardCell::setHint(bool on) {
  hintOn = on ? 1 : 0;
  hintStep = 1;
  hintFrame = 0;
  hintTimer = 0;
  hintAge = 0;
}

float CBoardCell::distanceToRest() const { return std::fabs(y - static_cast<float>(targetY)); }

void CBoardCell::integrate(float dt) {
  // previousY is -100000 after a refill, so a new item never passes the first test at once.
  if (dt * 0.05 > std::fabs(previousY - y) && distanceToRest() < 1.5f) {
    y = previousY = static_cast<float>(targetY);
    velocity = 0;
    return;
  }
  velocity += static_cast<float>(dt * acceleration * 0.001);
  if (velocity > 400.0f) velocity = 400.0f;
  previousY = y;
  y += static_cast<float>(dt * velocity * 0.001);
  if (state == kCellHover) state = kCellIdle;
}

void CBoardCell::animate(float dt) {
  swing(dt, 120.0f, 2, hoverTimer, hoverFrame, hoverStep);
  if (hintOn) {
    swing(dt, 100.0f, 3, hintTimer, hintFrame, hintStep);
    hintAge += dt;
    if (hintAge > 10000.0f) hintOn = 0;
  }
}
