// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/layer_surface_pool.h"

#include "toolkit/display/surface.h"

// Keeps the surfaces a window's layers use and lends them to its screens. The owning pool makes
// its base surface at once and its slot surfaces on demand. A screen holds a non-owning copy whose
// slots only note what it has taken, so that it is not given the same surface twice.
LayerSurfacePool::LayerSurfacePool(VX_ddSurface* reference, int width, int height)
    : reference_(reference), width_(width), height_(height), ownsSurfaces_(1) {
  base_ = VX_ddSurface::createCopiedSurface(reference, width, height, false, {}).release();
}

std::unique_ptr<LayerSurfacePool> LayerSurfacePool::nonOwningCopy(const LayerSurfacePool& pool) {
  std::unique_ptr<LayerSurfacePool> copy(new LayerSurfacePool);
  copy->reference_ = pool.reference_;
  copy->base_ = pool.base_;
  copy->width_ = pool.width_;
  copy->height_ = pool.height_;
  return copy;
}

LayerSurfacePool::~LayerSurfacePool() {
  // Copies keep ownsSurfaces_ at 0, so only the pool that made the surfaces frees them.
  if (!ownsSurfaces_) return;
  delete base_;
  for (VX_ddSurface* surface : slots_) delete surface;
}

bool LayerSurfacePool::holds(const VX_ddSurface* surface) const {
  for (const VX_ddSurface* s : slots_) {
    if (s == surface) return true;
  }
  return false;
}

VX_ddSurface* LayerSurfacePool::takeLayerSurface(LayerSurfacePool& screenPool,
                                                 VX_ColorTriple transparent) {
  VX_ddSurface* taken = nullptr;
  for (VX_ddSurface* surface : slots_) {
    // With A and B in the slots and A already taken by this screen, B is reused and nothing new is
    // made.
    if (surface && !screenPool.holds(surface)) {
      taken = surface;
      break;
    }
  }
  if (!taken) {
    auto made = VX_ddSurface::createKeyedCopy(reference_, transparent, width_, height_);
    if (!made) return nullptr;
    for (VX_ddSurface*& slot : slots_) {
      if (!slot) {
        slot = taken = made.release();
        break;
      }
    }
    if (!taken) return nullptr;  // all ten slots full: the new surface goes with `made`
  }
  for (VX_ddSurface*& slot : screenPool.slots_) {
    if (!slot) {
      slot = taken;
      break;
    }
  }
  return taken;
}
