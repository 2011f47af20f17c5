// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer: the only interface between the program and the operating system.
// Two backends implement it: SDL2 for the real program and a headless one for tests.
// Nothing outside platform/ includes an SDL header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The logical frame every window shows; the window scales it with its aspect kept.
inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;

// The message set the toolkit's window procedure handles, with Windows-compatible meanings.
enum class MessageType : std::uint8_t {
  Close,        // the user asked to close the window
  Destroy,      // the window is gone; a top-level destroy ends the main loop
  Quit,         // the loop's quit message
  Activate,     // wParam low 16 bits: 0 inactive, else active
  ActivateApp,  // wParam: 0 or 1
  SetFocus,
  KillFocus,
  Paint,
  Size,
  KeyDown,  // wParam: Windows virtual key code (Return 13, Backspace 8, Escape 27, ...)
  KeyUp,
  Char,       // wParam: the character's code point (Backspace 8, Return 13, typed text)
  MouseMove,  // lParam: x in the low 16 bits, y in the high 16 bits, frame coordinates
  LButtonDown,
  LButtonUp,
  RButtonDown,
  RButtonUp,
};

// Bit 25 of a key message's lParam, which Windows leaves reserved: the key came from a game
// controller, not a keyboard, so that a screen can name the pad's buttons or give them a meaning
// of their own.
inline constexpr std::int32_t kKeyFromController = 1 << 25;

struct Message {
  MessageType type{};
  std::uint32_t wParam = 0;
  std::int32_t lParam = 0;
};

inline std::int32_t packMousePosition(int x, int y) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(y) << 16) |
                                   (static_cast<std::uint32_t>(x) & 0xFFFFu));
}

// A pixel layout of a frame handed to present().
struct PixelFormat {
  int bitsPerPixel = 24;      // 15, 16, 24 or 32
  std::uint32_t redMask = 0;  // masks for 15/16/32; for 24 bits the bytes are blue, green, red
  std::uint32_t greenMask = 0;
  std::uint32_t blueMask = 0;
};

// The units in which frames are compared: small enough that a hovered button pushes little
// more than itself, large enough that a busy frame has only a few hundred of them.
inline constexpr int kTileWidth = 32;
inline constexpr int kTileHeight = 16;
inline constexpr int kTileColumns = kFrameWidth / kTileWidth;
inline constexpr int kTileRows = kFrameHeight / kTileHeight;
static_assert(kTileColumns * kTileWidth == kFrameWidth && kTileRows * kTileHeight == kFrameHeight);
static_assert(kTileColumns <= 32, "a band's tiles are bits of one word");

// What a caller knows of how a frame differs from the one it presented before: per band of
// kTileHeight rows, bit t set where the tile of columns t * kTileWidth onwards may differ.
// Outside the marked tiles the frame must equal the one before pixel for pixel.
struct FrameChanges {
  std::uint32_t bands[kTileRows] = {};
  void mark(int x, int y) { bands[y / kTileHeight] |= 1u << (x / kTileWidth); }
};

// Modifier bits of modifierState().
enum Modifier : std::uint32_t { kShift = 1, kControl = 2, kAlt = 4 };

class Window {
 public:
  virtual ~Window() = default;
  virtual void setTitle(const std::string& title) = 0;
  // rgba: width * height * 4 bytes, red first.
  virtual void setIcon(const std::uint8_t* rgba, int width, int height) = 0;
  // Desktop full screen or a window; the 640 x 480 frame keeps its aspect either way.
  virtual bool setFullScreen(bool on) = 0;
  virtual bool isFullScreen() const = 0;
  // Shows one kFrameWidth x kFrameHeight frame. Paced to the display's refresh; only what
  // differs from the frame shown before reaches the display. With changes only the marked tiles
  // are taken; without them the whole frame is compared with the one shown, or taken whole
  // when that one came with changes (no copy of it is kept then).
  void present(const void* pixels, int pitch, const PixelFormat& format) {
    present(pixels, pitch, format, nullptr);
  }
  virtual void present(const void* pixels, int pitch, const PixelFormat& format,
                       const FrameChanges* changes) = 0;
  // Smooth edges (on for a new window): the frame is enlarged by an edge-directed upscale at 2x
  // and above, at whole multiples and as the first step between them; off, whole multiples are
  // plain pixel repetition. A change repaints the whole window at the next present. The SDL
  // backend's renderer fallback scales on the graphics card and always repeats pixels; there
  // $MEALGRID_SMOOTH_EDGES=0 or 1, when set, overrides what the program asks for.
  virtual void setSmoothEdges(bool on) = 0;
  // How many presents so far showed a frame that differed from the one before; the main loop
  // watches it to compose less often while nothing moves.
  virtual std::uint64_t changedPresents() const = 0;
  // Pointer position in frame coordinates (may lie outside 0..639 / 0..479).
  virtual void cursorPosition(int& x, int& y) const = 0;
  // Keep mouse events coming while the pointer is outside the window (a press in progress).
  virtual void captureMouse(bool on) = 0;
  virtual bool hasFocus() const = 0;
  // Keeps the screensaver and the display's power saving away while on and the window has the
  // focus; a program holds it only while a game is being played, never on a menu, in a dialog
  // or paused. Not held until asked.
  virtual void holdScreensaver(bool on) = 0;
};

// Pulled from the audio thread: fill frames * 2 interleaved signed 16-bit stereo samples.
// It must not block for long, allocate or do I/O.
using AudioCallback = std::function<void(std::int16_t* samples, int frames)>;

inline constexpr int kAudioRate = 44100;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void pause(bool paused) = 0;  // starts paused
  // Excludes the callback while held; hold it only briefly.
  virtual void lock() = 0;
  virtual void unlock() = 0;
};

// What reading one settings value found.
struct ValueRead {
  enum class Outcome : std::uint8_t {
    Found,
    Missing,
    // It exists but cannot be opened or read (permissions, an I/O error, not a regular file).
    // The store leaves it as it is for the rest of the run: writes to it are not made.
    Unreadable,
    // It was read but does not hold an intact value; the store has moved it aside.
    Damaged,
  };
  Outcome outcome = Outcome::Missing;
  std::vector<std::uint8_t> bytes;  // the value, when found
  std::string file;                 // where the value lives
  std::string reason;               // why it is unreadable or damaged, e.g. "permission denied"
};

struct ValueWrite {
  enum class Outcome : std::uint8_t {
    Written,
    Failed,
    // Not written: the value could not be read in this run, and what is there may be good.
    Kept,
  };
  Outcome outcome = Outcome::Failed;
  std::string file;
  std::string reason;  // why it failed or was kept
};

// An advisory lock on a key, held by one process at a time and let go by the kernel when the
// holder dies. Uncertain: something that is not a lock file lies where the lock file belongs
// and is left alone, so another copy may be running unnoticed. Unavailable: no lock can be
// taken at all (the folder cannot hold the file, the file system has no locks).
enum class KeyLock : std::uint8_t { Taken, HeldElsewhere, Uncertain, Unavailable };

// Per-user settings: a registry-like tree of keys holding binary values. Keys are folders,
// values are files replaced atomically, so a crash leaves the old or the new value.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Opens (and with create, makes) the key at a path such as {"Software", "Quillfox Studios"}.
  virtual bool openKey(const std::vector<std::string>& path, bool create) = 0;
  virtual ValueRead loadValue(const std::vector<std::string>& key, const std::string& name) = 0;
  virtual ValueWrite storeValue(const std::vector<std::string>& key, const std::string& name,
                                const std::vector<std::uint8_t>& bytes) = 0;
  // Takes the key's lock for as long as the store lives or until unlockKey; the key must exist.
  virtual KeyLock lockKey(const std::vector<std::string>& key) = 0;
  virtual void unlockKey() = 0;

  // The value's bytes; nullopt when missing, unreadable or damaged.
  std::optional<std::vector<std::uint8_t>> readValue(const std::vector<std::string>& key,
                                                     const std::string& name) {
    ValueRead read = loadValue(key, name);
    if (read.outcome != ValueRead::Outcome::Found) return std::nullopt;
    return std::move(read.bytes);
  }
  bool writeValue(const std::vector<std::string>& key, const std::string& name,
                  const std::vector<std::uint8_t>& bytes) {
    return storeValue(key, name, bytes).outcome == ValueWrite::Outcome::Written;
  }
};

// Windows and audio devices a platform made must be destroyed before the platform itself.
class Platform {
 public:
  virtual ~Platform() = default;

  // The one window; none when the display cannot be opened.
  virtual std::unique_ptr<Window> createWindow(const std::string& title, bool fullScreen) = 0;
  // Takes one pending message without waiting; false when the queue is empty.
  virtual bool pollMessage(Message& out) = 0;
  // Waits at most timeoutMs for a message (used only while the program is inactive).
  virtual bool waitMessage(Message& out, int timeoutMs) = 0;
  // Queues a message behind the pending ones (the toolkit posts Quit this way).
  virtual void postMessage(const Message& message) = 0;

  // Monotonic high-resolution counter and its ticks per second.
  virtual std::int64_t counter() = 0;
  virtual std::int64_t counterFrequency() = 0;
  virtual std::uint32_t tickMilliseconds() = 0;
  virtual void sleepMilliseconds(int ms) = 0;

  virtual std::uint32_t modifierState() = 0;

  // Shows a blocking message box and writes the same text to standard error. Only for what
  // goes wrong before the game can draw (no display, no picture archive): a program asked to
  // end meanwhile (endRequested) closes the box within a second.
  virtual void messageBox(const std::string& title, const std::string& text) = 0;
  // Asks a question with two answers in a blocking message box (the text also goes to standard
  // error) and returns true for the first. The second is the safe one: it is the answer when
  // no box can be shown or the program is asked to end.
  virtual bool askQuestion(const std::string& title, const std::string& text,
                           const std::string& first, const std::string& second) {
    (void)first;
    (void)second;
    messageBox(title, text);
    return false;
  }
  // Puts the text on the desktop's clipboard; false when there is none to take it.
  virtual bool setClipboardText(const std::string& /*text*/) { return false; }
  // Opens a web address with the desktop's handler, never through a shell. Only http, https
  // and mailto addresses are handed on; false for any other and when the opener cannot start.
  virtual bool openUrl(const std::string& url) = 0;
  // An address whose opener started but then reported failure, oldest first; none when there
  // is none. The opener answers after openUrl has returned, so the program asks now and then.
  virtual std::optional<std::string> takeFailedUrl() { return std::nullopt; }

  // 44100 Hz, 16-bit stereo; none when the system has no audio output.
  virtual std::unique_ptr<AudioDevice> openAudio(AudioCallback callback) = 0;

  virtual SettingsStore& settings() = 0;
};

enum class Backend { Sdl, Headless };

// The one place that chooses a backend.
std::unique_ptr<Platform> createPlatform(Backend backend);

// The process's signal dispositions, set once at start: SIGHUP, SIGTERM and SIGINT ask the
// program to end (it saves and closes as if the window were closed). A second one of them gives
// it a few seconds more to do so and then ends it, but never in the middle of a write marked
// with WriteUnderWay unless that write, too, takes more than a few seconds. SIGALRM is taken
// for that deadline, and SIGXFSZ is ignored, so that a write over the file size limit fails with
// an error instead of killing the program.
void prepareProcess();
// Asks the program to end as a closed window does: from a signal handler (it only sets a flag)
// or when the display connection is lost. The backends deliver it as a close request.
void requestEnd(const char* why);
// Why the end was asked for; null while it was not.
const char* endRequested();
// Marks a write that an end forced by a second stop signal waits for, while it lives.
class WriteUnderWay {
 public:
  WriteUnderWay();
  ~WriteUnderWay();
  WriteUnderWay(const WriteUnderWay&) = delete;
  WriteUnderWay& operator=(const WriteUnderWay&) = delete;
};

// Start-up diagnostics (how the frames reach the display, say) go to standard error only when
// asked for: by setVerbose(true) (the program's --verbose) or MEALGRID_VERBOSE set to anything
// but "" or "0".
void setVerbose(bool on);
bool verbose();

// The process-wide platform the toolkit uses; set by the program or a test.
Platform* current();
void setCurrent(Platform* platform);

// Folder holding the data files: $MEALGRID_DATA_DIR when set, else the executable's folder when
// it holds res/, else the share folder of the prefix the executable is installed in, else the
// configured share folder; the working directory plays no part.
std::filesystem::path dataFolder();
// The same choice for a program at this absolute path, without the environment.
std::filesystem::path dataFolderOf(const std::filesystem::path& executable);
// A path such as "res/images.dat" resolved against the folder that holds res/.
std::filesystem::path resolveDataPath(const std::string& relative);

}  // namespace platform
