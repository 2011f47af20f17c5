// SPDX-License-Identifier: GPL-3.0-or-later
// What the board says back to the player besides its own pictures: the points of every eaten
// line rising from where it was eaten, a callout over the board for each cascade of a chain and
// for a reshuffle, and the Timed clock's warning (the bar flashing and a tick once a second).
// Plain state stepped with the frame's time; the session feeds it the board's events and the
// view draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board_events.h"

// The points of one eaten line on their way up.
struct CFloatingPoints {
  int x = 0, y = 0;  // the line's centre, where they start
  std::int32_t points = 0;
  float age = 0;  // milliseconds since the line was eaten
};

// The text over the board's top for a cascade or a reshuffle.
struct CCallout {
  enum class Kind { None, Chain, Reshuffle };
  Kind kind = Kind::None;
  int chain = 0;  // the cascade count it calls out (2 and up)
  float age = 0;
};

// A text as the view draws it: centred on (x, y), at a scale of its font's size and an opacity
// from 0 (not seen) to 1.
struct CShownText {
  std::string text;
  int x = 0, y = 0;
  float scale = 1, opacity = 1;
};

class CBoardFeedback {
 public:
  static constexpr float kPointsMs = 800;
  static constexpr float kPointsRise = 40;  // pixels the points rise over their time
  static constexpr float kCalloutMs = 1100;
  static constexpr float kCalloutGrowMs = 200;
  // The callout's place: centred over the board's columns, near its top.
  static constexpr int kCalloutX = 400, kCalloutY = 70;
  // Timed warns while the bar holds less than this share of its goal.
  static constexpr float kWarningShare = 0.2f;
  static constexpr float kTickMs = 1000;
  static constexpr float kFlashLitMs = 250;  // of each second, from its tick

  // Risen and grown, or shown in place at their full size.
  void setReducedMotion(bool on) { reducedMotion_ = on; }
  bool reducedMotion() const { return reducedMotion_; }

  // Ages what is shown by dt milliseconds (0 while a dialog lies over the board); what has had
  // its time goes.
  void step(float dt);
  // The eaten lines' points; from the second cascade of a move on, the chain is called out.
  void itemsEaten(const CItemsEaten& eaten);
  void reshuffled();
  // Nothing shown, no warning: a new game, a level set up, a game continued.
  void clear();

  // The Timed warning after the board's step of dt ms: warn says the bar is below its share in
  // a Timed game in play and nothing lies over it. True when the tick is due now: as the
  // warning starts, then once a second of its time. The flash runs on the same second.
  bool stepWarning(float dt, bool warn);
  bool warning() const { return warning_; }
  // The bar shows its flash now.
  bool flashLit() const { return warning_ && sinceTick_ < kFlashLitMs; }

  const std::vector<CFloatingPoints>& points() const { return points_; }
  const CCallout& callout() const { return callout_; }

  // What is shown now, in drawing order: the points, then the callout.
  std::vector<CShownText> shownTexts() const;
  CShownText shownPoints(const CFloatingPoints& points) const;
  CShownText shownCallout() const;

  // Whether the warning should run: a Timed game in play, its bar under its share of the goal.
  static bool warns(int mode, int state, std::int32_t bar, std::int32_t goal);

 private:
  bool reducedMotion_ = false;
  std::vector<CFloatingPoints> points_;
  CCallout callout_;
  bool warning_ = false;
  float sinceTick_ = 0;
};
