// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/game_controller.h"

#include <cstdio>

namespace platform {

void GameControllers::start() {
  // SDL counts the starts of a subsystem and stop() gives back just one, so a repeated start must
  // not add another.
  if (started_) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "mealgrid: no game controller support (%s); keyboard and mouse only\n",
                 SDL_GetError());
    return;
  }
  started_ = true;
}

void GameControllers::stop() {
  // Handles go first, while the subsystem that owns them still runs.
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  open_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The destructor calls stop() again after an explicit stop; with the map empty and this false,
  // that second call does nothing.
  started_ = false;
}

bool GameControllers::translate(const SDL_Event& event, std::deque<Message>& out) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // which: the device index; the controller is known from now on by its instance id.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) {
        std::fprintf(stderr, "mealgrid: a game controller cannot be opened: %s\n", SDL_GetError());
        return true;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (open_.count(id)) {
        SDL_GameControllerClose(controller);  // already open: SDL counts the second opening
      } else {
        open_[id] = controller;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // which: the instance id.
      if (auto it = open_.find(event.cdevice.which); it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
        // An unplugged controller sends no more button releases, so held keys would otherwise stay
        // down.
        translator_.releaseAll(out);
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED: return true;
    // Same clock as in repeat(), so press times and due times compare.
    default: return translator_.translate(event, SDL_GetTicks(), out);
  }
}

}  // namespace platform
