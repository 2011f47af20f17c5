// The board's drawing onto a layer of a toolkit screen: pictures of the game's bitmap table,
// blended particle squares, and the level and moves labels of the left panel, which this
// painter makes and owns.
#pragma once

#include <cstdint>

#include "game/board_host.h"

class VX_Label;
class VX_LayerI;
class VX_ddSurface;

class CLayerPainter : public CBoardPainter {
 public:
  // layer may be none: then nothing is drawn.
  explicit CLayerPainter(VX_LayerI* layer);
  ~CLayerPainter() override;
  CLayerPainter(const CLayerPainter&) = delete;
  CLayerPainter& operator=(const CLayerPainter&) = delete;

  void drawImage(int image, int x, int y) override;
  void drawImagePart(int image, int x, int y, int srcX, int srcY, int width, int height) override;
  void blendSquare(int x, int y, int side, std::uint32_t colour, float intensity) override;
  void drawLabelText(CBoardLabel label, const char* text) override;

  // The label shows the text from now on.
  void setLabelText(CBoardLabel label, const char* text);
  // Blank: the level and moves labels draw no text whatever the board gives them.
  void setLabelsBlank(bool blank) { labelsBlank_ = blank; }
  VX_Label* label(CBoardLabel which) const { return labels_[static_cast<int>(which)]; }
  VX_ddSurface* surface() const;

 private:
  VX_LayerI* layer_;
  VX_Label* labels_[2] = {};
  bool labelsBlank_ = false;
};
