// SPDX-License-Identifier: GPL-3.0-or-later
// The PCX reader and its conversion into a DIB holder.
#include <cstddef>
#include <cstdint>

#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/pcx_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PcxFile pcx(data, size);
  if (pcx.width() == 0) return 0;
  DIB_Section dib(pcx);
  if (dib.hasBitmap()) (void)dib.colourAt(dib.getWidth() - 1, 0);
  return 0;
}
