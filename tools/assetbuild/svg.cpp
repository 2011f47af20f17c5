// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/svg.h"

#include <librsvg/rsvg.h>

namespace mealgrid::assets {

namespace {

// Draws SVG documents into a box of a canvas through librsvg. Loading from a path and loading from
// memory differ only in how the handle is made; both then pass handle and error to one shared
// helper. That helper takes over both: it frees any error and drops the handle's reference, so
// callers must not touch either afterwards.
bool renderHandle(RsvgHandle* handle, GError* error, Canvas& canvas, double x, double y, double w,
                  double h) {
  if (!handle) {
    if (error) g_error_free(error);
    return false;
  }
  const RsvgRectangle viewport{x, y, w, h};
  const bool ok = rsvg_handle_render_document(handle, canvas.cr(), &viewport, &error);
  if (error) g_error_free(error);
  g_object_unref(handle);
  return ok;
}

}  // namespace

bool renderSvg(const std::string& path, Canvas& canvas, double x, double y, double w, double h) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  return renderHandle(handle, error, canvas, x, y, w, h);
}

bool renderSvgText(const std::string& text, Canvas& canvas, double x, double y, double w,
                   double h) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
  return renderHandle(handle, error, canvas, x, y, w, h);
}

}  // namespace mealgrid::assets
