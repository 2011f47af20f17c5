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

bool displayIsVisible(std::string& why) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) {
    why = "no video driver";
    return false;
  }
  const bool blind = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (blind && !(asked && std::strstr(asked, driver))) {
    why = "no display to show a window on (is DISPLAY or WAYLAND_DISPLAY set?)";
    return false;
  }
  return true;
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
