// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/widget_services.h"

#include <cstdio>

#include "platform/platform.h"
#include "toolkit/display/bitmap_font_p.h"
#include "toolkit/display/bitmap_p.h"
#include "toolkit/display/debug_log.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/screen_p.h"
#include "toolkit/display/surface.h"

namespace {

// Carries what widgets ask of screens, layers, surfaces, bitmaps and fonts over to the toolkit's
// own classes. Screen calls go straight to the screen, while bitmaps and fonts arrive as plain
// implementation pointers and are cast to the class that can do the work first. Colours travel as
// a packed number with red in the low byte, so 0x00102030 splits into 0x30, 0x20, 0x10, and
// mapColor turns such a number into the pixel value that fillRect takes. One shared object serves
// all callers and holds no state but the flag for a refused fill.
VX_ColorTriple tripleOf(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
          static_cast<std::uint8_t>((rgb >> 16) & 0xFF)};
}

// The toolkit's own screens, layers and surfaces.
class ToolkitServices : public VX_WidgetServices {
 public:
  // The screen is dereferenced unchecked, here and in the calls below, so s must point to a live
  // screen.
  void setFocus(VX_ScreenI* s, VX_ScreenComponentI* c) override { s->setFocus(c); }
  void setHover(VX_ScreenI* s, int depth, VX_ScreenComponentI* c) override {
    s->setHover(depth, c);
  }
  void clearHoverFrom(VX_ScreenI* s, int depth) override { s->clearHoverFrom(depth); }
  void setLeftCapture(VX_ScreenI* s, VX_ScreenComponentI* c) override { s->setLeftCapture(c); }
  void setRightCapture(VX_ScreenI* s, VX_ScreenComponentI* c) override { s->setRightCapture(c); }
  void setMoveCapture(VX_ScreenI* s, VX_ScreenComponentI* c) override { s->setMoveCapture(c); }
  VX_ScreenComponentI* getMoveCapture(VX_ScreenI* s) override { return s->getMoveCapture(); }
  void forgetComponent(VX_ScreenI* s, VX_ScreenComponentI* c) override { s->forgetComponent(c); }
  void componentEvent(VX_ScreenI* s, VX_ScreenComponentI* c, int event, int a, int b) override {
    s->componentEvent(c, event, a, b);
  }
  void captureMouse(VX_ScreenI* s, bool on) override {
    // The window the screen is shown on goes first, and drawWindow() is the fallback. With
    // neither, or with a window that has no platform handle yet, the request is dropped silently.
    _VX_WindowI* window = s->shownOn() ? s->shownOn() : s->drawWindow();
    if (platform::Window* os = window ? window->getWindowHandle() : nullptr) os->captureMouse(on);
  }

  VX_ddSurface* layerSurface(VX_LayerI* layer) override { return layer->getMixingSurface(); }
  void surfaceSize(VX_ddSurface* s, int* width, int* height) override {
    *width = s->width();
    *height = s->height();
  }
  std::uint32_t mapColor(VX_ddSurface* s, std::uint32_t rgb) override {
    _VX_DisplayDeviceI* device = s->getDevice();
    // A surface without a device gives 0, which a caller can't tell from a colour that maps to 0.
    return device ? device->mapColor(tripleOf(rgb)) : 0;
  }
  void fillRect(VX_ddSurface* s, int left, int top, int right, int bottom,
                std::uint32_t pixel) override {
    // Takes edges, unlike shadeRect and drawText, which take a width and height.
    const VX_Rect rect{left, top, right, bottom};
    // The components clip what they fill to the surface, so a refusal is a fault of the
    // surface itself: the rectangle stays as it was, and the first is said.
    if (const int status = s->fillRect(&rect, pixel); status != kVX_Ok)
      VX_TellDisplayProblemOnce(fillRefusalTold_, "surface \"%s\" refuses a fill (status %d)\n",
                                s->name(), status);
  }
  void shadeRect(VX_ddSurface* s, int x, int y, int width, int height, int level,
                 int mode) override {
    // The surface works in steps of level / 10, so a level below 10 changes nothing. On 24 bits,
    // level 40 in mode 1 turns a channel of 100 into 140, and level 80 in mode 2 turns it into 62.
    s->shadeRect(x, y, width, height, level, mode);
  }
  void drawText(VX_ddSurface* s, int x, int y, int width, int height, const char* text,
                VX_Implementation* font, std::uint32_t rgb, std::uint32_t pixel, int hAlign,
                int vAlign, int palette, int trimLast) override {
    // A font that fails the cast becomes null, and the surface then draws its built-in boxes in
    // the rgb colour. A real font gets the palette index and neither colour.
    s->drawText(x, y, width, height, text, dynamic_cast<VX_SurfaceFont*>(font), tripleOf(rgb),
                pixel, hAlign, vAlign, palette, trimLast);
  }

  // Bitmaps and fonts arrive as the bodies of whatever handle the caller gave; anything that
  // is not one draws and measures as nothing.
  int bitmapWidth(VX_Implementation* b) override {
    // The cast also yields null for a null b, so no separate check is needed.
    auto* bitmap = dynamic_cast<VX_BitmapI*>(b);
    return bitmap ? bitmap->getWidth() : 0;
  }
  int bitmapHeight(VX_Implementation* b) override {
    auto* bitmap = dynamic_cast<VX_BitmapI*>(b);
    return bitmap ? bitmap->getHeight() : 0;
  }
  bool bitmapTransparent(VX_Implementation* b) override {
    auto* bitmap = dynamic_cast<VX_BitmapI*>(b);
    return bitmap && bitmap->isTransparent();
  }
  void drawBitmap(VX_Implementation* b, VX_ddSurface* s, int dx, int dy, int sx, int sy, int width,
                  int height, int palette) override {
    if (auto* bitmap = dynamic_cast<VX_BitmapI*>(b))
      bitmap->draw(s, dx, dy, sx, sy, width, height, palette);
  }
  void drawBitmapTiled(VX_Implementation* b, VX_ddSurface* s, int x, int y, int width, int height,
                       int sx, int sy, int tileWidth, int tileHeight, int palette) override {
    if (auto* bitmap = dynamic_cast<VX_BitmapI*>(b))
      bitmap->drawTiled(s, x, y, width, height, sx, sy, tileWidth, tileHeight, palette);
  }
  void drawBitmapScaled(VX_Implementation* b, VX_ddSurface* s, int dx, int dy, int dw, int dh,
                        int sx, int sy, int sw, int sh, int palette) override {
    if (auto* bitmap = dynamic_cast<VX_BitmapI*>(b))
      bitmap->drawScaled(s, dx, dy, dw, dh, sx, sy, sw, sh, palette);
  }
  int measureText(VX_Implementation* f, const char* text, int n) override {
    auto* font = dynamic_cast<VX_BitmapFontI*>(f);
    // Measuring needs a VX_BitmapFontI, whereas drawText accepts any VX_SurfaceFont.
    return font ? font->measure(text, n) : 0;
  }
  int fontHeight(VX_Implementation* f) override {
    auto* font = dynamic_cast<VX_BitmapFontI*>(f);
    return font ? font->height() : 0;
  }
  bool fontCanDraw(VX_Implementation* f, std::uint32_t code) override {
    auto* font = dynamic_cast<VX_BitmapFontI*>(f);
    // The qualified name calls the base class's answer directly; an unqualified call would come
    // back here and recurse without end.
    return font ? font->canDraw(code) : VX_WidgetServices::fontCanDraw(f, code);
  }

  // The line goes in as an argument, not as the format, so a percent sign in it stays plain text.
  void logBlit(const char* line) override { VX_LogBltEngine("%s", line); }

 private:
  // Shared by all surfaces, not kept per surface.
  bool fillRefusalTold_ = false;
};

}  // namespace

VX_WidgetServices& defaultWidgetServices() {
  // Built on the first call and kept until the program ends; callers share it and must not delete
  // it.
  static ToolkitServices services;
  return services;
}
