// SPDX-License-Identifier: GPL-3.0-or-later
// The game controllers SDL knows, opened as they are plugged in and closed as they go; their
// buttons and sticks become key messages through the controller translator.
#pragma once

#include <SDL.h>

#include <deque>
#include <map>

#include "platform/controller_translation.h"
#include "platform/platform.h"

namespace platform {

class GameControllers {
 public:
  GameControllers() = default;
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;
  ~GameControllers() { stop(); }

  // Starts SDL's game controller support; the controllers present arrive as added devices.
  void start();
  // Closes every controller; called before SDL itself stops.
  void stop();
  // Takes the controller events (devices coming and going, buttons, sticks) and appends their
  // messages; false for every other event, which the window's translator takes.
  bool translate(const SDL_Event& event, std::deque<Message>& out);
  // The repeats of held directions that are due now.
  void repeat(std::deque<Message>& out) { translator_.repeat(SDL_GetTicks(), out); }

 private:
  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  ControllerTranslator translator_;
};

}  // namespace platform
