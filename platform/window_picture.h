// SPDX-License-Identifier: GPL-3.0-or-later
// Showing the 640 x 480 frame in a window's own picture of 32-bit pixels: a change finder that
// compares each frame with the one shown, the conversion of the changed tiles, and their scaling
// into the letterboxed window. Both backends show frames through it, so what a test counts in
// the headless window is what the real window pushes to the display.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/platform.h"

namespace platform {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  long area() const { return static_cast<long>(w) * h; }
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const PixelRect&) const = default;
};

// A window's pixels, 0x00RRGGBB, rows pitch bytes apart.
struct WindowPixels {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  std::uint32_t* row(int y) const {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
  }
};

// The largest side of a window picture the platform presents, in pixels: an 8K display's long
// side fits, and the picture stays within 256 MiB. A larger window is resized back to it, and
// until then shows nothing beyond the picture of this size centred in it: a window picture is
// never allocated larger.
inline constexpr int kLargestWindowSide = 8192;
// A window side (or a pixel count along it) as the picture presented for it has it: 1 to
// kLargestWindowSide.
int presentableSide(long long side);

// Where the frame lies in a window of this size: scaled by one factor both ways, centred, within
// the presentable part of the window.
PixelRect frameArea(int windowWidth, int windowHeight);
// The factor when the area is a whole multiple of the frame (shown by pixel repetition, sharp),
// else 0 (shown smoothly).
int wholeScale(const PixelRect& area);

// The factor of the edge-directed upscale (2 or 3) that shows the frame in this area with
// smooth edges, 0 where it has none. A whole multiple of 2 or 3 is that upscale itself, a larger
// one divisible by 3 or else by 2 the upscale with each of its pixels repeated, any other whole
// multiple plain repetition; between multiples from 2 upwards the upscale to the multiple below
// (at most 3) is scaled smoothly the rest of the way.
int edgeFactor(const PixelRect& area);

// The first window's size for a desktop's usable area: the largest whole multiple of the frame
// that fits, at least the frame itself.
void initialWindowSize(int usableWidth, int usableHeight, int& width, int& height);

class ChangeFinder {
 public:
  // Compares a frame with the last one. The changed tiles, merged into rectangles of frame
  // pixels, go to changed; all of the frame after forget, when the format differs, and when the
  // last frame came with changes but this one without. With the caller's changes the marked
  // tiles are taken as changed without comparing, and the rest as the same: the caller's own
  // pixels are then the frame shown, so no copy of it is kept.
  void compare(const void* pixels, int pitch, const PixelFormat& format,
               std::vector<PixelRect>& changed, const FrameChanges* changes = nullptr);
  void forget() { synced_ = remembered_ = false; }

 private:
  // The last frame, while frames come without changes.
  std::vector<std::uint8_t> shown_;
  PixelFormat format_;
  // Whether the last frame was taken since forget, and whether shown_ holds it.
  bool synced_ = false;
  bool remembered_ = false;
};

// One row of count pixels, each written factor times. The first uses vector instructions where
// the machine has them; the second is the plain loop it is checked against.
void repeatPixels(const std::uint32_t* source, int count, int factor, std::uint32_t* target);
void repeatPixelsPlain(const std::uint32_t* source, int count, int factor, std::uint32_t* target);

// The same for a row of 3-byte pixels (blue, green, red), converted to 0x00RRGGBB in the same
// pass: with byte shuffles where the processor has them, else the plain loop.
void repeatBgrPixels(const std::uint8_t* source, int count, int factor, std::uint32_t* target);
void repeatBgrPixelsPlain(const std::uint8_t* source, int count, int factor, std::uint32_t* target);

// Rows of a frame as 0x00RRGGBB for the scaler: read from a converted frame, or converted from
// the frame's own pixels as the scaler asks for them, so that no converted copy of the whole
// frame is kept. The scaler asks for a rectangle's rows in order, each with the rows above and
// below it, so each is converted once.
class FrameRows {
 public:
  FrameRows() = default;
  explicit FrameRows(const std::uint32_t* frame) : frame_(frame) {}
  // Converts from pixels, which must stay as they are while rows are asked for.
  void convertFrom(const void* pixels, int pitch, const RgbConverter& converter);
  // The converted frame, when the rows are read from one.
  const std::uint32_t* frame() const { return frame_; }
  // Frame row y (0 to kFrameHeight - 1) as kFrameWidth pixels, at least columns from..to-1
  // right. The row stays while no row a multiple of three rows away is asked for.
  const std::uint32_t* row(int y, int from, int to);

 private:
  static constexpr int kSlots = 3;
  struct Slot {
    int y = -1, from = 0, to = 0;
  };
  const std::uint32_t* frame_ = nullptr;
  const std::uint8_t* pixels_ = nullptr;
  int pitch_ = 0, bytes_ = 0;
  const RgbConverter* converter_ = nullptr;
  Slot slots_[kSlots];
  std::vector<std::uint32_t> rows_;
};

// Scales rectangles of a frame (640 x 480, 0x00RRGGBB) into a window.
class FrameScaler {
 public:
  // With smooth edges (the default) the frame goes through the edge-directed upscale where the
  // area has one; without, whole multiples are pure pixel repetition. A change takes effect with
  // the next draw, which must then be of the whole frame.
  void setSmoothEdges(bool on);
  bool smoothEdges() const { return smooth_; }
  // Draws what depends on the frame rectangle and returns the window rectangle it wrote.
  PixelRect draw(const std::uint32_t* frame, const PixelRect& rect, const WindowPixels& window);
  // The same from rows, which must be read from a converted frame where needsWholeFrame says.
  PixelRect draw(FrameRows& rows, const PixelRect& rect, const WindowPixels& window);
  // Whether drawing into this window reads the frame at any place, not just the rows of the
  // rectangles drawn and their neighbours: the smooth step straight from the frame.
  bool needsWholeFrame(const WindowPixels& window);
  // Whether frames of this format reach this window straight from their own pixels (3-byte
  // pixels at a whole multiple), without the converted frame.
  bool drawsFromSource(const PixelFormat& format, const WindowPixels& window);
  // draw for such a frame, read where it lies.
  PixelRect drawFromSource(const void* pixels, int pitch, const PixelRect& rect,
                           const WindowPixels& window);
  // The window outside the frame's area, black.
  static void drawBorders(const WindowPixels& window);

 private:
  struct Tap {
    int first = 0;   // source pixel
    int second = 0;  // its neighbour towards the end
    int weight = 0;  // of the second, 0..256
  };
  void prepare(int width, int height);
  // The smooth step from a source of sourceWidth_ x sourceHeight_ pixels (the frame or its
  // upscale) for a rectangle of it.
  PixelRect drawSmooth(const std::uint32_t* source, const PixelRect& rect,
                       const WindowPixels& window);
  // The edge-directed upscale of a frame rectangle at a whole multiple.
  PixelRect drawEdges(FrameRows& rows, const PixelRect& rect, const WindowPixels& window);

  bool smooth_ = true;
  int width_ = 0, height_ = 0;
  PixelRect area_;
  int edges_ = 0;
  // Between multiples, the frame's upscale by edges_; at a whole multiple above it, one block row
  // of a frame row before its pixels are repeated.
  std::vector<std::uint32_t> upscaled_;
  int sourceWidth_ = kFrameWidth, sourceHeight_ = kFrameHeight;
  // Per window column and row inside the area, for the smooth path.
  std::vector<Tap> columns_, rows_;
};

// The whole frame into the window, borders included, pixel by pixel without shortcuts (the edge-
// directed upscale of the whole frame by the plain kernel): what the presenter's result must
// equal.
void drawWholePlain(const std::uint32_t* frame, const WindowPixels& window,
                    bool smoothEdges = true);

// Brings a window's picture up to date with each frame, touching only what changed.
class FramePresenter {
 public:
  // Returns the window rectangles that changed and must reach the display; none when the
  // frame equals the one shown.
  const std::vector<PixelRect>& present(const void* pixels, int pitch, const PixelFormat& format,
                                        const WindowPixels& window,
                                        const FrameChanges* changes = nullptr);
  // The next present repaints the whole window: after an expose, a resize, a focus change or a
  // mode switch, when the display's copy may be gone or stale.
  void repaintAll() { whole_ = true; }
  // Smooth edges on (the default) or off, from the next present; a change repaints everything.
  void setSmoothEdges(bool on);
  bool smoothEdges() const { return scaler_.smoothEdges(); }
  // The frame rectangles the last present found changed.
  const std::vector<PixelRect>& changedTiles() const { return tiles_; }

 private:
  ChangeFinder finder_;
  std::optional<RgbConverter> converter_;
  // The converted frame, kept only for the smooth step straight from it; else the rows are
  // converted as they are drawn.
  std::vector<std::uint32_t> frame_;
  FrameRows rows_;
  FrameScaler scaler_;
  std::vector<PixelRect> tiles_;
  std::vector<PixelRect> pushed_;
  bool whole_ = true;
  int width_ = 0, height_ = 0;
};

}  // namespace platform
