// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_p.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"

// Makes bitmaps from an image table on first request and keeps them by image index, in two layers.
// The body owns the bitmaps, while the public table owns one handle slot per index whose handle
// merely refers to the body's bitmap. A lookup tries the handle, then the body's slot, and builds
// from the image last. The body keeps plain pointers to device and image table, so both must last
// as long as bitmaps are requested.
VX_BitmapTableI::VX_BitmapTableI(_VX_DisplayDeviceI* device, VX_ImageTableI* images,
                                 int releaseAfterUse)
    : device_(device), releaseAfterUse_(releaseAfterUse), images_(images) {
  // The count is fixed here; images added to the table later stay out of range.
  count_ = images ? images->dir().count() : 0;
  bitmaps_.resize(static_cast<std::size_t>(count_));
  keepImages_ = releaseAfterUse == 0 ? 1 : 0;
}

VX_BitmapTableI::~VX_BitmapTableI() = default;

VX_StaticBitmapI* VX_BitmapTableI::getBitmap(int index) {
  if (!images_ || index < 0 || index >= count_) return nullptr;
  auto& slot = bitmaps_[static_cast<std::size_t>(index)];
  if (slot) return slot.get();
  VX_ImageI* image = images_->dir().imageAt(index);
  if (!image || !device_) return nullptr;
  slot.reset(createStaticBitmap(device_, image));
  // Must follow the creation, which reads the image. It also runs when no bitmap came out; the
  // slot then stays empty and the next request tries again.
  if (!keepImages_) images_->dir().unloadImageAt(index);
  return slot.get();
}

void VX_BitmapTableI::releaseBitmap(int index) {
  if (index >= 0 && index < count_) bitmaps_[static_cast<std::size_t>(index)].reset();
}

void VX_BitmapTableI::releaseAllBitmaps() {
  for (auto& b : bitmaps_) b.reset();
}

void VX_BitmapTableI::loadAllBitmaps() {
  for (int i = 0; i < count_; ++i) getBitmap(i);
}

VX_BitmapTable::VX_BitmapTable(VX_BitmapTableI* body, int count)
    : VX_Object(body), count_(count), handles_(static_cast<std::size_t>(count > 0 ? count : 0)) {}

// The handles go first; they only refer to the table's bitmaps.
VX_BitmapTable::~VX_BitmapTable() { handles_.clear(); }

VX_StaticBitmap* VX_BitmapTable::getBitmap(int index) {
  if (index < 0 || index >= count_) return nullptr;
  auto& slot = handles_[static_cast<std::size_t>(index)];
  // A handle whose bitmap was destroyed has no body and is replaced below.
  if (slot && slot->bitmapBody()) return slot.get();
  auto* table = bodyOf<VX_BitmapTableI>(*this);
  VX_StaticBitmapI* bitmap = table ? table->getBitmap(index) : nullptr;
  if (!bitmap) return nullptr;
  // A bitmap that already has a handle keeps it, and no second one is made.
  if (auto* existing = handleOf<VX_StaticBitmap>(bitmap)) return existing;
  // Passing false leaves ownership with the body's slot; an owning handle would delete the bitmap
  // a second time.
  slot = std::make_unique<VX_StaticBitmap>(bitmap, false);
  return slot.get();
}

void VX_BitmapTable::releaseBitmap(int index) {
  if (index < 0 || index >= count_) return;
  // The handle goes before the bitmap it refers to. Pointers that getBitmap returned for this
  // index are invalid afterwards.
  handles_[static_cast<std::size_t>(index)].reset();
  if (auto* table = bodyOf<VX_BitmapTableI>(*this)) table->releaseBitmap(index);
}

void VX_BitmapTable::releaseAllBitmaps() {
  for (auto& h : handles_) h.reset();
  if (auto* table = bodyOf<VX_BitmapTableI>(*this)) table->releaseAllBitmaps();
}

void VX_BitmapTable::loadAllBitmaps() {
  // Fills just the body's slots; handles are still made one by one in getBitmap.
  if (auto* table = bodyOf<VX_BitmapTableI>(*this)) table->loadAllBitmaps();
}

void VX_BitmapTable::keepImages() {
  // Affects bitmaps made from now on; images already unloaded are not brought back.
  if (auto* table = bodyOf<VX_BitmapTableI>(*this)) table->keepImages();
}

std::unique_ptr<VX_BitmapTable> createBitmapTable(VX_DisplayDevice& device, VX_ImageTable& images,
                                                  int releaseAfterUse) {
  auto* body =
      new VX_BitmapTableI(bodyOf<_VX_DisplayDeviceI>(device), images.tableBody(), releaseAfterUse);
  return std::make_unique<VX_BitmapTable>(body, body->count());
}

std::unique_ptr<VX_AnimatedBitmap> createAnimatedBitmap(VX_DisplayDevice& device,
                                                        VX_AnimatedImage& image) {
  VX_AnimatedBitmapI* body =
      createAnimatedBitmap(bodyOf<_VX_DisplayDeviceI>(device), image.animatedBody());
  if (!body) return nullptr;
  return std::make_unique<VX_AnimatedBitmap>(body);
}
