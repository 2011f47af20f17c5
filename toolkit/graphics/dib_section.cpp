// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/dib_section.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/palette.h"
#include "toolkit/graphics/palette_bitmap.h"
#include "toolkit/graphics/pcx_file.h"
#include "toolkit/graphics/stream.h"

namespace {

// Largest width or height create accepts. At 32 bits a full square would need 131072 x 32768 =
// 2^32 bytes, which is why sizes are worked out in 64 bits before they are checked.
constexpr int kMaxSide = 32768;

// Assembled byte by byte, so the result depends neither on the machine's byte order nor on the
// alignment of p.
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool validBitCount(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Rows are padded to 4 bytes; also the stride an archive record stores for 8 bits and up.
std::int64_t strideFor(std::int64_t width, int bits) { return ((width * bits + 31) / 32) * 4; }

// One channel of a masked pixel, scaled to 0..255.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
  // An empty mask has no lowest set bit; the shift by 32 that would follow is undefined.
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t max = mask >> shift;
  const std::uint32_t v = (pixel & mask) >> shift;
  const int width = std::bit_width(max);
  // Channels of eight bits or more keep their top eight. Narrower ones are scaled with rounding so
  // that the maximum reaches 255: for a 5-bit channel max is 31, and v = 16 gives (16 * 255 + 15)
  // / 31 = 132.
  if (width >= 8) return v >> (width - 8);
  return (v * 255 + max / 2) / max;
}

// Byte k of a plane to out[k x planes], for n bytes.
void interleavePlane(const std::uint8_t* in, std::uint64_t n, std::uint32_t planes,
                     std::uint8_t* out) {
  // Same result as the general loop below, with the step fixed at compile time for 24-bit
  // pictures.
  if (planes == 3) {
    for (std::uint64_t k = 0; k < n; ++k) out[3 * k] = in[k];
    return;
  }
  for (std::uint64_t k = 0, at = 0; k < n; ++k, at += planes) out[at] = in[k];
}

}  // namespace

void VX_DibHeader::read(VX_Stream& stream) {
  std::uint8_t b[kBytes];
  stream.read(b, kBytes);
  parse(b);
}

// Needs 40 readable bytes at b. Width and height are signed, since a negative height marks a
// picture stored top row first. Both stream records and BMP files are decoded here.
void VX_DibHeader::parse(const std::uint8_t* b) {
  size = le32(b);
  width = static_cast<std::int32_t>(le32(b + 4));
  height = static_cast<std::int32_t>(le32(b + 8));
  planes = le16(b + 12);
  bitCount = le16(b + 14);
  compression = le32(b + 16);
  sizeImage = le32(b + 20);
  xPelsPerMeter = static_cast<std::int32_t>(le32(b + 24));
  yPelsPerMeter = static_cast<std::int32_t>(le32(b + 28));
  clrUsed = le32(b + 32);
  clrImportant = le32(b + 36);
}

// Writes the fields in the order parse expects them. planes and bitCount take 16 bits each, so
// they go out together as four bytes, low byte first.
void VX_DibHeader::write(VX_Stream& stream) const {
  stream.writeU32(size);
  stream.writeI32(width);
  stream.writeI32(height);
  const std::uint8_t pb[4] = {
      static_cast<std::uint8_t>(planes), static_cast<std::uint8_t>(planes >> 8),
      static_cast<std::uint8_t>(bitCount), static_cast<std::uint8_t>(bitCount >> 8)};
  stream.write(pb, 4);
  stream.writeU32(compression);
  stream.writeU32(sizeImage);
  stream.writeI32(xPelsPerMeter);
  stream.writeI32(yPelsPerMeter);
  stream.writeU32(clrUsed);
  stream.writeU32(clrImportant);
}

// Every constructor that builds a bitmap goes through here. Old state is dropped first, so a
// refused header leaves no bitmap and no pixel bytes, though header_ still holds it. With allocate
// false, pixels_ stays empty while pixelBytes_ records the size that expand will later fill. The
// colour table is left alone.
bool DIB_Section::create(const VX_DibHeader& header, bool allocate) {
  header_ = header;
  hasBitmap_ = false;
  stride_ = 0;
  pixels_.clear();
  pixelBytes_ = 0;
  packed_.reset();
  // Widened before negating, since the lowest 32-bit value has no positive counterpart in 32 bits.
  const std::int64_t h =
      header.height < 0 ? -static_cast<std::int64_t>(header.height) : header.height;
  if (header.width <= 0 || header.width > kMaxSide || h == 0 || h > kMaxSide) return false;
  if (!validBitCount(header.bitCount)) return false;
  // Five pixels at 24 bits are 120 bits, or 15 bytes, and give a stride of 16.
  const std::int64_t stride = strideFor(header.width, header.bitCount);
  if (stride * h > kMaxPixelBytes) return false;
  stride_ = static_cast<int>(stride);
  pixelBytes_ = static_cast<std::size_t>(stride * h);
  if (allocate) pixels_.assign(pixelBytes_, 0);
  hasBitmap_ = true;
  // Default masks, 5-5-5 for 16 bits and 8-8-8 above. Callers with masks of their own must set
  // them after create, or these would replace them.
  if (header.bitCount == 16)
    setMasks(0x7C00, 0x03E0, 0x001F);
  else if (header.bitCount > 16)
    setMasks(0xFF0000, 0x00FF00, 0x0000FF);
  return true;
}

DIB_Section::DIB_Section(int width, int height, int bitCount) {
  VX_DibHeader h;
  h.width = width;
  h.height = height;
  h.bitCount = static_cast<std::uint16_t>(bitCount);
  if (create(h)) header_.sizeImage = static_cast<std::uint32_t>(pixelBytes_);
}

// Always the positive row count; the sign in header_.height only tells the storage order. create
// has limited the height, so the negation cannot overflow.
int DIB_Section::getHeight() const {
  if (!hasBitmap_) return 0;
  return header_.height < 0 ? -header_.height : header_.height;
}

// y counts from the top of the picture. In a bottom-up picture of 10 rows, y = 0 is stored row 9;
// in a top-down one it is stored row 0. Asking for a writable row also drops the packed copy,
// through writablePixels, so code that only reads should use the const version.
std::uint8_t* DIB_Section::row(int y) {
  const int h = getHeight();
  if (y < 0 || y >= h) return nullptr;
  const int stored = header_.height < 0 ? y : h - 1 - y;
  return writablePixels() + static_cast<std::size_t>(stored) * static_cast<std::size_t>(stride_);
}

// Same mapping for reading. It may expand packed pixels but keeps the packed copy, so
// releaseExpandedPixels can still free the memory later.
const std::uint8_t* DIB_Section::row(int y) const {
  const int h = getHeight();
  if (y < 0 || y >= h) return nullptr;
  const int stored = header_.height < 0 ? y : h - 1 - y;
  return pixels() + static_cast<std::size_t>(stored) * static_cast<std::size_t>(stride_);
}

// An empty pixels_ with a nonzero pixelBytes_ means the pixels have not been expanded yet, or were
// released. The first use fills them, even through a const object.
const std::uint8_t* DIB_Section::pixels() const {
  if (pixels_.empty() && pixelBytes_ != 0) expand();
  return pixels_.data();
}

std::uint8_t* DIB_Section::writablePixels() {
  // Must come before the packed copy is dropped: without packed_, expand would yield only zeros.
  pixels();
  // Written pixels may differ from the packed ones, which can no longer stand for them.
  packed_.reset();
  return pixels_.data();
}

// Frees the pixels only when packed_ can rebuild them; otherwise they are the sole copy and stay.
// Pointers obtained from pixels or row are invalid afterwards, and the next call to pixels expands
// again.
void DIB_Section::releaseExpandedPixels() const {
  if (!packed_ || pixels_.empty()) return;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

void DIB_Section::setColourTable(const std::uint32_t* table, int count) {
  // Clearing first leaves zeros after a table of fewer than 256 entries, and a null table simply
  // clears all of them.
  std::memset(colours_, 0, sizeof colours_);
  if (table && count > 0)
    std::memcpy(colours_, table,
                sizeof(std::uint32_t) * static_cast<std::size_t>(std::min(count, 256)));
}

void DIB_Section::setMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  masks_[0] = red;
  masks_[1] = green;
  masks_[2] = blue;
}

// Gives 0x00RRGGBB for true-colour pixels, or the table entry for indexed ones; a position outside
// the picture gives 0. x and y count from the top left, whatever the storage order.
std::uint32_t DIB_Section::colourAt(int x, int y) const {
  const std::uint8_t* r = row(y);
  if (!r || x < 0 || x >= header_.width) return 0;
  switch (header_.bitCount) {
    // The leftmost pixel sits in the highest bit: x = 10 is read from byte 1, shifted right by 5.
    case 1: return colours_[(r[x >> 3] >> (7 - (x & 7))) & 1];
    // An even x is in the high half of its byte, an odd x in the low half.
    case 4: return colours_[(r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    case 8: return colours_[r[x]] & 0xFFFFFF;
    case 16: {
      const std::uint32_t p = le16(r + 2 * x);
      const std::uint32_t* m = masks_;
      const std::uint32_t def[3] = {0x7C00, 0x03E0, 0x001F};
      // The stored masks count only with compression 3 (bit fields); otherwise 16-bit pixels are
      // read as 5-5-5 whatever masks_ holds.
      if (header_.compression != 3) m = def;
      return (channel(p, m[0]) << 16) | (channel(p, m[1]) << 8) | channel(p, m[2]);
    }
    case 24: {
      const std::uint8_t* p = r + 3 * x;
      return (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) |
             p[0];
    }
    case 32: {
      const std::uint32_t p = le32(r + 4 * x);
      // Without bit fields the pixel is already 0x00RRGGBB once its top byte is dropped.
      if (header_.compression != 3) return p & 0xFFFFFF;
      return (channel(p, masks_[0]) << 16) | (channel(p, masks_[1]) << 8) | channel(p, masks_[2]);
    }
    default: return 0;
  }
}

// Reads what write produces, in the same order: magic, a 1, a flag for a present bitmap, header,
// masks or colours, row count, stride and pixels. A wrong magic or second value, or a zero flag,
// returns at once without a bitmap. compression must be the method the record was packed with, or
// null for plain pixels.
DIB_Section::DIB_Section(VX_Stream& stream, VX_Compression* compression) {
  if (stream.readU32() != kRecordMagic) return;
  if (stream.readU32() != 1) return;
  if (stream.readU32() == 0) return;
  VX_DibHeader header;
  header.read(stream);
  std::uint32_t masks[3] = {};
  std::uint32_t colours[256] = {};
  // Above 8 bits the record has three masks and no table; otherwise an entry count and that many
  // colours.
  if (header.bitCount > 8) {
    for (std::uint32_t& m : masks) m = stream.readU32();
  } else {
    const std::uint32_t n = stream.readU32();
    const std::uint32_t kept = std::min<std::uint32_t>(n, 256);
    for (std::uint32_t i = 0; i < kept; ++i) colours[i] = stream.readU32();
    // Entries past 256 have no index to show them; they are skipped.
    if (n > kept) stream.skip(4ull * (n - kept));
  }
  const std::int32_t rows = stream.readI32();
  const std::int32_t stride = stream.readI32();
  // Packed pixels are expanded when first used.
  if (create(header, compression == nullptr)) {
    // After create, which has just set its default masks.
    if (header.bitCount > 8)
      setMasks(masks[0], masks[1], masks[2]);
    else
      std::memcpy(colours_, colours, sizeof colours_);
  }
  // The pixels are read even without a bitmap, so the enclosing record goes on in step.
  readPixels(stream, compression, rows, stride);
}

// The pixel section of a packed record as read: the sizes it claims and each piece's packed
// bytes (none for a piece the record marks empty), cut to what the stream held.
struct DIB_Section::Packed {
  // Borrowed, not owned. expand calls it on first use of the pixels, possibly long after reading,
  // so it must live as long as the packed copy.
  VX_Compression* method = nullptr;
  std::uint32_t raw = 0;                          // up to 8 bits: the expanded size
  std::uint32_t planes = 0, planeLength = 0;      // more: the byte planes
  std::vector<std::vector<std::uint8_t>> pieces;  // in record order
  std::vector<bool> empty;                        // the record's size was 0 or less
};

void DIB_Section::readPixels(VX_Stream& stream, VX_Compression* compression, std::int32_t rows,
                             std::int32_t stride) {
  // Zero for a packed record or a refused header, as neither has pixels allocated yet.
  const std::size_t memory = pixels_.size();
  if (!compression) {
    // Multiplied in 64 bits; a count or stride of zero or less means no pixel bytes.
    const std::int64_t n = rows > 0 && stride > 0 ? static_cast<std::int64_t>(rows) * stride : 0;
    const std::size_t inMemory =
        static_cast<std::size_t>(std::min<std::int64_t>(n, static_cast<std::int64_t>(memory)));
    if (inMemory) stream.read(pixels_.data(), inMemory);
    // Leaves the stream after the section even if the record claims more than the picture holds:
    // with 1600 bytes claimed and 800 in memory, 800 are read and 800 skipped.
    stream.skip(static_cast<std::uint64_t>(n) - inMemory);
    return;
  }
  auto packed = std::make_shared<Packed>();
  packed->method = compression;
  // Reads one size-prefixed piece. empty and pieces grow together, so the same index serves both.
  auto readPiece = [&stream, &packed] {
    const std::int32_t packedSize = stream.readI32();
    packed->empty.push_back(packedSize <= 0);
    packed->pieces.emplace_back();
    if (packedSize <= 0) return;
    // Never more than the stream still holds, whatever the size claims.
    const std::uint32_t n =
        std::min<std::uint32_t>(static_cast<std::uint32_t>(packedSize), stream.remaining());
    std::vector<std::uint8_t>& piece = packed->pieces.back();
    piece.resize(n);
    if (n) stream.read(piece.data(), n);
    // Passes over whatever part of the claimed size was not read.
    stream.skip(static_cast<std::uint32_t>(packedSize) - n);
  };
  // Up to 8 bits there is one piece, preceded by its expanded size. Above that come the number of
  // planes, their common length, and then one piece per plane.
  if (header_.bitCount <= 8) {
    packed->raw = stream.readU32();
    readPiece();
  } else {
    packed->planes = stream.readU32();
    packed->planeLength = stream.readU32();
    // Stopping at the end of the stream keeps a huge plane count from adding empty pieces without
    // limit, so pieces may be fewer than planes.
    for (std::uint32_t p = 0; p < packed->planes && !stream.atEnd(); ++p) readPiece();
  }
  // Expanded when first drawn; a record without a bitmap keeps nothing.
  if (!hasBitmap_) return;
  // pixels_ has to be empty here, since that is how pixels knows it must call expand.
  pixels_.clear();
  pixels_.shrink_to_fit();
  packed_ = std::move(packed);
}

// Rebuilds pixels_ from packed_. Results of decompress are not checked: a damaged piece keeps what
// was produced before the failure, and bytes nothing covers stay zero.
void DIB_Section::expand() const {
  pixels_.assign(pixelBytes_, 0);
  if (!packed_) return;
  const Packed& packed = *packed_;
  const std::size_t memory = pixels_.size();
  VX_Compression* compression = packed.method;
  if (header_.bitCount <= 8) {
    if (packed.pieces.empty() || packed.empty[0]) return;
    const std::vector<std::uint8_t>& piece = packed.pieces[0];
    // The capacity is the smaller of the claimed size and the memory, so a record claiming too
    // much cannot write past pixels_.
    std::int32_t count = static_cast<std::int32_t>(std::min<std::uint64_t>(packed.raw, memory));
    if (count > 0)
      compression->decompress(piece.data(), static_cast<std::int32_t>(piece.size()), pixels_.data(),
                              &count);
    return;
  }
  const std::uint32_t planes = packed.planes;
  std::vector<std::uint8_t> plane(
      static_cast<std::size_t>(std::min<std::uint64_t>(packed.planeLength, memory)));
  // Shared between the planes: a plane that expands to fewer bytes lowers it for the rest.
  std::int32_t count = static_cast<std::int32_t>(plane.size());
  for (std::size_t p = 0; p < packed.pieces.size(); ++p) {
    if (packed.empty[p]) continue;
    const std::vector<std::uint8_t>& piece = packed.pieces[p];
    // Cleared for each plane, so one that expands short does not show bytes of the plane before
    // it.
    std::fill(plane.begin(), plane.end(), 0);
    if (count > 0 && !plane.empty())
      compression->decompress(piece.data(), static_cast<std::int32_t>(piece.size()), plane.data(),
                              &count);
    // Byte k goes to p + k x planes, for as many k as both the plane and the memory hold.
    std::uint64_t n = static_cast<std::uint64_t>(std::max<std::int32_t>(
        0, std::min<std::int32_t>(count, static_cast<std::int32_t>(plane.size()))));
    // With 48 bytes of memory and 3 planes, plane 1 gets (48 - 1 - 1) / 3 + 1 = 16 bytes, at 1, 4,
    // and so on to 46. The test p < memory keeps the unsigned subtraction from wrapping. planes is
    // not zero here, as pieces exist only when it is above zero.
    n = std::min<std::uint64_t>(n, p < memory ? (memory - p - 1) / planes + 1 : 0);
    if (n == 0) continue;
    interleavePlane(plane.data(), n, planes, pixels_.data() + p);
  }
}

// Writes the record that the stream constructor reads; the order of the fields must stay the same
// in both. Without a bitmap the record ends after the zero flag.
void DIB_Section::write(VX_Stream& stream, VX_Compression* compression) const {
  stream.writeU32(kRecordMagic);
  stream.writeU32(1);
  stream.writeU32(hasBitmap_ ? 1 : 0);
  if (!hasBitmap_) return;
  header_.write(stream);
  if (header_.bitCount > 8) {
    for (std::uint32_t m : masks_) stream.writeU32(m);
  } else {
    // The whole table is written at every depth, so even a 1-bit picture stores 256 entries.
    stream.writeU32(256);
    for (std::uint32_t c : colours_) stream.writeU32(c);
  }
  // The count is positive, but rows go out in memory order; the sign kept in the header tells a
  // reader which way up they are.
  const int rows = getHeight();
  stream.writeI32(rows);
  stream.writeI32(stride_);
  // Rows are gathered with their padding zeroed, whatever the memory holds there.
  const std::size_t raw = pixelBytes_;
  const std::uint8_t* pixels = this->pixels();
  std::vector<std::uint8_t> buffer(raw, 0);
  // Bytes of a row that hold pixels, rounded up: 10 pixels at 1 bit take (10 + 7) / 8 = 2 of the 4
  // bytes in the stride.
  const std::size_t rowBytes = static_cast<std::size_t>(
      (static_cast<std::int64_t>(header_.width) * header_.bitCount + 7) / 8);
  for (int r = 0; r < rows; ++r) {
    const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(stride_);
    std::memcpy(buffer.data() + at, pixels + at, rowBytes);
  }
  if (!compression) {
    stream.write(buffer.data(), raw);
    return;
  }
  if (header_.bitCount <= 8) {
    // Stays 0 if nothing is packed; readPiece then takes the piece as empty.
    std::int32_t used = 0;
    auto packed = compression->compress(buffer.data(), static_cast<std::int32_t>(raw), &used);
    stream.writeU32(static_cast<std::uint32_t>(raw));
    stream.writeI32(used);
    if (used > 0) stream.write(packed.get(), static_cast<std::size_t>(used));
    return;
  }
  // One plane for each byte of a pixel: 2, 3 or 4. Equal pixels such as 10 20 30, 10 20 30 have no
  // equal neighbouring bytes, but split into planes they become runs.
  const std::uint32_t planes = header_.bitCount / 8u;
  const std::size_t planeLength = raw / planes;
  stream.writeU32(planes);
  stream.writeU32(static_cast<std::uint32_t>(planeLength));
  // Every plane in one pass over the pixels, then each packed.
  std::vector<std::uint8_t> split(planeLength * planes);
  // Same split as the general loop, in a single loop for the three planes of 24-bit pictures.
  if (planes == 3) {
    std::uint8_t* const first = split.data();
    for (std::size_t k = 0; k < planeLength; ++k) {
      first[k] = buffer[3 * k];
      first[planeLength + k] = buffer[3 * k + 1];
      first[2 * planeLength + k] = buffer[3 * k + 2];
    }
  } else {
    for (std::size_t k = 0; k < planeLength; ++k)
      for (std::uint32_t p = 0; p < planes; ++p)
        split[p * planeLength + k] = buffer[k * planes + p];
  }
  for (std::uint32_t p = 0; p < planes; ++p) {
    const std::uint8_t* plane = split.data() + p * planeLength;
    std::int32_t used = 0;
    auto packed = compression->compress(plane, static_cast<std::int32_t>(planeLength), &used);
    stream.writeI32(used);
    if (used > 0) stream.write(packed.get(), static_cast<std::size_t>(used));
  }
}

// Only 8-bit pictures give a palette; others return null. The object is new on each call and the
// caller takes it over.
VX_PaletteI* DIB_Section::paletteFromColourTable() const {
  if (!hasBitmap_ || header_.bitCount != 8) return nullptr;
  return new VX_PaletteI(colours_);
}

PaletteBitmap* DIB_Section::makePaletteBitmap() const {
  if (!hasBitmap_) return nullptr;
  // The palette bitmap stores its rows bottom row first; a top-down picture is turned over.
  const int h = getHeight();
  // Left uninitialised, since the loop writes all h rows at full stride, which is exactly
  // pixelBytes_ bytes.
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[pixelBytes_]);
  for (int y = 0; y < h; ++y)
    std::memcpy(
        copy.get() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(stride_),
        row(y), static_cast<std::size_t>(stride_));
  return new PaletteBitmap(std::move(copy), stride_, header_.width, h);
}

// Three planes become a 24-bit picture, anything else an 8-bit one with the file's palette.
// Without pixels, or when create refuses the size, the object stays without a bitmap.
DIB_Section::DIB_Section(const PcxFile& pcx) {
  if (pcx.width() <= 0 || pcx.height() <= 0 || !pcx.pixels()) return;
  const bool threePlanes = pcx.planes() == 3;
  VX_DibHeader h;
  h.width = pcx.width();
  h.height = pcx.height();
  h.bitCount = threePlanes ? 24 : 8;
  h.sizeImage = static_cast<std::uint32_t>(pcx.planes()) *
                static_cast<std::uint32_t>(pcx.height()) * static_cast<std::uint32_t>(pcx.width());
  h.xPelsPerMeter = 11813;
  h.yPelsPerMeter = 11813;
  if (!create(h)) return;
  if (!threePlanes) setColourTable(pcx.palette(), 256);
  const int bpl = pcx.bytesPerLine();
  // The height is positive, so memory runs bottom row first: k = 0 takes the last line of the
  // picture.
  for (int k = 0; k < h.height; ++k) {
    const std::uint8_t* line = pcx.line(h.height - 1 - k);
    std::uint8_t* out =
        pixels_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(stride_);
    if (!threePlanes) {
      std::memcpy(out, line, static_cast<std::size_t>(h.width));
    } else {
      for (int x = 0; x < h.width; ++x) {
        // A line holds its three planes one after another, bpl bytes apart. The first goes to byte
        // 2 of the pixel, which colourAt reads as red, and the third to byte 0, blue.
        out[3 * x + 0] = line[2 * bpl + x];
        out[3 * x + 1] = line[bpl + x];
        out[3 * x + 2] = line[x];
      }
    }
  }
}

// An unreadable or refused file leaves an object without a bitmap; nothing is thrown here to
// report it.
DIB_Section::DIB_Section(const std::string& bmpFileName) {
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(bmpFileName, bytes)) return;
  if (auto parsed = fromBmpBytes(bytes.data(), bytes.size())) *this = std::move(*parsed);
}

// Parses a BMP file in memory and returns null for anything it does not accept. Each offset and
// size taken from the data is checked against size before it is used.
std::unique_ptr<DIB_Section> DIB_Section::fromBmpBytes(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kFileHeader = 14;
  if (!data || size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M') return nullptr;
  const std::uint32_t pixelOffset = le32(data + 10);
  const std::uint32_t infoSize = le32(data + 14);
  // Subtracting from size, already known to be at least 26, avoids a sum that could wrap.
  if (infoSize > size - kFileHeader) return nullptr;
  const std::uint8_t* info = data + kFileHeader;

  VX_DibHeader header;
  std::size_t paletteAt = 0;
  int entryBytes = 4;
  std::uint32_t masks[3] = {};
  if (infoSize == 12) {
    // The old core header: 16-bit sizes and 3-byte colour entries.
    header.width = le16(info + 4);
    // Signed, so a negative height still means top row first; the width is taken as unsigned.
    header.height = static_cast<std::int16_t>(le16(info + 6));
    header.planes = le16(info + 8);
    header.bitCount = le16(info + 10);
    paletteAt = kFileHeader + 12;
    entryBytes = 3;
  } else if (infoSize >= 40) {
    header.parse(info);
    paletteAt = kFileHeader + infoSize;
    if (header.compression == 3) {
      // Headers of 52 bytes or more contain the masks. After a shorter one they follow as 12
      // separate bytes, and the palette position moves past them.
      if (infoSize >= 52) {
        for (int i = 0; i < 3; ++i) masks[i] = le32(info + 40 + 4 * i);
      } else {
        if (paletteAt + 12 > size) return nullptr;
        for (int i = 0; i < 3; ++i) masks[i] = le32(data + paletteAt + 4 * i);
        paletteAt += 12;
      }
    }
  } else {
    return nullptr;
  }
  // Plain rows, or bit fields for 16 and 32 bits; run-length encoded files are not read.
  if (header.compression != 0 &&
      !(header.compression == 3 && (header.bitCount == 16 || header.bitCount == 32)))
    return nullptr;

  auto dib = std::make_unique<DIB_Section>();
  VX_DibHeader stored = header;
  // Extra fields of longer headers are not kept, so the stored size is that of the 40 bytes parse
  // reads.
  stored.size = 40;
  if (!dib->create(stored)) return nullptr;
  dib->header_.sizeImage = static_cast<std::uint32_t>(dib->pixelBytes_);
  if (header.compression == 3) dib->setMasks(masks[0], masks[1], masks[2]);

  if (header.bitCount <= 8) {
    // A zero count means a full table, 16 entries at 4 bits. The number is then limited to what
    // the depth can index and to the entries the data really holds.
    std::uint64_t n = header.clrUsed ? header.clrUsed : (1u << header.bitCount);
    n = std::min<std::uint64_t>(n, 1u << header.bitCount);
    if (paletteAt > size) return nullptr;
    n = std::min<std::uint64_t>(n, (size - paletteAt) / static_cast<std::size_t>(entryBytes));
    for (std::uint64_t i = 0; i < n; ++i) {
      const std::uint8_t* e = data + paletteAt + i * static_cast<std::size_t>(entryBytes);
      // Entries are stored blue, green, red; a fourth byte, if there is one, is ignored.
      dib->colours_[i] = static_cast<std::uint32_t>(e[0]) |
                         (static_cast<std::uint32_t>(e[1]) << 8) |
                         (static_cast<std::uint32_t>(e[2]) << 16);
    }
  }

  // The rows must all be there (the last one may lack its padding); a header promising more
  // than the file holds is refused.
  const std::size_t h = static_cast<std::size_t>(dib->getHeight());
  const std::size_t stride = static_cast<std::size_t>(dib->stride_);
  const std::size_t rowBytes =
      static_cast<std::size_t>((static_cast<std::int64_t>(header.width) * header.bitCount + 7) / 8);
  // For two rows of 5 pixels at 24 bits this is 16 + 15 = 31 bytes. create has refused a height of
  // 0, so h - 1 cannot wrap.
  const std::size_t needed = stride * (h - 1) + rowBytes;
  if (pixelOffset > size || size - pixelOffset < needed) return nullptr;
  // Padding missing from the last row keeps the zeros create put there.
  std::memcpy(dib->pixels_.data(), data + pixelOffset,
              std::min(dib->pixels_.size(), size - pixelOffset));
  return dib;
}
