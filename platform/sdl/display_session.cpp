// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/display_session.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

#if defined(MEALGRID_HAVE_X11)
#include <SDL_syswm.h>
#endif

namespace platform {
namespace {

std::atomic<bool> theDisplayLost{false};

#if defined(MEALGRID_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
// Called by Xlib from whatever call found the connection gone (on the main thread, the only
// one that talks to the display). The main loop sees the request at its next pump and ends the
// run as a closed window does, saving the game in progress.
int onConnectionLost(Display*) {
  if (!theDisplayLost.exchange(true))
    std::fprintf(stderr, "mealgrid: the connection to the display was lost; saving and ending\n");
  requestEnd("the connection to the display was lost");
  return 0;
}

// Returning from here is what keeps Xlib from calling exit(); the display is dead from now on
// and every later call on it returns at once.
void onConnectionLostExit(Display*, void*) {}

int onProtocolError(Display* display, XErrorEvent* event) {
  char text[256] = {};
  XGetErrorText(display, event->error_code, text, sizeof text);
  std::fprintf(stderr, "mealgrid: X error ignored: %s (request %d)\n", text, event->request_code);
  return 0;
}
#endif

}  // namespace

namespace {

// A driver that shows nothing, used although the user did not name it.
bool blindFallback() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return true;
  const bool blind = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return blind && !(asked && std::strstr(asked, driver));
}

}  // namespace

bool startVideo(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (!blindFallback()) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    why = "no display to show a window on (DISPLAY is not set)";
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  constexpr int kAttempts = 50;  // 100 ms apart: five seconds
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      std::fprintf(stderr, "mealgrid: the display %s answered at attempt %d\n", display,
                   attempt + 1);
      return true;
    }
    why = std::string("the display ") + display + " cannot be reached: " + SDL_GetError();
    SDL_Delay(100);
  }
  return false;
}

void watchDisplayConnection(SDL_Window* window) {
#if defined(MEALGRID_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(&onConnectionLost);
  XSetIOErrorExitHandler(info.info.x11.display, &onConnectionLostExit, nullptr);
  XSetErrorHandler(&onProtocolError);
#else
  (void)window;
#endif
}

bool displayLost() { return theDisplayLost.load(); }

}  // namespace platform
