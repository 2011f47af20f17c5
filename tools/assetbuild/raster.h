// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing surfaces for the builder and the conversions from a drawn surface to archive pictures.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "tools/archive/picture_io.h"

namespace mealgrid::assets {

using archive::Picture;

constexpr std::uint32_t kMagenta = 0xFF00FF;  // 0x00RRGGBB, the colour key of every keyed picture

// An ARGB drawing surface with its cairo context; owns both.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Premultiplied ARGB of one pixel (after cairo_surface_flush).
  std::uint32_t at(int x, int y) const;
  void set(int x, int y, std::uint32_t argb);
  bool savePng(const std::string& path) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Cuts the alpha at one half: covered pixels keep their colour at full strength, the rest become
// the key. Any covered pixel that happens to equal the key is nudged off it.
Picture keyedPicture(const Canvas& c, std::uint32_t key = kMagenta);
// Every pixel opaque; alpha, if any, is composed over black.
Picture opaquePicture(const Canvas& c);
// Draws a picture onto a canvas at (x, y), skipping its transparent pixels.
void blitPicture(Canvas& target, const Picture& p, int x, int y, int palette = 0);

void setColour(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

}  // namespace mealgrid::assets
