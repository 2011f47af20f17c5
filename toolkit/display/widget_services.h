// SPDX-License-Identifier: GPL-3.0-or-later
// What components need from the layers below them: the screen's input services, the layer's
// drawing surface, surface drawing, bitmaps and fonts. Components reach all of it through this
// one interface, so that a test can stand in for the screen and record what is drawn. The
// display declares it and implements it over its own screens, surfaces, bitmaps and fonts (the
// default); the widgets above use it.
#pragma once

#include <cstdint>

class VX_ScreenI;
class VX_LayerI;
class VX_ddSurface;
class VX_Implementation;
class VX_ScreenComponentI;

class VX_WidgetServices {
 public:
  virtual ~VX_WidgetServices() = default;

  // The screen's component services.
  virtual void setFocus(VX_ScreenI*, VX_ScreenComponentI*) {}
  virtual void setHover(VX_ScreenI*, int /*depth*/, VX_ScreenComponentI*) {}
  virtual void clearHoverFrom(VX_ScreenI*, int /*depth*/) {}
  virtual void setLeftCapture(VX_ScreenI*, VX_ScreenComponentI*) {}
  virtual void setRightCapture(VX_ScreenI*, VX_ScreenComponentI*) {}
  virtual void setMoveCapture(VX_ScreenI*, VX_ScreenComponentI*) {}
  virtual VX_ScreenComponentI* getMoveCapture(VX_ScreenI*) { return nullptr; }
  virtual void forgetComponent(VX_ScreenI*, VX_ScreenComponentI*) {}
  // The screen's component callback; the screen calls it only when the component has a handle.
  virtual void componentEvent(VX_ScreenI*, VX_ScreenComponentI*, int /*event*/, int /*a*/,
                              int /*b*/) {}
  // Keeps mouse messages coming to the screen's window while the pointer is outside it.
  virtual void captureMouse(VX_ScreenI*, bool /*on*/) {}

  // Layers and surfaces. Rectangles are (left, top, right, bottom), right and bottom exclusive.
  virtual VX_ddSurface* layerSurface(VX_LayerI*) { return nullptr; }
  virtual void surfaceSize(VX_ddSurface*, int* width, int* height) { *width = *height = 0; }
  // A 0x00RRGGBB colour as a native pixel of the surface's format.
  virtual std::uint32_t mapColor(VX_ddSurface*, std::uint32_t /*rgb*/) { return 0; }
  virtual void fillRect(VX_ddSurface*, int /*left*/, int /*top*/, int /*right*/, int /*bottom*/,
                        std::uint32_t /*pixel*/) {}
  virtual void shadeRect(VX_ddSurface*, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                         int /*level*/, int /*mode*/) {}
  // Text in a box, placed by hAlign and vAlign; with a font the font draws it in its own
  // colours and palette, without one the system font in rgb.
  virtual void drawText(VX_ddSurface*, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                        const char* /*text*/, VX_Implementation* /*font*/, std::uint32_t /*rgb*/,
                        std::uint32_t /*pixel*/, int /*hAlign*/, int /*vAlign*/, int /*palette*/,
                        int /*trimLast*/) {}

  // Bitmap bodies. A width or height of 0 in a source block means the whole picture.
  virtual int bitmapWidth(VX_Implementation*) { return 0; }
  virtual int bitmapHeight(VX_Implementation*) { return 0; }
  virtual bool bitmapTransparent(VX_Implementation*) { return false; }
  virtual void drawBitmap(VX_Implementation*, VX_ddSurface*, int /*dx*/, int /*dy*/, int /*sx*/,
                          int /*sy*/, int /*width*/, int /*height*/, int /*palette*/) {}
  virtual void drawBitmapTiled(VX_Implementation*, VX_ddSurface*, int /*x*/, int /*y*/,
                               int /*width*/, int /*height*/, int /*sx*/, int /*sy*/,
                               int /*tileWidth*/, int /*tileHeight*/, int /*palette*/) {}
  virtual void drawBitmapScaled(VX_Implementation*, VX_ddSurface*, int /*dx*/, int /*dy*/,
                                int /*dw*/, int /*dh*/, int /*sx*/, int /*sy*/, int /*sw*/,
                                int /*sh*/, int /*palette*/) {}

  // Bitmap font bodies.
  virtual int measureText(VX_Implementation* /*font*/, const char* /*text*/, int /*n*/) {
    return 0;
  }
  virtual int fontHeight(VX_Implementation* /*font*/) { return 0; }
  // Whether the font shows the character (a code point); without a font, printable ASCII.
  virtual bool fontCanDraw(VX_Implementation* /*font*/, std::uint32_t code) {
    return code >= 32 && code <= 126;
  }

  // One line for the blit-engine log, written only while that log is open.
  virtual void logBlit(const char* /*line*/) {}
};

// The services components use now.
VX_WidgetServices& widgetServices();
// Installs other services (a test's); none goes back to the toolkit's own.
void VX_SetWidgetServices(VX_WidgetServices* services);

// The display's own services, which components use unless a test installs others.
VX_WidgetServices& defaultWidgetServices();
