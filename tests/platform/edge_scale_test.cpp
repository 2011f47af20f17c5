// SPDX-License-Identifier: GPL-3.0-or-later
// The edge-directed upscale: its rules on a small picture, and every vector kernel against the
// plain loop on whole frames, on parts of rows, and on frames that differ in one pixel.
#include "platform/edge_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

using platform::EdgeKernel;

constexpr int kW = platform::kFrameWidth, kH = platform::kFrameHeight;
constexpr std::uint32_t kGuard = 0xDEADBEEF;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Pixels from a few colours, so that neighbours agree as often as in drawn art, or from all.
Picture randomFrame(std::mt19937& random, int colours) {
  const std::uint32_t palette[] = {0x000000, 0xFFFFFF, 0xE04020, 0x204080};
  Picture p{kW, kH, std::vector<std::uint32_t>(static_cast<std::size_t>(kW) * kH)};
  for (auto& v : p.pixels) v = colours > 0 ? palette[random() % colours] : random() & 0xFFFFFF;
  return p;
}

// The upscale of a whole picture by one kernel, block rows one after another.
Picture upscale(const Picture& source, int factor, EdgeKernel kernel) {
  Picture out{source.width * factor, source.height * factor,
              std::vector<std::uint32_t>(source.pixels.size() * factor * factor, kGuard)};
  const auto row = [&](int y) {
    return source.pixels.data() +
           static_cast<std::size_t>(std::clamp(y, 0, source.height - 1)) * source.width;
  };
  for (int y = 0; y < source.height; ++y) {
    std::uint32_t* rows[3] = {};
    for (int k = 0; k < factor; ++k)
      rows[k] = out.pixels.data() + static_cast<std::size_t>(factor * y + k) * out.width;
    platform::scaleEdgesWith(kernel, {row(y - 1), row(y), row(y + 1), source.width}, 0,
                             source.width, factor, rows);
  }
  return out;
}

std::vector<EdgeKernel> vectorKernels() {
  std::vector<EdgeKernel> kernels;
  for (EdgeKernel k : {EdgeKernel::Lanes4, EdgeKernel::Lanes8})
    if (platform::hasEdgeKernel(k)) kernels.push_back(k);
  return kernels;
}

std::string nameOf(EdgeKernel kernel) {
  return kernel == EdgeKernel::Lanes4 ? "4 lanes" : "8 lanes";
}

// A corner of one colour (X) on another (P) rounds off; a straight edge stays straight, and so
// does a lone pixel's neighbourhood on a plain ground.
TEST(EdgeScale, RoundsCornersAndKeepsStraightEdges) {
  constexpr std::uint32_t X = 0x102030, P = 0xF0E0D0;
  const Picture corner{4, 3, {X, X, X, X, X, P, P, P, X, P, P, P}};
  struct Case {
    int factor;
    int x, y;  // the source pixel
    std::vector<std::uint32_t> block;
  };
  const Case cases[] = {
      {2, 1, 1, {X, P, P, P}},                 // the corner
      {3, 1, 1, {X, X, P, X, P, P, P, P, P}},  // rounder at 3
      {2, 2, 1, {P, P, P, P}},                 // the top edge, straight
      {3, 2, 2, {P, P, P, P, P, P, P, P, P}},  // inside
      {2, 0, 0, {X, X, X, X}},                 // the frame's corner, clamped
      {3, 3, 2, {P, P, P, P, P, P, P, P, P}},  // the far corner, clamped
  };
  for (const Case& c : cases) {
    const Picture out = upscale(corner, c.factor, EdgeKernel::Plain);
    std::vector<std::uint32_t> block;
    for (int k = 0; k < c.factor; ++k)
      for (int j = 0; j < c.factor; ++j)
        block.push_back(out.at(c.x * c.factor + j, c.y * c.factor + k));
    EXPECT_EQ(block, c.block) << c.factor << "x, pixel " << c.x << ", " << c.y;
  }
}

TEST(EdgeScale, VectorKernelsEqualThePlainLoopOnWholeFrames) {
  ASSERT_TRUE(platform::hasEdgeKernel(EdgeKernel::Lanes4)) << "no vector kernel built";
  std::mt19937 random(17);
  for (int colours : {2, 3, 4, 0}) {
    const Picture frame = randomFrame(random, colours);
    for (int factor : {2, 3}) {
      const Picture plain = upscale(frame, factor, EdgeKernel::Plain);
      EXPECT_EQ(std::count(plain.pixels.begin(), plain.pixels.end(), kGuard), 0);
      for (EdgeKernel kernel : vectorKernels())
        EXPECT_EQ(upscale(frame, factor, kernel).pixels, plain.pixels)
            << nameOf(kernel) << ", " << factor << "x, " << colours << " colours";
    }
  }
}

// Parts of a row, as the changed tiles ask for them: any start and length, the row's ends among
// them; nothing is written outside the blocks asked for.
TEST(EdgeScale, VectorKernelsEqualThePlainLoopOnPartsOfRows) {
  std::mt19937 random(23);
  const Picture frame = randomFrame(random, 2);
  const std::pair<int, int> ranges[] = {{0, 0},     {0, 1},     {0, 9},   {1, 2},
                                        {3, 37},    {31, 65},   {32, 64}, {600, 640},
                                        {631, 640}, {639, 640}, {0, 640}};
  for (int factor : {2, 3}) {
    for (auto [from, to] : ranges) {
      for (int y : {0, 1, 240, 479}) {
        const auto row = [&](int r) {
          return &frame.pixels[static_cast<std::size_t>(std::clamp(r, 0, kH - 1)) * kW];
        };
        const platform::EdgeRows source{row(y - 1), row(y), row(y + 1), kW};
        const std::size_t length = static_cast<std::size_t>(factor) * (to - from) + 2;
        std::vector<std::vector<std::uint32_t>> plain(factor,
                                                      std::vector<std::uint32_t>(length, kGuard));
        std::uint32_t* plainRows[3] = {};
        for (int k = 0; k < factor; ++k) plainRows[k] = plain[k].data() + 1;
        platform::scaleEdgesWith(EdgeKernel::Plain, source, from, to, factor, plainRows);
        for (EdgeKernel kernel : vectorKernels()) {
          auto fast = std::vector<std::vector<std::uint32_t>>(
              factor, std::vector<std::uint32_t>(length, kGuard));
          std::uint32_t* fastRows[3] = {};
          for (int k = 0; k < factor; ++k) fastRows[k] = fast[k].data() + 1;
          platform::scaleEdgesWith(kernel, source, from, to, factor, fastRows);
          EXPECT_EQ(fast, plain) << nameOf(kernel) << ", " << factor << "x, row " << y << ", "
                                 << from << ".." << to;
        }
        for (const auto& r : plain)
          EXPECT_TRUE(r.front() == kGuard && r.back() == kGuard) << from << ".." << to;
      }
    }
  }
}

// One pixel changed at each corner and edge of the frame, on a tile's seam and inside: every
// kernel still agrees with the plain loop, and only the blocks of the pixel and its eight
// neighbours change, which is all the presenter redraws around a changed tile.
TEST(EdgeScale, OnePixelChangedAtEachCornerAndEdge) {
  struct Case {
    const char* name;
    int x, y;
  };
  const Case cases[] = {
      {"top left", 0, 0},         {"top right", kW - 1, 0},
      {"bottom left", 0, kH - 1}, {"bottom right", kW - 1, kH - 1},
      {"top edge", 321, 0},       {"bottom edge", 17, kH - 1},
      {"left edge", 0, 203},      {"right edge", kW - 1, 97},
      {"tile seam", 31, 15},      {"a lane's end", 8, 40},
      {"inside", 333, 251},
  };
  std::mt19937 random(29);
  const Picture before = randomFrame(random, 2);
  for (int factor : {2, 3}) {
    const Picture was = upscale(before, factor, EdgeKernel::Plain);
    for (const Case& c : cases) {
      Picture after = before;
      after.pixels[static_cast<std::size_t>(c.y) * kW + c.x] = 0xE04020;
      const Picture plain = upscale(after, factor, EdgeKernel::Plain);
      for (EdgeKernel kernel : vectorKernels())
        EXPECT_EQ(upscale(after, factor, kernel).pixels, plain.pixels)
            << nameOf(kernel) << ", " << factor << "x, " << c.name;
      bool changed = false;
      for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
          if (plain.at(x, y) == was.at(x, y)) continue;
          changed = true;
          EXPECT_LE(std::abs(x / factor - c.x), 1) << factor << "x, " << c.name << " at " << x;
          EXPECT_LE(std::abs(y / factor - c.y), 1) << factor << "x, " << c.name << " at " << y;
        }
      EXPECT_TRUE(changed) << factor << "x, " << c.name;
    }
  }
}

}  // namespace
