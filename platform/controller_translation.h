// SPDX-License-Identifier: GPL-3.0-or-later
// Game controller events to the key messages the keyboard sends, so that nothing above the
// platform knows about controllers: the d-pad and the left stick are the arrow keys, repeated
// while held; A is Space, B Escape, Y the hint key H and Start the pause key P, each marked with
// kKeyFromController. Both backends run their controller events through this one translator.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <deque>

#include "platform/platform.h"

namespace platform {

class ControllerTranslator {
 public:
  // Appends the key messages a controller button or axis event stands for; false for an event
  // that is not a controller's button or axis (the window losing the focus releases what is
  // held and is left to the window's translator).
  bool translate(const SDL_Event& event, std::uint32_t nowMs, std::deque<Message>& out);
  // The repeats of held directions that are due at nowMs.
  void repeat(std::uint32_t nowMs, std::deque<Message>& out);
  // A controller went away or the window lost the focus: every direction held goes up.
  void releaseAll(std::deque<Message>& out);

  // A held direction repeats after this long, then this often, as a keyboard does.
  static constexpr std::uint32_t kRepeatDelayMs = 400;
  static constexpr std::uint32_t kRepeatIntervalMs = 120;
  // The stick counts as pushed beyond the first and as let go below the second.
  static constexpr int kStickPushed = 16000;
  static constexpr int kStickReleased = 12000;

 private:
  enum Direction { kLeft, kUp, kRight, kDown, kDirections };
  void setSource(Direction direction, bool& source, bool on, std::uint32_t nowMs,
                 std::deque<Message>& out);
  void stick(Direction negative, Direction positive, int value, std::uint32_t nowMs,
             std::deque<Message>& out);

  std::array<bool, kDirections> pad_{};
  std::array<bool, kDirections> stick_{};
  std::array<std::uint32_t, kDirections> nextRepeat_{};
};

}  // namespace platform
