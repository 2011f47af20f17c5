// SPDX-License-Identifier: GPL-3.0-or-later
// The per-pixel effects of a surface: shading, blended squares and the fallback text face.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "toolkit/display/pixel_access_p.h"
#include "toolkit/display/surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One channel's shading rule as a fraction num / den of the value: brighten (mode 1) is
// min(v + v * step / 10, max) = min(v * (10 + step) / 10, max), darken (mode 2) is
// v * 5 / step, clamped to max as well (below step 5 darkening would otherwise overflow into
// the next channel). It is computed as v * q + ((v * m) >> 16) with q = num / den and m the
// 16-bit reciprocal of the remainder, exact for every v below 256; that form runs on 16-bit
// vector lanes without a table.
struct ChannelShade {
  std::uint16_t q = 0;
  std::uint16_t m = 0;
  std::uint16_t max = 0;

  std::uint32_t operator()(std::uint32_t v) const {
    return std::min<std::uint32_t>(v * q + ((v * m) >> 16), max);
  }
};

std::uint32_t shadeTableValue(std::uint32_t v, int step, int mode, std::uint32_t max) {
  if (mode == 1) return std::min(v + v * step / 10, max);
  return std::min(5 * v / static_cast<std::uint32_t>(step), max);
}

// Builds the rule for step and mode; false if it differed from the table anywhere.
bool makeShade(int step, int mode, std::uint32_t max, ChannelShade& shade) {
  const int num = mode == 1 ? 10 + step : 5;
  const int den = mode == 1 ? 10 : step;
  shade.q = static_cast<std::uint16_t>(num / den);
  shade.m = static_cast<std::uint16_t>(((num % den) * 65536 + den - 1) / den);
  shade.max = static_cast<std::uint16_t>(max);
  for (std::uint32_t v = 0; v <= max; ++v) {
    if (shade(v) != shadeTableValue(v, step, mode, max)) return false;
  }
  return true;
}

#if defined(__SSE2__)
inline __m128i shadeLanes(__m128i v, __m128i q, __m128i m, __m128i max) {
  const __m128i r = _mm_add_epi16(_mm_mullo_epi16(v, q), _mm_mulhi_epu16(v, m));
  return _mm_min_epi16(r, max);
}
#endif

void shadeBytes(std::uint8_t* p, int count, const ChannelShade& shade) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i q = _mm_set1_epi16(static_cast<short>(shade.q));
  const __m128i m = _mm_set1_epi16(static_cast<short>(shade.m));
  const __m128i max = _mm_set1_epi16(static_cast<short>(shade.max));
  const __m128i zero = _mm_setzero_si128();
  if (shade.q == 0) {
    // Darkening from step 5 up: a fraction below one, never above the value or the maximum.
    for (; i + 16 <= count; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(bytes, zero), m);
      const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(bytes, zero), m);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
  }
  for (; i + 16 <= count; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i lo = shadeLanes(_mm_unpacklo_epi8(bytes, zero), q, m, max);
    const __m128i hi = shadeLanes(_mm_unpackhi_epi8(bytes, zero), q, m, max);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) p[i] = static_cast<std::uint8_t>(shade(p[i]));
}

struct PixelShade {
  ChannelShade r, g, b;
  int rs, gs, bs;
  std::uint16_t rm, gm, bm;

  std::uint16_t operator()(std::uint32_t v) const {
    return static_cast<std::uint16_t>((r((v >> rs) & rm) << rs) | (g((v >> gs) & gm) << gs) |
                                      (b((v >> bs) & bm) << bs));
  }
};

void shadePixels16(std::uint16_t* p, int count, const PixelShade& s) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i rq = _mm_set1_epi16(static_cast<short>(s.r.q)),
                rmul = _mm_set1_epi16(static_cast<short>(s.r.m)),
                rmax = _mm_set1_epi16(static_cast<short>(s.r.max));
  const __m128i gq = _mm_set1_epi16(static_cast<short>(s.g.q)),
                gmul = _mm_set1_epi16(static_cast<short>(s.g.m)),
                gmax = _mm_set1_epi16(static_cast<short>(s.g.max));
  const __m128i bq = _mm_set1_epi16(static_cast<short>(s.b.q)),
                bmul = _mm_set1_epi16(static_cast<short>(s.b.m)),
                bmax = _mm_set1_epi16(static_cast<short>(s.b.max));
  const __m128i rmask = _mm_set1_epi16(static_cast<short>(s.rm)),
                gmask = _mm_set1_epi16(static_cast<short>(s.gm)),
                bmask = _mm_set1_epi16(static_cast<short>(s.bm));
  const __m128i rs = _mm_cvtsi32_si128(s.rs), gs = _mm_cvtsi32_si128(s.gs),
                bs = _mm_cvtsi32_si128(s.bs);
  if (s.r.q == 0 && s.g.q == 0 && s.b.q == 0) {
    // Darkening from step 5 up: no channel can grow, so no clamping either.
    for (; i + 8 <= count; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i r = _mm_mulhi_epu16(_mm_and_si128(_mm_srl_epi16(v, rs), rmask), rmul);
      const __m128i g = _mm_mulhi_epu16(_mm_and_si128(_mm_srl_epi16(v, gs), gmask), gmul);
      const __m128i b = _mm_mulhi_epu16(_mm_and_si128(_mm_srl_epi16(v, bs), bmask), bmul);
      const __m128i out = _mm_or_si128(_mm_or_si128(_mm_sll_epi16(r, rs), _mm_sll_epi16(g, gs)),
                                       _mm_sll_epi16(b, bs));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), out);
    }
  }
  for (; i + 8 <= count; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i r = shadeLanes(_mm_and_si128(_mm_srl_epi16(v, rs), rmask), rq, rmul, rmax);
    const __m128i g = shadeLanes(_mm_and_si128(_mm_srl_epi16(v, gs), gmask), gq, gmul, gmax);
    const __m128i b = shadeLanes(_mm_and_si128(_mm_srl_epi16(v, bs), bmask), bq, bmul, bmax);
    const __m128i out = _mm_or_si128(_mm_or_si128(_mm_sll_epi16(r, rs), _mm_sll_epi16(g, gs)),
                                     _mm_sll_epi16(b, bs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), out);
  }
#endif
  for (; i < count; ++i) p[i] = s(p[i]);
}

}  // namespace

void VX_ddSurface::shadeRect(int x, int y, int width, int height, int level, int mode) {
  int step = level / 10;
  if (step == 0 || width == 0 || height == 0) return;
  step = std::min(step, 99);
  if (step < 0 || mode < 1 || mode > 2) return;
  std::uint8_t* memory = lock();
  if (!memory) return;
  // Out-of-surface rectangles are cut to the surface rather than written past it.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + width, width_), bottom = std::min(y + height, height_);
  if (left >= right || top >= bottom) return unlock();

  if (format_.bitCount == 24) {
    ChannelShade shade;
    if (makeShade(step, mode, 255, shade)) {
      for (int row = top; row < bottom; ++row) {
        shadeBytes(this->row(row) + left * 3, (right - left) * 3, shade);
      }
    } else {
      std::array<std::uint8_t, 256> table{};
      for (std::uint32_t v = 0; v < 256; ++v) {
        table[v] = static_cast<std::uint8_t>(shadeTableValue(v, step, mode, 255));
      }
      for (int row = top; row < bottom; ++row) {
        std::uint8_t* p = this->row(row) + left * 3;
        for (int i = 0; i < (right - left) * 3; ++i) p[i] = table[p[i]];
      }
    }
  } else if (format_.bitCount == 16) {
    const VX_FormatInfo& f = formatInfo_;
    PixelShade shade;
    shade.rm = static_cast<std::uint16_t>((1u << f.redBits) - 1);
    shade.gm = static_cast<std::uint16_t>((1u << f.greenBits) - 1);
    shade.bm = static_cast<std::uint16_t>((1u << f.blueBits) - 1);
    shade.rs = f.redShift;
    shade.gs = f.greenShift;
    shade.bs = f.blueShift;
    const bool exact = makeShade(step, mode, shade.rm, shade.r) &&
                       makeShade(step, mode, shade.gm, shade.g) &&
                       makeShade(step, mode, shade.bm, shade.b);
    for (int row = top; row < bottom; ++row) {
      auto* p = reinterpret_cast<std::uint16_t*>(this->row(row)) + left;
      const int count = right - left;
      if (exact) {
        shadePixels16(p, count, shade);
        continue;
      }
      for (int i = 0; i < count; ++i) {
        const std::uint32_t v = p[i];
        p[i] = static_cast<std::uint16_t>(
            (shadeTableValue((v >> shade.rs) & shade.rm, step, mode, shade.rm) << shade.rs) |
            (shadeTableValue((v >> shade.gs) & shade.gm, step, mode, shade.gm) << shade.gs) |
            (shadeTableValue((v >> shade.bs) & shade.bm, step, mode, shade.bm) << shade.bs));
      }
    }
  }
  // 8, 15 and 32 bits are left as they are.
  unlock();
}

void VX_ddSurface::blendSquare(int x, int y, std::uint32_t color, int size, float alpha) {
  // The limits are those of the 640 x 480 frame, whatever the surface; the surface's own size
  // bounds the square as well so that a smaller surface is never written past its end.
  if (x < 0 || y < 0 || x + size >= 640 || y + size >= 480 || size <= 0) return;
  if (x + size > width_ || y + size > height_) return;
  std::uint8_t* memory = lock();
  if (!memory) return;
  if (format_.bitCount <= 8) return unlock();

  float red = static_cast<float>(color & 0xFF);
  float green = static_cast<float>((color >> 8) & 0xFF);
  float blue = static_cast<float>((color >> 16) & 0xFF);
  const float keep = 1.0f - alpha;
  auto mix = [&](std::uint32_t c, float k, std::uint32_t max) {
    const float v = keep * static_cast<float>(c) + alpha * k;
    if (!(v > 0.0f)) return 0u;
    return std::min(static_cast<std::uint32_t>(v), max);
  };

  const int bytes = format_.bytesPerPixel();
  if (bytes == 2) {
    const VX_FormatInfo& f = formatInfo_;
    red = static_cast<float>((color & 0xFF) >> (8 - f.redBits));
    green = static_cast<float>(((color >> 8) & 0xFF) >> (8 - f.greenBits));
    blue = static_cast<float>(((color >> 16) & 0xFF) >> 3);
    const std::uint32_t rm = (1u << f.redBits) - 1, gm = (1u << f.greenBits) - 1,
                        bm = (1u << f.blueBits) - 1;
    for (int row = y; row < y + size; ++row) {
      std::uint8_t* p = this->row(row) + x * 2;
      for (int i = 0; i < size; ++i, p += 2) {
        const std::uint32_t v = vx_pixel::load<2>(p);
        const std::uint32_t out = (mix((v >> f.redShift) & rm, red, rm) << f.redShift) |
                                  (mix((v >> f.greenShift) & gm, green, gm) << f.greenShift) |
                                  (mix((v >> f.blueShift) & bm, blue, bm) << f.blueShift);
        vx_pixel::store<2>(p, out);
      }
    }
    return unlock();
  }

  // 24 and 32 bits: one byte per channel, placed by the masks; a fourth byte is kept.
  const int redByte = std::countr_zero(format_.redMask) / 8;
  const int greenByte = std::countr_zero(format_.greenMask) / 8;
  const int blueByte = std::countr_zero(format_.blueMask) / 8;
  for (int row = y; row < y + size; ++row) {
    std::uint8_t* p = this->row(row) + x * bytes;
    for (int i = 0; i < size; ++i, p += bytes) {
      p[redByte] = static_cast<std::uint8_t>(mix(p[redByte], red, 255));
      p[greenByte] = static_cast<std::uint8_t>(mix(p[greenByte], green, 255));
      p[blueByte] = static_cast<std::uint8_t>(mix(p[blueByte], blue, 255));
    }
  }
  unlock();
}

namespace {

// The fallback face: every visible character is a hollow 4 x 6 box on a 6 x 8 cell. The game
// always draws with its bitmap fonts; this only keeps text visible where no font is given.
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 8;

int fallbackWidth(int count) { return count * kCellWidth; }

}  // namespace

void VX_ddSurface::drawText(int x, int y, int width, int height, const char* text,
                            VX_SurfaceFont* font, VX_ColorTriple color,
                            std::uint32_t /*nativeColor*/, int hAlign, int vAlign, int paletteIndex,
                            int trimLast) {
  if (font) {
    font->drawAligned(this, x, y, width, height, text, hAlign, vAlign, paletteIndex, trimLast);
    return;
  }
  if (isLost() || !pixels_ || !text) return;
  const int count = static_cast<int>(std::strlen(text));
  if (!(hAlign == 0 && vAlign == 3)) {
    const int lineHeight = kCellHeight;
    const int textWidth = fallbackWidth(trimLast && count >= 2 ? count - 1 : count);
    if (hAlign == 2) x += width - textWidth;
    if (hAlign == 1) x += (width - textWidth) >> 1;
    if (vAlign == 5) y += height - lineHeight;
    if (vAlign == 4) y += (height - lineHeight) >> 1;
  }
  const std::uint32_t value = VX_MapColorToFormat(format_, color);
  for (int i = 0; i < count; ++i) {
    if (static_cast<unsigned char>(text[i]) <= ' ') continue;
    const int left = x + i * kCellWidth + 1, top = y + 1;
    for (int dy = 0; dy < 6; ++dy) {
      for (int dx = 0; dx < 4; ++dx) {
        if (dy == 0 || dy == 5 || dx == 0 || dx == 3) setPixelRaw(left + dx, top + dy, value);
      }
    }
  }
}
