// SPDX-License-Identifier: GPL-3.0-or-later
// What the parts of the board's code share: timings, and the step of things thrown off the
// board. Included only by game_board*.cpp.
#pragma once

#include <cmath>

#include "game/game_board.h"

namespace board_detail {

inline constexpr int kHalfPitch = 27;
inline constexpr float kSettled = 1.1f;
inline constexpr float kBannerTime = 800;
inline constexpr int kMascotLastFrame = 3;
inline constexpr int kMascotFrames = 4;

// One step of dt ms of an item or banner thrown off the board: it falls faster, and drifts
// sideways with its speed, the drift dying away.
inline void fallStep(float dt, float acceleration, float& velocity, float& x, float& y,
                     float& drift) {
  velocity += static_cast<float>(dt * acceleration * 0.001);
  y += static_cast<float>(dt * velocity * 0.001);
  x += static_cast<float>(dt * std::fabs(velocity) * drift * 0.001);
  drift *= static_cast<float>(1 - dt * 0.001);
}

}  // namespace board_detail
