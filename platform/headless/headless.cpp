// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/controller_translation.h"
#include "platform/event_translation.h"
#include "platform/file_settings.h"
#include "platform/frame_convert.h"
#include "platform/url_check.h"

namespace platform {
namespace {

// Runs the platform interface without a display, a sound device or real time. Pushed input is
// built as SDL events and handed to feed, where the controller or the event translator turns it
// into messages for the queue that pollMessage empties. A presented frame is copied for lastFrame
// and also drawn by the presenter into a picture in memory, with counts of what was pushed. Time
// moves only through advanceClock, which waiting and sleeping call too. Windows and audio devices
// hold a reference to the platform, so it must outlive them.
constexpr std::int64_t kTicksPerSecond = 1'000'000'000;  // the counter counts nanoseconds

// pushPadButton and pushPadAxis cast these enums straight to SDL's numbers. Only a few entries are
// checked here, so a change to either enum must keep the whole order in step with SDL.
static_assert(static_cast<int>(PadButton::A) == SDL_CONTROLLER_BUTTON_A &&
              static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START &&
              static_cast<int>(PadButton::Left) == SDL_CONTROLLER_BUTTON_DPAD_LEFT &&
              static_cast<int>(PadAxis::LeftY) == SDL_CONTROLLER_AXIS_LEFTY);

class HeadlessPlatformImpl;

// Keeps only its title and full-screen flag and reports both to the owner on each change; size,
// picture, focus and cursor live in the platform.
class HeadlessWindow : public Window {
 public:
  HeadlessWindow(HeadlessPlatformImpl& owner, std::string title, bool fullScreen)
      : owner_(owner), title_(std::move(title)), fullScreen_(fullScreen) {
    changed();
  }

  void setTitle(const std::string& title) override {
    title_ = title;
    changed();
  }
  // No desktop shows the icon or feels the capture, and no test reads either back.
  void setIcon(const std::uint8_t*, int, int) override {}
  bool setFullScreen(bool on) override;
  bool isFullScreen() const override { return fullScreen_; }
  void setSmoothEdges(bool on) override;
  using Window::present;
  void present(const void* pixels, int pitch, const PixelFormat& format,
               const FrameChanges* changes) override;
  std::uint64_t changedPresents() const override;
  void cursorPosition(int& x, int& y) const override;
  void captureMouse(bool) override {}
  bool hasFocus() const override;
  void holdScreensaver(bool on) override;

 private:
  void changed();
  HeadlessPlatformImpl& owner_;
  std::string title_;
  bool fullScreen_;
};

// Has no thread of its own: the callback runs inside pull, on the thread that calls it.
class HeadlessAudio : public AudioDevice {
 public:
  HeadlessAudio(HeadlessPlatformImpl& owner, AudioCallback callback)
      : owner_(owner), callback_(std::move(callback)) {}
  ~HeadlessAudio() override;
  void pause(bool paused) override {
    std::lock_guard guard(mutex_);
    paused_ = paused;
  }
  // The mutex is not recursive. While a thread holds it, that thread must not call pause or pull,
  // nor push an event, since feed ends in mute, which takes it as well.
  void lock() override { mutex_.lock(); }
  void unlock() override { mutex_.unlock(); }

  // As the real device: without the focus the callback is not called.
  void mute(bool muted) {
    std::lock_guard guard(mutex_);
    muted_ = muted;
  }

  std::vector<std::int16_t> pull(int frames) {
    // Two samples per frame, zeroed first, so a paused or muted device still returns the full
    // length as silence: pull(3) gives six samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2, 0);
    std::lock_guard guard(mutex_);
    // Called with the mutex held, so the callback must not call lock or pause on this device.
    if (!paused_ && !muted_ && callback_ && frames > 0) callback_(samples.data(), frames);
    return samples;
  }

 private:
  HeadlessPlatformImpl& owner_;
  AudioCallback callback_;
  std::mutex mutex_;
  // The callback is not called before pause(false).
  bool paused_ = true;
  bool muted_ = false;
};

class HeadlessPlatformImpl : public HeadlessPlatform {
 public:
  // The geometry, title and picture are kept once for the platform, so creating a second window
  // overwrites what the first one set.
  std::unique_ptr<Window> createWindow(const std::string& title, bool fullScreen) override {
    screensaverHold_ = false;  // a new window does not hold it, as in the SDL backend
    // Opened as the SDL backend opens its window: a whole multiple of the frame, centred.
    int w = 0, h = 0;
    initialWindowSize(desktopWidth_, desktopHeight_, w, h);
    // A 1280 by 960 window on a 1920 by 1080 desktop lands at 320, 60.
    windowX_ = (desktopWidth_ - w) / 2;
    windowY_ = (desktopHeight_ - h) / 2;
    // Goes through setWindowSize so that the translators hear of the new size as an event; an
    // unchanged size sends none.
    if (w != windowWidth_ || h != windowHeight_) setWindowSize(w, h);
    presenter_.repaintAll();
    presenter_.setSmoothEdges(true);
    return std::make_unique<HeadlessWindow>(*this, title, fullScreen);
  }
  bool pollMessage(Message& out) override {
    translator_.closeOnEndRequest(queue_);
    // Repeats of a held control are asked for only when nothing else waits, so they cannot pile up
    // in front of queued messages. They follow the simulated clock.
    if (queue_.empty()) controllers_.repeat(tickMilliseconds(), queue_);
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    return true;
  }
  bool waitMessage(Message& out, int timeoutMs) override {
    if (pollMessage(out)) return true;
    // Nothing can arrive during the wait, so the whole timeout passes at once. A repeat that falls
    // due in that time is found by the next poll, not by this call.
    advanceClock(std::max(timeoutMs, 0));
    return false;
  }
  // Goes past the translators: a message queued this way changes neither the focus, the modifiers
  // nor the cursor position kept there.
  void postMessage(const Message& message) override { queue_.push_back(message); }

  std::int64_t counter() override { return clock_; }
  std::int64_t counterFrequency() override { return kTicksPerSecond; }
  std::uint32_t tickMilliseconds() override {
    // One millisecond is 1'000'000 ticks. The cast wraps after 2^32 milliseconds, about 49.7 days
    // of simulated time.
    return static_cast<std::uint32_t>(clock_ / (kTicksPerSecond / 1000));
  }
  void sleepMilliseconds(int ms) override { advanceClock(std::max(ms, 0)); }
  std::uint32_t modifierState() override { return translator_.modifiers(); }

  void messageBox(const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    // Only the text is kept for messageBoxes(); the title is just printed.
    messageBoxes_.push_back(text);
  }
  bool askQuestion(const std::string& title, const std::string& text, const std::string&,
                   const std::string&) override {
    // A question is therefore recorded among the message boxes too. The answer is the preset one,
    // false until setQuestionAnswer changes it.
    messageBox(title, text);
    return questionAnswer_;
  }
  void setQuestionAnswer(bool first) override { questionAnswer_ = first; }
  bool setClipboardText(const std::string& text) override {
    clipboard_ = text;
    return true;
  }
  bool openUrl(const std::string& url) override {
    // Recorded before the check, so openedUrls() also lists addresses that were refused.
    urls_.push_back(url);
    if (!isOpenableUrl(url) || opener_ == Opener::CannotStart) return false;
    // Models an opener that starts and fails afterwards: this call still returns true, and the
    // failure is collected later through takeFailedUrl, oldest first.
    if (opener_ == Opener::Fails) failedUrls_.push_back(url);
    return true;
  }
  std::optional<std::string> takeFailedUrl() override {
    if (failedUrls_.empty()) return std::nullopt;
    std::string url = failedUrls_.front();
    failedUrls_.pop_front();
    return url;
  }
  void setOpener(Opener opener) override { opener_ = opener; }
  std::unique_ptr<AudioDevice> openAudio(AudioCallback callback) override {
    if (!audioAvailable_) return nullptr;
    auto device = std::make_unique<HeadlessAudio>(*this, std::move(callback));
    // feed passes the focus on only when an event arrives, so a device opened while the focus is
    // away has to be muted here.
    device->mute(!translator_.hasFocus());
    // A plain pointer to a device the caller owns; ~HeadlessAudio clears it. Opening another
    // device makes pullAudio read from the newer one.
    audio_ = device.get();
    return device;
  }
  SettingsStore& settings() override { return settings_; }

  void pushMessage(const Message& message) override { queue_.push_back(message); }

  void pushKey(std::uint32_t virtualKey, char character) override {
    pushKeyEvent(virtualKey, true);
    const auto c = static_cast<unsigned char>(character);
    // Control characters and delete send the key events but no text.
    if (c >= 0x20 && c != 0x7F) {
      // The text SDL would report for the key, as UTF-8.
      char utf8[3] = {};
      if (c < 0x80) {
        utf8[0] = static_cast<char>(c);
      } else {
        // Codes from 0x80 up are taken as the code points of the same number and need two bytes:
        // 0xE9 becomes 0xC3 0xA9.
        utf8[0] = static_cast<char>(0xC0 | (c >> 6));
        utf8[1] = static_cast<char>(0x80 | (c & 0x3F));
      }
      pushText(utf8);
    }
    pushKeyEvent(virtualKey, false);
  }

  void pushKeyEvent(std::uint32_t virtualKey, bool down) override {
    const SDL_Keycode key = sdlKeyFromVirtual(virtualKey);
    // Keys other than these three leave the modifier state as it was. A modifier stays set until
    // its own key is pushed up, so keys pushed in between carry it.
    std::uint16_t bit = 0;
    if (virtualKey == 16) bit = KMOD_LSHIFT;
    if (virtualKey == 17) bit = KMOD_LCTRL;
    if (virtualKey == 18) bit = KMOD_LALT;
    // SDL reports a key's event with the modifier state that key leaves behind.
    mods_ = static_cast<std::uint16_t>(down ? mods_ | bit : mods_ & ~bit);
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mods_;
    feed(event);
  }

  void pushText(const std::string& text) override {
    // SDL splits text into events of at most 31 bytes, never inside a character.
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t n = std::min<std::size_t>(text.size() - at, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
      // Steps back while the next piece would begin with a continuation byte. Twenty two-byte
      // characters, 40 bytes, go out as 30 and 10, because a cut at 31 would split one.
      while (n > 0 && at + n < text.size() &&
             (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80)
        --n;
      // A long run of continuation bytes alone would step back to 0 and stop the loop from
      // advancing; one byte is sent instead.
      if (n == 0) n = 1;
      SDL_Event event{};
      event.type = SDL_TEXTINPUT;
      // At most 31 bytes are copied into a zeroed event, so the text stays terminated.
      std::memcpy(event.text.text, text.data() + at, n);
      feed(event);
      at += n;
    }
  }

  void pushMouseMove(int windowX, int windowY) override {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = windowX;
    event.motion.y = windowY;
    // Measured from the last position the translator saw, so it has to be worked out before feed
    // moves that position.
    event.motion.xrel = windowX - translator_.windowX();
    event.motion.yrel = windowY - translator_.windowY();
    event.motion.state = translator_.buttons();
    feed(event);
  }

  void pushMouseButton(bool left, bool down, int windowX, int windowY) override {
    // A press away from the last position is preceded by a move, so the translator sees the
    // pointer arrive before the button changes.
    if (windowX != translator_.windowX() || windowY != translator_.windowY())
      pushMouseMove(windowX, windowY);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<std::uint8_t>(left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = windowX;
    event.button.y = windowY;
    feed(event);
  }

  void pushPadButton(PadButton button, bool down) override {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<std::uint8_t>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    feed(event);
  }

  void pushPadAxis(PadAxis axis, int value) override {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<std::uint8_t>(axis);
    // Clamped before narrowing: 40000 becomes 32767, where the bare cast would turn it into
    // -25536.
    event.caxis.value = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
    feed(event);
  }

  void pushClose() override {
    // SDL reports the window's close button and then, as it was the last window, a quit.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    feed(event);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    feed(quit);
  }

  void pushFocus(bool gained) override {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    feed(event);
  }

  // Only the stored size and the event change here; the picture gets its new size at the next
  // present.
  void setWindowSize(int width, int height) override {
    windowWidth_ = width;
    windowHeight_ = height;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = width;
    event.window.data2 = height;
    feed(event);
  }

  // Picture pixels per unit of window size, used by the next present. Values below 1 count as 1,
  // so the picture never shrinks to nothing through it.
  void setPixelDensity(int pixelsPerPoint) override { density_ = std::max(pixelsPerPoint, 1); }
  // Read only by createWindow, so it has to be set before the window is made.
  void setDesktopSize(int width, int height) override {
    desktopWidth_ = width;
    desktopHeight_ = height;
  }
  void pushExpose() override {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    feed(event);
  }

  void advanceClock(double milliseconds) override {
    // The clock never runs backwards: zero and negative steps are ignored. Fractions are rounded
    // to whole nanoseconds, so 16.667 ms adds 16667000.
    if (milliseconds > 0) clock_ += std::llround(milliseconds * (kTicksPerSecond / 1000));
  }

  std::string windowTitle() const override { return title_; }
  bool windowFullScreen() const override { return fullScreen_; }
  // The window's wish is kept while the focus is away and counts again once it returns.
  bool screensaverHeld() const override { return screensaverHold_ && translator_.hasFocus(); }
  void screensaverAsked(bool on) { screensaverHold_ = on; }

  const std::vector<std::uint32_t>& lastFrame() const override {
    // Converted when asked for, so that a run of many frames costs one copy each.
    if (frameDirty_) {
      converted_.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
      if (!convertToRgb(raw_.data(), rawPitch_, rawFormat_, kFrameWidth, kFrameHeight,
                        converted_.data()))
        converted_.assign(converted_.size(), 0);
      frameDirty_ = false;
    }
    return converted_;
  }
  int presentCount() const override { return presents_; }
  PixelRect windowBounds() const override {
    return {windowX_, windowY_, windowWidth_, windowHeight_};
  }
  const std::vector<std::uint32_t>& windowPicture() const override { return picture_; }
  int windowPictureWidth() const override { return pictureWidth_; }
  int pushingPresents() const override { return pushingPresents_; }
  long long pushedPixels() const override { return pushedPixels_; }
  const std::vector<PixelRect>& lastPushed() const override { return lastPushed_; }
  std::uint64_t changedPresents() const { return changedPresents_; }
  bool dumpFrame(const std::filesystem::path& file) const override {
    const auto& frame = lastFrame();
    return !frame.empty() && writePicture(file, frame.data(), kFrameWidth, kFrameHeight);
  }

  std::vector<std::int16_t> pullAudio(int frames) override {
    // An empty result means there is no device; a silent device returns zeros instead.
    return audio_ ? audio_->pull(frames) : std::vector<std::int16_t>();
  }
  // Affects later calls of openAudio; a device already open keeps working.
  void setAudioAvailable(bool available) override { audioAvailable_ = available; }

  const std::vector<std::string>& openedUrls() const override { return urls_; }
  const std::vector<std::string>& messageBoxes() const override { return messageBoxes_; }
  const std::string& clipboardText() const override { return clipboard_; }

  void present(const void* pixels, int pitch, const PixelFormat& format,
               const FrameChanges* changes) {
    const int bpp = bytesPerPixel(format);
    // A missing picture or an unknown depth is dropped without being counted, and the previous
    // frame stays readable.
    if (!pixels || bpp == 0) return;
    const std::size_t row = static_cast<std::size_t>(kFrameWidth) * bpp;
    raw_.resize(row * kFrameHeight);
    // Copied because the caller may reuse its buffer before lastFrame is asked for. The copy is
    // packed, so its pitch is exactly one row whatever pitch came in.
    copyRows(raw_.data(), static_cast<std::ptrdiff_t>(row), pixels, pitch, row, kFrameHeight);
    rawPitch_ = static_cast<int>(row);
    rawFormat_ = format;
    frameDirty_ = true;
    ++presents_;

    // The presentable part of the window: the rest of a larger one is not drawn.
    const int w = presentableSide(static_cast<long long>(windowWidth_) * density_);
    const int h = presentableSide(static_cast<long long>(windowHeight_) * density_);
    // The width alone would miss a change of height, so the total is compared as well. A picture
    // of a new size starts out black.
    if (w != pictureWidth_ || static_cast<std::size_t>(w) * h != picture_.size()) {
      picture_.assign(static_cast<std::size_t>(w) * h, 0);
      pictureWidth_ = w;
    }
    lastPushed_ =
        presenter_.present(pixels, pitch, format, {picture_.data(), w * 4, w, h}, changes);
    // Counted apart from the pushes below: this one follows the tiles the presenter reports as
    // changed, the others the rectangles it returned as drawn.
    if (!presenter_.changedTiles().empty()) ++changedPresents_;
    if (!lastPushed_.empty()) ++pushingPresents_;
    for (const PixelRect& r : lastPushed_) pushedPixels_ += r.area();
  }
  const EventTranslator& translator() const { return translator_; }
  void windowChanged(const std::string& title, bool fullScreen) {
    title_ = title;
    fullScreen_ = fullScreen;
  }
  void modeSwitched() { presenter_.repaintAll(); }
  void setSmoothEdges(bool on) { presenter_.setSmoothEdges(on); }
  bool windowSmoothEdges() const override { return presenter_.smoothEdges(); }
  void audioGone(HeadlessAudio* device) {
    // An older device may be destroyed after a newer one was opened; the newer one must then stay
    // connected.
    if (audio_ == device) audio_ = nullptr;
  }

 private:
  // The one way in for all simulated SDL events. The controller translator is asked first, and
  // only an event it does not take reaches the general one. The focus is passed to the audio
  // device last, because the translation may just have changed it.
  void feed(const SDL_Event& event) {
    if (repaintsWholeWindow(event)) presenter_.repaintAll();
    if (!controllers_.translate(event, tickMilliseconds(), queue_))
      translator_.translate(event, queue_);
    if (audio_) audio_->mute(!translator_.hasFocus());
  }

  EventTranslator translator_;
  ControllerTranslator controllers_;
  std::deque<Message> queue_;
  std::int64_t clock_ = 0;
  // The modifiers that pushKeyEvent holds down, written into each key event; the translator keeps
  // a state of its own.
  std::uint16_t mods_ = 0;
  // Writes real files. Built without a root, it follows XDG_CONFIG_HOME on each call, so a test
  // can point it at its own folder.
  FileSettingsStore settings_;
  std::string title_;
  bool fullScreen_ = false;
  bool screensaverHold_ = false;
  HeadlessAudio* audio_ = nullptr;
  bool audioAvailable_ = true;
  std::vector<std::uint8_t> raw_;
  int rawPitch_ = 0;
  PixelFormat rawFormat_;
  // Mutable, with the flag below, so that the const lastFrame can convert on demand.
  mutable std::vector<std::uint32_t> converted_;
  mutable bool frameDirty_ = false;
  int presents_ = 0;
  int windowWidth_ = kFrameWidth, windowHeight_ = kFrameHeight;
  int windowX_ = 0, windowY_ = 0;
  int desktopWidth_ = kFrameWidth, desktopHeight_ = kFrameHeight;
  int density_ = 1;
  FramePresenter presenter_;
  std::vector<std::uint32_t> picture_;
  int pictureWidth_ = 0;
  std::vector<PixelRect> lastPushed_;
  std::uint64_t changedPresents_ = 0;
  int pushingPresents_ = 0;
  long long pushedPixels_ = 0;
  std::vector<std::string> urls_;
  std::vector<std::string> messageBoxes_;
  bool questionAnswer_ = false;
  std::string clipboard_;
  Opener opener_ = Opener::Opens;
  std::deque<std::string> failedUrls_;
};

void HeadlessWindow::changed() { owner_.windowChanged(title_, fullScreen_); }
// Always succeeds and asks for a full repaint even when the mode stays the same; the window's
// stored size is not touched.
bool HeadlessWindow::setFullScreen(bool on) {
  fullScreen_ = on;
  owner_.modeSwitched();
  changed();
  return true;
}
void HeadlessWindow::setSmoothEdges(bool on) { owner_.setSmoothEdges(on); }
void HeadlessWindow::present(const void* pixels, int pitch, const PixelFormat& format,
                             const FrameChanges* changes) {
  owner_.present(pixels, pitch, format, changes);
}
void HeadlessWindow::cursorPosition(int& x, int& y) const {
  owner_.translator().cursorPosition(x, y);
}
std::uint64_t HeadlessWindow::changedPresents() const { return owner_.changedPresents(); }
bool HeadlessWindow::hasFocus() const { return owner_.translator().hasFocus(); }
void HeadlessWindow::holdScreensaver(bool on) { owner_.screensaverAsked(on); }

// Without this the platform would keep a pointer to a destroyed device and use it in the next feed
// or pullAudio.
HeadlessAudio::~HeadlessAudio() { owner_.audioGone(this); }

}  // namespace

std::unique_ptr<HeadlessPlatform> createHeadlessPlatform() {
  return std::make_unique<HeadlessPlatformImpl>();
}

}  // namespace platform
