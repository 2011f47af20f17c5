// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a WAVE file: parse them, read the samples, and load them into the buffer
// manager of a mixer that is pulled by hand, then mix them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/sound/buffer_manager.h"
#include "toolkit/sound/engine_p.h"
#include "toolkit/sound/mixer.h"
#include "toolkit/sound/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh engine for every input, so loaded sounds do not pile up between runs.
  VX_dsEngineI engine(VX_Mixer::create(44100), nullptr);
  const VX_SoundFile file(data, size);
  if (!file) return 0;
  std::vector<std::uint8_t> samples(static_cast<std::size_t>(file.dataSize()) + 1);
  file.readSamples(samples.data(), samples.size());
  (void)file.extraFormatBytes();

  VX_BufferManager manager;
  const std::int32_t id = manager.loadSound(file, false);
  VX_SoundHandle handle;
  manager.acquire(id, handle);
  manager.setVolume(handle, -300);
  manager.play(handle);
  manager.release(handle);
  std::int16_t out[2 * 256];
  engine.mixer().render(out, 256);
  return 0;
}
