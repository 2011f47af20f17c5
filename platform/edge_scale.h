// SPDX-License-Identifier: GPL-3.0-or-later
// The edge-directed upscale of the frame by 2 and 3 (the Scale2x and Scale3x rules): each pixel
// becomes a block in which a corner takes the colour of the two neighbours that meet there when
// they agree and the pixel is not inside a wider run of them, so that diagonal steps of one
// colour against another become smooth slopes instead of stairs of squares. Pixels of 0x00RRGGBB.
#pragma once

#include <cstdint>

namespace platform {

// One source row and its neighbours: the rows above and below (the row itself at the frame's top
// or bottom), width pixels each. Pixels left of 0 and right of width - 1 count as the end pixel.
struct EdgeRows {
  const std::uint32_t* up = nullptr;
  const std::uint32_t* row = nullptr;
  const std::uint32_t* down = nullptr;
  int width = 0;
};

// The ways the rows are computed: the plain loop every other one is checked against, four
// pixels at a time (SSE2, the x86-64 baseline) and eight at a time (AVX2, where the processor
// has it).
enum class EdgeKernel : std::uint8_t { Plain, Lanes4, Lanes8 };
bool hasEdgeKernel(EdgeKernel kernel);
// The widest kernel this processor runs.
EdgeKernel fastestEdgeKernel();

// Writes the factor x factor blocks of source pixels from..to-1: block row k goes to out[k],
// factor * (to - from) pixels. factor is 2 or 3.
void scaleEdges(const EdgeRows& source, int from, int to, int factor, std::uint32_t* const* out);
void scaleEdgesWith(EdgeKernel kernel, const EdgeRows& source, int from, int to, int factor,
                    std::uint32_t* const* out);

}  // namespace platform
