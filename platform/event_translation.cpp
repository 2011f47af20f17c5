// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/event_translation.h"

#include <algorithm>
#include <cmath>

#include "platform/window_picture.h"

namespace platform {
namespace {

// Turns SDL events into window messages and appends them to the caller's queue. Key events pass
// through a table of virtual key codes, text input is split into code points, and mouse positions
// are mapped from window pixels to frame coordinates before being packed. The translator carries
// the held buttons, modifiers, focus, closed flag, window size and last pointer position from one
// event to the next. Events must therefore be fed in the order they happened: a resize changes how
// later mouse positions map, and a key event sets the modifiers that later mouse messages report.
struct KeyPair {
  SDL_Keycode sdl;
  std::uint32_t virtualKey;
};

// Keys other than letters and digits. Where two SDL keys share a virtual key (the two Shift
// keys, the two Return keys) the first one is what the headless backend presses.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},
    {SDLK_RETURN, 13},        {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},        {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},         {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},          {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},         {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},           {SDLK_HOME, 36},
    {SDLK_LEFT, 37},          {SDLK_UP, 38},
    {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},
    {SDLK_PRINTSCREEN, 44},   {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},        {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},          {SDLK_APPLICATION, 93},
    {SDLK_KP_0, 96},          {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},          {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},         {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},         {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},         {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},     {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},    {SDLK_F1, 112},
    {SDLK_F2, 113},           {SDLK_F3, 114},
    {SDLK_F4, 115},           {SDLK_F5, 116},
    {SDLK_F6, 117},           {SDLK_F7, 118},
    {SDLK_F8, 119},           {SDLK_F9, 120},
    {SDLK_F10, 121},          {SDLK_F11, 122},
    {SDLK_F12, 123},          {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},   {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},       {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},        {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},  {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

// Windows key message lParam: repeat count 1, bit 30 the previous key state, bit 31 release.
constexpr std::int32_t kRepeatCount = 1;
constexpr std::int32_t kWasDown = 1 << 30;
// The value goes through unsigned because bit 31 does not fit a positive 32-bit int. A release
// thus carries 1, bit 30 and bit 31 together, 0xC0000001, which is negative as an lParam.
constexpr std::int32_t kReleased = static_cast<std::int32_t>(0x80000000u);

// Mouse message wParam bits.
constexpr std::uint32_t kMkLeft = 0x1, kMkRight = 0x2, kMkShift = 0x4, kMkControl = 0x8,
                        kMkMiddle = 0x10;

// SDL keeps separate bits for the left and right keys and each KMOD mask covers both, so either
// side sets the flag. Lock states such as Caps Lock are dropped.
std::uint32_t modifiersFromSdl(std::uint16_t mod) {
  std::uint32_t m = 0;
  if (mod & KMOD_SHIFT) m |= kShift;
  if (mod & KMOD_CTRL) m |= kControl;
  if (mod & KMOD_ALT) m |= kAlt;
  return m;
}

// Code points of UTF-8 text; malformed bytes are skipped.
template <class F>
void forEachCodePoint(const char* text, F f) {
  // Read as unsigned, because where char is signed a byte above 0x7F would turn into a huge value
  // and fail the lead byte tests below.
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    std::uint32_t c = *p;
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character, such as a stray continuation byte.
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    if (extra < 0) {
      ++p;
      continue;
    }
    // Strips the length marker from the lead byte. For E2 82 AC, extra is 2 and the mask 0x0F,
    // leaving 2; the loop then makes 0x82 and finally 0x20AC.
    c &= extra == 0 ? 0x7F : (0x3F >> extra);
    int i = 1;
    // The terminating zero is not a continuation byte, so a sequence cut short at the end of the
    // text stops here without reading past it.
    for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i) c = (c << 6) | (p[i] & 0x3F);
    if (i <= extra) {
      // Skips only the bytes that matched, so the one that broke the sequence is tried as a new
      // lead byte: C3 41 still yields 'A'.
      p += i;
      continue;
    }
    p += extra + 1;
    f(c);
  }
}

}  // namespace

std::uint32_t virtualKeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint32_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint32_t>('0' + (key - SDLK_0));
  for (const KeyPair& k : kKeys)
    if (k.sdl == key) return k.virtualKey;
  return 0;
}

// The reverse lookup takes the first table match, so the order of entries matters: 13 gives
// SDLK_RETURN and never SDLK_KP_ENTER.
SDL_Keycode sdlKeyFromVirtual(std::uint32_t virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return static_cast<SDL_Keycode>(SDLK_a + (virtualKey - 'A'));
  if (virtualKey >= '0' && virtualKey <= '9')
    return static_cast<SDL_Keycode>(SDLK_0 + (virtualKey - '0'));
  for (const KeyPair& k : kKeys)
    if (k.virtualKey == virtualKey) return k.sdl;
  return SDLK_UNKNOWN;
}

bool repaintsWholeWindow(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: return true;
    default: return false;
  }
}

SDL_Rect Letterbox::frameRect() const {
  const PixelRect r = frameArea(windowWidth, windowHeight);
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

void Letterbox::toFrame(int windowX, int windowY, int& frameX, int& frameY) const {
  const SDL_Rect r = frameRect();
  // Rounds down instead of toward zero so that a pointer just outside stays outside: one pixel
  // left of a frame drawn 1280 wide gives -0.5, hence -1, where a plain cast would give 0, a
  // column inside the frame. The max keeps an empty frame from dividing by zero.
  frameX = static_cast<int>(
      std::floor(static_cast<double>(windowX - r.x) * kFrameWidth / std::max(r.w, 1)));
  frameY = static_cast<int>(
      std::floor(static_cast<double>(windowY - r.y) * kFrameHeight / std::max(r.h, 1)));
}

void EventTranslator::setWindowSize(int width, int height) {
  letterbox_.windowWidth = width;
  letterbox_.windowHeight = height;
}

// Converts the stored window position on each call, so after a resize the same resting pointer
// gives coordinates that fit the new size.
void EventTranslator::cursorPosition(int& x, int& y) const {
  letterbox_.toFrame(windowX_, windowY_, x, y);
}

// Reports the buttons as buttons_ holds them now, so callers must update it first: a button-down
// message then includes its own button and a button-up does not.
void EventTranslator::mouse(MessageType type, int windowX, int windowY, std::deque<Message>& out) {
  windowX_ = windowX;
  windowY_ = windowY;
  int x = 0, y = 0;
  letterbox_.toFrame(windowX, windowY, x, y);
  std::uint32_t keys = 0;
  if (buttons_ & SDL_BUTTON_LMASK) keys |= kMkLeft;
  if (buttons_ & SDL_BUTTON_RMASK) keys |= kMkRight;
  if (buttons_ & SDL_BUTTON_MMASK) keys |= kMkMiddle;
  if (modifiers_ & kShift) keys |= kMkShift;
  if (modifiers_ & kControl) keys |= kMkControl;
  out.push_back({type, keys, packMousePosition(x, y)});
}

// Goes through translate as a quit event, so the closed flag is set and the messages are queued in
// the same way as for a close by the user.
void EventTranslator::closeOnEndRequest(std::deque<Message>& out) {
  if (closed_ || !endRequested()) return;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  translate(quit, out);
}

void EventTranslator::translate(const SDL_Event& event, std::deque<Message>& out) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the last window can bring both a window close and a quit event from SDL; the flag
      // lets only the first queue the pair.
      if (!closed_) {
        closed_ = true;
        // The toolkit sees the close request first, then the window going away.
        out.push_back({MessageType::Close, 0, 0});
        out.push_back({MessageType::Destroy, 0, 0});
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          translate(quit, out);
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // focus_ starts out true, so a focus gain with no loss before it queues nothing.
          if (focus_) break;
          focus_ = true;
          out.push_back({MessageType::ActivateApp, 1, 0});
          out.push_back({MessageType::Activate, 1, 0});
          out.push_back({MessageType::SetFocus, 0, 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (!focus_) break;
          focus_ = false;
          // A button released while another window has the focus may never be reported here;
          // without the reset, later moves would still show it as held.
          buttons_ = 0;
          out.push_back({MessageType::Activate, 0, 0});
          out.push_back({MessageType::ActivateApp, 0, 0});
          out.push_back({MessageType::KillFocus, 0, 0});
          break;
        case SDL_WINDOWEVENT_EXPOSED: out.push_back({MessageType::Paint, 0, 0}); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The letterbox takes the new size at once, so mouse events after this one map correctly
          // even before the Size message is handled.
          setWindowSize(event.window.data1, event.window.data2);
          out.push_back(
              {MessageType::Size, 0, packMousePosition(event.window.data1, event.window.data2)});
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      // Done before the unknown-key exit below, so a key without a virtual code still refreshes
      // the modifiers.
      modifiers_ = modifiersFromSdl(event.key.keysym.mod);
      const std::uint32_t vk = virtualKeyFromSdl(event.key.keysym.sym);
      if (vk == 0) break;
      // A first press gives 1, an auto-repeat 0x40000001 and a release 0xC0000001.
      const std::int32_t lParam = down ? kRepeatCount | (event.key.repeat ? kWasDown : 0)
                                       : kRepeatCount | kWasDown | kReleased;
      out.push_back({down ? MessageType::KeyDown : MessageType::KeyUp, vk, lParam});
      // Return and Backspace give no text input, but the program expects their characters.
      if (down && (vk == 13 || vk == 8)) out.push_back({MessageType::Char, vk, lParam});
      break;
    }
    case SDL_TEXTINPUT:
      // One event can hold several characters, and each becomes its own Char message. Dropping the
      // controls here also keeps Return and Backspace from arriving twice, as the key-down branch
      // already sends them.
      forEachCodePoint(event.text.text, [&](std::uint32_t c) {
        // Every character but the controls goes on; what can be shown is the text field's choice.
        if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F))
          out.push_back({MessageType::Char, c, kRepeatCount});
      });
      break;
    case SDL_MOUSEMOTION: mouse(MessageType::MouseMove, event.motion.x, event.motion.y, out); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // SDL numbers left, middle and right 1, 2, 3, giving masks 1, 2, 4. These differ from the
      // message bits, where right is 2 and middle 0x10, so mouse() translates them one by one.
      const std::uint32_t mask = SDL_BUTTON(event.button.button);
      buttons_ = down ? buttons_ | mask : buttons_ & ~mask;
      // Other buttons queue no message of their own, but a held middle button still shows in the
      // key bits of later mouse messages.
      if (event.button.button == SDL_BUTTON_LEFT)
        mouse(down ? MessageType::LButtonDown : MessageType::LButtonUp, event.button.x,
              event.button.y, out);
      else if (event.button.button == SDL_BUTTON_RIGHT)
        mouse(down ? MessageType::RButtonDown : MessageType::RButtonUp, event.button.x,
              event.button.y, out);
      break;
    }
    default: break;
  }
}

}  // namespace platform
