// SPDX-License-Identifier: GPL-3.0-or-later
// Palettes: 256-entry colour tables (blue, green, red, 0 per entry, read as 0x00RRGGBB),
// stored once per distinct table for the whole run, and the sets of palettes a picture carries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/object.h"

class VX_Stream;

// The process-wide store of shared 256-entry tables (palettes and their converted forms).
// Tables never change or move once stored, so a pointer identifies a table for the run.
class PaletteMgr {
 public:
  static constexpr int kEntries = 256;
  // The stored table equal to the given 256 values (newest first), else a new stored copy.
  static const std::uint32_t* intern(const std::uint32_t* table);
  static int count();
};

class VX_PaletteI : public VX_Implementation {
 public:
  // Reads a palette record; a wrong kind code gives a palette without table.
  explicit VX_PaletteI(VX_Stream& stream);
  // Interns the 256 entries.
  explicit VX_PaletteI(const std::uint32_t* table);
  VX_PaletteI(const VX_PaletteI& other) : VX_Implementation(), table_(other.table_) {}

  // The shared table, or none.
  const std::uint32_t* table() const { return table_; }
  void write(VX_Stream& stream) const;

 private:
  const std::uint32_t* table_ = nullptr;
};

class DIB_Section;

class VX_PaletteSetI : public VX_Implementation {
 public:
  VX_PaletteSetI() : slots_(1) {}
  explicit VX_PaletteSetI(int count) : slots_(count > 0 ? static_cast<std::size_t>(count) : 0) {}
  // Reads a palette set record; a wrong kind code gives one empty slot.
  explicit VX_PaletteSetI(VX_Stream& stream);
  // One slot holding the holder's palette (empty unless the holder is 8-bit).
  explicit VX_PaletteSetI(const DIB_Section& dib);
  // New palettes sharing the source's tables; empty slots stay empty.
  VX_PaletteSetI(const VX_PaletteSetI& other);

  int count() const { return static_cast<int>(slots_.size()); }
  VX_PaletteI* getItem(int index) const;
  // Replaces the slot with a palette sharing the given one's table (or empties it).
  void setItem(const VX_PaletteI* palette, int index);
  void write(VX_Stream& stream) const;

 private:
  std::vector<std::unique_ptr<VX_PaletteI>> slots_;
};

// The plain form the bitmap side keeps: pointers to stored tables, any of which may be none.
struct PaletteSet {
  PaletteSet() : tables(1, nullptr) {}
  explicit PaletteSet(int count)
      : tables(count > 0 ? static_cast<std::size_t>(count) : 0, nullptr) {}
  int count() const { return static_cast<int>(tables.size()); }

  std::vector<const std::uint32_t*> tables;
};
