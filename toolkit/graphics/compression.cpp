#include "toolkit/graphics/compression.h"

#include <cstring>

namespace {

VX_Compression*& registryHead() {
  static VX_Compression* head = nullptr;
  return head;
}
int& registrySize() {
  static int n = 0;
  return n;
}

}  // namespace

VX_Compression::VX_Compression(std::int32_t id) : id_(id) {
  next_ = registryHead();
  registryHead() = this;
  ++registrySize();
}

VX_Compression::~VX_Compression() {
  for (VX_Compression** link = &registryHead(); *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      --registrySize();
      break;
    }
  }
}

VX_Compression* VX_Compression::registryFirst() { return registryHead(); }
int VX_Compression::registryCount() { return registrySize(); }

VX_RLE& VX_RLE::instance() {
  static VX_RLE rle(1);
  return rle;
}

namespace {
// Built with the program's static objects, so the registry holds id 1 before any image is read.
[[maybe_unused]] const VX_RLE& kStartupRle = VX_RLE::instance();
}  // namespace

VX_Compression* findCompression(std::int32_t id) {
  for (VX_Compression* c = VX_Compression::registryFirst(); c; c = c->registryNext())
    if (c->id() == id) return c;
  return id == 1 ? &VX_RLE::instance() : nullptr;
}

std::unique_ptr<std::uint8_t[]> VX_RLE::compress(const std::uint8_t* input, std::int32_t n,
                                                 std::int32_t* usedLength) {
  if (n <= 0 || !input) {
    if (usedLength) *usedLength = 0;
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[1]);
  }
  // Worst case four bytes for every three, plus two for a final lone byte.
  const std::int64_t reserve = static_cast<std::int64_t>(n) + (4 * static_cast<std::int64_t>(n)) / 3;
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[reserve]);
  std::uint8_t* o = out.get();
  const std::uint8_t* in = input;
  const std::uint8_t* const end = input + n;

  std::uint8_t p = *in++;
  if (in == end) {
    *o++ = 0x00;
    *o++ = p;
    *usedLength = static_cast<std::int32_t>(o - out.get());
    return out;
  }

  std::uint8_t lit[128];
  for (;;) {
    // Step 3: the next byte decides between a run and a literal.
    std::uint8_t c = *in++;
    int runLength = 0;
    if (c == p) {
      runLength = 2;
    } else {
      lit[0] = p;
      lit[1] = c;
      int len = 2;
      while (in != end && lit[len - 1] != lit[len - 2] && len < 128) lit[len++] = *in++;
      if (lit[len - 1] == lit[len - 2]) {
        // The equal pair at the end starts a run.
        *o++ = static_cast<std::uint8_t>(len - 3);
        std::memcpy(o, lit, static_cast<std::size_t>(len - 2));
        o += len - 2;
        p = lit[len - 1];
        runLength = 2;
      } else {
        *o++ = static_cast<std::uint8_t>(len - 1);
        std::memcpy(o, lit, static_cast<std::size_t>(len));
        o += len;
        if (in == end) break;
        p = *in++;
        if (in == end) {
          *o++ = 0x00;
          *o++ = p;
          break;
        }
        continue;
      }
    }
    // Step 4: extend the run of p.
    bool differs = false;
    while (in != end && runLength < 129) {
      const std::uint8_t b = *in++;
      if (b == p) {
        ++runLength;
      } else {
        *o++ = static_cast<std::uint8_t>(0x80 | (runLength - 2));
        *o++ = p;
        p = b;
        differs = true;
        break;
      }
    }
    if (!differs) {
      *o++ = static_cast<std::uint8_t>(0x80 | (runLength - 2));
      *o++ = p;
      if (in == end) break;
      p = *in++;
    }
    // Step 7.
    if (in == end) {
      *o++ = 0x00;
      *o++ = p;
      break;
    }
  }
  *usedLength = static_cast<std::int32_t>(o - out.get());
  return out;
}

int VX_RLE::decompress(const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
                       std::int32_t* count) {
  if (!count) return -1;
  const std::int32_t capacity = *count;
  std::int32_t produced = 0;
  std::int32_t i = 0;
  // Far from both ends, packets are written in whole 16-byte blocks: a block may run up to 15
  // bytes past its packet, and the next packet's first block covers exactly those bytes. The
  // last packets, and any that could reach the capacity, take the exact path below; bytes the
  // blocks wrote past the final count are zeroed again at the end.
  constexpr std::int32_t kBlock = 16, kInputMargin = 160, kOutputMargin = 129 + kBlock;
  std::int32_t written = 0;  // the furthest byte the blocks reached
  while (packedLength - i >= kInputMargin && capacity - produced >= kOutputMargin) {
    const std::uint8_t c = packed[i++];
    std::uint8_t* out = output + produced;
    if (c < 0x80) {
      const std::int32_t len = c + 1;
      const std::uint8_t* in = packed + i;
      for (std::int32_t k = 0; k < len; k += kBlock) std::memcpy(out + k, in + k, kBlock);
      produced += len;
      written = produced + (kBlock - 1 - (len - 1) % kBlock);
      i += len;
    } else {
      const std::int32_t len = (c & 0x7F) + 2;
      std::uint8_t block[kBlock];
      std::memset(block, packed[i++], kBlock);
      for (std::int32_t k = 0; k < len; k += kBlock) std::memcpy(out + k, block, kBlock);
      produced += len;
      written = produced + (kBlock - 1 - (len - 1) % kBlock);
    }
  }
  const auto tidy = [&](std::int32_t end) {
    if (written > end) std::memset(output + end, 0, static_cast<std::size_t>(written - end));
  };
  // Whole packets are copied at once; a packet that would pass the capacity fills the output
  // up to it and fails, exactly as a byte-by-byte check would.
  while (i < packedLength) {
    const std::uint8_t c = packed[i++];
    if (c < 0x80) {
      std::int32_t len = c + 1;
      if (len > packedLength - i) {
        const std::int32_t avail = packedLength - i;
        const std::int32_t room = capacity - produced;
        const std::int32_t copy = avail < room ? avail : room;
        if (copy > 0) std::memcpy(output + produced, packed + i, static_cast<std::size_t>(copy));
        tidy(produced + copy);
        return -1;
      }
      if (len > capacity - produced) {
        const std::int32_t room = capacity - produced;
        if (room > 0) std::memcpy(output + produced, packed + i, static_cast<std::size_t>(room));
        return -1;
      }
      std::memcpy(output + produced, packed + i, static_cast<std::size_t>(len));
      produced += len;
      i += len;
    } else {
      if (i >= packedLength) {
        tidy(produced);
        return -1;
      }
      const std::uint8_t v = packed[i++];
      const std::int32_t len = (c & 0x7F) + 2;
      if (len > capacity - produced) {
        const std::int32_t room = capacity - produced;
        if (room > 0) std::memset(output + produced, v, static_cast<std::size_t>(room));
        return -1;
      }
      std::memset(output + produced, v, static_cast<std::size_t>(len));
      produced += len;
    }
  }
  tidy(produced);
  *count = produced;
  return 0;
}
