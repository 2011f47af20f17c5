#include "shell/game_data.h"

#include <string>

#include "platform/platform.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/stream.h"

bool loadPictures(CShellObjects& o) {
  const std::string path = platform::resolveDataPath("res/images.dat").string();
  VX_FileStream file(path, "rb");
  if (!file.isOpen()) return false;
  o.images = createImageTable(&file);
  if (o.images) {
    o.images->loadAll();
    o.bitmaps = createBitmapTable(o.device, *o.images, 1);
    if (o.bitmaps) o.bitmaps->keepImages();
    if (VX_Image* mascot = o.images->getImage(kMascotImage)) {
      o.mascotImage = createAnimatedImage(*mascot, 4, 130, 170, 4);
      if (o.mascotImage) o.mascotBitmap = createAnimatedBitmap(o.device, *o.mascotImage);
      if (o.mascotBitmap) {
        o.mascotAnimation = std::make_unique<VX_Animation>(o.mascotBitmap.get(), 0);
        o.mascotAnimation->setFrameRate(8);
      }
    }
    o.images->attachStream(nullptr);
  }
  file.close();
  return true;
}

void makeFonts(CShellObjects& o) {
  if (!o.bitmaps) return;
  for (int i = 0; i < 3; ++i) {
    VX_StaticBitmap* strip = o.bitmaps->getBitmap(kFontImages[i]);
    if (!strip) continue;
    o.fonts[i] = std::make_unique<VX_BitmapFont>(*strip);
    o.fonts[i]->setSpacing(kFontSpacing[i]);
  }
}
