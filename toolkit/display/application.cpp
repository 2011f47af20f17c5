// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/application.h"

#include <algorithm>
#include <cmath>

#include "toolkit/display/application_p.h"
#include "toolkit/display/debug_log.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/screen_p.h"
#include "toolkit/display/surface.h"

namespace {

_VX_ApplicationI* currentApplication = nullptr;

// Longest wait for the next message while the program is inactive (no focus, paused). Any
// message ends the wait at once, so a returning player still sees the game at once; the
// timeout only bounds how often an idle program wakes.
constexpr int kInactiveWaitMs = 250;

// A frame that did not change after one that did not either: what moves on the screen moves
// in steps now and then (a glow that turns every eighth tick), so the loop composes every
// second refresh tick, counted from the last change, which keeps such steps on the ticks they
// fall on at the full rate. A message or a changed frame brings every tick back at once.
constexpr double kCalmBeforeHalfRateTicks = 1.5;
// When the composed frame has stayed the same this long and no message came, nothing is
// moving: the loop composes at the idle rate until a message arrives or a frame differs. The
// game's clock reads real time, so a longer step moves everything just as far.
constexpr double kCalmBeforeIdleMs = 500.0;
constexpr double kIdleFrameMs = 1000.0 / 15.0;
// After a longer calm (a menu the player reads, a game left alone) the frame is composed only
// to notice a change nobody caused; a quarter of a second is soon enough for that, and any
// message still brings the full rate at once.
constexpr double kCalmBeforeRestMs = 5000.0;
constexpr double kRestFrameMs = 250.0;

bool isMouseMessage(platform::MessageType message) {
  using T = platform::MessageType;
  return message == T::MouseMove || message == T::LButtonDown || message == T::LButtonUp ||
         message == T::RButtonDown || message == T::RButtonUp;
}

}  // namespace

_VX_ApplicationI::_VX_ApplicationI(void* instance) : instance_(instance) {
  currentApplication = this;
  name_ = "Application";
  // The platform has no window classes; the lines keep the start-up log's shape.
  VX_LogStartup("Registering window class: Vexel Window\n");
  VX_LogStartup("Registering window class: ZN FullScreen\n");
}

_VX_ApplicationI::~_VX_ApplicationI() {
  destroying_ = 1;
  if (currentApplication == this) currentApplication = nullptr;
}

_VX_ApplicationI* _VX_ApplicationI::current() { return currentApplication; }

void _VX_ApplicationI::run() {
  platform::Platform* platform = platform::current();
  if (!platform) return;
  lastCounter_ = platform->counter();
  counterFrequency_ = platform->counterFrequency();
  calmSince_ = lastCounter_;
  idle_ = false;
  for (;;) {
    int waitMs = 0;
    if (!active_) {
      waitMs = kInactiveWaitMs;
    } else if (idle_) {
      waitMs = static_cast<int>(std::ceil(std::max(0.0, millisecondsUntil(nextCompose_))));
    }
    if (pump(waitMs)) {
      idle_ = false;
      calmSince_ = platform->counter();
    }
    if (quitRequested_) {
      quitRequested_ = 0;
      quitPosted_ = false;
      return;
    }
    if (!active_) {
      lastCounter_ = platform->counter();
      continue;
    }
    if (idle_ && millisecondsUntil(nextCompose_) > 0.0) continue;
    platform::Window* window = osWindow();
    const std::uint64_t changesBefore = window ? window->changedPresents() : 0;
    const std::int64_t frameStart = platform->counter();
    // The frame's elapsed time reaches both callbacks of the frame.
    const float elapsed = loopStep();
    prLoopStep(elapsed);
    presentFrame();
    noteFrame(frameStart,
              window && window == osWindow() && window->changedPresents() != changesBefore);
  }
}

double _VX_ApplicationI::millisecondsUntil(std::int64_t counter) const {
  platform::Platform* platform = platform::current();
  if (!platform || counterFrequency_ <= 0) return 0.0;
  return static_cast<double>(counter - platform->counter()) * 1000.0 /
         static_cast<double>(counterFrequency_);
}

void _VX_ApplicationI::noteFrame(std::int64_t frameStart, bool changed) {
  if (!idleRate_ || counterFrequency_ <= 0) return;
  const double perMs = static_cast<double>(counterFrequency_) / 1000.0;
  // Frames the loop did not wait for follow each other at the refresh rate.
  if (!waitedBeforeFrame_ && lastFrameStart_ != 0) {
    const double step = static_cast<double>(frameStart - lastFrameStart_) / perMs;
    if (step > 2.0 && step < 100.0) tickMs_ += (step - tickMs_) * 0.125;
  }
  lastFrameStart_ = frameStart;
  waitedBeforeFrame_ = false;
  if (changed) {
    idle_ = false;
    calmSince_ = frameStart;
    return;
  }
  const double calm = static_cast<double>(frameStart - calmSince_) / perMs;
  if (calm >= kCalmBeforeIdleMs) {
    const double period = calm >= kCalmBeforeRestMs ? kRestFrameMs : kIdleFrameMs;
    // Counted from the frame's start, so the pace of the present is part of the idle period.
    nextCompose_ = frameStart + static_cast<std::int64_t>(period * perMs);
  } else if (calm >= kCalmBeforeHalfRateTicks * tickMs_) {
    const double stride = 2.0 * tickMs_;
    nextCompose_ =
        calmSince_ + static_cast<std::int64_t>((std::floor(calm / stride) + 1.0) * stride * perMs);
  } else {
    idle_ = false;
    return;
  }
  idle_ = true;
  waitedBeforeFrame_ = true;
}

platform::Window* _VX_ApplicationI::osWindow() const {
  if (!displayDevice_) return nullptr;
  _VX_WindowI* current = displayDevice_->getCurrentWindow();
  return current ? current->getWindowHandle() : displayDevice_->osWindow();
}

bool _VX_ApplicationI::pump(int waitMs) {
  platform::Platform* platform = platform::current();
  if (!platform) return false;
  bool waited = false;
  bool handled = false;
  for (;;) {
    platform::Message message;
    if (!platform->pollMessage(message)) {
      // A posted quit message comes after every message already queued.
      if (quitPosted_) {
        quitPosted_ = false;
        quitRequested_ = 1;
        return handled;
      }
      // One wait per pass at most, and only when the queue was empty from the start.
      if (waitMs <= 0 || waited || handled || quitRequested_) return handled;
      waited = true;
      if (!platform->waitMessage(message, waitMs)) return handled;
    }
    handled = true;
    if (message.type == platform::MessageType::Quit) {
      quitPosted_ = false;
      quitRequested_ = 1;
      return handled;
    }
    windowProc(osWindow(), message.type, message.wParam, message.lParam);
  }
}

float _VX_ApplicationI::loopStep() {
  if (!loopCallback_) return 0.0f;
  platform::Platform* platform = platform::current();
  const std::int64_t previous = lastCounter_;
  lastCounter_ = platform ? platform->counter() : lastCounter_;
  const std::int64_t delta = lastCounter_ - previous;
  float elapsed = 0.0f;
  if (counterFrequency_ > 0) {
    elapsed = static_cast<float>(static_cast<long double>(delta) * 1000.0L /
                                 static_cast<long double>(counterFrequency_));
  }
  if (!active_) elapsed = 0.0f;
  loopCallback_->execute(elapsed, active_ != 0);
  return elapsed;
}

void _VX_ApplicationI::prLoopStep(float elapsed) {
  if (prLoopCallback_) prLoopCallback_->execute(elapsed, active_ != 0);
}

void _VX_ApplicationI::presentFrame() {
  if (!displayDevice_) return;
  VX_WinSurfaceI* primary = displayDevice_->primary();
  if (primary && primary->isLost() && displayDevice_->restoreSurfaces() != kVX_Ok) {
    // Without its memory the visible surface shows nothing; the next frame tries again.
    VX_TellDisplayProblemOnce(frameRefusalTold_,
                              "the visible surface cannot be made again; frames are not shown\n");
    return;
  }
  primary = displayDevice_->primary();
  _VX_WindowI* window = displayDevice_->getCurrentWindow();
  if (!primary || !window) return;
  // Always the 640 x 480 frame, whatever size the device was made with. A visible surface that
  // refuses it (smaller than the frame, or of another depth) keeps showing what it had.
  const int status = primary->blt(window->getMixingSurface(), 0, 0, 0, 0, 640, 480, 0);
  if (status != kVX_Ok)
    VX_TellDisplayProblemOnce(frameRefusalTold_,
                              "the visible surface refuses the frame (status %d); it keeps "
                              "showing what it had\n",
                              status);
}

void _VX_ApplicationI::recordMouse(std::int32_t lParam) {
  // Signed 16-bit halves: a captured drag past the left or top edge stays negative instead of
  // jumping to the far side of the frame.
  mouseX_ = static_cast<std::int16_t>(lParam & 0xFFFF);
  mouseY_ = static_cast<std::int16_t>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFF);
  if (mouseMirrorX_ && mouseMirrorY_) {
    *mouseMirrorX_ = mouseX_;
    *mouseMirrorY_ = mouseY_;
  }
}

// Nothing is left to the platform: it follows every close request with the window's Destroy
// message itself, and painting needs no validation.
std::int32_t _VX_ApplicationI::defaultProc(platform::Window*, platform::MessageType) { return 0; }

std::int32_t _VX_ApplicationI::windowProc(platform::Window* window, platform::MessageType message,
                                          std::uint32_t wParam, std::int32_t lParam) {
  using T = platform::MessageType;
  lastWindow_ = window;
  _VX_WindowI* toolkitWindow = _VX_WindowI::fromOsWindow(window);
  if (!toolkitWindow) return defaultProc(window, message);
  VX_ScreenI* target = inputScreen_ ? inputScreen_ : toolkitWindow->screen();

  if (messageFilter_) {
    if (isMouseMessage(message)) {
      recordMouse(lParam);
      if (mouseX_ >= 0 && mouseY_ >= 0 && mouseX_ < toolkitWindow->clientWidth() &&
          mouseY_ < toolkitWindow->clientHeight() &&
          messageFilter_->filter(window, message, wParam, lParam) == 0) {
        return 0;
      }
    } else if (messageFilter_->filter(window, message, wParam, lParam) == 0) {
      return 0;
    }
  }

  switch (message) {
    case T::Destroy:
      if (!toolkitWindow->isChild()) {
        quitRequested_ = 1;
        quitPosted_ = true;
      }
      break;
    case T::Size:
      if (target && isBltEngineLogOpen()) {
        VX_LogBltEngine("WM_SIZE: window=(%d,%d - %d,%d)\n", 0, 0, toolkitWindow->clientWidth(),
                        toolkitWindow->clientHeight());
      }
      break;
    case T::Activate: active_ = (wParam & 0xFFFF) != 0 ? 1 : 0; return 0;
    case T::SetFocus: active_ = 1; break;
    case T::KillFocus:
      active_ = 0;
      if (loopCallback_) {
        loopCallback_->execute(0.0f, false);
        presentFrame();
      }
      break;
    case T::Paint:
      if (target) {
        VX_LogBltEngine("  _VX_ApplicationI::WindowProc: WM_PAINT\n");
        presentFrame();
      }
      break;
    case T::Close:
      if (closeCallback_) closeCallback_->execute(0.0f, active_ != 0);
      break;
    case T::ActivateApp: active_ = wParam ? 1 : 0; break;
    case T::KeyDown:
      lastKeyFromController_ = (lParam & platform::kKeyFromController) != 0;
      if (target) target->keyDown(wParam, lParam);
      break;
    case T::KeyUp:
      if (target) target->keyUp(wParam, lParam);
      break;
    case T::Char:
      if (target) target->charInput(wParam, lParam);
      break;
    case T::MouseMove:
      recordMouse(lParam);
      if (target) target->mouseMove(mouseX_, mouseY_);
      break;
    case T::LButtonDown:
      recordMouse(lParam);
      if (target) target->leftButtonDown(mouseX_, mouseY_);
      break;
    case T::LButtonUp:
      recordMouse(lParam);
      if (target) target->leftButtonUp(mouseX_, mouseY_);
      break;
    case T::RButtonDown:
      recordMouse(lParam);
      if (target) target->rightButtonDown(mouseX_, mouseY_);
      break;
    case T::RButtonUp:
      recordMouse(lParam);
      if (target) target->rightButtonUp(mouseX_, mouseY_);
      break;
    case T::Quit: break;
  }
  return defaultProc(window, message);
}

VX_Application::VX_Application(_VX_ApplicationI* body) : VX_Object(body) {}

VX_Application createApplication(void* instance) {
  return VX_Application(new _VX_ApplicationI(instance));
}

void VX_Application::setDisplayDevice(VX_DisplayDevice& device) {
  auto* b = bodyOf<_VX_ApplicationI>(this);
  auto* d = bodyOf<_VX_DisplayDeviceI>(device);
  if (b && d) b->setDisplayDevice(d);
}

void VX_Application::removeDisplayDevice(VX_DisplayDevice& device) {
  auto* b = bodyOf<_VX_ApplicationI>(this);
  if (b && device.body()) b->setDisplayDevice(nullptr);
}

void VX_Application::run() {
  if (auto* b = bodyOf<_VX_ApplicationI>(this)) b->run();
}
void VX_Application::quit() {
  if (auto* b = bodyOf<_VX_ApplicationI>(this)) b->quit();
}
void VX_Application::setLoopCallback(VX_Callback* callback) {
  if (auto* b = bodyOf<_VX_ApplicationI>(this)) b->setLoopCallback(callback);
}
void VX_Application::setPRLoopCallback(VX_Callback* callback) {
  if (auto* b = bodyOf<_VX_ApplicationI>(this)) b->setPRLoopCallback(callback);
}
void VX_Application::setCloseCallback(VX_Callback* callback) {
  if (auto* b = bodyOf<_VX_ApplicationI>(this)) b->setCloseCallback(callback);
}
void VX_Application::setName(const char* name) {
  if (auto* b = bodyOf<_VX_ApplicationI>(this)) b->setName(name);
}
void VX_Application::setMessageFilter(VX_MessageFilter* filter) {
  if (auto* b = bodyOf<_VX_ApplicationI>(this)) b->setMessageFilter(filter);
}
void VX_Application::setInputScreen(VX_ScreenI* screen) {
  if (auto* b = bodyOf<_VX_ApplicationI>(this)) b->setInputScreen(screen);
}

bool VX_LastKeyFromController() {
  _VX_ApplicationI* application = _VX_ApplicationI::current();
  return application && application->lastKeyFromController();
}

bool VX_GetApplicationMousePosition(int& x, int& y) {
  _VX_ApplicationI* application = _VX_ApplicationI::current();
  if (!application) return false;
  x = application->mouseX();
  y = application->mouseY();
  return true;
}
