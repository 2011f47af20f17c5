// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/raster.h"

#include <cmath>

namespace mealgrid::assets {

// Wraps a Cairo ARGB surface and converts between it and archive pictures. keyedPicture and
// opaquePicture flush the surface and read its pixels into rows of blue, green and red bytes;
// blitPicture goes the other way and marks the surface dirty afterwards. The pixel accessors work
// on the surface's memory without flushing, marking or checking bounds, so their callers must do
// that. The colour and path helpers serve code that draws through the context.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  // The context draws on the surface, so it is released first, in reverse order of creation.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

std::uint32_t Canvas::at(int x, int y) const {
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // Rows are found by the stride, which is in bytes and may be larger than 4 times the width.
  return *reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride +
                                                 std::size_t(x) * 4);
}

// The value is stored as given, so it must already be premultiplied.
void Canvas::set(int x, int y, std::uint32_t argb) {
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  *reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride + std::size_t(x) * 4) = argb;
}

bool Canvas::savePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

void unpremultiply(std::uint32_t argb, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  const unsigned a = argb >> 24;
  auto channel = [a](unsigned v) {
    // Divides the alpha back out, rounded to nearest: v = 64 at a = 128 gives (16320 + 64) / 128 =
    // 128. Zero alpha would divide by zero, and the cap keeps the result within a byte.
    return std::uint8_t(a == 0 ? 0 : std::min(255u, (v * 255 + a / 2) / a));
  };
  r = channel((argb >> 16) & 0xFF);
  g = channel((argb >> 8) & 0xFF);
  b = channel(argb & 0xFF);
}

}  // namespace

Picture keyedPicture(const Canvas& c, std::uint32_t key) {
  cairo_surface_flush(c.surface());
  Picture p;
  p.width = c.width();
  p.height = c.height();
  p.bits = 24;
  p.transparent = true;
  p.colourKey = key;  // 0x00RRGGBB is blue in byte 0, green in byte 1, red in byte 2
  p.pixels.resize(std::size_t(p.width) * p.height * 3);
  const std::uint8_t kr = (key >> 16) & 0xFF, kg = (key >> 8) & 0xFF, kb = key & 0xFF;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t argb = c.at(x, y);
      std::uint8_t r = kr, g = kg, b = kb;
      // Alpha 128 keeps its colour, 127 stays the key set above.
      if ((argb >> 24) >= 128) {
        unpremultiply(argb, r, g, b);
        // A covered pixel equal to the key would turn into a hole. Flipping the lowest green bit
        // makes FF00FF into FF01FF, which looks the same.
        if (r == kr && g == kg && b == kb) g = std::uint8_t(g ^ 1);
      }
      std::uint8_t* px = &p.pixels[(std::size_t(y) * p.width + x) * 3];
      px[0] = b;
      px[1] = g;
      px[2] = r;
    }
  return p;
}

Picture opaquePicture(const Canvas& c) {
  cairo_surface_flush(c.surface());
  Picture p;
  p.width = c.width();
  p.height = c.height();
  p.bits = 24;
  p.pixels.resize(std::size_t(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Premultiplied channels already are the colour over black, so alpha is simply left out:
      // half-covered white, 80808080, becomes 808080.
      const std::uint32_t argb = c.at(x, y);
      std::uint8_t* px = &p.pixels[(std::size_t(y) * p.width + x) * 3];
      px[0] = argb & 0xFF;
      px[1] = (argb >> 8) & 0xFF;
      px[2] = (argb >> 16) & 0xFF;
    }
  return p;
}

void blitPicture(Canvas& target, const Picture& p, int x, int y, int palette) {
  cairo_surface_flush(target.surface());
  for (int py = 0; py < p.height; ++py)
    for (int px = 0; px < p.width; ++px) {
      const int tx = x + px, ty = y + py;
      // Clips pixel by pixel, so a picture may hang over any edge of the canvas.
      if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) continue;
      std::uint32_t rgb;
      if (p.bits == 8) {
        const std::uint8_t index = p.pixels[std::size_t(py) * p.width + px];
        if (p.transparent && index == p.transparentIndex) continue;
        // A palette number out of range, negative ones included, falls back to the first palette,
        // so an 8-bit picture needs at least one.
        const auto& pal = p.palettes[std::size_t(palette) < p.palettes.size() ? palette : 0];
        rgb = pal[index];
      } else {
        const std::uint8_t* s = &p.pixels[(std::size_t(py) * p.width + px) * 3];
        rgb = (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
        if (p.transparent && rgb == (p.colourKey & 0xFFFFFF)) continue;
      }
      // At full alpha the premultiplied and the plain colour are the same, so no conversion is
      // needed.
      target.set(tx, ty, 0xFF000000u | rgb);
    }
  cairo_surface_mark_dirty(target.surface());
}

void setColour(cairo_t* cr, std::uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        (rgb & 0xFF) / 255.0, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is at most half the shorter side, or the corner arcs would overlap: a 10 x 4 box
  // asked for 5 gets 2.
  r = std::min(r, std::min(w, h) / 2);
  // Without a new sub-path Cairo would draw a line from the current point to the first arc.
  // Between the arcs such lines are wanted: they are the sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace mealgrid::assets
