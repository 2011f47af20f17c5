// SPDX-License-Identifier: GPL-3.0-or-later
// What the board asks of the program around it: the sizes it places items and banners by, and
// the clock that seeds its generator. A narrow interface, so that the puzzle runs and is tested
// with no window, no pictures and no toolkit; the play screen implements it over the pictures.
#pragma once

#include <cstdint>

// The two banners the board drops in.
enum class CBannerKind : std::int32_t { None = -1, LevelStart = 0, LevelComplete = 1 };

class CBoardEnvironment {
 public:
  virtual ~CBoardEnvironment() = default;

  // The size an item of the kind (0 to 11) is shown at; false (and nothing written) when it
  // has none. Items rest at whole multiples of it.
  virtual bool itemSize(int kind, int& width, int& height) const = 0;
  // The size the banner is shown at; false (and nothing written) when it has none.
  virtual bool bannerSize(CBannerKind banner, int& width, int& height) const = 0;
  // Seconds of a clock that seeds the generator at level set-up and when a game is continued.
  virtual std::int64_t timeSeconds() const = 0;
};

// Where the board lies in the coordinates its input and positions are given in: those of the
// view it is shown in, y growing downward from the view's top edge at 0. The physics runs in
// these units, so the board keeps them as given.
struct CBoardGeometry {
  int left = 0, top = 0;  // the top-left corner of cell (0, 0)
  float goneBelowY = 0;   // what is thrown off the board is gone once it falls this low
};
