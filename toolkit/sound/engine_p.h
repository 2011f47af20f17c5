// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "toolkit/core/object.h"
#include "toolkit/sound/mixer.h"

// Declares the engine's body, which shares ownership of the mixer and solely owns the device and
// the buffer manager. Buffer requests go through it to the mixer, and their results end up in
// lastError_.
class VX_BufferManagerI;

class VX_dsEngineI : public VX_Implementation {
 public:
  // Becomes the process-wide engine. The device may be none (a mixer that is pulled by hand).
  VX_dsEngineI(std::shared_ptr<VX_Mixer> mixer, std::unique_ptr<platform::AudioDevice> device);
  ~VX_dsEngineI() override;

  static VX_dsEngineI* current();

  std::unique_ptr<VX_MixBuffer> createStaticBuffer(std::uint32_t size, const VX_WaveFormat& format,
                                                   bool use3D, bool software);
  // The original must come from this engine's mixer, which refuses any other.
  std::unique_ptr<VX_MixBuffer> duplicateBuffer(const VX_MixBuffer& buffer);

  const std::string& lastError() const { return lastError_; }
  // Valid until the destructor lets the mixer go.
  VX_Mixer& mixer() { return *mixer_; }
  VX_BufferManagerI& bufferManager() { return *bufferManager_; }

 private:
  // Called after each creation and duplication.
  void record(std::int32_t result);

  std::shared_ptr<VX_Mixer> mixer_;
  std::unique_ptr<platform::AudioDevice> device_;
  std::string lastError_;
  std::unique_ptr<VX_BufferManagerI> bufferManager_;
};
