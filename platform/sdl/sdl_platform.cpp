#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/event_translation.h"
#include "platform/file_settings.h"
#include "platform/frame_convert.h"
#include "platform/sdl/display_session.h"
#include "platform/sdl/window_manager.h"
#include "platform/url_check.h"

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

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
  SdlWindow(SdlPlatform& owner, SDL_Window* window, SDL_Renderer* renderer)
      : owner_(owner), window_(window), renderer_(renderer) {
    SDL_RendererInfo info{};
    // Whether a claimed vsync really waits is found out by measuring the first presents.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) probing_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    readRefreshRate();
  }
  ~SdlWindow() override;

  SDL_Window* sdlWindow() const { return window_; }

  void setTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

  void setIcon(const std::uint8_t* rgba, int width, int height) override {
    if (!rgba || width <= 0 || height <= 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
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
    return ok;
  }

  bool isFullScreen() const override {
    return coversDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  void present(const void* pixels, int pitch, const PixelFormat& format) override {
    if (pixels) upload(pixels, pitch, format);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
      Letterbox box;
      SDL_GetRendererOutputSize(renderer_, &box.windowWidth, &box.windowHeight);
      const SDL_Rect target = box.frameRect();
      SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    if (!vsyncWaits_ && !probing_) pace();
    const auto start = Clock::now();
    SDL_RenderPresent(renderer_);
    if (probing_) probe(Clock::now() - start);
  }

  void cursorPosition(int& x, int& y) const override;

  void captureMouse(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

  bool hasFocus() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

 private:
  void upload(const void* pixels, int pitch, const PixelFormat& format) {
    std::uint32_t wanted = sdlFormat(format);
    const int bpp = bytesPerPixel(format);
    if (bpp == 0) return;
    const std::size_t rowBytes = static_cast<std::size_t>(kFrameWidth) * bpp;
    // A frame identical to the one shown needs no upload.
    if (texture_ && format.bitsPerPixel == shownFormat_.bitsPerPixel &&
        format.redMask == shownFormat_.redMask && format.greenMask == shownFormat_.greenMask &&
        format.blueMask == shownFormat_.blueMask && sameAsShown(pixels, pitch, rowBytes))
      return;
    remember(pixels, pitch, rowBytes, format);

    const bool convert = wanted == SDL_PIXELFORMAT_UNKNOWN;
    if (convert) wanted = SDL_PIXELFORMAT_RGB888;
    if (!texture_ || textureFormat_ != wanted) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, wanted, SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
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

  bool sameAsShown(const void* pixels, int pitch, std::size_t rowBytes) const {
    if (shown_.size() != rowBytes * kFrameHeight) return false;
    for (int y = 0; y < kFrameHeight; ++y)
      if (std::memcmp(shown_.data() + y * rowBytes,
                      static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, rowBytes) != 0)
        return false;
    return true;
  }

  void remember(const void* pixels, int pitch, std::size_t rowBytes, const PixelFormat& format) {
    shown_.resize(rowBytes * kFrameHeight);
    copyRows(shown_.data(), static_cast<std::ptrdiff_t>(rowBytes), pixels, pitch, rowBytes, kFrameHeight);
    shownFormat_ = format;
  }

  // Full screen by hand: a borderless window over the whole display.
  bool coverDisplay() {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) return false;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
    coversDisplay_ = true;
    return true;
  }

  void sizeChanged();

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

  // Enough presents to see whether they wait for the display, few enough not to notice.
  static constexpr int kProbeFrames = 30;

  SdlPlatform& owner_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool coversDisplay_ = false;
  SDL_Rect windowed_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFrameWidth, kFrameHeight};
  SDL_Texture* texture_ = nullptr;
  std::uint32_t textureFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  std::vector<std::uint8_t> shown_;
  PixelFormat shownFormat_;
  bool vsyncWaits_ = false;
  bool probing_ = false;
  int probeCount_ = 0;
  Clock::duration probeTotal_{};
  Clock::duration period_{};
  Clock::time_point nextTick_{};
};

class SdlAudio : public AudioDevice {
 public:
  explicit SdlAudio(AudioCallback callback) : callback_(std::move(callback)) {}
  ~SdlAudio() override {
    if (device_) SDL_CloseAudioDevice(device_);
  }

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

  void pause(bool paused) override { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }
  void lock() override { SDL_LockAudioDevice(device_); }
  void unlock() override { SDL_UnlockAudioDevice(device_); }

 private:
  static void fill(void* self, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
    auto* audio = static_cast<SdlAudio*>(self);
    if (audio->callback_) audio->callback_(reinterpret_cast<std::int16_t*>(stream), length / 4);
  }

  AudioCallback callback_;
  SDL_AudioDeviceID device_ = 0;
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
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
      std::fprintf(stderr, "mealgrid: SDL could not start: %s\n", SDL_GetError());
  }
  ~SdlPlatform() override {
    if (displayLost()) return;  // as in ~SdlWindow
    SDL_Quit();
  }

  std::unique_ptr<Window> createWindow(const std::string& title, bool fullScreen) override {
    if (std::string why; !startVideo(why)) {
      std::fprintf(stderr, "mealgrid: no display: %s\n", why.c_str());
      return nullptr;
    }
    // Made hidden and switched to full screen before it shows, so it never flashes as a window.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kFrameWidth, kFrameHeight, flags);
    if (!window) {
      std::fprintf(stderr, "mealgrid: cannot open a window: %s\n", SDL_GetError());
      return nullptr;
    }
    watchDisplayConnection(window);
    SDL_SetWindowMinimumSize(window, kFrameWidth / 2, kFrameHeight / 2);
    // SDL_RENDER_DRIVER chooses another renderer when set; the default is the software one.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, chosen && *chosen ? SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
      std::fprintf(stderr, "mealgrid: cannot draw into the window: %s\n", SDL_GetError());
      SDL_DestroyWindow(window);
      return nullptr;
    }
    auto result = std::make_unique<SdlWindow>(*this, window, renderer);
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
      SDL_Event event;
      while (SDL_PollEvent(&event)) translator_.translate(event, queue_);
    }
    return take(out);
  }

  bool waitMessage(Message& out, int timeoutMs) override {
    if (pollMessage(out)) return true;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::max(timeoutMs, 0))) translator_.translate(event, queue_);
    return pollMessage(out);
  }

  void postMessage(const Message& message) override { queue_.push_back(message); }

  std::int64_t counter() override { return static_cast<std::int64_t>(SDL_GetPerformanceCounter()); }
  std::int64_t counterFrequency() override { return static_cast<std::int64_t>(SDL_GetPerformanceFrequency()); }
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

  void messageBox(const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    // A program asked to end must not wait for a click, and a lost display shows nothing.
    if (endRequested()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(),
                             window_ ? window_->sdlWindow() : nullptr);
  }

  bool openUrl(const std::string& url) override {
    if (!isOpenableUrl(url)) return false;
    // An argument vector, never a shell command line: the address cannot become a command.
    char program[] = "xdg-open";
    std::string address = url;
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
    // The opener returns quickly; wait for it aside so that it leaves no zombie.
    std::thread([child] {
      while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  }

  std::unique_ptr<AudioDevice> openAudio(AudioCallback callback) override {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "mealgrid: no audio output (%s); running silent\n", SDL_GetError());
      return nullptr;
    }
    auto device = std::make_unique<SdlAudio>(std::move(callback));
    if (!device->open()) {
      std::fprintf(stderr, "mealgrid: no audio device (%s); running silent\n", SDL_GetError());
      return nullptr;
    }
    return device;
  }

  SettingsStore& settings() override { return settings_; }

  const EventTranslator& translator() const { return translator_; }
  void windowResized(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    translator_.setWindowSize(w, h);
  }
  void windowGone(SdlWindow* window) {
    if (window_ == window) window_ = nullptr;
  }

 private:
  bool take(Message& out) {
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    // The window disappears as the program is told that it is gone.
    if (out.type == MessageType::Destroy && window_ && !displayLost()) SDL_HideWindow(window_->sdlWindow());
    return true;
  }

  EventTranslator translator_;
  std::deque<Message> queue_;
  FileSettingsStore settings_;
  SdlWindow* window_ = nullptr;
};

SdlWindow::~SdlWindow() {
  owner_.windowGone(this);
  // SDL waits for the server's answer to some of these, which a lost display never sends; the
  // process ends soon and takes them along.
  if (displayLost()) return;
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::sizeChanged() { owner_.windowResized(window_); }

void SdlWindow::cursorPosition(int& x, int& y) const {
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  owner_.translator().letterbox().toFrame(wx, wy, x, y);
}

}  // namespace

std::unique_ptr<Platform> createSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace platform
