// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/palette.h"

#include <array>
#include <cstring>
#include <list>

#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/stream.h"

namespace {

// Keeps one shared copy of each distinct 256-entry table and reads and writes palettes, and sets
// of them, as tagged records. A palette holds only the pointer that PaletteMgr::intern returned,
// so copying one shares its table and equal tables give equal pointers. A set record holds its
// kind, a count and, per slot, a flag followed by a whole palette record when the flag is set, so
// reader and writer must keep the same order.
constexpr std::uint32_t kPaletteKind = 3;
constexpr std::uint32_t kPaletteSetKind = 4;

using Table = std::array<std::uint32_t, PaletteMgr::kEntries>;

// A list keeps every stored table at a fixed address; the newest is at the front.
std::list<Table>& store() {
  static std::list<Table> tables;
  return tables;
}

}  // namespace

const std::uint32_t* PaletteMgr::intern(const std::uint32_t* table) {
  if (!table) return nullptr;
  // The search compares up to 1024 bytes per stored table; a match returns the stored address,
  // never the caller's.
  for (const Table& t : store())
    if (std::memcmp(t.data(), table, sizeof(Table)) == 0) return t.data();
  Table copy;
  std::memcpy(copy.data(), table, sizeof(Table));
  store().push_front(copy);
  return store().front().data();
}

int PaletteMgr::count() { return static_cast<int>(store().size()); }

VX_PaletteI::VX_PaletteI(VX_Stream& stream) {
  if (stream.readU32() != kPaletteKind) return;
  std::uint32_t entries[PaletteMgr::kEntries];
  for (std::uint32_t& e : entries) e = stream.readU32();
  table_ = PaletteMgr::intern(entries);
}

VX_PaletteI::VX_PaletteI(const std::uint32_t* table) : table_(PaletteMgr::intern(table)) {}

void VX_PaletteI::write(VX_Stream& stream) const {
  stream.writeU32(kPaletteKind);
  // A palette without table writes 256 zeros to keep the record's length fixed; read back, it
  // holds an all-zero table instead of none.
  for (int i = 0; i < PaletteMgr::kEntries; ++i) stream.writeU32(table_ ? table_[i] : 0);
}

VX_PaletteSetI::VX_PaletteSetI(VX_Stream& stream) {
  if (stream.readU32() != kPaletteSetKind) {
    slots_.resize(1);
    return;
  }
  std::int32_t count = stream.readI32();
  // Every slot takes at least its 4-byte flag, which bounds a damaged count.
  const std::int64_t fits = stream.remaining() / 4;
  if (count < 0) count = 0;
  // With 40 bytes left, a count of 1000 becomes 10 slots.
  if (count > fits) count = static_cast<std::int32_t>(fits);
  slots_.resize(static_cast<std::size_t>(count));
  for (auto& slot : slots_)
    if (stream.readU32() != 0) slot = std::make_unique<VX_PaletteI>(stream);
}

VX_PaletteSetI::VX_PaletteSetI(const DIB_Section& dib) : slots_(1) {
  slots_[0].reset(dib.paletteFromColourTable());
}

VX_PaletteSetI::VX_PaletteSetI(const VX_PaletteSetI& other)
    : VX_Implementation(), slots_(other.slots_.size()) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (other.slots_[i]) slots_[i] = std::make_unique<VX_PaletteI>(*other.slots_[i]);
}

VX_PaletteI* VX_PaletteSetI::getItem(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return slots_[static_cast<std::size_t>(index)].get();
}

void VX_PaletteSetI::setItem(const VX_PaletteI* palette, int index) {
  if (index < 0 || index >= count()) return;
  auto& slot = slots_[static_cast<std::size_t>(index)];
  // The new palette is built before the old one is deleted, so the slot's own palette may be
  // passed.
  slot.reset(palette ? new VX_PaletteI(*palette) : nullptr);
}

void VX_PaletteSetI::write(VX_Stream& stream) const {
  stream.writeU32(kPaletteSetKind);
  stream.writeI32(count());
  for (const auto& slot : slots_) {
    stream.writeU32(slot ? 1 : 0);
    if (slot) slot->write(stream);
  }
}
