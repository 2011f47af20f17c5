// SPDX-License-Identifier: GPL-3.0-or-later
// Kept apart: the X11 headers define macros (None, Status, Bool) that clash with other code.
#include "platform/sdl/window_manager.h"

#include <SDL.h>

#if defined(MEALGRID_HAVE_X11)
#include <SDL_syswm.h>
#endif

namespace platform {

bool windowManagerHandlesFullScreen(SDL_Window* window) {
#if defined(MEALGRID_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A conforming window manager names its check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int result = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  const bool found = result == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace platform
