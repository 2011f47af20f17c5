// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/board_feedback.h"

#include <libintl.h>

#include <algorithm>
#include <cstdio>

#include "game/game_board.h"

namespace {

constexpr float kCalloutFadeMs = 300;

// Fully seen for the first half of the time, then fading to nothing.
float fadeOut(float age, float life) {
  const float half = life / 2;
  return age <= half ? 1.0f : std::clamp((life - age) / half, 0.0f, 1.0f);
}

}  // namespace

void CBoardFeedback::step(float dt) {
  for (CFloatingPoints& p : points_) p.age += dt;
  std::erase_if(points_, [](const CFloatingPoints& p) { return p.age >= kPointsMs; });
  if (callout_.kind != CCallout::Kind::None) {
    callout_.age += dt;
    if (callout_.age >= kCalloutMs) callout_ = CCallout{};
  }
}

void CBoardFeedback::itemsEaten(const CItemsEaten& eaten) {
  for (const CEatenLine& line : eaten.lines) points_.push_back({line.x, line.y, line.points, 0});
  if (eaten.chain >= 2) callout_ = {CCallout::Kind::Chain, eaten.chain, 0};
}

void CBoardFeedback::reshuffled() { callout_ = {CCallout::Kind::Reshuffle, 0, 0}; }

void CBoardFeedback::clear() {
  points_.clear();
  callout_ = CCallout{};
  warning_ = false;
  sinceTick_ = 0;
}

bool CBoardFeedback::stepWarning(float dt, bool warn) {
  if (!warn) {
    warning_ = false;
    return false;
  }
  if (!warning_) {
    warning_ = true;
    sinceTick_ = 0;
    return true;
  }
  sinceTick_ += dt;
  if (sinceTick_ < kTickMs) return false;
  sinceTick_ -= kTickMs;
  return true;
}

bool CBoardFeedback::warns(int mode, int state, std::int32_t bar, std::int32_t goal) {
  return mode == kTimed && state == kPlaying &&
         static_cast<double>(bar) < kWarningShare * static_cast<double>(goal);
}

CShownText CBoardFeedback::shownPoints(const CFloatingPoints& p) const {
  CShownText shown;
  char text[24];
  std::snprintf(text, sizeof text, "+%d", static_cast<int>(p.points));
  shown.text = text;
  shown.x = p.x;
  const float t = std::clamp(p.age / kPointsMs, 0.0f, 1.0f);
  // Quick at first, slowing toward the top.
  const float risen = reducedMotion_ ? 0.0f : kPointsRise * (1 - (1 - t) * (1 - t));
  shown.y = p.y - static_cast<int>(risen);
  shown.opacity = fadeOut(p.age, kPointsMs);
  return shown;
}

CShownText CBoardFeedback::shownCallout() const {
  CShownText shown;
  shown.x = kCalloutX;
  shown.y = kCalloutY;
  if (callout_.kind == CCallout::Kind::None) {
    shown.opacity = 0;
    return shown;
  }
  char text[96];
  if (callout_.kind == CCallout::Kind::Chain) {
    // TRANSLATORS: called out over the board when eaten lines make more fall into line; %d is
    // how many times in a row (2, 3, ...). Keep it short: it is drawn large over the board.
    std::snprintf(text, sizeof text, gettext("Chain x%d!"), callout_.chain);
  } else {
    // TRANSLATORS: called out over the board when a Relaxed board without a move is dealt
    // again.
    std::snprintf(text, sizeof text, "%s", gettext("Shuffle!"));
  }
  shown.text = text;
  // Longer chains are called out larger.
  const float size = callout_.kind == CCallout::Kind::Chain
                         ? std::min(1.0f + 0.2f * float(callout_.chain - 2), 1.8f)
                         : 1.0f;
  const float grown = std::clamp(callout_.age / kCalloutGrowMs, 0.0f, 1.0f);
  // It pops up from small to its size, overshooting a little before it settles.
  const float pop = grown < 1 ? 0.5f + 0.6f * grown - 0.1f * grown * grown * grown : 1.0f;
  shown.scale = reducedMotion_ ? size : size * pop;
  const float left = kCalloutMs - callout_.age;
  shown.opacity = left >= kCalloutFadeMs ? 1.0f : std::clamp(left / kCalloutFadeMs, 0.0f, 1.0f);
  return shown;
}

std::vector<CShownText> CBoardFeedback::shownTexts() const {
  std::vector<CShownText> out;
  for (const CFloatingPoints& p : points_) out.push_back(shownPoints(p));
  if (callout_.kind != CCallout::Kind::None) out.push_back(shownCallout());
  return out;
}
