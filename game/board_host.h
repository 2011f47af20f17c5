// What the board needs from the rest of the program, and where it draws. Both are narrow
// interfaces so that the puzzle runs and is tested with no window, no sound and no toolkit:
// the play screen implements them over its layer, the shell's screen switch and the sounds.
#pragma once

#include <cstdint>
#include <ctime>

namespace store {
class CSettings;
struct Outcome;
}  // namespace store

// The two labels of the left panel that belong to the board.
enum class CBoardLabel : int { Level = 0, Moves = 1 };

class CBoardHost {
 public:
  virtual ~CBoardHost() = default;

  // 0 volume adjusted, 1 items eaten, 2 level complete, 3 level begins.
  virtual void playEffect(int effect) = 0;
  // -1 play, otherwise an index of the dialog table.
  virtual void showScreen(int index) = 0;
  virtual bool isDialogShown() const = 0;
  // The current pointer position in client pixels of the 640 x 480 frame.
  virtual void pointerPosition(int& x, int& y) const = 0;
  // The size of a bitmap-table entry; false (and nothing written) when it holds no image.
  virtual bool imageSize(int image, int& width, int& height) const = 0;
  // A panel label's text changed; the label shows it from now on.
  virtual void setLabelText(CBoardLabel label, const char* text) = 0;
  // The mascot animation of the left panel shows this frame (0 to 3).
  virtual void showMascotFrame(int frame) = 0;
  // Seeds the game's random generator at level set-up and when a saved game is loaded.
  virtual std::int64_t timeSeconds() const { return static_cast<std::int64_t>(std::time(nullptr)); }
  // The stored values the game is kept in, and what a read or write of them came to (the
  // program decides whether the player is told).
  virtual store::CSettings& settings() = 0;
  virtual void reportStored(const store::Outcome& outcome) = 0;
};

// Drawing onto the play screen's top layer. Images are bitmap-table indices; an index without
// an image draws nothing.
class CBoardPainter {
 public:
  virtual ~CBoardPainter() = default;

  // The whole image with its top-left corner at (x, y).
  virtual void drawImage(int image, int x, int y) = 0;
  // The part (srcX, srcY, width, height) of the image, its top-left corner at (x, y).
  virtual void drawImagePart(int image, int x, int y, int srcX, int srcY, int width,
                             int height) = 0;
  // A square of side `side` blended with colour 0x00BBGGRR at intensity 0 (nothing) to 1 (full).
  virtual void blendSquare(int x, int y, int side, std::uint32_t colour, float intensity) = 0;
  // A panel label draws itself with its current text.
  virtual void drawLabelText(CBoardLabel label, const char* text) = 0;
};
