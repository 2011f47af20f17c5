#include "shell/game_data.h"

#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "toolkit/core/regular_file.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/stream.h"

namespace {

// What the screens draw from their first frame: the dialog frame's nine pieces, the main menu's
// and the play screen's buttons, the banners, the score box, the fonts' strips, the bar, the
// board, the items with their cover, the panel and the mascot. An archive without one of them
// would show a black or smeared window.
constexpr int kNeededImages[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   11,  13,  15,  20,
                                 49,  52,  53,  54,  55,  56,  57,  58,  59,  60,  90,  91,  111,
                                 112, 113, 114, 115, 118, 119, 120, 121, 122, 123, 124, 125, 126,
                                 127, 128, 129, 130, 131, 150, kMascotImage};

void say(std::string* why, const std::string& text) {
  if (why) *why = text;
}

}  // namespace

bool loadPictures(CShellObjects& o, std::string* why) {
  const std::string path = platform::resolveDataPath("res/images.dat").string();
  std::string openError;
  if (const int fd = VX_OpenRegularFile(path.c_str(), &openError); fd >= 0) {
    ::close(fd);
  } else {
    say(why, "it cannot be opened (" + openError + ")");
    return false;
  }
  VX_FileStream file(path, "rb");
  if (!file.isOpen()) {
    say(why, "it cannot be opened");
    return false;
  }
  o.images = createImageTable(&file);
  if (!o.images || o.images->getCount() == 0) {
    if (o.images) o.images->attachStream(nullptr);
    o.images.reset();
    say(why, "it is not a picture archive");
    return false;
  }
  o.images->loadAll();
  for (int needed : kNeededImages) {
    if (!o.images->getImage(needed)) {
      o.images->attachStream(nullptr);
      o.images.reset();
      say(why, "it is damaged or incomplete: picture " + std::to_string(needed) + " is missing");
      return false;
    }
  }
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
