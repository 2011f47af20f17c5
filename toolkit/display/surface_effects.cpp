// The per-pixel effects of a surface: shading, blended squares and the fallback text face.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "toolkit/display/pixel_access_p.h"
#include "toolkit/display/surface.h"

namespace {

// One channel's shading rule: brighten gives min(v + v * step / 10, max), darken
// v * 5 / step, clamped to max as well (for steps below 5 darkening would otherwise overflow
// into the next channel). Both are exact as a multiply and shift for every v below 256, which
// keeps the pixel loops free of table look-ups and lets the compiler vectorise them.
struct ChannelShade {
  std::uint32_t multiplier = 0;
  std::uint32_t keep = 0;  // 1 when v itself is added (brighten)
  std::uint32_t max = 0;

  std::uint32_t operator()(std::uint32_t v) const {
    return std::min(keep * v + ((v * multiplier) >> 16), max);
  }
};

std::uint32_t shadeTableValue(std::uint32_t v, int step, int mode, std::uint32_t max) {
  if (mode == 1) return std::min(v + v * step / 10, max);
  return std::min(5 * v / step, max);
}

// Builds the exact rule for step and mode; false when the fast form would differ anywhere.
bool makeShade(int step, int mode, std::uint32_t max, ChannelShade& shade) {
  shade.max = max;
  if (mode == 1) {
    shade.keep = 1;
    shade.multiplier = static_cast<std::uint32_t>((step * 65536 + 9) / 10);
  } else {
    shade.keep = 0;
    shade.multiplier = static_cast<std::uint32_t>((5 * 65536 + step - 1) / step);
  }
  for (std::uint32_t v = 0; v <= max; ++v) {
    if (shade(v) != shadeTableValue(v, step, mode, max)) return false;
  }
  return true;
}

void shadeBytes(std::uint8_t* p, int count, const ChannelShade& shade,
                const std::array<std::uint8_t, 256>& table, bool exact) {
  if (exact) {
    const std::uint32_t m = shade.multiplier, keep = shade.keep, max = shade.max;
    for (int i = 0; i < count; ++i) {
      const std::uint32_t v = p[i];
      p[i] = static_cast<std::uint8_t>(std::min(keep * v + ((v * m) >> 16), max));
    }
  } else {
    for (int i = 0; i < count; ++i) p[i] = table[p[i]];
  }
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
    const bool exact = makeShade(step, mode, 255, shade);
    std::array<std::uint8_t, 256> table{};
    for (std::uint32_t v = 0; v < 256; ++v) {
      table[v] = static_cast<std::uint8_t>(shadeTableValue(v, step, mode, 255));
    }
    for (int row = top; row < bottom; ++row) {
      shadeBytes(this->row(row) + left * 3, (right - left) * 3, shade, table, exact);
    }
  } else if (format_.bitCount == 16) {
    const VX_FormatInfo& f = formatInfo_;
    ChannelShade r, g, b;
    const bool exact = makeShade(step, mode, (1u << f.redBits) - 1, r) &&
                       makeShade(step, mode, (1u << f.greenBits) - 1, g) &&
                       makeShade(step, mode, (1u << f.blueBits) - 1, b);
    const std::uint32_t rm = (1u << f.redBits) - 1, gm = (1u << f.greenBits) - 1,
                        bm = (1u << f.blueBits) - 1;
    const int rs = f.redShift, gs = f.greenShift, bs = f.blueShift;
    for (int row = top; row < bottom; ++row) {
      auto* p = reinterpret_cast<std::uint16_t*>(this->row(row)) + left;
      const int count = right - left;
      if (exact) {
        for (int i = 0; i < count; ++i) {
          const std::uint32_t v = p[i];
          p[i] = static_cast<std::uint16_t>((r((v >> rs) & rm) << rs) | (g((v >> gs) & gm) << gs) |
                                            (b((v >> bs) & bm) << bs));
        }
      } else {
        for (int i = 0; i < count; ++i) {
          const std::uint32_t v = p[i];
          p[i] = static_cast<std::uint16_t>(
              (shadeTableValue((v >> rs) & rm, step, mode, rm) << rs) |
              (shadeTableValue((v >> gs) & gm, step, mode, gm) << gs) |
              (shadeTableValue((v >> bs) & bm, step, mode, bm) << bs));
        }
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
                            std::uint32_t /*nativeColor*/, int hAlign, int vAlign,
                            int paletteIndex, int trimLast) {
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
