// SPDX-License-Identifier: GPL-3.0-or-later
// The display the SDL backend runs on: whether there is a real one, and what happens when the
// connection to it goes. Kept apart from the backend's body for the X11 headers' macros.
#pragma once

#include <string>

struct SDL_Window;

namespace platform {

// Starts SDL's video on a display a window can be seen on; false, with the reason, when there
// is none. SDL falls back to a driver that shows nothing (offscreen) when it cannot reach the X
// server, which a loaded server can refuse for a moment: then the X server named by DISPLAY
// is tried again for a few seconds before the start fails.
bool startVideo(std::string& why);

// From now on a lost connection to the window's X server asks the program to end (requestEnd)
// instead of the X library ending the process, and X protocol errors are logged, not fatal.
void watchDisplayConnection(SDL_Window* window);

// True once the connection to the display was lost: nothing may be shown on it any more.
bool displayLost();

}  // namespace platform
