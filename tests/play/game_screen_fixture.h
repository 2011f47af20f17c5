// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen on the headless platform, with small pictures made here in place of the real
// art: every picture is a solid colour of its own (red = its index), so a pixel read back from
// the frame tells which picture covers it. Overlays are hollow squares over a transparent
// middle, so the item under them still shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game_board.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "play/game_screen.h"
#include "play/game_session.h"
#include "store/settings.h"
#include "toolkit/display/application.h"
#include "toolkit/display/application_p.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/screen_p.h"
#include "toolkit/display/surface.h"
#include "toolkit/graphics/dib_section.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_bodies.h"
#include "ui/dialog_box.h"
#include "ui/game_resources.h"
#include "ui/shell_link.h"

namespace playtest {

constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr int kImageCount = 172;

// The colour of picture n, 0x00RRGGBB: red is n, green and blue spread the neighbours apart so
// that darkened colours stay apart too.
constexpr std::uint32_t colourOf(int image) {
  const auto n = static_cast<std::uint32_t>(image);
  return (n << 16) | (((n * 37 + 0x30) & 0xFF) << 8) | ((n * 91 + 0x40) & 0xFF);
}

struct PictureSize {
  int width, height;
};

inline PictureSize sizeOf(int image) {
  if (image >= 0 && image <= 3) return {32, 32};     // dialog corners
  if (image == 4 || image == 6) return {64, 16};     // top and bottom edges
  if (image == 5 || image == 7) return {16, 64};     // right and left edges
  if (image == 8) return {16, 16};                   // the filling, also the panel's tile
  if (image >= 20 && image <= 35) return {40, 24};   // dialog buttons and check boxes
  if (image == 40 || image == 41) return {24, 20};   // slider knob and its hover look
  if (image == 42 || image == 43) return {124, 20};  // slider track and fill
  if (image == 44) return {120, 30};                 // edit box background
  if (image >= 52 && image <= 60) return {40, 30};   // panel buttons
  if (image == 90) return {200, 60};
  if (image == 91) return {240, 80};
  if (image == 111) return {140, 40};
  if (image == 112) return {432, 16};
  if (image == 118) return {470, 480};
  if (image >= 119 && image <= 139) return {54, 54};
  if (image == 150) return {100, 56};
  if (image == 167) return {200, 60};  // the paused banner and the line under it
  if (image == 168) return {160, 20};
  return {0, 0};
}

// A 24-bit picture with pixel (x, y) = paint(x, y), 0x00RRGGBB.
template <class Paint>
std::unique_ptr<VX_StaticImage> makePicture(int w, int h, Paint paint, bool keyed) {
  auto* dib = new DIB_Section(w, h, 24);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = dib->row(y);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t rgb = paint(x, y);
      row[3 * x] = rgb & 0xFF;
      row[3 * x + 1] = (rgb >> 8) & 0xFF;
      row[3 * x + 2] = (rgb >> 16) & 0xFF;
    }
  }
  auto image = std::make_unique<VX_StaticImage>(new VX_StaticImageI(dib));
  if (keyed) image->setColourKey(kMagenta);
  return image;
}

// A font strip for the characters 32 to 57 (space to '9'): each glyph 5 pixels wide, the
// space empty, every other glyph a solid bar of the strip's colour over a transparent ground.
inline std::unique_ptr<VX_StaticImage> fontStrip(int image) {
  constexpr int kGlyphs = 26, kWidth = 5, kHeight = 12;
  return makePicture(
      kGlyphs * (kWidth + 1) + 1, kHeight,
      [image](int x, int y) -> std::uint32_t {
        if (x % (kWidth + 1) == 0) return y == 0 ? 0x0000FF : kMagenta;
        const int glyph = x / (kWidth + 1);
        if (glyph == 0 || y == 0) return kMagenta;
        return colourOf(image);
      },
      true);
}

// The shell as the play screen sees it: the dialog shown, and what was asked of it.
class FakeShell : public CShellLink {
 public:
  void showScreen(CScreenId id) override {
    const int index = slotOf(id);
    screens.push_back(index);
    previous = current;
    current = index;
    dialog = index >= 0 && index < static_cast<int>(dialogs.size()) ? dialogs[index] : nullptr;
    // As the real switch does: the dialog resets its controls and takes the input.
    if (dialog) dialog->show(screen ? screen->layer() : nullptr);
    if (application) application->setInputScreen(dialog ? dialog->screenBody() : nullptr);
    if (onShow) onShow(index);
  }
  // The tests show slot numbers.
  void showScreen(int index) { showScreen(static_cast<CScreenId>(index)); }
  CScreenId previousScreen() const override { return static_cast<CScreenId>(previous); }
  CDialogBox* currentDialog() const override { return dialog; }
  void playEffect(CSoundEffect effect) override { effects.push_back(static_cast<int>(effect)); }
  void reportStored(const store::Outcome& outcome) override { reported.push_back(outcome); }

  std::vector<store::Outcome> reported;
  std::vector<CDialogBox*> dialogs = std::vector<CDialogBox*>(13, nullptr);
  CDialogBox* dialog = nullptr;
  std::vector<int> screens;
  std::vector<int> effects;
  int current = -1, previous = -1;
  std::function<void(int)> onShow;
  _VX_ApplicationI* application = nullptr;
  // The play screen whose top layer a shown dialog draws on, when the test made one.
  CGameScreen* screen = nullptr;
};

// The headless platform, the application with its 640 x 480 device and window, the picture
// table, the fonts and the mascot, installed as the game's resources and shell.
class PlayWorld {
 public:
  // sizes may change the size of any plain picture (not fonts, overlays or the mascot).
  explicit PlayWorld(std::function<PictureSize(int)> sizes = sizeOf) {
    headless = platform::createHeadlessPlatform();
    platform::setCurrent(headless.get());
    settings = std::make_unique<store::CSettings>(headless->settings());
    app = createApplication();
    device = createDisplayDevice(app, 640, 480, window);
    app.setDisplayDevice(device);

    images = createImageTable(kImageCount);
    for (int i = 0; i < kImageCount; ++i) {
      if (i == 113 || i == 114 || i == 115) {
        images->setImage(i, fontStrip(i));
      } else if (i == 151) {
        // Four 20 x 20 frames, each of its own colour: frame f is colourOf(200 + f).
        images->setImage(i, makePicture(
                                80, 20, [](int x, int) { return colourOf(200 + x / 20); }, false));
      } else if (i >= 132 && i <= 139) {
        images->setImage(i, makePicture(
                                54, 54,
                                [i](int x, int y) {
                                  const bool rim = x < 4 || y < 4 || x >= 50 || y >= 50;
                                  return rim ? colourOf(i) : kMagenta;
                                },
                                true));
      } else if (const PictureSize s = sizes(i); s.width > 0) {
        images->setImage(i, makePicture(
                                s.width, s.height, [i](int, int) { return colourOf(i); }, false));
      }
    }
    bitmaps = createBitmapTable(device, *images, 0);
    fonts[0] = std::make_unique<VX_BitmapFont>(*bitmaps->getBitmap(113));
    fonts[1] = std::make_unique<VX_BitmapFont>(*bitmaps->getBitmap(115));
    fonts[2] = std::make_unique<VX_BitmapFont>(*bitmaps->getBitmap(114));
    mascotImage = createAnimatedImage(*images->getImage(151), 4, 20, 20, 4);
    mascotBitmap = createAnimatedBitmap(device, *mascotImage);
    mascot = std::make_unique<VX_Animation>(mascotBitmap.get(), 0);

    resources.window = &window;
    resources.bitmaps = bitmaps.get();
    for (int i = 0; i < 3; ++i) resources.fonts[i] = fonts[i].get();
    resources.mascot = mascot.get();
    setGameResources(&resources);
    shell.application = appBody();
    setShellLink(&shell);
  }
  ~PlayWorld() {
    setShellLink(nullptr);
    setGameResources(nullptr);
    mascot.reset();
    mascotBitmap.reset();
    mascotImage.reset();
    for (auto& font : fonts) font.reset();
    bitmaps.reset();
    images.reset();
    window = VX_Window();
    device = VX_DisplayDevice();
    app = VX_Application();
    platform::setCurrent(nullptr);
  }
  PlayWorld(const PlayWorld&) = delete;
  PlayWorld& operator=(const PlayWorld&) = delete;

  // The window's mixing surface, where every frame is drawn.
  VX_ddSurface* surface() const { return window.getMixingSurface(); }
  // Pixel (x, y) of the mixing surface as 0x00RRGGBB.
  std::uint32_t pixel(int x, int y) const {
    const VX_ColorTriple c = surface()->getPixelColor(x, y);
    return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) |
           c.blue;
  }
  // What darkening at the level makes of a colour on a surface of the frame's format.
  std::uint32_t shaded(std::uint32_t rgb, int level) const {
    auto scratch = VX_ddSurface::createCopiedSurface(surface(), 1, 1, false, {});
    scratch->setPixelColor(0, 0, tripleOf(rgb));
    scratch->shadeRect(0, 0, 1, 1, level, 2);
    const VX_ColorTriple c = scratch->getPixelColor(0, 0);
    return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) |
           c.blue;
  }
  static VX_ColorTriple tripleOf(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb >> 16)};
  }
  // Pixel (x, y) of the last frame the platform presented, 0x00RRGGBB.
  std::uint32_t presented(int x, int y) const {
    return headless->lastFrame()[static_cast<std::size_t>(y * 640 + x)];
  }
  void clearFrame() const {
    const VX_Rect all{0, 0, 640, 480};
    surface()->fillRect(&all, 0);
  }
  _VX_ApplicationI* appBody() const { return bodyOf<_VX_ApplicationI>(app); }
  VX_ScreenI* inputScreen() const { return appBody()->inputScreen(); }

  // A mouse message through the window procedure, as the window would deliver it.
  void send(platform::MessageType type, int x, int y) const {
    appBody()->windowProc(window.getWindowHandle(), type, 0, platform::packMousePosition(x, y));
  }
  void moveTo(int x, int y) const { send(platform::MessageType::MouseMove, x, y); }
  void press(int x, int y) const { send(platform::MessageType::LButtonDown, x, y); }
  void release(int x, int y) const { send(platform::MessageType::LButtonUp, x, y); }
  // Characters as the window delivers typed text.
  void type(const std::string& text) const {
    for (char ch : text)
      appBody()->windowProc(window.getWindowHandle(), platform::MessageType::Char,
                            static_cast<unsigned char>(ch), 0);
  }
  void click(int x, int y) const {
    moveTo(x, y);
    press(x, y);
    release(x, y);
  }

  std::unique_ptr<platform::HeadlessPlatform> headless;
  std::unique_ptr<store::CSettings> settings;  // over the headless platform's store
  VX_Application app;
  VX_DisplayDevice device;
  VX_Window window;
  std::unique_ptr<VX_ImageTable> images;
  std::unique_ptr<VX_BitmapTable> bitmaps;
  std::unique_ptr<VX_BitmapFont> fonts[3];
  std::unique_ptr<VX_AnimatedImage> mascotImage;
  std::unique_ptr<VX_AnimatedBitmap> mascotBitmap;
  std::unique_ptr<VX_Animation> mascot;
  CGameResources resources;
  FakeShell shell;
};

}  // namespace playtest
