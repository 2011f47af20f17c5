// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows bitmap reader, then every pixel read through its colour conversion.
#include <cstddef>
#include <cstdint>

#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto dib = DIB_Section::fromBmpBytes(data, size);
  if (!dib) return 0;
  std::uint32_t sum = 0;
  for (int y = 0; y < dib->getHeight() && y < 64; ++y)
    for (int x = 0; x < dib->getWidth() && x < 64; ++x) sum += dib->colourAt(x, y);
  VX_MemoryStream out;
  dib->write(out, nullptr);
  return static_cast<int>(sum & 0);
}
