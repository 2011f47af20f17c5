// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controller_translation.h"

#include <cstdlib>

namespace platform {
namespace {

// Windows key message lParam: repeat count 1, bit 30 the previous key state, bit 31 release;
// every key said here also carries the controller's bit.
constexpr std::int32_t kRepeatCount = 1 | kKeyFromController;
constexpr std::int32_t kWasDown = 1 << 30;
constexpr std::int32_t kReleased = static_cast<std::int32_t>(0x80000000u);

constexpr std::uint32_t kDirectionKeys[] = {37, 38, 39, 40};  // left, up, right, down

// The key a face or menu button stands for; 0 for the buttons the game has no use for.
std::uint32_t keyOfButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return 32;  // Space
    case SDL_CONTROLLER_BUTTON_B: return 27;  // Escape
    case SDL_CONTROLLER_BUTTON_Y: return 'H';
    case SDL_CONTROLLER_BUTTON_START: return 'P';
    default: return 0;
  }
}

bool timeReached(std::uint32_t now, std::uint32_t due) {
  return static_cast<std::int32_t>(now - due) >= 0;
}

}  // namespace

bool ControllerTranslator::translate(const SDL_Event& event, std::uint32_t nowMs,
                                     std::deque<Message>& out) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          setSource(kLeft, pad_[kLeft], down, nowMs, out);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: setSource(kUp, pad_[kUp], down, nowMs, out); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          setSource(kRight, pad_[kRight], down, nowMs, out);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          setSource(kDown, pad_[kDown], down, nowMs, out);
          break;
        default:
          if (const std::uint32_t key = keyOfButton(event.cbutton.button)) {
            out.push_back({down ? MessageType::KeyDown : MessageType::KeyUp, key,
                           down ? kRepeatCount : kRepeatCount | kWasDown | kReleased});
          }
          break;
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      // Controllers say nothing to a window without the focus: a direction held as it went
      // would repeat for ever.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(out);
      return false;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick(kLeft, kRight, event.caxis.value, nowMs, out);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick(kUp, kDown, event.caxis.value, nowMs, out);
      return true;
    default: return false;
  }
}

void ControllerTranslator::stick(Direction negative, Direction positive, int value,
                                 std::uint32_t nowMs, std::deque<Message>& out) {
  // Beyond the push threshold one way, below the release threshold both ways let go; between
  // the two a direction stays as it was, so a stick resting near the edge does not flicker.
  const int magnitude = std::abs(value);
  if (magnitude < kStickReleased) {
    setSource(negative, stick_[negative], false, nowMs, out);
    setSource(positive, stick_[positive], false, nowMs, out);
  } else if (magnitude > kStickPushed) {
    setSource(value < 0 ? positive : negative, stick_[value < 0 ? positive : negative], false,
              nowMs, out);
    setSource(value < 0 ? negative : positive, stick_[value < 0 ? negative : positive], true, nowMs,
              out);
  }
}

void ControllerTranslator::setSource(Direction direction, bool& source, bool on,
                                     std::uint32_t nowMs, std::deque<Message>& out) {
  const bool wasHeld = pad_[direction] || stick_[direction];
  source = on;
  const bool held = pad_[direction] || stick_[direction];
  if (held == wasHeld) return;
  const std::uint32_t key = kDirectionKeys[direction];
  if (held) {
    out.push_back({MessageType::KeyDown, key, kRepeatCount});
    nextRepeat_[direction] = nowMs + kRepeatDelayMs;
  } else {
    out.push_back({MessageType::KeyUp, key, kRepeatCount | kWasDown | kReleased});
  }
}

void ControllerTranslator::repeat(std::uint32_t nowMs, std::deque<Message>& out) {
  for (int d = 0; d < kDirections; ++d) {
    if (!(pad_[d] || stick_[d])) continue;
    // One repeat per due interval, however late the caller comes: a stalled frame does not
    // send the cursor flying.
    if (!timeReached(nowMs, nextRepeat_[d])) continue;
    out.push_back({MessageType::KeyDown, kDirectionKeys[d], kRepeatCount | kWasDown});
    nextRepeat_[d] = nowMs + kRepeatIntervalMs;
  }
}

void ControllerTranslator::releaseAll(std::deque<Message>& out) {
  for (int d = 0; d < kDirections; ++d) {
    const auto direction = static_cast<Direction>(d);
    setSource(direction, pad_[d], false, 0, out);
    setSource(direction, stick_[d], false, 0, out);
  }
}

}  // namespace platform
