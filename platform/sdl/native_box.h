// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's own message box, for what goes wrong before the game can draw its notices.
#pragma once

#include <string>

struct SDL_Window;

namespace platform {

// Shows the box and waits for it to be closed, or for the program to be asked to end
// (endRequested), which closes it within a fraction of a second. SDL shows such a box in a
// process of its own (a forked copy on X11, a helper program on Wayland); that process is ended
// with the box and dies with the program, so it never outlives it holding the window or the
// files the program had open.
void showNativeBox(const std::string& title, const std::string& text, SDL_Window* parent);

}  // namespace platform
