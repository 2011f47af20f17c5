// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/game_data.h"

#include <libintl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/language.h"
#include "toolkit/core/regular_file.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/graphics/compression.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_dir.h"
#include "toolkit/graphics/overlay_file.h"
#include "toolkit/graphics/stream.h"

namespace {

// What the screens draw from their first frame: the dialog frame's nine pieces, the main menu's
// and the play screen's buttons, the banners, the score box, the fonts' strips, the bar, the
// board, the items with their cover, the panel and the mascot. An archive without one of them
// would show a black or smeared window.
using P = CPicture;
// Each value doubles as an image id: loadPictures casts it to int and looks it up in the table. A
// picture that screens come to depend on has to be listed here, or its absence goes unnoticed at
// loading.
constexpr CPicture kNeededImages[] = {P::FrameTopLeft,
                                      P::FrameTopRight,
                                      P::FrameBottomRight,
                                      P::FrameBottomLeft,
                                      P::FrameTop,
                                      P::FrameRight,
                                      P::FrameBottom,
                                      P::FrameLeft,
                                      P::FrameFill,
                                      P::NewGame,
                                      P::Options,
                                      P::Records,
                                      P::Exit,
                                      P::Continue,
                                      P::Restart,
                                      P::RestartHover,
                                      P::Menu,
                                      P::MenuHover,
                                      P::Help,
                                      P::HelpHover,
                                      P::Hint,
                                      P::HintHover,
                                      P::HintOff,
                                      P::LetsEatBanner,
                                      P::LevelCompleteBanner,
                                      P::ScoreBox,
                                      P::ProgressBar,
                                      P::TextFont,
                                      P::FieldFont,
                                      P::ScoreFont,
                                      P::Board,
                                      P::Apple,
                                      P::Banana,
                                      P::Grapes,
                                      P::Carrot,
                                      P::Cheese,
                                      P::Broccoli,
                                      P::Egg,
                                      P::Cupcake,
                                      P::Watermelon,
                                      P::Doughnut,
                                      P::Pear,
                                      P::Cookie,
                                      P::Cover,
                                      P::LevelCounters,
                                      P::Mascot};

// A caller that does not want the reason passes null, as loadPictures does by default.
void say(std::string* why, const std::string& text) {
  if (why) *why = text;
}

// Whether the record at `offset` is exactly what writing the picture gives: the readers fill
// what a cut file lacks with zeros, which would pass for a picture.
bool readsBackWhole(const VX_Image& picture, const std::vector<std::uint8_t>& file,
                    std::uint32_t offset) {
  // The picture is written out again and compared byte for byte with the file at its offset. The
  // offset is checked first because the subtraction is unsigned and would wrap for an offset past
  // the end. For example, a 500-byte record at offset 100 needs a file of at least 600 bytes; with
  // 550 bytes, 500 > 450 and the answer is false.
  VX_MemoryStream again;
  picture.write(again);
  const std::vector<std::uint8_t>& record = again.bytes();
  return offset <= file.size() && record.size() <= file.size() - offset &&
         std::equal(record.begin(), record.end(), file.begin() + offset);
}

// The current language's pictures over the English ones; English for the whole run when they
// cannot be had.
void layLanguageOver(VX_ImageTable& images) {
  // Taken as a copy, so the message below still names the language that failed.
  const std::string code = currentLanguage();
  if (code == kEnglish) return;
  const std::string path = platform::resolveDataPath(overlayPath(code)).string();
  const COverlayResult result = applyOverlay(images, path);
  if (result == COverlayResult::Applied) return;
  const char* message =
      result == COverlayResult::Missing
          // TRANSLATORS: %1$s is a language code such as "de", %2$s a file's path.
          ? gettext(
                "mealgrid: the pictures for \"%1$s\" are missing (%2$s); the game is in English")
          // TRANSLATORS: %1$s is a language code such as "de", %2$s a file's path.
          : gettext(
                "mealgrid: the pictures for \"%1$s\" are damaged (%2$s); the game is in English");
  std::fprintf(stderr, "%s\n", formatMessage(message, code, path).c_str());
  // Done after the message has been looked up and printed, so that the player reads it in the
  // chosen language where its catalogue has the text; later messages are in English.
  useLanguage(kEnglish);
}

}  // namespace

// Reads the file and leaves the checking and replacing to the overload for bytes. A read that
// fails for another reason than a missing file counts as damaged.
COverlayResult applyOverlay(VX_ImageTable& table, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  const VX_OverlayRead read = VX_ReadOverlayFile(path, table, bytes);
  if (read != VX_OverlayRead::Read)
    return read == VX_OverlayRead::Missing ? COverlayResult::Missing : COverlayResult::Damaged;
  return applyOverlay(table, bytes);
}

// Works in two passes: the first reads and checks each picture into a list, the second moves the
// list into the table. Since a return with Damaged comes before the second pass, the table is then
// still as it was.
COverlayResult applyOverlay(VX_ImageTable& table, const std::vector<std::uint8_t>& bytes) {
  VX_MemoryStream stream(bytes.data(), bytes.size());
  stream.readU32();  // version
  const std::int32_t count = stream.readI32();
  // The count must be positive before it is cast to unsigned, and no larger than the table, as the
  // ids index it. Dividing the remaining bytes by the record size, instead of multiplying the
  // count, keeps a huge count from overflowing the check.
  if (count <= 0 || count > table.getCount() ||
      stream.remaining() / VX_DirectoryEntry::kRecordBytes < std::uint32_t(count))
    return COverlayResult::Damaged;
  // The header's version and count were read above just to check them; the directory is built from
  // the start of the stream.
  stream.seek(0);
  VX_ImageDir dir(stream);
  std::vector<std::pair<int, std::unique_ptr<VX_Image>>> pictures;
  for (int id = 0; id < dir.count(); ++id) {
    const VX_DirectoryEntry* entry = dir.entryAt(id);
    // An offset of 0 marks an id the overlay has no picture for, so the table's own picture stays.
    if (!entry || entry->dataOffset() == 0) continue;
    VX_Compression* method = nullptr;
    // Id 0 means no compression and leaves the method null; another id must name a known method.
    if (entry->compressionId() != 0) {
      method = findCompression(static_cast<std::int32_t>(entry->compressionId()));
      if (!method) return COverlayResult::Damaged;
    }
    stream.seek(entry->dataOffset());
    std::unique_ptr<VX_Image> picture = readImage(stream, method);
    const VX_Image* english = table.getImage(id);
    // The new picture must match the replaced one in size, because it takes that one's place for
    // code that knows the picture by its id. An id without a picture in the table is refused too.
    // The read-back comes last, as it needs a picture that was read.
    if (!picture || picture->isAnimated() || !english ||
        picture->getWidth() != english->getWidth() ||
        picture->getHeight() != english->getHeight() ||
        !readsBackWhole(*picture, bytes, entry->dataOffset()))
      return COverlayResult::Damaged;
    pictures.emplace_back(id, std::move(picture));
  }
  dir.attachStream(nullptr);
  // An overlay whose entries are all empty would change nothing, so it is reported as damaged and
  // layLanguageOver falls back to English.
  if (pictures.empty()) return COverlayResult::Damaged;
  // Nothing is refused from here on: each id was found in the table during the first pass.
  for (auto& [id, picture] : pictures) table.setImage(id, std::move(picture));
  return COverlayResult::Applied;
}

// Fills the shell objects in a fixed order: archive, check of the needed pictures, language
// overlay, bitmaps, mascot. Each step draws on the one before. A failure once the table is made
// detaches the stream and drops the table, so no half-loaded images stay behind.
bool loadPictures(CShellObjects& o, std::string* why) {
  const std::string path = platform::resolveDataPath("res/images.dat").string();
  std::string openError;
  // Opened once beforehand to get the system's reason for a failure into openError. The descriptor
  // is closed at once, since the stream below opens the path itself.
  if (const int fd = VX_OpenRegularFile(path.c_str(), &openError, VX_Bound::kArchive); fd >= 0) {
    ::close(fd);
  } else {
    // TRANSLATORS: %s is why, as the system says it.
    say(why, formatMessage(gettext("it cannot be opened (%s)"), openError));
    return false;
  }
  VX_FileStream file(path, "rb");
  if (!file.isOpen()) {
    say(why, gettext("it cannot be opened"));
    return false;
  }
  o.images = createImageTable(&file);
  if (!o.images || o.images->getCount() == 0) {
    // The table is detached before it is dropped, as on each way out of this function once it
    // exists.
    if (o.images) o.images->attachStream(nullptr);
    o.images.reset();
    say(why, gettext("it is not a picture archive"));
    return false;
  }
  // Everything is read while the stream is open; an id that gives no image after this is taken as
  // missing.
  o.images->loadAll();
  // Checked before the overlay is laid, because applyOverlay measures its pictures against the
  // ones already in the table.
  for (const CPicture picture : kNeededImages) {
    const int needed = static_cast<int>(picture);
    if (!o.images->getImage(needed)) {
      o.images->attachStream(nullptr);
      o.images.reset();
      // TRANSLATORS: %s is the number of the missing picture.
      say(why, formatMessage(gettext("it is damaged or incomplete: picture %s is missing"),
                             std::to_string(needed)));
      return false;
    }
  }
  // Has to come before the bitmaps and the mascot are made, or they would be made from the English
  // pictures.
  layLanguageOver(*o.images);
  o.bitmaps = createBitmapTable(o.device, *o.images, 1);
  if (o.bitmaps) o.bitmaps->keepImages();
  // A mascot whose frames or bitmap cannot be made leaves its animation unset, and loading still
  // succeeds.
  if (VX_Image* mascot = o.images->getImage(static_cast<int>(CPicture::Mascot))) {
    o.mascotImage = createAnimatedImage(*mascot, 4, 130, 170, 4);
    if (o.mascotImage) o.mascotBitmap = createAnimatedBitmap(o.device, *o.mascotImage);
    if (o.mascotBitmap) {
      o.mascotAnimation = std::make_unique<VX_Animation>(o.mascotBitmap.get(), 0);
      o.mascotAnimation->setFrameRate(8);
    }
  }
  // The table lives on in the shell objects while the stream is local to this function, so it must
  // let go of the stream before that is closed.
  o.images->attachStream(nullptr);
  file.close();
  return true;
}

// Needs loadPictures to have run, since the strips are taken from its bitmaps; without them it
// does nothing. The fonts are independent: if the strip at index 1 is missing, fonts 0 and 2 are
// still made.
void makeFonts(CShellObjects& o) {
  if (!o.bitmaps) return;
  for (int i = 0; i < 3; ++i) {
    VX_StaticBitmap* strip = o.bitmaps->getBitmap(static_cast<int>(kFontStrips[i]));
    if (!strip) continue;
    o.fonts[i] = std::make_unique<VX_BitmapFont>(*strip);
    o.fonts[i]->setSpacing(kFontSpacing[i]);
  }
}
