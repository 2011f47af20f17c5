// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <libintl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/event_translation.h"
#include "platform/file_settings.h"
#include "platform/frame_convert.h"
#include "platform/sdl/display_session.h"
#include "platform/sdl/game_controller.h"
#include "platform/sdl/native_box.h"
#include "platform/sdl/window_manager.h"
#include "platform/url_check.h"
#include "platform/window_picture.h"

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// An opener that fails does so at once (no browser, no handler); later is the browser's end.
constexpr Clock::duration kOpenerAnswerTime = std::chrono::seconds(10);

// The texture format matching a frame's pixels, or SDL_PIXELFORMAT_UNKNOWN.
std::uint32_t sdlFormat(const PixelFormat& format) {
  if (format.bitsPerPixel == 24) return SDL_PIXELFORMAT_BGR24;
  std::uint32_t r = 0, g = 0, b = 0;
  if (!effectiveMasks(format, r, g, b)) return SDL_PIXELFORMAT_UNKNOWN;
  return SDL_MasksToPixelFormatEnum(format.bitsPerPixel, r, g, b, 0);
}

class SdlPlatform;

class SdlWindow : public Window {
 public:
  // Without a renderer the frames go to the window surface, pushing only what changed.
  SdlWindow(SdlPlatform& owner, SDL_Window* window, SDL_Renderer* renderer,
            const SDL_Rect& windowed)
      : owner_(owner), window_(window), renderer_(renderer), windowed_(windowed) {
    SDL_RendererInfo info{};
    // Whether a claimed vsync really waits is found out by measuring the first presents.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
      probing_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    readRefreshRate();
    presenter_.setSmoothEdges(smoothEdgesForced_.value_or(true));
  }
  ~SdlWindow() override;

  SDL_Window* sdlWindow() const { return window_; }

  void holdScreensaver(bool on) override {
    holdAsked_ = on;
    applyScreensaver();
  }
  // SDL keeps the screensaver away for the whole process, so it is let go while the window has
  // no focus and taken again when it comes back.
  void applyScreensaver() {
    const bool hold = holdAsked_ && hasFocus();
    if (hold == holding_) return;
    holding_ = hold;
    if (hold) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }

  void setTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

  void setIcon(const std::uint8_t* rgba, int width, int height) override {
    if (!rgba || width <= 0 || height <= 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  bool setFullScreen(bool on) override {
    bool ok = true;
    if (on && !coversDisplay_ && !isFullScreen() && !windowManagerHandlesFullScreen(window_)) {
      ok = coverDisplay();
    } else if (!on && coversDisplay_) {
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      coversDisplay_ = false;
    } else if (!coversDisplay_) {
      ok = SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    }
    readRefreshRate();
    sizeChanged();
    repaintAll();
    return ok;
  }

  bool isFullScreen() const override {
    return coversDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  using Window::present;
  void present(const void* pixels, int pitch, const PixelFormat& format,
               const FrameChanges* changes) override {
    const std::uint64_t before = changedPresents_;
    if (renderer_) {
      presentRendered(pixels, pitch, format, changes);
    } else {
      presentToSurface(pixels, pitch, format, changes);
    }
    if (statistics_) count(changedPresents_ != before);
    framePresented();
  }

  void setSmoothEdges(bool on) override {
    presenter_.setSmoothEdges(smoothEdgesForced_.value_or(on));
  }

  std::uint64_t changedPresents() const override { return changedPresents_; }

  void cursorPosition(int& x, int& y) const override;

  void captureMouse(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

  bool hasFocus() const override {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }

  // The display's copy of the window may be gone: the next present pushes all of it.
  void repaintAll() {
    presenter_.repaintAll();
    renderAll_ = true;
  }

 private:
  // A window larger than the platform presents is being resized back: its surface is not made.
  bool beyondPresentable() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > kLargestWindowSide || h > kLargestWindowSide;
  }

  void presentToSurface(const void* pixels, int pitch, const PixelFormat& format,
                        const FrameChanges* changes) {
    SDL_Surface* surface = pixels && !beyondPresentable() ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface) {
      pace();
      return;
    }
    if (surface != surface_) {
      surface_ = surface;
      presenter_.repaintAll();
    }
    // The surface is 8-8-8 in 32 bits on every X server seen; anything else is drawn aside and
    // converted rectangle by rectangle.
    const SDL_PixelFormat* f = surface->format;
    const bool direct =
        f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    WindowPixels view{nullptr, 0, surface->w, surface->h};
    if (direct) {
      if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
      view.pixels = static_cast<std::uint32_t*>(surface->pixels);
      view.pitch = surface->pitch;
    } else {
      aside_.resize(static_cast<std::size_t>(surface->w) * surface->h);
      view.pixels = aside_.data();
      view.pitch = surface->w * 4;
    }
    const std::vector<PixelRect>& pushed = presenter_.present(pixels, pitch, format, view, changes);
    if (!presenter_.changedTiles().empty()) ++changedPresents_;
    if (direct && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    rects_.clear();
    for (const PixelRect& r : pushed) {
      if (!direct) {
        const std::size_t from =
            static_cast<std::size_t>(r.y) * view.pitch + static_cast<std::size_t>(r.x) * 4;
        const std::size_t to = static_cast<std::size_t>(r.y) * surface->pitch +
                               static_cast<std::size_t>(r.x) * f->BytesPerPixel;
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888,
                          reinterpret_cast<std::uint8_t*>(aside_.data()) + from, view.pitch,
                          f->format, static_cast<std::uint8_t*>(surface->pixels) + to,
                          surface->pitch);
      }
      rects_.push_back({r.x, r.y, r.w, r.h});
    }
    pace();
    if (!rects_.empty())
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    for (const PixelRect& r : pushed) presentedPixels_ += r.area();
  }

  void presentRendered(const void* pixels, int pitch, const PixelFormat& format,
                       const FrameChanges* changes) {
    if (pixels) {
      finder_.compare(pixels, pitch, format, tiles_, changes);
      if (!tiles_.empty()) {
        ++changedPresents_;
        upload(pixels, pitch, format);
        renderAll_ = true;
      }
    }
    if (!renderAll_ || beyondPresentable()) {
      if (!vsyncWaits_) pace();
      return;
    }
    renderAll_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
      Letterbox box;
      SDL_GetRendererOutputSize(renderer_, &box.windowWidth, &box.windowHeight);
      const SDL_Rect target = box.frameRect();
      const bool sharp = wholeScale({target.x, target.y, target.w, target.h}) != 0;
      SDL_SetTextureScaleMode(texture_, sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    if (!vsyncWaits_ && !probing_) pace();
    const auto start = Clock::now();
    SDL_RenderPresent(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    presentedPixels_ += static_cast<long long>(w) * h;
    if (probing_) probe(Clock::now() - start);
  }

  void upload(const void* pixels, int pitch, const PixelFormat& format) {
    std::uint32_t wanted = sdlFormat(format);
    const int bpp = bytesPerPixel(format);
    if (bpp == 0) return;
    const std::size_t rowBytes = static_cast<std::size_t>(kFrameWidth) * bpp;
    const bool convert = wanted == SDL_PIXELFORMAT_UNKNOWN;
    if (convert) wanted = SDL_PIXELFORMAT_RGB888;
    if (!texture_ || textureFormat_ != wanted) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, wanted, SDL_TEXTUREACCESS_STREAMING, kFrameWidth,
                                   kFrameHeight);
      textureFormat_ = wanted;
      if (!texture_) return;
    }
    void* target = nullptr;
    int targetPitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &target, &targetPitch) != 0) return;
    if (convert) {
      // Unusual masks: one pass through the generic converter into 8-8-8.
      std::vector<std::uint32_t> rgb(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
      convertToRgb(pixels, pitch, format, kFrameWidth, kFrameHeight, rgb.data());
      copyRows(target, targetPitch, rgb.data(), kFrameWidth * 4, kFrameWidth * 4, kFrameHeight);
    } else if (targetPitch == pitch && static_cast<std::size_t>(pitch) == rowBytes) {
      std::memcpy(target, pixels, rowBytes * kFrameHeight);
    } else {
      copyRows(target, targetPitch, pixels, pitch, rowBytes, kFrameHeight);
    }
    SDL_UnlockTexture(texture_);
  }

  // Full screen by hand: a borderless window over the whole display.
  bool coverDisplay() {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0)
      return false;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
    coversDisplay_ = true;
    return true;
  }

  void sizeChanged();
  void framePresented();

  void readRefreshRate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    int hz = 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) hz = mode.refresh_rate;
    if (hz <= 0) hz = 60;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
  }

  // Sleeps until the next refresh tick, so that a renderer without a waiting vsync does not
  // spin the busy main loop through thousands of frames a second.
  void pace() {
    const auto now = Clock::now();
    if (nextTick_ > now) std::this_thread::sleep_until(nextTick_);
    nextTick_ = std::max(nextTick_, now) + period_;
  }

  void probe(Clock::duration spent) {
    probeTotal_ += spent;
    if (++probeCount_ < kProbeFrames) return;
    probing_ = false;
    // A vsync that waits spends most of a refresh period in the present.
    vsyncWaits_ = probeTotal_ / probeCount_ > period_ / 2;
  }

  // With MEALGRID_PRESENT_STATISTICS set, one line a second on standard error: how many frames
  // came, how many of them changed the picture and how many window pixels went to the display.
  // The measuring script reads it to see that motion still reaches every refresh tick.
  void count(bool changed) {
    const auto now = Clock::now();
    if (statisticsStart_ == Clock::time_point{}) statisticsStart_ = now;
    ++statisticFrames_;
    statisticChanges_ += changed ? 1 : 0;
    statisticPixels_ += presentedPixels_;
    presentedPixels_ = 0;
    if (now - statisticsStart_ < std::chrono::seconds(1)) return;
    std::fprintf(stderr, "mealgrid: presents %d frames %d changed %lld pixels\n", statisticFrames_,
                 statisticChanges_, statisticPixels_);
    statisticsStart_ = now;
    statisticFrames_ = statisticChanges_ = 0;
    statisticPixels_ = 0;
  }

  // Enough presents to see whether they wait for the display, few enough not to notice.
  static constexpr int kProbeFrames = 30;

  SdlPlatform& owner_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool coversDisplay_ = false;
  bool holdAsked_ = false;  // what the program asked for
  bool holding_ = false;    // what SDL was told
  SDL_Rect windowed_;
  std::uint64_t changedPresents_ = 0;
  // The window surface path.
  FramePresenter presenter_;
  SDL_Surface* surface_ = nullptr;
  std::vector<std::uint32_t> aside_;
  std::vector<SDL_Rect> rects_;
  // The renderer path.
  ChangeFinder finder_;
  std::vector<PixelRect> tiles_;
  bool renderAll_ = true;
  SDL_Texture* texture_ = nullptr;
  std::uint32_t textureFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  bool vsyncWaits_ = false;
  bool probing_ = false;
  int probeCount_ = 0;
  Clock::duration probeTotal_{};
  Clock::duration period_{};
  Clock::time_point nextTick_{};
  const bool statistics_ = std::getenv("MEALGRID_PRESENT_STATISTICS") != nullptr;
  // $MEALGRID_SMOOTH_EDGES, to compare both looks and their cost whatever the options say.
  const std::optional<bool> smoothEdgesForced_ = [] {
    const char* value = std::getenv("MEALGRID_SMOOTH_EDGES");
    return value && *value ? std::optional<bool>(std::strcmp(value, "0") != 0) : std::nullopt;
  }();
  Clock::time_point statisticsStart_{};
  int statisticFrames_ = 0, statisticChanges_ = 0;
  long long statisticPixels_ = 0, presentedPixels_ = 0;
};

class SdlAudio : public AudioDevice {
 public:
  SdlAudio(SdlPlatform& owner, AudioCallback callback)
      : owner_(owner), callback_(std::move(callback)) {}
  ~SdlAudio() override;

  bool open() {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: short enough for effects, long enough not to starve
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return device_ != 0;
  }

  void pause(bool paused) override {
    paused_ = paused;
    apply();
  }
  void lock() override { SDL_LockAudioDevice(device_); }
  void unlock() override { SDL_UnlockAudioDevice(device_); }

  // A program without the focus is not heard, and its sounds wait where they are. The device
  // is closed meanwhile: a paused one still wakes its thread for every buffer of silence, and a
  // closed one asks for nothing, so neither mixing nor the music's decoding runs in the
  // background. It opens again with the focus.
  void mute(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    apply();
  }

 private:
  void apply() {
    if (muted_) {
      if (device_) SDL_CloseAudioDevice(device_);
      device_ = 0;
      return;
    }
    if (!device_ && !open()) {
      if (!reopenFailed_)
        std::fprintf(stderr, "mealgrid: the audio device did not open again (%s); running silent\n",
                     SDL_GetError());
      reopenFailed_ = true;
      return;
    }
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
  }

  static void fill(void* self, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
    auto* audio = static_cast<SdlAudio*>(self);
    if (audio->callback_) audio->callback_(reinterpret_cast<std::int16_t*>(stream), length / 4);
  }

  SdlPlatform& owner_;
  AudioCallback callback_;
  SDL_AudioDeviceID device_ = 0;
  bool paused_ = true;
  bool muted_ = false;
  bool reopenFailed_ = false;
};

class SdlPlatform : public Platform {
 public:
  SdlPlatform() {
    // Measured: the software renderer without an accelerated window surface presents the
    // frame fastest; SDL's GL renderers fall back to a software rasteriser on many setups.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A click that brings the window to the front also counts as a click, as on Windows.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The name sound mixers and the desktop's lists show (SDL's default is "SDL Application").
    // It is the game's name in every language, so it is not translated.
    SDL_SetHint(SDL_HINT_APP_NAME, "Mealgrid");
    // SDL would keep the screensaver away as long as video runs; the window holds it only while
    // a game is being played (holdScreensaver).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The desktop finds the window's entry and icons by the window's class (X11) or app id
    // (Wayland); a value in the environment still wins.
    setenv("SDL_VIDEO_X11_WMCLASS", MEALGRID_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", MEALGRID_APP_ID, 0);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
      std::fprintf(stderr, "mealgrid: SDL could not start: %s\n", SDL_GetError());
    controllers_.start();
  }
  ~SdlPlatform() override {
    if (displayLost()) return;  // as in ~SdlWindow
    controllers_.stop();
    SDL_Quit();
  }

  std::unique_ptr<Window> createWindow(const std::string& title, bool fullScreen) override {
    if (std::string why; !startVideo(why)) {
      std::fprintf(stderr, "mealgrid: no display: %s\n", why.c_str());
      return nullptr;
    }
    // The largest whole multiple of the frame that fits the desktop, centred on it.
    SDL_Rect usable{0, 0, kFrameWidth, kFrameHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    SDL_Rect place{};
    initialWindowSize(usable.w, usable.h, place.w, place.h);
    place.x = usable.x + std::max(usable.w - place.w, 0) / 2;
    place.y = usable.y + std::max(usable.h - place.h, 0) / 2;
    // Made hidden and switched to full screen before it shows, so it never flashes as a window.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!window) {
      std::fprintf(stderr, "mealgrid: cannot open a window: %s\n", SDL_GetError());
      return nullptr;
    }
    watchDisplayConnection(window);
    SDL_SetWindowMinimumSize(window, kFrameWidth / 2, kFrameHeight / 2);
    SDL_SetWindowMaximumSize(window, kLargestWindowSide, kLargestWindowSide);
    // The window surface pushes only the changed rectangles (on X11 only those parts travel to
    // the server). SDL_RENDER_DRIVER chooses a renderer instead; a renderer is also the way
    // where the video driver has no window surface of its own.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* renderer = nullptr;
    if (chosen && *chosen) {
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    } else if (!SDL_GetWindowSurface(window)) {
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
      if (!renderer) {
        std::fprintf(stderr, "mealgrid: cannot draw into the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
      }
    }
    SDL_RendererInfo info{};
    if (verbose()) std::fprintf(stderr, "mealgrid: data from %s\n", dataFolder().c_str());
    if (verbose() && renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
      std::fprintf(stderr, "mealgrid: frames go through SDL's %s renderer, whole\n", info.name);
    } else if (verbose() && !renderer) {
      std::fprintf(stderr, "mealgrid: frames go to the window surface, changed rectangles only\n");
    }
    auto result = std::make_unique<SdlWindow>(*this, window, renderer, place);
    window_ = result.get();
    if (fullScreen) result->setFullScreen(true);
    SDL_ShowWindow(window);
    SDL_StartTextInput();
    windowResized(window);
    return result;
  }

  bool pollMessage(Message& out) override {
    translator_.closeOnEndRequest(queue_);
    if (queue_.empty()) {
      // The X connection is read once a frame: each SDL_PollEvent would ask the server's socket
      // again, and the loop drains the queue until it is empty. Without a present for a while
      // (a loop that neither composes nor waits) it is read again all the same.
      const std::uint32_t now = SDL_GetTicks();
      if (!pumped_ || now - lastPump_ >= kPumpAtLeastMs) {
        SDL_PumpEvents();
        pumped_ = true;
        lastPump_ = now;
      }
      SDL_Event event;
      while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handle(event);
      controllers_.repeat(queue_);
    }
    return take(out);
  }

  // A frame went to the window: the next poll reads the X connection again.
  void framePresented() { pumped_ = false; }

  bool waitMessage(Message& out, int timeoutMs) override {
    if (pollMessage(out)) return true;
    SDL_Event event;
    const bool woken = SDL_WaitEventTimeout(&event, std::max(timeoutMs, 0)) != 0;
    // The wait has read the connection up to now.
    pumped_ = true;
    lastPump_ = SDL_GetTicks();
    if (woken) handle(event);
    return pollMessage(out);
  }

  void postMessage(const Message& message) override { queue_.push_back(message); }

  std::int64_t counter() override { return static_cast<std::int64_t>(SDL_GetPerformanceCounter()); }
  std::int64_t counterFrequency() override {
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
  }
  std::uint32_t tickMilliseconds() override { return SDL_GetTicks(); }
  void sleepMilliseconds(int ms) override { SDL_Delay(static_cast<Uint32>(std::max(ms, 0))); }

  std::uint32_t modifierState() override {
    const SDL_Keymod mod = SDL_GetModState();
    std::uint32_t m = 0;
    if (mod & KMOD_SHIFT) m |= kShift;
    if (mod & KMOD_CTRL) m |= kControl;
    if (mod & KMOD_ALT) m |= kAlt;
    return m;
  }

  // A box's words on the terminal too, where they stay after the box is gone.
  static void printMessage(const std::string& title, const std::string& text) {
    // TRANSLATORS: a message box's title and text as printed on the terminal.
    std::fprintf(stderr, gettext("%s: %s\n"), title.c_str(), text.c_str());
  }

  void messageBox(const std::string& title, const std::string& text) override {
    printMessage(title, text);
    // A program asked to end must not wait for a click, and a lost display shows nothing.
    if (endRequested()) return;
    showNativeBox(title, text, window_ ? window_->sdlWindow() : nullptr);
  }

  bool setClipboardText(const std::string& text) override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
  }

  bool askQuestion(const std::string& title, const std::string& text, const std::string& first,
                   const std::string& second) override {
    printMessage(title, text);
    if (endRequested()) return false;
    // Return takes the first answer, Escape the second.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, second.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, first.c_str()},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.window = window_ ? window_->sdlWindow() : nullptr;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == 1;
  }

  bool openUrl(const std::string& url) override {
    if (!isOpenableUrl(url)) return false;
    // An argument vector, never a shell command line: the address cannot become a command.
    char program[] = "xdg-open";
    std::string address = url;
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
    // The opener returns quickly; wait for it aside so that it leaves no zombie, and keep its
    // failure for takeFailedUrl. One that runs on has the browser in the foreground: how that
    // ends says nothing about the page.
    std::thread([child, url, failed = failedUrls_] {
      const Clock::time_point started = Clock::now();
      int status = 0;
      pid_t ended = 0;
      while ((ended = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {}
      const bool answered = Clock::now() - started < kOpenerAnswerTime;
      if (ended == child && answered && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        const std::lock_guard<std::mutex> hold(failed->guard);
        failed->urls.push_back(url);
      }
    }).detach();
    return true;
  }

  std::optional<std::string> takeFailedUrl() override {
    const std::lock_guard<std::mutex> hold(failedUrls_->guard);
    if (failedUrls_->urls.empty()) return std::nullopt;
    std::string url = failedUrls_->urls.front();
    failedUrls_->urls.pop_front();
    return url;
  }

  std::unique_ptr<AudioDevice> openAudio(AudioCallback callback) override {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "mealgrid: no audio output (%s); running silent\n", SDL_GetError());
      return nullptr;
    }
    auto device = std::make_unique<SdlAudio>(*this, std::move(callback));
    if (!device->open()) {
      std::fprintf(stderr, "mealgrid: no audio device (%s); running silent\n", SDL_GetError());
      return nullptr;
    }
    device->mute(!translator_.hasFocus());
    audio_ = device.get();
    return device;
  }

  SettingsStore& settings() override { return settings_; }

  const EventTranslator& translator() const { return translator_; }
  void windowResized(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Made larger than its maximum from outside (a window manager that ignores it, a tool): back.
    if (w > kLargestWindowSide || h > kLargestWindowSide)
      SDL_SetWindowSize(window, presentableSide(w), presentableSide(h));
    translator_.setWindowSize(w, h);
  }
  void windowGone(SdlWindow* window) {
    if (window_ == window) window_ = nullptr;
  }
  void audioGone(SdlAudio* audio) {
    if (audio_ == audio) audio_ = nullptr;
  }

 private:
  void handle(const SDL_Event& event) {
    if (window_ && repaintsWholeWindow(event)) window_->repaintAll();
    if (!controllers_.translate(event, queue_)) translator_.translate(event, queue_);
    if (audio_) audio_->mute(!translator_.hasFocus());
    if (window_) window_->applyScreensaver();
  }

  bool take(Message& out) {
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    // The window disappears as the program is told that it is gone.
    if (out.type == MessageType::Destroy && window_ && !displayLost())
      SDL_HideWindow(window_->sdlWindow());
    return true;
  }

  // The longest the connection goes unread while the program polls without presenting.
  static constexpr std::uint32_t kPumpAtLeastMs = 4;

  EventTranslator translator_;
  bool pumped_ = false;
  std::uint32_t lastPump_ = 0;
  GameControllers controllers_;
  std::deque<Message> queue_;
  FileSettingsStore settings_;
  SdlWindow* window_ = nullptr;
  SdlAudio* audio_ = nullptr;
  // Shared with the threads that wait for openers, which may outlive the platform.
  struct FailedUrls {
    std::mutex guard;
    std::deque<std::string> urls;
  };
  std::shared_ptr<FailedUrls> failedUrls_ = std::make_shared<FailedUrls>();
};

SdlAudio::~SdlAudio() {
  owner_.audioGone(this);
  if (device_) SDL_CloseAudioDevice(device_);
}

SdlWindow::~SdlWindow() {
  owner_.windowGone(this);
  // SDL waits for the server's answer to some of these, which a lost display never sends; the
  // process ends soon and takes them along.
  if (displayLost()) return;
  if (holding_) SDL_EnableScreenSaver();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::sizeChanged() { owner_.windowResized(window_); }

void SdlWindow::framePresented() { owner_.framePresented(); }

void SdlWindow::cursorPosition(int& x, int& y) const {
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  owner_.translator().letterbox().toFrame(wx, wy, x, y);
}

}  // namespace

std::unique_ptr<Platform> createSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace platform
