// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game_resources.h"

#include "toolkit/display/bitmap.h"
#include "toolkit/display/display_device.h"

namespace {

// Lookups go through one borrowed pointer to the current record. It is never null: it starts at
// this empty record and returns to it when null is set. Bitmap and size lookups all end in
// gameBitmap(int), which checks the range.
const CGameResources kNoResources{};
const CGameResources* theResources = &kNoResources;

}  // namespace

void setGameResources(const CGameResources* resources) {
  theResources = resources ? resources : &kNoResources;
}

const CGameResources& gameResources() { return *theResources; }

VX_Window& gameWindow() {
  // Made on the first call and shared by later ones, so the returned reference stays valid.
  static VX_Window none;
  return theResources->window ? *theResources->window : none;
}

VX_StaticBitmap* gameBitmap(int index) {
  VX_BitmapTable* table = theResources->bitmaps;
  if (!table || index < 0 || index >= table->getCount()) return nullptr;
  VX_StaticBitmap* bitmap = table->getBitmap(index);
  // A bitmap that tests false counts as missing, like an empty entry.
  return bitmap && *bitmap ? bitmap : nullptr;
}

VX_BitmapFont* gameFont(CFontRole role) {
  const int n = static_cast<int>(role);
  return n >= 0 && n < kFontRoles ? theResources->fonts[n] : nullptr;
}

VX_StaticBitmap* gameBitmap(CPicture picture) { return gameBitmap(static_cast<int>(picture)); }

bool gameBitmapSize(CPicture picture, int& width, int& height) {
  return gameBitmapSize(static_cast<int>(picture), width, height);
}

bool gameBitmapSize(int index, int& width, int& height) {
  width = height = 0;
  VX_StaticBitmap* bitmap = gameBitmap(index);
  if (!bitmap) return false;
  width = bitmap->getWidth();
  height = bitmap->getHeight();
  return true;
}
