// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/palette.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/stream.h"

namespace {

// Checks that equal 256-entry colour tables are kept once and shared by pointer, through palettes,
// palette sets and images. The tests compare table addresses and not just colours, so a second
// copy with the same content would fail. The count in PaletteMgr is shared by the whole process,
// so it is compared with an earlier count and not with a fixed number.
std::vector<std::uint32_t> ramp(std::uint32_t seed) {
  std::vector<std::uint32_t> t(256);
  // The multiplier's low 24 bits are odd, so seeds below 2^24 give different first entries and
  // hence different tables.
  for (std::uint32_t i = 0; i < 256; ++i) t[i] = (seed * 0x9E3779B1u + i * 0x010101u) & 0xFFFFFF;
  return t;
}

TEST(PaletteMgr, EqualTablesShareOneCopy) {
  auto a = ramp(41);
  const std::uint32_t* first = PaletteMgr::intern(a.data());
  const int stored = PaletteMgr::count();
  // The temporary vector dies at the end of this line; only the returned address is compared.
  EXPECT_EQ(PaletteMgr::intern(ramp(41).data()), first);
  EXPECT_EQ(PaletteMgr::count(), stored);
  // The caller's table changes after it was interned; the stored one must not follow.
  a[200] ^= 1;
  const std::uint32_t* changed = PaletteMgr::intern(a.data());
  EXPECT_NE(changed, first);
  EXPECT_EQ(PaletteMgr::count(), stored + 1);
  EXPECT_EQ(changed[200], a[200]);
  EXPECT_EQ(first[200], a[200] ^ 1);  // stored tables never change
}

TEST(PaletteRecords, WrongKindsGiveEmptyObjects) {
  VX_MemoryStream badPalette(std::vector<std::uint8_t>{9, 0, 0, 0, 1, 2, 3, 4});
  VX_PaletteI palette(badPalette);
  EXPECT_EQ(palette.table(), nullptr);
  EXPECT_EQ(badPalette.tell(), 4u);  // reading stops after the kind
  VX_MemoryStream badSet(std::vector<std::uint8_t>{3, 0, 0, 0, 2, 0, 0, 0});
  VX_PaletteSetI set(badSet);
  // The word after the kind, 2, is not taken as a count.
  EXPECT_EQ(set.count(), 1);
  EXPECT_EQ(set.getItem(0), nullptr);
}

TEST(PaletteSet, SetItemAndCopiesShareTables) {
  auto t = ramp(7);
  VX_PaletteI p(t.data());
  VX_PaletteSetI set(3);
  set.setItem(&p, 1);
  set.setItem(&p, 3);   // outside: ignored
  set.setItem(&p, -1);  // outside: ignored
  ASSERT_NE(set.getItem(1), nullptr);
  EXPECT_NE(set.getItem(1), &p);
  EXPECT_EQ(set.getItem(1)->table(), p.table());
  EXPECT_EQ(set.getItem(3), nullptr);
  VX_PaletteSetI copy(set);
  EXPECT_EQ(copy.count(), 3);
  EXPECT_EQ(copy.getItem(0), nullptr);
  EXPECT_EQ(copy.getItem(1)->table(), p.table());
  copy.setItem(nullptr, 1);
  EXPECT_EQ(copy.getItem(1), nullptr);
  EXPECT_NE(set.getItem(1), nullptr);
  // Setting a slot to its own palette keeps the table.
  set.setItem(set.getItem(1), 1);
  // The argument was the very item being replaced, so it has to be read before the old one goes.
  EXPECT_EQ(set.getItem(1)->table(), p.table());
}

VX_StaticImage eightBit() {
  auto* dib = new DIB_Section(2, 2, 8);
  auto t = ramp(3);
  dib->setColourTable(t.data());
  return VX_StaticImage(new VX_StaticImageI(dib));
}

TEST(PaletteEditing, AddRemoveAndSetOnImages) {
  VX_StaticImage image = eightBit();
  ASSERT_EQ(image.getPaletteCount(), 1);
  const std::uint32_t* own = image.getPaletteSet()->getItem(0)->table();
  auto t = ramp(99);
  VX_PaletteI extra(t.data());
  EXPECT_EQ(image.addPalette(&extra), 1);
  ASSERT_EQ(image.getPaletteCount(), 2);
  EXPECT_EQ(image.getPaletteSet()->getItem(0)->table(), own);
  EXPECT_EQ(image.getPaletteSet()->getItem(1)->table(), extra.table());
  // The palettes after the removed one move down, so extra goes from 1 to 0.
  EXPECT_EQ(image.removePalette(0), 1);
  ASSERT_EQ(image.getPaletteCount(), 1);
  EXPECT_EQ(image.getPaletteSet()->getItem(0)->table(), extra.table());
  // The last palette stays.
  EXPECT_EQ(image.removePalette(0), 0);
  EXPECT_EQ(image.getPaletteCount(), 1);
  // The palette that held this table was removed above, so a table has to outlive the palette
  // objects that point to it.
  VX_PaletteI back(own);
  EXPECT_EQ(image.setPalette(0, &back), 1);
  EXPECT_EQ(image.getPaletteSet()->getItem(0)->table(), own);

  // An 8-bit image without palette set gets a set of one.
  VX_StaticImage bare = eightBit();
  // setPaletteSet hands back the set it replaced, and the caller has to delete it.
  delete bare.setPaletteSet(nullptr);
  EXPECT_EQ(bare.getPaletteCount(), 0);
  EXPECT_EQ(bare.addPalette(&extra), 1);
  EXPECT_EQ(bare.getPaletteCount(), 1);

  // Not palettized: nothing, and 0.
  VX_StaticImage deep(new VX_StaticImageI(new DIB_Section(2, 2, 24)));
  EXPECT_EQ(deep.getPaletteCount(), 0);
  EXPECT_EQ(deep.addPalette(&extra), 0);
  EXPECT_EQ(deep.setPalette(0, &extra), 0);
  EXPECT_EQ(deep.removePalette(0), 0);
  EXPECT_EQ(deep.getPaletteCount(), 0);
}

}  // namespace
