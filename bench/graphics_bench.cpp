// SPDX-License-Identifier: GPL-3.0-or-later
// Run-length codec throughput and archive loading, each reported against a baseline measured
// in the same run: a memcpy of the same bytes, and a plain read of the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "toolkit/display/bitmap.h"
#include "toolkit/display/display_device.h"
#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/stream.h"

namespace {

using Clock = std::chrono::steady_clock;

// A cartoon-like picture: flat discs with dark outlines and one shade, over a two-colour
// checked cloth, as the game's drawings are; noisy adds a grain to 3% of the pixels.
void paint(DIB_Section& dib, unsigned seed, bool noisy = true) {
  const int w = dib.getWidth(), h = dib.getHeight(), bytes = dib.getBitsPerPixel() / 8;
  // Unsigned arithmetic wraps, so the same seed gives the same grain on each run. With noisy false
  // the sequence still advances but nothing reads it, and the seed then has no effect on the
  // picture.
  unsigned noise = seed * 2654435761u + 1;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = dib.row(y);
    for (int x = 0; x < w; ++x) {
      noise = noise * 1103515245u + 12345u;
      const bool check = ((x / 16) + (y / 16)) % 2 == 0;
      std::uint32_t c = check ? 0x3A5F2E : 0x2F4B25;
      // The top byte is below 8 for 8 of its 256 values, about 3%. The flip changes the lowest bit
      // of each colour byte, enough to break a run of equal bytes. The disc is painted after this
      // and overwrites it, so the grain shows only on the cloth.
      if (noisy && (noise >> 24) < 8) c ^= 0x010101;
      // One centred disc: at 640 x 480 the centre is (320, 240) and r is 192, so the outline
      // covers distances from 190 up to 192.
      const double cx = w * 0.5, cy = h * 0.5, r = std::min(w, h) * 0.4;
      const double d = std::hypot(x - cx, y - cy);
      if (d < r - 2)
        c = (x + y) % 40 < 28 ? 0xE8412B : 0xB83222;
      else if (d < r)
        c = 0x1A1A1A;
      if (bytes == 1) {
        // Bits 3 to 8 of the colour become an index from 0 to 63. Bit 8 is one that the grain
        // flips, so a grain pixel moves by 32: 0x3A5F2E gives 37, and with grain 5.
        row[x] = static_cast<std::uint8_t>((c >> 3) & 0x3F);
      } else {
        // Lowest byte first, so 0x3A5F2E is stored as 2E 5F 3A: blue, green, red. A fourth byte,
        // at 32 bits, would repeat the blue.
        for (int b = 0; b < bytes; ++b)
          row[x * bytes + b] = static_cast<std::uint8_t>(c >> (8 * (b % 3)));
      }
    }
  }
}

// The bytes the archive actually packs for a true-colour picture: its blue, green and red
// planes one after the other.
std::vector<std::uint8_t> pictureBytes(bool noisy) {
  DIB_Section dib(640, 480, 24);
  paint(dib, 1, noisy);
  // The bits are walked as one unbroken run of triples. This suits a width of 640, whose rows take
  // 1920 bytes, a multiple of four, and so need no padding; another width could shift the planes.
  const std::size_t n = dib.imageBytes() / 3;
  std::vector<std::uint8_t> planes(3 * n);
  for (std::size_t p = 0; p < 3; ++p)
    for (std::size_t k = 0; k < n; ++k) planes[p * n + k] = dib.bits()[p + 3 * k];
  return planes;
}

using Decoder = int (*)(const std::uint8_t*, std::int32_t, std::uint8_t*, std::int32_t*);

// Wraps the member call in a plain function, so that it fits Decoder and both decoders run through
// the same timing loop.
int decompressBest(const std::uint8_t* packed, std::int32_t length, std::uint8_t* output,
                   std::int32_t* count) {
  return VX_RLE::instance().decompress(packed, length, output, count);
}

// Packs the picture once, untimed, then times a memcpy and a decode side by side in each
// iteration, so both meet the same machine conditions. Only the decode is handed to
// SetIterationTime, which is why the registrations need UseManualTime.
void rleDecompress(benchmark::State& state, Decoder decode) {
  const std::vector<std::uint8_t> raw = pictureBytes(state.range(0) != 0);
  std::int32_t used = 0;
  auto packed =
      VX_RLE::instance().compress(raw.data(), static_cast<std::int32_t>(raw.size()), &used);
  std::vector<std::uint8_t> out(raw.size()), copy(raw.size());
  double rle = 0, memcpyTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::memcpy(copy.data(), raw.data(), raw.size());
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    // Set afresh in each iteration to the room in out, because the decoder gets a pointer to it
    // and may change it.
    std::int32_t count = static_cast<std::int32_t>(out.size());
    decode(packed.get(), used, out.data(), &count);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    memcpyTime += std::chrono::duration<double>(t1 - t0).count();
    rle += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw.size()));
  state.counters["packed_ratio"] = static_cast<double>(used) / static_cast<double>(raw.size());
  // Both sums cover the same iterations, so their quotient is the cost of one decode in memcpys of
  // the unpacked size.
  state.counters["x_memcpy"] = rle / memcpyTime;
}
void BM_RleDecompress(benchmark::State& state) { rleDecompress(state, decompressBest); }
// The decoder with the blocks every processor has, as a machine without wider vectors runs it.
void BM_RleDecompressNarrow(benchmark::State& state) { rleDecompress(state, VX_RLEDecodeNarrow); }
BENCHMARK(BM_RleDecompress)
    ->ArgName("noisy")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RleDecompressNarrow)
    ->ArgName("noisy")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The mirror of rleDecompress. Any allocation inside compress counts towards its time, but the
// result is released at the end of the iteration, after t2.
void BM_RleCompress(benchmark::State& state) {
  const std::vector<std::uint8_t> raw = pictureBytes(state.range(0) != 0);
  std::vector<std::uint8_t> copy(raw.size());
  double rle = 0, memcpyTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::memcpy(copy.data(), raw.data(), raw.size());
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    std::int32_t used = 0;
    auto packed =
        VX_RLE::instance().compress(raw.data(), static_cast<std::int32_t>(raw.size()), &used);
    benchmark::DoNotOptimize(packed.get());
    auto t2 = Clock::now();
    memcpyTime += std::chrono::duration<double>(t1 - t0).count();
    rle += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw.size()));
  state.counters["x_memcpy"] = rle / memcpyTime;
}
BENCHMARK(BM_RleCompress)
    ->ArgName("noisy")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One run of ids, both ends included, whose pictures share a size and depth.
struct Entry {
  int first, last, width, height, bits;
};

// The game's 152 entries by the sizes its layout implies; unlisted ids stay empty.
const Entry kEntries[] = {
    {0, 3, 32, 32, 24},       {4, 7, 32, 32, 24},       {8, 8, 64, 64, 24},
    {9, 16, 150, 38, 24},     {20, 25, 150, 38, 24},    {28, 31, 150, 38, 24},
    {34, 34, 150, 38, 24},    {36, 37, 150, 38, 24},    {43, 48, 120, 40, 24},
    {49, 51, 150, 38, 24},    {52, 57, 142, 38, 24},    {58, 60, 98, 50, 24},
    {61, 62, 150, 38, 24},    {65, 68, 28, 28, 24},     {69, 70, 24, 24, 24},
    {71, 72, 224, 20, 24},    {75, 81, 220, 28, 24},    {84, 84, 300, 30, 24},
    {85, 85, 300, 310, 24},   {88, 89, 200, 40, 24},    {90, 91, 432, 80, 24},
    {92, 92, 300, 30, 24},    {109, 110, 240, 360, 24}, {111, 111, 146, 40, 24},
    {112, 112, 432, 28, 24},  {113, 115, 1400, 28, 8},  {116, 116, 254, 30, 24},
    {118, 118, 470, 480, 24}, {119, 139, 54, 54, 24},   {140, 147, 200, 150, 24},
    {150, 150, 130, 60, 24},  {151, 151, 520, 170, 24},
};

std::filesystem::path archivePath() {
  return std::filesystem::temp_directory_path() / "mealgrid_bench_images.dat";
}

void writeGameArchive() {
  VX_ImageDir dir(152);
  unsigned seed = 1;
  for (const Entry& e : kEntries)
    for (int id = e.first; id <= e.last; ++id) {
      auto* dib = new DIB_Section(e.width, e.height, e.bits);
      paint(*dib, seed++);
      auto* image = new VX_StaticImageI(dib);
      // paint yields neither key: its true colours never equal 0xFF00FF, and its indices are 3, 4,
      // 5, 36 and 37, never 0. So every pixel counts as opaque.
      if (e.bits == 8)
        image->setTransparentIndex(0);
      else
        image->setColourKey(0xFF00FF);
      image->setCompression(findCompression(1));
      dir.setImageAt(id, image);
    }
  writeArchiveFile(dir, archivePath().string());
}

void BM_LoadGameArchive(benchmark::State& state) {
  writeGameArchive();
  const std::string path = archivePath().string();
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr);
  double load = 0, read = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // The vector is new each time, so the baseline includes its allocation. Reading first also
    // leaves the file in the system's cache for the load that follows.
    std::vector<std::uint8_t> bytes;
    readWholeFile(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
    auto t1 = Clock::now();
    {
      // The inner block ends before t2, so tearing the tables down is part of the load time.
      // Locals go in reverse order: bitmaps, then table, then file.
      VX_FileStream file(path, "rb");
      auto table = createImageTable(&file);
      table->loadAll();
      auto bitmaps = createBitmapTable(device, *table, 1);
      bitmaps->keepImages();
      bitmaps->loadAllBitmaps();
      table->attachStream(nullptr);
      benchmark::DoNotOptimize(bitmaps->getBitmap(151));
    }
    auto t2 = Clock::now();
    read += std::chrono::duration<double>(t1 - t0).count();
    load += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  // The size has to be taken before the file is removed below.
  state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
  state.counters["load_ms"] = 1000.0 * load / static_cast<double>(state.iterations());
  state.counters["x_file_read"] = load / read;
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadGameArchive)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
