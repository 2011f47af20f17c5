// SPDX-License-Identifier: GPL-3.0-or-later
// Where the board lies on the play screen and the pictures that show it: the pictures the
// board's view draws with, and the screen's own places for them.
#pragma once

#include "game/board_environment.h"
#include "ui/picture_ids.h"

// The board's place in the 640 x 480 frame; what falls below 640 has left the view.
inline constexpr CBoardGeometry kBoardPlacement{184, 7, 640.0f};

inline constexpr CPicture kBoardBackgroundPicture = CPicture::Board;     // drawn at (170, 0)
inline constexpr CPicture kBoardPanelPicture = CPicture::LevelCounters;  // under the numbers
inline constexpr CPicture kBarPicture = CPicture::ProgressBar;           // under the board
// Item kind k (0 to 11) is the k-th picture from the first item on.
inline constexpr CPicture kFirstItemPicture = CPicture::Apple;
inline constexpr CPicture kCoverPicture = CPicture::Cover;
inline constexpr CPicture kHoverPicture = CPicture::CellHover0;  // three frames
inline constexpr CPicture kSelectionPicture = CPicture::Selection;
inline constexpr CPicture kHintPicture = CPicture::HintMark0;  // four frames
inline constexpr CPicture kLevelStartBannerPicture = CPicture::LetsEatBanner;
inline constexpr CPicture kLevelCompleteBannerPicture = CPicture::LevelCompleteBanner;

// The n-th picture of a run that starts at first (the frames of an animation, the items).
inline constexpr CPicture pictureAfter(CPicture first, int n) {
  return static_cast<CPicture>(static_cast<int>(first) + n);
}

inline constexpr CPicture itemPicture(int kind) { return pictureAfter(kFirstItemPicture, kind); }
inline constexpr CPicture bannerPicture(CBannerKind banner) {
  return banner == CBannerKind::LevelStart      ? kLevelStartBannerPicture
         : banner == CBannerKind::LevelComplete ? kLevelCompleteBannerPicture
                                                : CPicture::None;
}
