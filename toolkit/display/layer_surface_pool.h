// SPDX-License-Identifier: GPL-3.0-or-later
// The layer surfaces of a window and the non-owning copies its screens take.
#pragma once

#include <memory>

#include "toolkit/core/value_types.h"

class VX_ddSurface;

class LayerSurfacePool {
 public:
  // Ten layer surfaces: far more layers than any screen has (the play screen has two).
  static constexpr int kSlotCount = 10;

  // An owning pool of width x height surfaces in the reference's format; the base surface is
  // made at once.
  LayerSurfacePool(VX_ddSurface* reference, int width, int height);
  // A screen's copy: the same reference, base and size, empty slots, owning nothing.
  static std::unique_ptr<LayerSurfacePool> nonOwningCopy(const LayerSurfacePool& pool);
  LayerSurfacePool(const LayerSurfacePool&) = delete;
  LayerSurfacePool& operator=(const LayerSurfacePool&) = delete;
  virtual ~LayerSurfacePool();

  // A surface of this (window) pool for a layer of the screen holding screenPool: the first
  // slot surface the screen does not hold yet, else a new keyed copy in the first empty slot;
  // none when all slots are full. The screen's pool records what it took.
  VX_ddSurface* takeLayerSurface(LayerSurfacePool& screenPool, VX_ColorTriple transparent);

  VX_ddSurface* reference() const { return reference_; }
  VX_ddSurface* base() const { return base_; }
  VX_ddSurface* slot(int index) const { return slots_[index]; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool ownsSurfaces() const { return ownsSurfaces_ != 0; }

 private:
  LayerSurfacePool() = default;
  bool holds(const VX_ddSurface* surface) const;

  VX_ddSurface* reference_ = nullptr;
  VX_ddSurface* base_ = nullptr;
  VX_ddSurface* slots_[kSlotCount] = {};
  int width_ = 0, height_ = 0;
  int ownsSurfaces_ = 0;
};
