// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend as tests see it: scripted input, a clock the test advances,
// the last presented frame and the mixed audio, all in memory.
#pragma once

#include "platform/platform.h"
#include "platform/window_picture.h"

namespace platform {

// A game controller's buttons and left-stick axes, numbered as SDL numbers them.
enum class PadButton : int {
  A = 0,
  B = 1,
  X = 2,
  Y = 3,
  Back = 4,
  Start = 6,
  Up = 11,
  Down = 12,
  Left = 13,
  Right = 14
};
enum class PadAxis : int { LeftX = 0, LeftY = 1 };

class HeadlessPlatform : public Platform {
 public:
  // Queues a message as the SDL backend would deliver it.
  virtual void pushMessage(const Message& message) = 0;
  // Window-level input, made into SDL events and translated exactly as the real backend
  // translates them. pushKey is a whole keystroke: KeyDown, then for Return, Backspace and a
  // printable character (character, 0 for none) a Char, then KeyUp.
  virtual void pushKey(std::uint32_t virtualKey, char character) = 0;
  // One half of a keystroke, to hold Shift or Control around other input.
  virtual void pushKeyEvent(std::uint32_t virtualKey, bool down) = 0;
  // Typed text (UTF-8) without key presses: one Char per character.
  virtual void pushText(const std::string& text) = 0;
  // Positions in window pixels; the backend maps them to frame coordinates as SDL does.
  // A button pushed elsewhere than the pointer's last position moves the pointer there first.
  virtual void pushMouseMove(int windowX, int windowY) = 0;
  virtual void pushMouseButton(bool left, bool down, int windowX, int windowY) = 0;
  // A game controller's button or stick (-32768 to 32767), made into SDL's controller events and
  // translated as the real backend translates them; held directions repeat as the clock moves.
  virtual void pushPadButton(PadButton button, bool down) = 0;
  virtual void pushPadAxis(PadAxis axis, int value) = 0;
  virtual void pushClose() = 0;
  virtual void pushFocus(bool gained) = 0;
  // The window's size in points (default 640 x 480); the frame is letterboxed into it.
  virtual void setWindowSize(int width, int height) = 0;
  // Window pixels per point, as on a high-density display (default 1).
  virtual void setPixelDensity(int pixelsPerPoint) = 0;
  // The desktop's usable area (default 640 x 480); the next window opens on it as the SDL
  // backend would open it there.
  virtual void setDesktopSize(int width, int height) = 0;
  // The window's picture was damaged, as SDL reports an expose.
  virtual void pushExpose() = 0;

  // The clock moves only here and in sleepMilliseconds and an unanswered waitMessage.
  virtual void advanceClock(double milliseconds) = 0;

  // The title and mode of the last window created, as the program last set them.
  virtual std::string windowTitle() const = 0;
  virtual bool windowFullScreen() const = 0;
  // Whether the last window created shows the frame with smooth edges, as the program last set
  // it (on for a new window).
  virtual bool windowSmoothEdges() const = 0;
  // Whether the screensaver is held off now: the last window holds it and has the focus.
  virtual bool screensaverHeld() const = 0;

  // The last presented frame as 640 x 480 pixels of 0x00RRGGBB; empty before the first.
  virtual const std::vector<std::uint32_t>& lastFrame() const = 0;
  virtual int presentCount() const = 0;
  // The window's place on the desktop and its size, in points.
  virtual PixelRect windowBounds() const = 0;
  // The window's own picture in pixels, as the display shows it: letterbox, scaling and all.
  virtual const std::vector<std::uint32_t>& windowPicture() const = 0;
  virtual int windowPictureWidth() const = 0;
  // Presents that pushed any pixels, the window pixels they pushed, and the rectangles the last
  // present pushed.
  virtual int pushingPresents() const = 0;
  virtual long long pushedPixels() const = 0;
  virtual const std::vector<PixelRect>& lastPushed() const = 0;
  // Writes the last frame to a PNG or PPM picture for a person to look at.
  virtual bool dumpFrame(const std::filesystem::path& file) const = 0;

  // Runs the audio callback for frames stereo frames and returns the samples; empty without an
  // open device, silence while it is paused.
  virtual std::vector<std::int16_t> pullAudio(int frames) = 0;
  virtual void setAudioAvailable(bool available) = 0;

  // How the desktop's opener answers the openUrl calls from now on: it opens the page (the
  // default), it cannot be started, or it starts and then reports failure.
  enum class Opener { Opens, CannotStart, Fails };
  virtual void setOpener(Opener opener) = 0;
  // The answer askQuestion gives from now on: true for the first (default false, the second).
  virtual void setQuestionAnswer(bool first) = 0;
  // Addresses passed to openUrl and texts of message boxes and questions, in order.
  virtual const std::vector<std::string>& openedUrls() const = 0;
  virtual const std::vector<std::string>& messageBoxes() const = 0;
  // What the program last put on the clipboard; empty before it put anything there.
  virtual const std::string& clipboardText() const = 0;
};

// A headless platform with the settings store at its real place ($XDG_CONFIG_HOME).
std::unique_ptr<HeadlessPlatform> createHeadlessPlatform();

}  // namespace platform
