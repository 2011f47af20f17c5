// What the parts of the board's code share: dialog and effect numbers, timings, and the step of
// things thrown off the board. Included only by game_board*.cpp.
#pragma once

#include <cmath>

#include "game/game_board.h"

namespace board_detail {

inline constexpr int kHalfPitch = 27;
inline constexpr float kSettled = 1.1f;
inline constexpr int kNoMovesDialog = 10;
inline constexpr int kTimeOverDialog = 11;
inline constexpr int kMainMenu = 0;
inline constexpr int kRecordsDialog = 3;
inline constexpr int kEffectEaten = 1;
inline constexpr int kEffectLevelComplete = 2;
inline constexpr int kEffectLevelBegins = 3;
inline constexpr float kBannerTime = 800;
inline constexpr int kMascotLastFrame = 3;
inline constexpr int kMascotFrames = 4;
inline constexpr float kOffScreenY = 640;

// Strictly inside the 8 x 8 cells: clicks on the outer edge lines miss.
inline bool insideBoard(int x, int y) {
  return x > kBoardLeft && x < kBoardLeft + kCols * kCellPitch && y > kBoardTop &&
         y < kBoardTop + kRows * kCellPitch;
}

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
