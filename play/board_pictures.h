// Where the board lies on the play screen and the pictures that show it: the numbers of the
// game's bitmap table the board's view draws with, and the screen's own places for them.
#pragma once

#include "game/board_environment.h"

// The board's place in the 640 x 480 frame; what falls below 640 has left the view.
inline constexpr CBoardGeometry kBoardPlacement{184, 7, 640.0f};

inline constexpr int kBoardBackgroundPicture = 118;  // drawn at (170, 0)
inline constexpr int kBoardPanelPicture = 150;       // under the level and moves numbers
inline constexpr int kBarPicture = 112;              // the progress bar under the board
inline constexpr int kFirstItemPicture = 119;        // item kind k (0 to 11) is 119 + k
inline constexpr int kCoverPicture = 131;
inline constexpr int kHoverPicture = 132;  // three frames
inline constexpr int kSelectionPicture = 135;
inline constexpr int kHintPicture = 136;  // four frames
inline constexpr int kLevelStartBannerPicture = 90;
inline constexpr int kLevelCompleteBannerPicture = 91;

inline constexpr int itemPicture(int kind) { return kFirstItemPicture + kind; }
inline constexpr int bannerPicture(CBannerKind banner) {
  return banner == CBannerKind::LevelStart      ? kLevelStartBannerPicture
         : banner == CBannerKind::LevelComplete ? kLevelCompleteBannerPicture
                                                : -1;
}
