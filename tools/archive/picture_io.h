// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures as plain pixels for the tools, and their way into and out of the toolkit's archive
// classes: the builder and the archive tool write through the toolkit's writer and read through
// its reader, so what they make is exactly what the game reads.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/palette.h"
#include "toolkit/graphics/stream.h"

namespace mealgrid::archive {

// One picture. Pixels run top row first, tightly packed: one palette index per pixel (bits 8)
// or three bytes blue, green, red (bits 24).
struct Picture {
  int width = 0;
  int height = 0;
  int bits = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::array<std::uint32_t, 256>>
      palettes;  // 0x00RRGGBB; the first is the colour table
  bool transparent = false;
  std::uint32_t colourKey = 0;  // blue in byte 0, green in byte 1, red in byte 2
  std::uint32_t transparentIndex = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  int bytesPerPixel() const { return bits / 8; }
};

// What the directory says about an entry, beside the picture itself.
struct EntryInfo {
  std::uint32_t dataOffset = 0;
  std::uint32_t compressionId = 0;
  bool animated = false;
  int frames = 0;
};

// A static image body holding the picture; `compressed` stores its pixels RLE-packed.
inline VX_StaticImageI* toImage(const Picture& p, bool compressed) {
  auto* dib = new DIB_Section(p.width, p.height, p.bits);
  const std::size_t rowBytes = std::size_t(p.width) * p.bytesPerPixel();
  for (int y = 0; y < p.height; ++y) std::memcpy(dib->row(y), &p.pixels[y * rowBytes], rowBytes);
  if (p.bits == 8 && !p.palettes.empty()) dib->setColourTable(p.palettes[0].data(), 256);
  auto* image = new VX_StaticImageI(dib);
  if (p.bits == 8 && p.palettes.size() > 1) {
    auto* set = new VX_PaletteSetI(int(p.palettes.size()));
    for (std::size_t k = 0; k < p.palettes.size(); ++k) {
      const VX_PaletteI palette(p.palettes[k].data());
      set->setItem(&palette, int(k));
    }
    delete image->setPaletteSet(set);
  }
  if (p.transparent) {
    if (p.bits == 8)
      image->setTransparentIndex(int(p.transparentIndex));
    else
      image->setColourKey(p.colourKey);
  }
  if (compressed) image->setCompression(findCompression(1));
  return image;
}

// The picture of a static image body; false for anything without 8- or 24-bit pixels.
inline bool fromImage(const VX_ImageI* body, Picture& p) {
  const auto* image = dynamic_cast<const VX_StaticImageI*>(body);
  if (!image || !image->dib() || !image->dib()->hasBitmap()) return false;
  const DIB_Section& dib = *image->dib();
  const int bits = dib.getBitsPerPixel();
  if (bits != 8 && bits != 24 && bits != 32) return false;
  p = Picture{};
  p.width = dib.getWidth();
  p.height = dib.getHeight();
  p.bits = bits == 8 ? 8 : 24;
  const int from = bits / 8, to = p.bytesPerPixel();
  p.pixels.resize(std::size_t(p.width) * p.height * to);
  for (int y = 0; y < p.height; ++y) {
    const std::uint8_t* src = dib.row(y);
    for (int x = 0; x < p.width; ++x)
      std::memcpy(&p.pixels[(std::size_t(y) * p.width + x) * to], src + x * from, std::size_t(to));
  }
  if (bits == 8) {
    if (const VX_PaletteSetI* set = image->getPaletteSet())
      for (int k = 0; k < set->count(); ++k)
        if (const VX_PaletteI* palette = set->getItem(k); palette && palette->table()) {
          std::array<std::uint32_t, 256> table{};
          std::memcpy(table.data(), palette->table(), sizeof table);
          p.palettes.push_back(table);
        }
    if (p.palettes.empty()) {
      std::array<std::uint32_t, 256> table{};
      std::memcpy(table.data(), dib.colourTable(), sizeof table);
      p.palettes.push_back(table);
    }
  }
  p.transparent = image->isTransparent() != 0;
  image->getColourKey(&p.colourKey);
  p.transparentIndex = std::uint32_t(image->getTransparentIndex());
  return true;
}

// Writes the pictures as an archive, one entry each (empty pictures leave their entry empty).
// Each is stored RLE-compressed unless that makes its record larger. False on a write error.
inline bool writeArchive(const std::vector<Picture>& pictures, const std::string& path) {
  VX_ImageDir dir(int(pictures.size()));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i].empty()) continue;
    std::unique_ptr<VX_StaticImageI> packed(toImage(pictures[i], true));
    VX_MemoryStream packedBytes, plainBytes;
    packed->write(packedBytes);
    std::unique_ptr<VX_StaticImageI> plain(toImage(pictures[i], false));
    plain->write(plainBytes);
    dir.setImageAt(int(i),
                   packedBytes.size() < plainBytes.size() ? packed.release() : plain.release());
  }
  return writeArchiveFile(dir, path) == int(pictures.size());
}

// Reads every entry of an archive file. Entries that are empty, animated or unreadable give an
// empty picture; `info` tells which. False when the file cannot be opened.
inline bool readArchive(const std::string& path, std::vector<Picture>& pictures,
                        std::vector<EntryInfo>& info) {
  VX_FileStream file(path, "rb");
  if (!file.isOpen()) return false;
  VX_ImageDir dir(file);
  pictures.assign(std::size_t(dir.count()), Picture{});
  info.assign(std::size_t(dir.count()), EntryInfo{});
  for (int i = 0; i < dir.count(); ++i) {
    VX_ImageI* body = dir.imageAt(i);
    if (const VX_DirectoryEntry* entry = dir.entryAt(i)) {
      info[i].dataOffset = entry->dataOffset();
      info[i].compressionId = entry->compressionId();
    }
    if (!body) continue;
    info[i].animated = body->isAnimated() != 0;
    if (const auto* animated = dynamic_cast<const VX_AnimatedImageI*>(body))
      info[i].frames = animated->frameCount();
    fromImage(body, pictures[i]);
  }
  dir.attachStream(nullptr);
  return true;
}

}  // namespace mealgrid::archive
