// Archive directories and every record kind, read from untrusted bytes; each loaded image is
// written back out, which walks every field the reader filled.
#include <cstddef>
#include <cstdint>

#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/image_p.h"
#include "toolkit/graphics/palette_bitmap.h"
#include "toolkit/graphics/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VX_MemoryStream in(data, size);
  VX_ImageDir dir(in);
  // The directory alone may promise many entries; a few are enough to reach every reader.
  const int count = dir.count() < 16 ? dir.count() : 16;
  for (int i = 0; i < count; ++i) {
    VX_ImageI* image = dir.imageAt(i);
    if (!image) continue;
    (void)image->getWidth();
    (void)image->isPalettized();
    VX_MemoryStream out;
    image->write(out);
    if (!image->isAnimated()) {
      auto* still = static_cast<VX_StaticImageI*>(image);
      if (still->dib() && still->isPalettized()) {
        PaletteBitmap* bitmap = still->dib()->makePaletteBitmap();
        bitmap->setTransparency(true, 0);
        delete bitmap;
      }
    }
  }
  // A record read straight from the start, as the single-image loaders do.
  VX_MemoryStream record(data, size);
  delete readImageRecord(record, nullptr);
  return 0;
}
