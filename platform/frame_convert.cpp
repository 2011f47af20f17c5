// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/frame_convert.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/value_file.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MEALGRID_BGR_SHUFFLE 1
#else
#define MEALGRID_BGR_SHUFFLE 0
#endif

namespace platform {
namespace {

// Turns rows of 15-, 16-, 24- or 32-bit pixels into 0x00RRGGBB and writes such pixels to a picture
// file. An RgbConverter settles the masks when it is built and, for two-byte formats, fills a
// table with Channel; convertRow then picks its path by the bytes per pixel, and convertToRgb runs
// it over a whole picture. writePicture takes pixels that are already 0x00RRGGBB and builds the
// complete PPM or PNG in memory before it opens the file.
struct Channel {
  std::uint32_t mask;
  int shift;
  int bits;

  // countr_zero of 0 is 32, a shift too wide for the pixel, so an empty mask gets shift 0. The set
  // bits must be adjacent: 0x07E0 gives shift 5 and 6 bits.
  explicit Channel(std::uint32_t m)
      : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}

  // Widens the channel to 8 bits by repeating its top bits, so full intensity stays 255.
  std::uint32_t expand(std::uint32_t pixel) const {
    if (bits == 0) return 0;
    std::uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    v <<= 8 - bits;
    // Each pass doubles the bits already filled. With 5 bits, 0x1F becomes 0xF8, then 0xF8 | 0x07
    // = 0xFF; with 1 bit it goes 0x80, 0xC0, 0xF0, 0xFF.
    for (int s = bits; s < 8; s *= 2) v |= v >> s;
    return v & 0xFF;
  }
};

void put32be(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void chunk(std::vector<std::uint8_t>& png, const char* type,
           const std::vector<std::uint8_t>& data) {
  put32be(png, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and the data but not
  // the length.
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32be(png, crc32(png.data() + start, png.size() - start));
}

// A PNG with the image data in uncompressed deflate blocks: small to write, any viewer reads it.
std::vector<std::uint8_t> encodePng(const std::uint32_t* pixels, int width, int height) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      raw.push_back(static_cast<std::uint8_t>(p >> 16));
      raw.push_back(static_cast<std::uint8_t>(p >> 8));
      raw.push_back(static_cast<std::uint8_t>(p));
    }
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  // The two halves of the Adler-32 sum over the uncompressed bytes, which closes the zlib stream.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t at = 0;
  do {
    // A stored block holds its length in 16 bits. A 640 by 480 picture has 480 * 1921 = 922080 raw
    // bytes, so it takes 14 full blocks and a last one of 4590.
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length is followed by its complement, low byte first like the length; a decoder rejects
    // the block if the two disagree.
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  put32be(z, (b << 16) | a);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put32be(header, static_cast<std::uint32_t>(width));
  put32be(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  return png;
}

#if MEALGRID_BGR_SHUFFLE
// Four 3-byte pixels of a sixteen-byte load to four 0x00RRGGBB lanes with one byte shuffle; a
// load reads sixteen bytes for twelve, so the loop stops while at least six pixels are left.
// Returns the pixels converted.
__attribute__((target("ssse3"))) int convertBgrRowSsse3(const std::uint8_t* row, int count,
                                                        std::uint32_t* target) {
  // An index of -1 makes the shuffle write a zero byte, which becomes the empty top byte of each
  // lane.
  const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int x = 0;
  // Five pixels are only 15 bytes, one short of the load. For a count of 10 the loop runs at x = 0
  // and 4 and returns 8, leaving two pixels to the caller.
  for (; x + 6 <= count; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm_shuffle_epi8(v, widen));
  }
  return x;
}

// Must be asked before convertBgrRowSsse3 is called: that function is built for SSSE3 whatever the
// processor supports.
bool hasByteShuffles() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

bool effectiveMasks(const PixelFormat& format, std::uint32_t& red, std::uint32_t& green,
                    std::uint32_t& blue) {
  red = format.redMask;
  green = format.greenMask;
  blue = format.blueMask;
  // One non-zero mask is enough to count as given. The others are then kept too, and a channel
  // whose mask is zero reads as 0.
  const bool given = red || green || blue;
  switch (format.bitsPerPixel) {
    case 15:
      if (!given) red = 0x7C00, green = 0x03E0, blue = 0x001F;
      return true;
    case 16:
      if (!given) red = 0xF800, green = 0x07E0, blue = 0x001F;
      return true;
    case 24:
      // Always blue, green, red bytes.
      red = 0xFF0000, green = 0xFF00, blue = 0xFF;
      return true;
    case 32:
      if (!given) red = 0xFF0000, green = 0xFF00, blue = 0xFF;
      return true;
    default: return false;
  }
}

int bytesPerPixel(const PixelFormat& format) {
  switch (format.bitsPerPixel) {
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

RgbConverter::RgbConverter(const PixelFormat& format) : format_(format) {
  std::uint32_t rm = 0, gm = 0, bm = 0;
  // An unknown depth leaves bytes_ at 0, which makes valid() false and convertRow do nothing.
  if (!effectiveMasks(format, rm, gm, bm)) return;
  bytes_ = bytesPerPixel(format);
  masks_[0] = rm, masks_[1] = gm, masks_[2] = bm;
  plain32_ = bytes_ == 4 && rm == 0xFF0000 && gm == 0xFF00 && bm == 0xFF;
  if (bytes_ == 2) {
    // Every 16-bit value once, then one look-up per pixel.
    const Channel r(rm), g(gm), b(bm);
    // Covers every value two bytes can hold, so the look-up needs no range check. With the 5-6-5
    // masks, entry 0xF800 is 0xFF0000.
    table_.resize(65536);
    for (std::uint32_t v = 0; v < table_.size(); ++v)
      table_[v] = r.expand(v) << 16 | g.expand(v) << 8 | b.expand(v);
  }
}

void RgbConverter::convertRow(const std::uint8_t* row, int count, std::uint32_t* target) const {
  switch (bytes_) {
    case 2:
      // The low byte comes first: the bytes 0x00 0xF8 look up entry 0xF800.
      for (int x = 0; x < count; ++x) target[x] = table_[row[2 * x] | row[2 * x + 1] << 8];
      return;
    case 3: {
      int x = 0;
#if MEALGRID_BGR_SHUFFLE
      if (hasByteShuffles()) x = convertBgrRowSsse3(row, count, target);
#endif
      // Does the pixels the shuffle left over, or the whole row when there was no shuffle.
      for (; x < count; ++x) {
        const std::uint8_t* p = row + 3 * x;
        target[x] =
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
      }
      return;
    }
    case 4: {
      const Channel r(masks_[0]), g(masks_[1]), b(masks_[2]);
      for (int x = 0; x < count; ++x) {
        std::uint32_t v;
        // Copied rather than read through a pointer, as a row need not be aligned for 32-bit
        // access.
        std::memcpy(&v, row + 4 * x, 4);
        target[x] = plain32_ ? v & 0xFFFFFF : r.expand(v) << 16 | g.expand(v) << 8 | b.expand(v);
      }
      return;
    }
    default: return;
  }
}

bool convertToRgb(const void* pixels, int pitch, const PixelFormat& format, int width, int height,
                  std::uint32_t* out) {
  if (!pixels) return false;
  const RgbConverter converter(format);
  if (!converter.valid()) return false;
  // The offset is signed, so a negative pitch walks upwards from the row that pixels points at.
  for (int y = 0; y < height; ++y)
    converter.convertRow(
        static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, width,
        out + static_cast<std::size_t>(y) * width);
  return true;
}

void copyRows(void* target, std::ptrdiff_t targetPitch, const void* source,
              std::ptrdiff_t sourcePitch, std::size_t rowBytes, int rows) {
  for (int y = 0; y < rows; ++y)
    std::memcpy(static_cast<std::uint8_t*>(target) + y * targetPitch,
                static_cast<const std::uint8_t*>(source) + y * sourcePitch, rowBytes);
}

bool writePicture(const std::filesystem::path& file, const std::uint32_t* pixels, int width,
                  int height) {
  if (!pixels || width <= 0 || height <= 0) return false;
  std::vector<std::uint8_t> bytes;
  // The comparison is exact: a name ending in ".PPM" gets a PNG.
  if (file.extension() == ".ppm") {
    const std::string header =
        "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    bytes.assign(header.begin(), header.end());
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(pixels[i] >> 16));
      bytes.push_back(static_cast<std::uint8_t>(pixels[i] >> 8));
      bytes.push_back(static_cast<std::uint8_t>(pixels[i]));
    }
  } else {
    bytes = encodePng(pixels, width, height);
  }
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
  if (!out) return false;
  // Flushed here so that a late write error is noticed; the result of the fclose in the deleter is
  // dropped.
  return std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size() &&
         std::fflush(out.get()) == 0;
}

}  // namespace platform
