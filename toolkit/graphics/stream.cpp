// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <limits>

#include "toolkit/core/regular_file.h"

// Reads and writes files and memory blocks through one interface with 32-bit positions. A file
// opened for plain reading is loaded into contents_ when small enough, and whole_ then sends read,
// seek and tell there; otherwise file_ does the work. Reads that run out of data fill the rest of
// the buffer with zeros and return the count really read. readU32 drops that count, so a value cut
// off by the end has zeros for its missing high bytes.
std::uint32_t VX_Stream::readU32() {
  std::uint8_t b[4];
  read(b, 4);
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void VX_Stream::writeU32(std::uint32_t value) {
  // The low byte goes first on any host: 0x01020304 is written as 04 03 02 01.
  const std::uint8_t b[4] = {
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  write(b, 4);
}

void VX_Stream::skip(std::uint64_t n) {
  // Added in 64 bits and capped, so 0xFFFFFFF0 plus 0x20 stops at 0xFFFFFFFF instead of wrapping
  // back to 0x10.
  const std::uint64_t target = static_cast<std::uint64_t>(tell()) + n;
  seek(static_cast<std::uint32_t>(
      std::min<std::uint64_t>(target, std::numeric_limits<std::uint32_t>::max())));
}

bool VX_FileStream::open(const std::string& path, const char* mode) {
  close();
  if (!mode) return false;
  if (mode[0] == 'r') {
    // Read from a regular file only: a pipe or a device in its place would block or never end.
    // Positions are 32-bit: a longer file cannot be read right.
    const int fd = VX_OpenRegularFile(path.c_str(), nullptr, UINT32_MAX);
    if (fd < 0) return false;
    // An update mode needs file_, since write refuses a file held in memory.
    if (std::strchr(mode, '+')) {
      ::close(fd);
      file_ = std::fopen(path.c_str(), mode);
    } else if (readWhole(fd)) {
      return true;
    } else {
      // readWhole left fd open; fdopen takes it over only on success, so a failure must close it
      // here.
      file_ = ::fdopen(fd, mode);
      if (!file_) ::close(fd);
    }
  } else {
    file_ = std::fopen(path.c_str(), mode);
  }
  size_ = 0;
  if (file_ && std::fseek(file_, 0, SEEK_END) == 0) {
    const long end = std::ftell(file_);
    size_ = end < 0 ? 0 : static_cast<std::uint32_t>(end);
    std::fseek(file_, 0, SEEK_SET);
  }
  return file_ != nullptr;
}

// Closes fd only when it returns true; on false the caller still owns it and goes on through the C
// library.
bool VX_FileStream::readWhole(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > kWholeBytes) return false;
  // The file as long as it was when opened, in one call for a regular file.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Read through the C library from the start instead.
      ::lseek(fd, 0, SEEK_SET);
      return false;
    }
    // The file became shorter since fstat; what was read is kept and size_ follows it.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  contents_ = std::move(bytes);
  position_ = 0;
  size_ = static_cast<std::uint32_t>(got);
  whole_ = true;
  return true;
}

// Takes ownership of fd, closing it even when fdopen fails, and leaves the stream reading through
// file_.
bool VX_FileStream::adopt(int fd) {
  close();
  if (fd < 0) return false;
  file_ = ::fdopen(fd, "rb");
  if (!file_) {
    ::close(fd);
    return false;
  }
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long end = std::ftell(file_);
    size_ = end < 0 ? 0 : static_cast<std::uint32_t>(end);
    std::fseek(file_, 0, SEEK_SET);
  }
  return true;
}

void VX_FileStream::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  contents_ = {};
  position_ = 0;
  whole_ = false;
  size_ = 0;
}

std::size_t VX_FileStream::read(void* out, std::size_t n) {
  if (whole_) {
    std::size_t got = 0;
    // In a 10-byte file at position 8, a read of 4 returns 2, zeroes the last 2 bytes and leaves
    // the position at 10.
    if (position_ < size_) got = std::min<std::size_t>(n, size_ - position_);
    if (got) std::memcpy(out, contents_.data() + position_, got);
    if (got < n) std::memset(static_cast<std::uint8_t*>(out) + got, 0, n - got);
    position_ += static_cast<std::uint32_t>(got);
    return got;
  }
  std::size_t got = file_ ? std::fread(out, 1, n, file_) : 0;
  if (got < n) std::memset(static_cast<std::uint8_t*>(out) + got, 0, n - got);
  return got;
}

std::size_t VX_FileStream::write(const void* in, std::size_t n) {
  if (!file_) return 0;
  const std::size_t written = std::fwrite(in, 1, n, file_);
  const std::uint32_t end = tell();
  // Overwriting inside the file leaves the size alone; only passing its end raises it.
  if (end > size_) size_ = end;
  return written;
}

bool VX_FileStream::seek(std::uint32_t position) {
  if (whole_) {
    // A position past the end is accepted; reads there return 0 and fill the buffer with zeros.
    position_ = position;
    return true;
  }
  return file_ && std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0;
}

std::uint32_t VX_FileStream::tell() const {
  if (whole_) return position_;
  if (!file_) return 0;
  const long pos = std::ftell(file_);
  return pos < 0 ? 0 : static_cast<std::uint32_t>(pos);
}

std::uint32_t VX_FileStream::size() const { return isOpen() ? size_ : 0; }

// The bytes are not copied, so they must outlive the stream, and write refuses to change them.
VX_MemoryStream::VX_MemoryStream(const std::uint8_t* data, std::size_t size)
    : view_(data), viewSize_(size), isView_(true) {}

VX_MemoryStream::VX_MemoryStream(std::vector<std::uint8_t> bytes) : owned_(std::move(bytes)) {}

std::uint32_t VX_MemoryStream::size() const {
  const std::size_t n = isView_ ? viewSize_ : owned_.size();
  return static_cast<std::uint32_t>(
      std::min<std::size_t>(n, std::numeric_limits<std::uint32_t>::max()));
}

std::size_t VX_MemoryStream::read(void* out, std::size_t n) {
  const std::uint8_t* data = isView_ ? view_ : owned_.data();
  const std::size_t total = size();
  std::size_t got = 0;
  if (position_ < total) got = std::min<std::size_t>(n, total - position_);
  if (got) std::memcpy(out, data + position_, got);
  if (got < n) std::memset(static_cast<std::uint8_t*>(out) + got, 0, n - got);
  position_ += static_cast<std::uint32_t>(got);
  return got;
}

std::size_t VX_MemoryStream::write(const void* in, std::size_t n) {
  if (isView_ || n == 0) return 0;
  const std::size_t end = static_cast<std::size_t>(position_) + n;
  if (end > std::numeric_limits<std::uint32_t>::max()) return 0;
  // A write past the end fills the gap with zeros: 4 bytes at position 10 of an empty stream make
  // it 14 long.
  if (owned_.size() < end) owned_.resize(end);
  std::memcpy(owned_.data() + position_, in, n);
  position_ = static_cast<std::uint32_t>(end);
  return n;
}

bool VX_MemoryStream::seek(std::uint32_t position) {
  position_ = position;
  return true;
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                   std::uint64_t maxBytes) {
  return VX_ReadRegularFile(path.c_str(), static_cast<std::size_t>(maxBytes), out);
}
