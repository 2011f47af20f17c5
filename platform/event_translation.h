// SPDX-License-Identifier: GPL-3.0-or-later
// SDL events to the program's window messages. Both backends run every event through this one
// translator: the SDL backend with the events SDL delivers, the headless one with events it
// makes up from a test's script, so a test of the headless path tests the real mapping.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>

#include "platform/platform.h"

namespace platform {

// Windows virtual key codes for SDL key codes, and back; 0 / SDLK_UNKNOWN when there is none.
std::uint32_t virtualKeyFromSdl(SDL_Keycode key);
SDL_Keycode sdlKeyFromVirtual(std::uint32_t virtualKey);

// Whether after this event the display's copy of the window may be gone or stale, so that the
// next present must push the whole picture: an expose, a resize, showing, a focus change.
bool repaintsWholeWindow(const SDL_Event& event);

// Where the 640 x 480 frame lies in a window: scaled by the same factor both ways, centred.
struct Letterbox {
  int windowWidth = kFrameWidth;
  int windowHeight = kFrameHeight;

  SDL_Rect frameRect() const;
  // A window pixel in frame coordinates; outside the frame the values lie outside 0..639/0..479.
  void toFrame(int windowX, int windowY, int& frameX, int& frameY) const;
};

class EventTranslator {
 public:
  // Appends the messages the event stands for (often none).
  void translate(const SDL_Event& event, std::deque<Message>& out);
  // The close request of a window asked to go by the program's surroundings (a signal, a lost
  // display), once; nothing when the window was closed already.
  void closeOnEndRequest(std::deque<Message>& out);

  void setWindowSize(int width, int height);
  const Letterbox& letterbox() const { return letterbox_; }
  // The pointer's last position in frame coordinates.
  void cursorPosition(int& x, int& y) const;
  bool hasFocus() const { return focus_; }
  // kShift / kControl / kAlt as the last key event left them.
  std::uint32_t modifiers() const { return modifiers_; }
  // Held SDL mouse buttons (SDL_BUTTON_LMASK, ...), for events made up by the headless backend.
  std::uint32_t buttons() const { return buttons_; }
  int windowX() const { return windowX_; }
  int windowY() const { return windowY_; }
  // True once the window was asked to close; later close requests are ignored.
  bool closed() const { return closed_; }

 private:
  void mouse(MessageType type, int windowX, int windowY, std::deque<Message>& out);
  Letterbox letterbox_;
  int windowX_ = 0, windowY_ = 0;
  std::uint32_t buttons_ = 0;
  std::uint32_t modifiers_ = 0;
  bool focus_ = true;
  bool closed_ = false;
};

}  // namespace platform
