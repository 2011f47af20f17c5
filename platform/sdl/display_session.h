// The display the SDL backend runs on: whether there is a real one, and what happens when the
// connection to it goes. Kept apart from the backend's body for the X11 headers' macros.
#pragma once

#include <string>

struct SDL_Window;

namespace platform {

// False, with the reason, when SDL's video came up on a driver that shows nothing (the
// offscreen or dummy one it falls back to without a display) and the user did not ask for it.
bool displayIsVisible(std::string& why);

// From now on a lost connection to the window's X server asks the program to end (requestEnd)
// instead of the X library ending the process, and X protocol errors are logged, not fatal.
void watchDisplayConnection(SDL_Window* window);

// True once the connection to the display was lost: nothing may be shown on it any more.
bool displayLost();

}  // namespace platform
