// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "tools/assetbuild/raster.h"

namespace mealgrid::assets {
// Renders an SVG file scaled into the box (x, y, w, h) of the canvas. False when it cannot be read.
bool renderSvg(const std::string& path, Canvas& canvas, double x, double y, double w, double h);
// The same for an SVG document held in memory.
bool renderSvgText(const std::string& text, Canvas& canvas, double x, double y, double w, double h);
}  // namespace mealgrid::assets
