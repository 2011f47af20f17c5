// SPDX-License-Identifier: GPL-3.0-or-later
// Seekable byte streams for the picture readers and writers: a file, or bytes in memory.
// Positions are 32-bit, as the archive's offsets are. A short read fills the missing bytes
// with 0, so a record cut short by the end of its input reads as zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/core/regular_file.h"

class VX_Stream {
 public:
  virtual ~VX_Stream() = default;
  // Reads up to n bytes; returns how many were read. The rest of out is zero-filled.
  virtual std::size_t read(void* out, std::size_t n) = 0;
  virtual std::size_t write(const void* in, std::size_t n) = 0;
  // Moves to an absolute position; positions past the end are allowed (reads there give 0).
  virtual bool seek(std::uint32_t position) = 0;
  virtual std::uint32_t tell() const = 0;
  // The total length, used to bound counts read from the stream.
  virtual std::uint32_t size() const = 0;

  // Bytes left between the position and the end (0 past the end).
  std::uint32_t remaining() const {
    const std::uint32_t pos = tell(), total = size();
    return pos < total ? total - pos : 0;
  }
  bool atEnd() const { return remaining() == 0; }

  std::uint32_t readU32();
  std::int32_t readI32() { return static_cast<std::int32_t>(readU32()); }
  void writeU32(std::uint32_t value);
  void writeI32(std::int32_t value) { writeU32(static_cast<std::uint32_t>(value)); }
  // Moves forward by n bytes (saturating at the 32-bit limit).
  void skip(std::uint64_t n);
};

// A file opened with a C library mode ("rb", "wb", "r+b"). Not copyable. A file opened for
// reading only is read whole with its opening when it is at most kWholeBytes, and served from
// memory: the archive readers seek to every record, which through the C library would cost a
// system call or two each.
class VX_FileStream : public VX_Stream {
 public:
  VX_FileStream() = default;
  VX_FileStream(const std::string& path, const char* mode) { open(path, mode); }
  VX_FileStream(const VX_FileStream&) = delete;
  VX_FileStream& operator=(const VX_FileStream&) = delete;
  ~VX_FileStream() override { close(); }

  bool open(const std::string& path, const char* mode);
  // Reads from a descriptor open for reading, which the stream then owns (closed on failure).
  bool adopt(int fd);
  void close();
  bool isOpen() const { return file_ != nullptr || whole_; }

  // The largest file read whole: the largest picture the readers take.
  static constexpr std::uint64_t kWholeBytes = VX_Bound::kPicture;

  std::size_t read(void* out, std::size_t n) override;
  std::size_t write(const void* in, std::size_t n) override;
  bool seek(std::uint32_t position) override;
  std::uint32_t tell() const override;
  std::uint32_t size() const override;

 private:
  // Reads the descriptor to its end into contents_ (and closes it) when it fits kWholeBytes;
  // false, the descriptor left open, for a larger file.
  bool readWhole(int fd);

  std::FILE* file_ = nullptr;
  // The file's bytes when read whole, and the position in them.
  std::vector<std::uint8_t> contents_;
  std::uint32_t position_ = 0;
  bool whole_ = false;
  // Kept here: asking the file would move its position and drop its read buffer.
  std::uint32_t size_ = 0;
};

// Bytes in memory: either a read-only view of the caller's bytes, or an owned buffer that
// grows as it is written.
class VX_MemoryStream : public VX_Stream {
 public:
  VX_MemoryStream() = default;
  VX_MemoryStream(const std::uint8_t* data, std::size_t size);  // read-only view
  explicit VX_MemoryStream(std::vector<std::uint8_t> bytes);    // owned copy

  std::size_t read(void* out, std::size_t n) override;
  std::size_t write(const void* in, std::size_t n) override;
  bool seek(std::uint32_t position) override;
  std::uint32_t tell() const override { return position_; }
  std::uint32_t size() const override;

  // The owned bytes (empty for a view).
  const std::vector<std::uint8_t>& bytes() const { return owned_; }

 private:
  const std::uint8_t* view_ = nullptr;
  std::size_t viewSize_ = 0;
  bool isView_ = false;
  std::vector<std::uint8_t> owned_;
  std::uint32_t position_ = 0;
};

// Reads a whole regular file of at most maxBytes (a picture's bound by default); false when it
// cannot be opened or read or is larger.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                   std::uint64_t maxBytes = VX_Bound::kPicture);
