// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct SDL_Window;

namespace platform {

// False when the window lives on an X server without a window manager (a bare Xvfb, say):
// nobody there acts on a full-screen request, so the backend makes the window cover the
// display itself. True everywhere else.
bool windowManagerHandlesFullScreen(SDL_Window* window);

}  // namespace platform
