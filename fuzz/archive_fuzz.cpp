// SPDX-License-Identifier: GPL-3.0-or-later
// Archive directories and every record kind, read from untrusted bytes. Each loaded image is
// written back out (walking every field the reader filled), made into a bitmap, drawn, and
// cut into a font, as the game does with its pictures at start-up.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "toolkit/display/bitmap_font_p.h"
#include "toolkit/display/bitmap_p.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/surface.h"
#include "toolkit/graphics/image_bodies.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/stream.h"

namespace {

struct Screen {
  Screen() : device(createEmptyDisplayDevice(nullptr)) {
    target =
        VX_ddSurface::createOffscreen(bodyOf<_VX_DisplayDeviceI>(device), 640, 480, nullptr, false,
                                      {}, "target", bodyOf<_VX_DisplayDeviceI>(device)->primary());
  }
  VX_DisplayDevice device;
  std::unique_ptr<VX_ddSurface> target;
};

Screen& screen() {
  static Screen s;
  return s;
}

void drawBitmap(VX_BitmapI& bitmap, VX_ddSurface* target) {
  bitmap.draw(target, -10, 5, 0, 0, 0, 0, 0);
  bitmap.draw(target, 600, 470, 3, 2, 50, 20, 0);
  bitmap.drawTiled(target, 0, 0, 100, 60, 0, 0, 0, 0, 0);
  bitmap.drawScaled(target, 0, 0, 30, 30, 0, 0, bitmap.getWidth(), bitmap.getHeight(), 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  _VX_DisplayDeviceI* device = bodyOf<_VX_DisplayDeviceI>(screen().device);
  VX_ddSurface* target = screen().target.get();
  VX_MemoryStream in(data, size);
  VX_ImageDir dir(in);
  // The directory alone may promise many entries; a few are enough to reach every reader.
  const int count = dir.count() < 8 ? dir.count() : 8;
  for (int i = 0; i < count; ++i) {
    VX_ImageI* image = dir.imageAt(i);
    if (!image) continue;
    VX_MemoryStream out;
    image->write(out);
    if (image->isAnimated()) {
      VX_AnimatedBitmapI animated(device, static_cast<VX_AnimatedImageI*>(image));
      VX_AnimationI animation(&animated, 0);
      for (int f = 0; f < animation.getFrameCount() && f < 4; ++f) {
        animation.setFrame(f);
        drawBitmap(animation, target);
      }
    } else {
      VX_StaticBitmapI bitmap(device, image, "");
      drawBitmap(bitmap, target);
      VX_BitmapFontI font(&bitmap);
      font.drawAligned(target, 10, 10, 200, 30, "Mealgrid_", 1, 4, 0, 1);
    }
  }
  // A record read straight from the start, as the single-image loaders do.
  VX_MemoryStream record(data, size);
  delete readImageRecord(record, nullptr);
  return 0;
}
