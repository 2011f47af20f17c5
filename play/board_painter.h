// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board onto the play screen's top layer: the interface the board's view draws
// through, and its implementation over a layer of a toolkit screen (pictures of the game's
// bitmap table, blended particle squares, and the level and moves labels of the left panel,
// which the painter makes and owns).
#pragma once

#include <cstdint>
#include <memory>

#include "ui/picture_ids.h"

class VX_Label;
class VX_LayerI;
class VX_ddSurface;

// The two labels of the left panel that belong to the board.
enum class CBoardLabel : int { Level = 0, Moves = 1 };

// A picture the game's bitmap table does not hold draws nothing.
class CBoardPainter {
 public:
  virtual ~CBoardPainter() = default;

  // The whole image with its top-left corner at (x, y).
  virtual void drawImage(CPicture image, int x, int y) = 0;
  // The part (srcX, srcY, width, height) of the image, its top-left corner at (x, y).
  virtual void drawImagePart(CPicture image, int x, int y, int srcX, int srcY, int width,
                             int height) = 0;
  // A square of side `side` blended with colour 0x00BBGGRR at intensity 0 (nothing) to 1 (full).
  virtual void blendSquare(int x, int y, int side, std::uint32_t colour, float intensity) = 0;
  // A panel label draws itself with the text.
  virtual void drawLabelText(CBoardLabel label, const char* text) = 0;
  // The text in the score font with the palette (0 its own colours, 1 white), centred on
  // (x, y), scaled by scale and blended at opacity 0 (nothing) to 1 (opaque).
  virtual void drawText(const char* text, int x, int y, float scale, float opacity,
                        int palette) = 0;
  // The rectangle blended with colour 0x00BBGGRR at intensity 0 (nothing) to 1 (full).
  virtual void tintRect(int x, int y, int width, int height, std::uint32_t colour,
                        float intensity) = 0;
  // The size of a picture; false (and nothing written) when the table does not hold it.
  virtual bool imageSize(CPicture image, int& width, int& height) const = 0;
};

class CLayerPainter : public CBoardPainter {
 public:
  // layer may be none: then nothing is drawn.
  explicit CLayerPainter(VX_LayerI* layer);
  ~CLayerPainter() override;
  CLayerPainter(const CLayerPainter&) = delete;
  CLayerPainter& operator=(const CLayerPainter&) = delete;

  void drawImage(CPicture image, int x, int y) override;
  void drawImagePart(CPicture image, int x, int y, int srcX, int srcY, int width,
                     int height) override;
  void blendSquare(int x, int y, int side, std::uint32_t colour, float intensity) override;
  void drawLabelText(CBoardLabel label, const char* text) override;
  void drawText(const char* text, int x, int y, float scale, float opacity, int palette) override;
  void tintRect(int x, int y, int width, int height, std::uint32_t colour,
                float intensity) override;
  bool imageSize(CPicture image, int& width, int& height) const override;

  // The label shows the text from now on.
  void setLabelText(CBoardLabel label, const char* text);
  // Blank: the level and moves labels draw no text whatever the board gives them.
  void setLabelsBlank(bool blank) { labelsBlank_ = blank; }
  VX_Label* label(CBoardLabel which) const { return labels_[static_cast<int>(which)].get(); }
  VX_ddSurface* surface() const;

 private:
  VX_LayerI* layer_;
  std::unique_ptr<VX_Label> labels_[2];
  bool labelsBlank_ = false;
  // Where a text is drawn before it is scaled and blended onto the layer.
  std::unique_ptr<VX_ddSurface> scratch_;
};
