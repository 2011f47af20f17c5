// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/edge_scale.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__GNUC__) || defined(__clang__)
#define MEALGRID_VECTOR_LANES 1
#else
#define MEALGRID_VECTOR_LANES 0
#endif
#if MEALGRID_VECTOR_LANES && defined(__x86_64__)
#define MEALGRID_AVX2 1
#else
#define MEALGRID_AVX2 0
#endif

// The vector helpers take and return 32-byte vectors, which the compilers warn would pass
// differently with and without AVX; they are always inlined, so no call of them crosses that
// boundary. (GCC warns at the end of the file, so the warning stays off for all of it.)
#if MEALGRID_VECTOR_LANES
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace platform {
namespace {

// One pixel's block, straight from the rules: a corner takes the colour of the two neighbours
// meeting there when they agree and neither agrees with the neighbour across from it.
void plainPixel(const EdgeRows& s, int x, int factor, std::uint32_t* const* out, int at) {
  const int l = std::max(x - 1, 0), r = std::min(x + 1, s.width - 1);
  const std::uint32_t p = s.row[x], u = s.up[x], d = s.down[x], left = s.row[l], right = s.row[r];
  const bool upLeft = left == u && left != d && u != right;
  const bool upRight = u == right && u != left && right != d;
  const bool downLeft = left == d && left != u && d != right;
  const bool downRight = d == right && d != left && right != u;
  if (factor == 2) {
    out[0][at] = upLeft ? u : p;
    out[0][at + 1] = upRight ? right : p;
    out[1][at] = downLeft ? left : p;
    out[1][at + 1] = downRight ? right : p;
    return;
  }
  // At 3 the edge middles take the neighbour's colour too, unless the diagonal pixel beyond
  // already has the centre's: then the slope runs past this block's side.
  const std::uint32_t ul = s.up[l], ur = s.up[r], dl = s.down[l], dr = s.down[r];
  out[0][at] = upLeft ? left : p;
  out[0][at + 1] = (upLeft && p != ur) || (upRight && p != ul) ? u : p;
  out[0][at + 2] = upRight ? right : p;
  out[1][at] = (upLeft && p != dl) || (downLeft && p != ul) ? left : p;
  out[1][at + 1] = p;
  out[1][at + 2] = (upRight && p != dr) || (downRight && p != ur) ? right : p;
  out[2][at] = downLeft ? left : p;
  out[2][at + 1] = (downLeft && p != dr) || (downRight && p != dl) ? d : p;
  out[2][at + 2] = downRight ? right : p;
}

void plainRange(const EdgeRows& s, int from, int to, int start, int factor,
                std::uint32_t* const* out) {
  for (int x = from; x < to; ++x) plainPixel(s, x, factor, out, factor * (x - start));
}

#if MEALGRID_VECTOR_LANES

template <int N>
struct Lanes {
  typedef std::uint32_t V __attribute__((vector_size(4 * N)));
};

template <class V>
[[gnu::always_inline]] inline V load(const std::uint32_t* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V>
[[gnu::always_inline]] inline V pick(const V& mask, const V& a, const V& b) {
  return b ^ ((a ^ b) & mask);
}

template <class V>
[[gnu::always_inline]] inline V differs(const V& a, const V& b) {
  return ~reinterpret_cast<V>(a == b);
}

// Lanes of a, b interleaved: a0 b0 a1 b1 ...
template <int N, class V, std::size_t... J>
[[gnu::always_inline]] inline void store2(std::uint32_t* p, const V& a, const V& b,
                                          std::index_sequence<J...>) {
  const auto v = __builtin_shufflevector(a, b, static_cast<int>((J % 2) * N + J / 2)...);
  std::memcpy(p, &v, sizeof v);
}

// The K-th N lanes of a0 b0 c0 a1 b1 c1 ..., taken from a, b and c laid end to end.
template <int N, int K, class W, std::size_t... J>
[[gnu::always_inline]] inline void store3Part(std::uint32_t* p, const W& ab, const W& cc,
                                              std::index_sequence<J...>) {
  const auto v =
      __builtin_shufflevector(ab, cc, static_cast<int>((K * N + J) % 3 * N + (K * N + J) / 3)...);
  std::memcpy(p + K * N, &v, sizeof v);
}

template <int N, class V, std::size_t... J>
[[gnu::always_inline]] inline void store3(std::uint32_t* p, const V& a, const V& b, const V& c,
                                          std::index_sequence<J...>) {
  const auto ab = __builtin_shufflevector(a, b, static_cast<int>(J)...);
  const auto cc = __builtin_shufflevector(c, c, static_cast<int>(J)...);
  constexpr auto part = std::make_index_sequence<N>();
  store3Part<N, 0>(p, ab, cc, part);
  store3Part<N, 1>(p, ab, cc, part);
  store3Part<N, 2>(p, ab, cc, part);
}

// The same rules N pixels at a time. All four corners share one condition (the neighbours above
// and below differ, and so do those left and right), which the plain loop spells out per corner.
// Returns the first pixel it did not write; the vector loop stops where the right neighbours of
// the last lane would lie past the row.
template <int N>
[[gnu::always_inline]] inline int vectorRange(const EdgeRows& s, int from, int to, int factor,
                                              std::uint32_t* const* out) {
  using V = typename Lanes<N>::V;
  int x = from;
  if (x == 0 && to > 0) {
    plainRange(s, 0, 1, from, factor, out);
    x = 1;
  }
  constexpr auto pairs = std::make_index_sequence<2 * N>();
  for (; x + N <= to && x + N < s.width; x += N) {
    const int at = factor * (x - from);
    const V p = load<V>(s.row + x), left = load<V>(s.row + x - 1), right = load<V>(s.row + x + 1),
            u = load<V>(s.up + x), d = load<V>(s.down + x);
    const V edge = ~(reinterpret_cast<V>(u == d) | reinterpret_cast<V>(left == right));
    const V upLeft = edge & reinterpret_cast<V>(left == u);
    const V upRight = edge & reinterpret_cast<V>(u == right);
    const V downLeft = edge & reinterpret_cast<V>(left == d);
    const V downRight = edge & reinterpret_cast<V>(d == right);
    if (factor == 2) {
      store2<N>(out[0] + at, pick(upLeft, u, p), pick(upRight, right, p), pairs);
      store2<N>(out[1] + at, pick(downLeft, left, p), pick(downRight, right, p), pairs);
      continue;
    }
    const V ul = load<V>(s.up + x - 1), ur = load<V>(s.up + x + 1), dl = load<V>(s.down + x - 1),
            dr = load<V>(s.down + x + 1);
    store3<N>(out[0] + at, pick(upLeft, left, p),
              pick((upLeft & differs(p, ur)) | (upRight & differs(p, ul)), u, p),
              pick(upRight, right, p), pairs);
    store3<N>(out[1] + at, pick((upLeft & differs(p, dl)) | (downLeft & differs(p, ul)), left, p),
              p, pick((upRight & differs(p, dr)) | (downRight & differs(p, ur)), right, p), pairs);
    store3<N>(out[2] + at, pick(downLeft, left, p),
              pick((downLeft & differs(p, dr)) | (downRight & differs(p, dl)), d, p),
              pick(downRight, right, p), pairs);
  }
  return x;
}

int lanes4(const EdgeRows& s, int from, int to, int factor, std::uint32_t* const* out) {
  return vectorRange<4>(s, from, to, factor, out);
}

#if MEALGRID_AVX2
__attribute__((target("avx2"))) int lanes8(const EdgeRows& s, int from, int to, int factor,
                                           std::uint32_t* const* out) {
  return vectorRange<8>(s, from, to, factor, out);
}
#endif

#endif

}  // namespace

bool hasEdgeKernel(EdgeKernel kernel) {
  switch (kernel) {
    case EdgeKernel::Plain: return true;
    case EdgeKernel::Lanes4: return MEALGRID_VECTOR_LANES != 0;
    case EdgeKernel::Lanes8:
#if MEALGRID_AVX2
    {
      static const bool has = __builtin_cpu_supports("avx2");
      return has;
    }
#else
      return false;
#endif
  }
  return false;
}

EdgeKernel fastestEdgeKernel() {
  static const EdgeKernel fastest = hasEdgeKernel(EdgeKernel::Lanes8)   ? EdgeKernel::Lanes8
                                    : hasEdgeKernel(EdgeKernel::Lanes4) ? EdgeKernel::Lanes4
                                                                        : EdgeKernel::Plain;
  return fastest;
}

void scaleEdgesWith(EdgeKernel kernel, const EdgeRows& source, int from, int to, int factor,
                    std::uint32_t* const* out) {
  int done = from;
  switch (hasEdgeKernel(kernel) ? kernel : EdgeKernel::Plain) {
#if MEALGRID_VECTOR_LANES
    case EdgeKernel::Lanes4: done = lanes4(source, from, to, factor, out); break;
#endif
#if MEALGRID_AVX2
    case EdgeKernel::Lanes8: done = lanes8(source, from, to, factor, out); break;
#endif
    default: break;
  }
  plainRange(source, done, to, from, factor, out);
}

void scaleEdges(const EdgeRows& source, int from, int to, int factor, std::uint32_t* const* out) {
  scaleEdgesWith(fastestEdgeKernel(), source, from, to, factor, out);
}

}  // namespace platform
