// SPDX-License-Identifier: GPL-3.0-or-later
// A language's overlay read from untrusted bytes, unpacked against a small archive and laid over
// it: it is taken whole or refused whole, and the pictures that stay are always the archive's
// own sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shell/game_data.h"
#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/overlay_file.h"
#include "toolkit/graphics/stream.h"

namespace {

// Ids 0, 1 and 3 of four, as fuzz/corpus/overlay_fuzz expects them: 8 x 4, 8 x 4 and 5 x 5.
std::unique_ptr<VX_ImageTable> baseTable() {
  auto table = createImageTable(4);
  const int sizes[4][2] = {{8, 4}, {8, 4}, {0, 0}, {5, 5}};
  for (int id = 0; id < 4; ++id) {
    if (!sizes[id][0]) continue;
    auto* image = new VX_StaticImageI(new DIB_Section(sizes[id][0], sizes[id][1], 24));
    image->setCompression(findCompression(1));
    table->setImage(id, std::make_unique<VX_StaticImage>(image));
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<VX_ImageTable> table = baseTable();
  std::vector<std::uint8_t> archive;
  if (VX_DecodeOverlay(data, size, *table, archive) == VX_OverlayRead::Read)
    (void)applyOverlay(*table, archive);
  const int sizes[4][2] = {{8, 4}, {8, 4}, {0, 0}, {5, 5}};
  for (int id = 0; id < 4; ++id) {
    VX_Image* image = table->getImage(id);
    const int width = image ? image->getWidth() : 0, height = image ? image->getHeight() : 0;
    if (width != sizes[id][0] || height != sizes[id][1]) std::abort();
  }
  return 0;
}
