// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/overlay_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include "toolkit/core/regular_file.h"
#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/stream.h"

namespace {

// Stores the changed rows of 24-bit pictures as a sealed overlay, and rebuilds an archive from an
// overlay and the base pictures. The file is a magic, the payload size, a zlib stream and a seal
// with the CRC-32 of all before it. VX_EncodeOverlay writes it; VX_ReadOverlayFile reads one and
// passes it to VX_DecodeOverlay, which checks the seal, magic and size before unpacking and lets
// rebuild apply the rows. Both readers clear the archive first, and it is filled only at the very
// end, so a failure leaves it empty.
constexpr std::uint8_t kFileMagic[4] = {'M', 'G', 'O', 'Z'};
constexpr std::uint8_t kSealMagic[4] = {'M', 'G', 'O', 'V'};
// The magic and the payload's size.
constexpr std::size_t kHeaderBytes = 8;
// Id, width, height, bytes per pixel and the base's CRC.
constexpr std::size_t kPictureHeaderBytes = 20;

// The seal is its own magic followed by the CRC, low byte first: 0x11223344 is stored as 44 33 22
// 11.
std::array<std::uint8_t, kVX_OverlaySealBytes> sealOf(const std::uint8_t* data, std::size_t size) {
  const std::uint32_t crc = VX_Crc32(data, size);
  std::array<std::uint8_t, kVX_OverlaySealBytes> seal{};
  std::memcpy(seal.data(), kSealMagic, 4);
  for (int k = 0; k < 4; ++k) seal[4 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
  return seal;
}

// Low byte first whatever the machine's order: 258 becomes 02 01 00 00. u32At reads it back.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not fit
// an int. Callers make sure that 4 bytes are there.
std::uint32_t u32At(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

VX_OverlayRead damaged(std::string* why, const char* text) {
  if (why) *why = text;
  return VX_OverlayRead::Damaged;
}

// Inflates the zlib stream of exactly size bytes into exactly out.size() bytes.
bool inflateExactly(const std::uint8_t* packed, std::size_t size, std::vector<std::uint8_t>& out) {
  // zlib counts input in uInt, which can be narrower than size_t; a larger size would be cut by
  // the cast below.
  if (size > std::numeric_limits<uInt>::max()) return false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(packed);
  z.avail_in = static_cast<uInt>(size);
  // One byte more than the payload, so that a stream that makes more is seen to.
  out.resize(out.size() + 1);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  // For a payload of 100 bytes the buffer has 101, so exactly 1 must be left: 0 means the stream
  // made too much, 2 too little. Input left over is refused as well.
  const bool whole = status == Z_STREAM_END && z.avail_in == 0 && z.avail_out == 1;
  inflateEnd(&z);
  out.pop_back();
  return whole;
}

// Reads the payload's pictures against the base into an archive of the base's size.
VX_OverlayRead rebuild(const std::vector<std::uint8_t>& payload, VX_ImageTable& base,
                       std::vector<std::uint8_t>& archive, std::string* why) {
  std::size_t at = 0;
  // Each step forward follows a test of left(), so at does not pass the end and the subtraction
  // cannot wrap.
  const auto left = [&] { return payload.size() - at; };
  if (left() < 4) return damaged(why, "it holds no count of pictures");
  const std::uint32_t count = u32At(payload.data());
  at = 4;
  if (count > static_cast<std::uint32_t>(base.getCount()))
    return damaged(why, "it holds more pictures than the archive");
  VX_ImageDir dir(base.getCount());
  // Starts at -1 so that id 0 passes, and is 64 bits wide so that a large unsigned id does not
  // turn negative.
  std::int64_t lastId = -1;
  for (std::uint32_t n = 0; n < count; ++n) {
    if (left() < kPictureHeaderBytes) return damaged(why, "a picture is cut short");
    const std::uint8_t* h = payload.data() + at;
    at += kPictureHeaderBytes;
    const std::uint32_t id = u32At(h), width = u32At(h + 4), height = u32At(h + 8),
                        bytes = u32At(h + 12), baseCrc = u32At(h + 16);
    // Strictly increasing ids also rule out the same picture twice: 3 followed by 3 is refused.
    if (static_cast<std::int64_t>(id) <= lastId ||
        id >= static_cast<std::uint32_t>(base.getCount()))
      return damaged(why, "its pictures are not in increasing id within the archive");
    lastId = id;
    VX_Image* english = base.getImage(static_cast<int>(id));
    const auto* body =
        english ? dynamic_cast<const VX_StaticImageI*>(english->imageBody()) : nullptr;
    // The sizes come from the overlay, so they have to match the base picture before they are used
    // to allocate or copy.
    if (!body || !body->dib() || !body->dib()->hasBitmap() ||
        width != static_cast<std::uint32_t>(body->getWidth()) ||
        height != static_cast<std::uint32_t>(body->getHeight()) || bytes != 3 ||
        body->getBitsPerPixel() != 24)
      return damaged(why, "a picture does not fit the archive's of its id");
    // A copy of the base picture takes the overlay's rows; the base's pixels, expanded to be
    // read, are let go again if they are kept packed.
    const DIB_Section& from = *body->dib();
    auto* dib = new DIB_Section(int(width), int(height), from.getBitsPerPixel());
    // The copy takes dib over at once, so each early return below frees both.
    auto copy = std::make_unique<VX_StaticImageI>(dib);
    if (!dib->hasBitmap()) return damaged(why, "a picture of the archive cannot be copied");
    dib->setMasks(from.masks()[0], from.masks()[1], from.masks()[2]);
    std::uint32_t key = 0;
    body->getColourKey(&key);
    if (body->isTransparent()) copy->setColourKey(key);
    // Set before setImageAt, because the directory entry takes the compression id at that moment.
    copy->setCompression(body->getCompression());
    // Pixel bytes without any row padding: a width of 5 gives 15. Copying row by row keeps padding
    // out of the CRC.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytes;
    std::uint32_t crc = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
      std::memcpy(dib->row(int(y)), from.row(int(y)), rowBytes);
      // The CRC runs on from row to row, so it equals the one VX_EncodeOverlay takes over the
      // whole unpadded block in one go.
      crc = VX_Crc32(dib->row(int(y)), rowBytes, crc);
    }
    from.releaseExpandedPixels();
    if (crc != baseCrc) return damaged(why, "it was made against other pictures");
    // One bit for each row, rounded up to whole bytes: 10 rows take 2.
    const std::size_t maskBytes = (height + 7) / 8;
    if (left() < maskBytes) return damaged(why, "a picture is cut short");
    const std::uint8_t* mask = payload.data() + at;
    at += maskBytes;
    for (std::uint32_t y = 0; y < height; ++y) {
      // Row 10 is bit 2 of byte 1. A clear bit means the base row already copied stays, and the
      // payload holds no bytes for it.
      if ((mask[y / 8] >> (y % 8) & 1) == 0) continue;
      if (left() < rowBytes) return damaged(why, "a picture is cut short");
      std::memcpy(dib->row(int(y)), payload.data() + at, rowBytes);
      at += rowBytes;
    }
    dir.setImageAt(static_cast<int>(id), copy.release());
  }
  if (left() != 0) return damaged(why, "it holds more than its pictures");
  VX_MemoryStream out;
  // Ids that the overlay does not hold stay in the directory as entries without an image, so
  // numbering matches the base.
  if (writeArchiveTo(dir, out) != base.getCount())
    return damaged(why, "its pictures cannot be written");
  archive = out.bytes();
  return VX_OverlayRead::Read;
}

}  // namespace

// crc32_z takes its length as size_t, so large blocks need no splitting. Passing an earlier result
// as crc continues that sum.
std::uint32_t VX_Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  return static_cast<std::uint32_t>(crc32_z(crc, data, size));
}

std::vector<std::uint8_t> VX_SealOverlay(std::vector<std::uint8_t> bytes) {
  const auto seal = sealOf(bytes.data(), bytes.size());
  bytes.insert(bytes.end(), seal.begin(), seal.end());
  return bytes;
}

// Gives an empty vector when a picture is refused or packing fails. Pixels and base are read as
// rows following each other without padding.
std::vector<std::uint8_t> VX_EncodeOverlay(const std::vector<VX_OverlayPicture>& pictures) {
  std::vector<std::uint8_t> payload;
  putU32(payload, static_cast<std::uint32_t>(pictures.size()));
  int lastId = -1;
  for (const VX_OverlayPicture& p : pictures) {
    if (p.id <= lastId || p.width <= 0 || p.height <= 0 || p.bytesPerPixel != 3 || !p.base ||
        !p.pixels)
      return {};
    lastId = p.id;
    const std::size_t rowBytes = static_cast<std::size_t>(p.width) * p.bytesPerPixel;
    // The same order in which rebuild reads the header's five values; the last is the CRC that
    // ties the overlay to its base.
    for (std::uint32_t v : {std::uint32_t(p.id), std::uint32_t(p.width), std::uint32_t(p.height),
                            std::uint32_t(p.bytesPerPixel),
                            VX_Crc32(p.base, rowBytes * static_cast<std::size_t>(p.height))})
      putU32(payload, v);
    // Kept as an index, not a pointer, because the rows appended below can move the payload's
    // memory.
    const std::size_t maskAt = payload.size();
    payload.resize(maskAt + (static_cast<std::size_t>(p.height) + 7) / 8, 0);
    for (int y = 0; y < p.height; ++y) {
      const std::uint8_t* mine = p.pixels + static_cast<std::size_t>(y) * rowBytes;
      // A row equal to the base is left out and its mask bit stays 0.
      if (std::memcmp(mine, p.base + static_cast<std::size_t>(y) * rowBytes, rowBytes) == 0)
        continue;
      payload[maskAt + static_cast<std::size_t>(y) / 8] |= static_cast<std::uint8_t>(1u << (y % 8));
      payload.insert(payload.end(), mine, mine + rowBytes);
    }
  }
  std::vector<std::uint8_t> file(kFileMagic, kFileMagic + 4);
  putU32(file, static_cast<std::uint32_t>(payload.size()));
  // The worst-case size, so the buffer suffices; compress2 then puts the real size in packedSize
  // and the file is cut to it.
  uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
  file.resize(kHeaderBytes + packedSize);
  if (compress2(file.data() + kHeaderBytes, &packedSize, payload.data(),
                static_cast<uLong>(payload.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  file.resize(kHeaderBytes + packedSize);
  return VX_SealOverlay(std::move(file));
}

VX_OverlayRead VX_DecodeOverlay(const std::uint8_t* bytes, std::size_t size, VX_ImageTable& base,
                                std::vector<std::uint8_t>& archive, std::string* why) {
  archive.clear();
  // Tested first, as the subtractions below would wrap on a shorter input.
  if (!bytes || size < kHeaderBytes + kVX_OverlaySealBytes) return damaged(why, "it is too short");
  const std::size_t content = size - kVX_OverlaySealBytes;
  const auto seal = sealOf(bytes, content);
  if (!std::equal(seal.begin(), seal.end(), bytes + content))
    return damaged(why, "its checksum does not match");
  if (std::memcmp(bytes, kFileMagic, 4) != 0) return damaged(why, "it is not a language overlay");
  const std::uint32_t payloadSize = u32At(bytes + 4);
  // The size is held to its bound before the payload is allocated.
  if (payloadSize > kVX_OverlayPayloadBound) return damaged(why, "its pictures are too large");
  std::vector<std::uint8_t> payload(payloadSize);
  if (!inflateExactly(bytes + kHeaderBytes, content - kHeaderBytes, payload))
    return damaged(why, "its pictures cannot be unpacked");
  return rebuild(payload, base, archive, why);
}

// A file that cannot be opened or measured is Missing; one that is too large or does not read to
// its measured size is Damaged.
VX_OverlayRead VX_ReadOverlayFile(const std::string& path, VX_ImageTable& base,
                                  std::vector<std::uint8_t>& archive, std::string* why) {
  archive.clear();
  std::string openError;
  const int fd = VX_OpenRegularFile(path.c_str(), &openError);
  if (fd < 0) {
    if (why) *why = openError;
    return VX_OverlayRead::Missing;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    if (why) *why = "it cannot be measured";
    return VX_OverlayRead::Missing;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > VX_Bound::kOverlay) {
    ::close(fd);
    return damaged(why, "it is too large");
  }
  // One byte more than its size, so that a file that grew since is seen to.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  // read may give fewer bytes than asked for, so it repeats until the buffer is full, the file
  // ends or an error comes. An interrupted call is tried again.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // For a measured 100 bytes the buffer has 101: a file that grew gives 101, one that shrank less
  // than 100, and both are refused.
  if (got != size) return damaged(why, "it cannot be read");
  return VX_DecodeOverlay(bytes.data(), got, base, archive, why);
}
