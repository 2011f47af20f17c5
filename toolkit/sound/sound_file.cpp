// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/sound/sound_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <string>

#include "toolkit/core/regular_file.h"
#include "toolkit/sound/log_p.h"
#include "toolkit/sound/sound_file_p.h"

namespace {

// Reads a RIFF WAVE image held whole in memory and hands out its format and samples. openWave() or
// openWaveBytes() fills a byte vector and builds a VX_SoundFileI over it, whose constructor runs
// parse(); parse() walks the chunks with findChunk() and notes where the samples lie without
// copying them. A body that fails to parse is deleted, so the VX_SoundFile has none and its
// numeric accessors answer 0. The id counter is shared by all sounds, and atomic so that threads
// can open files at once.
std::atomic<std::int32_t> nextSoundId{1};

// The samples are held in memory whole.
constexpr std::size_t kLargestWave = VX_Bound::kSound;

std::uint16_t read16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A chunk's data, its size cut to the bytes that are really there.
struct Chunk {
  std::size_t data = 0;
  std::size_t size = 0;
};

// Finds the first chunk called id among the chunks laid end to end in [begin, end), skipping
// the others; with form set, only a chunk whose data starts with that form type counts.
bool findChunk(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end,
               const char* id, Chunk& out, const char* form = nullptr) {
  std::size_t pos = begin;
  // The test of end comes first because end - 8 is unsigned and would wrap on a range shorter than
  // one chunk header.
  while (end >= 8 && pos <= end - 8) {
    const std::uint8_t* header = bytes.data() + pos;
    const std::uint64_t declared = read32(header + 4);
    const std::size_t data = pos + 8;
    // A chunk that declares 1000 bytes with 100 left before end gets size 100, so data + size
    // never passes end.
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(declared, end - data));
    if (std::memcmp(header, id, 4) == 0 &&
        (!form || (size >= 4 && std::memcmp(bytes.data() + data, form, 4) == 0))) {
      out = {data, size};
      return true;
    }
    // Steps by the declared size, not the cut one, so a chunk that overruns the range ends the
    // search. With data at 20 and 5 bytes declared, the next header is at 26. The sum is 64-bit,
    // so a huge declared size cannot wrap it back into the range.
    const std::uint64_t next = data + declared + (declared & 1);  // chunks are padded to even
    if (next > end) return false;
    pos = static_cast<std::size_t>(next);
  }
  return false;
}

}  // namespace

// fetch_add returns the value before the increment, so ids start at 1 and 0 stays free for a sound
// without a body. parse() reads file and baseOffset, so it runs after both are set.
VX_SoundFileI::VX_SoundFileI(std::vector<std::uint8_t> bytes, std::int32_t base)
    : soundId(nextSoundId.fetch_add(1)), file(std::move(bytes)), baseOffset(base) {
  valid = parse();
}

bool VX_SoundFileI::parse() {
  // Offsets and sizes are kept as int32, so this limit is what makes the narrowing casts at the
  // end of parse() lossless.
  if (file.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return false;
  if (baseOffset < 0 || static_cast<std::size_t>(baseOffset) > file.size()) return false;
  Chunk riff;
  if (!findChunk(file, static_cast<std::size_t>(baseOffset), file.size(), "RIFF", riff, "WAVE")) {
    return false;
  }
  // Skips the form type "WAVE"; findChunk() matched it only with at least 4 bytes of data, so
  // begin cannot pass end.
  const std::size_t begin = riff.data + 4;
  const std::size_t end = riff.data + riff.size;

  Chunk fmt;
  if (!findChunk(file, begin, end, "fmt ", fmt) || fmt.size < 16) return false;
  const std::uint8_t* f = file.data() + fmt.data;
  format.formatTag = read16(f);
  format.channels = read16(f + 2);
  format.samplesPerSec = read32(f + 4);
  format.avgBytesPerSec = read32(f + 8);
  format.blockAlign = read16(f + 12);
  format.bitsPerSample = read16(f + 14);
  format.extraSize = 0;
  extraBytes.clear();
  // A non-PCM tag may carry extra bytes after its count; a count that claims more than the
  // chunk holds is cut to what is there, and a chunk without a count has none.
  if (format.formatTag != kWaveFormatPcm && fmt.size >= 18) {
    // The count sits at bytes 16 and 17, the extra bytes after it. A count of 22 in a 20-byte
    // chunk gives min(22, 2) = 2.
    const std::size_t count = std::min<std::size_t>(read16(f + 16), fmt.size - 18);
    extraBytes.assign(f + 18, f + 18 + count);
    format.extraSize = static_cast<std::uint16_t>(count);
  }

  // Searches from begin again, so the data chunk may come before or after the format chunk.
  Chunk data;
  if (!findChunk(file, begin, end, "data", data)) return false;
  dataOffset = static_cast<std::int32_t>(data.data);
  dataSize = static_cast<std::int32_t>(data.size);
  return true;
}

VX_SoundFileI* openWaveBytes(const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::uint8_t> copy;
  // Null or empty input leaves copy empty, and parse() then finds no RIFF chunk, so the result is
  // null.
  if (bytes && size > 0) copy.assign(bytes, bytes + size);
  auto* body = new VX_SoundFileI(std::move(copy), 0);
  if (!body->valid) {
    delete body;
    return nullptr;
  }
  return body;
}

VX_SoundFileI* openWave(const char* path) {
  if (!path) return nullptr;
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!VX_ReadRegularFile(path, kLargestWave, bytes, &why)) {
    logSoundProblem(std::string("cannot read ") + path + ": " + why);
    return nullptr;
  }
  auto* body = new VX_SoundFileI(std::move(bytes), 0);
  if (!body->valid) {
    logSoundProblem(std::string("not a usable WAVE file: ") + path);
    delete body;
    return nullptr;
  }
  return body;
}

VX_SoundFile::VX_SoundFile(const char* path) : VX_Object(openWave(path)) {}

VX_SoundFile::VX_SoundFile(const std::uint8_t* bytes, std::size_t size)
    : VX_Object(openWaveBytes(bytes, size)) {}

std::int32_t VX_SoundFile::soundId() const {
  const auto* body = bodyOf<VX_SoundFileI>(*this);
  return body ? body->soundId : 0;
}

int VX_SoundFile::sampleRate() const {
  const auto* body = bodyOf<VX_SoundFileI>(*this);
  return body && body->valid ? static_cast<int>(body->format.samplesPerSec) : 0;
}

int VX_SoundFile::channelCount() const {
  const auto* body = bodyOf<VX_SoundFileI>(*this);
  return body && body->valid ? body->format.channels : 0;
}

int VX_SoundFile::bitsPerSample() const {
  const auto* body = bodyOf<VX_SoundFileI>(*this);
  return body && body->valid ? body->format.bitsPerSample : 0;
}

std::int32_t VX_SoundFile::dataSize() const {
  const auto* body = bodyOf<VX_SoundFileI>(*this);
  return body && body->valid ? body->dataSize : 0;
}

const VX_WaveFormat* VX_SoundFile::format() const {
  const auto* body = bodyOf<VX_SoundFileI>(*this);
  return body && body->valid ? &body->format : nullptr;
}

const std::vector<std::uint8_t>& VX_SoundFile::extraFormatBytes() const {
  // Static, so the reference returned for a sound without a body stays valid after the call.
  static const std::vector<std::uint8_t> none;
  const auto* body = bodyOf<VX_SoundFileI>(*this);
  return body ? body->extraBytes : none;
}

std::size_t VX_SoundFile::readSamples(void* destination, std::size_t capacity) const {
  const auto* body = bodyOf<VX_SoundFileI>(*this);
  if (!body || !body->valid || !destination) return 0;
  // Cuts at a byte, not at a whole frame: a capacity of 5 with 4-byte frames copies one frame and
  // a byte of the next.
  const std::size_t count = std::min(static_cast<std::size_t>(body->dataSize), capacity);
  std::memcpy(destination, body->file.data() + body->dataOffset, count);
  return count;
}
