// SPDX-License-Identifier: GPL-3.0-or-later
// Compression methods for the pixel data of archive records, found by their id through a
// registry that every method object joins on construction (the newest first).
#pragma once

#include <cstdint>
#include <memory>

class VX_Compression {
 public:
  explicit VX_Compression(std::int32_t id);
  VX_Compression(const VX_Compression&) = delete;
  VX_Compression& operator=(const VX_Compression&) = delete;
  virtual ~VX_Compression();

  std::int32_t id() const { return id_; }

  // Packs n bytes into a new buffer; its used length goes to usedLength.
  virtual std::unique_ptr<std::uint8_t[]> compress(const std::uint8_t* input, std::int32_t n,
                                                   std::int32_t* usedLength) = 0;
  // Unpacks into output. On entry *count is the capacity; on success it receives the bytes
  // produced and the result is 0. When the output would overflow (or the packed bytes end
  // inside a packet) the result is -1, *count is unchanged and what was produced stays.
  virtual int decompress(const std::uint8_t* packed, std::int32_t packedLength,
                         std::uint8_t* output, std::int32_t* count) = 0;

  // The registry, newest first.
  static VX_Compression* registryFirst();
  VX_Compression* registryNext() const { return next_; }
  static int registryCount();

 private:
  std::int32_t id_;
  VX_Compression* next_ = nullptr;
};

// Run-length packets: control c < 0x80 is followed by c + 1 literal bytes; c >= 0x80 by one
// byte repeated (c & 0x7F) + 2 times.
class VX_RLE : public VX_Compression {
 public:
  explicit VX_RLE(std::int32_t id = 1) : VX_Compression(id) {}
  std::unique_ptr<std::uint8_t[]> compress(const std::uint8_t* input, std::int32_t n,
                                           std::int32_t* usedLength) override;
  int decompress(const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
                 std::int32_t* count) override;

  // The program's one RLE object, id 1.
  static VX_RLE& instance();
};

// The newest registered method with this id; for id 1 the program's RLE object when no other
// matches; none otherwise.
VX_Compression* findCompression(std::int32_t id);

// VX_RLE's decoding with the blocks every processor has, whatever this one offers: the same
// result as decompress, kept callable so that the portable path is tested everywhere.
int VX_RLEDecodeNarrow(const std::uint8_t* packed, std::int32_t packedLength, std::uint8_t* output,
                       std::int32_t* count);
