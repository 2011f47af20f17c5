// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the screen, layers, surfaces, bitmaps and fonts under the widgets: it keeps a
// screen's hover list, captures and focus as a screen does, routes mouse input to one root as
// a screen's layer walk does, and records every drawing call as a line of text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "toolkit/core/utf8.h"
#include "toolkit/display/screen_component.h"
#include "toolkit/display/widget_services.h"
#include "toolkit/widgets/component.h"
#include "toolkit/widgets/component_p.h"
#include "toolkit/widgets/component_sound.h"

namespace widgets_test {

// A picture of a given size, with or without a colour key.
class FakeBitmapI : public VX_Implementation {
 public:
  // The keyed flag is what bitmapTransparent() reports later.
  FakeBitmapI(int w, int h, bool keyed) : width(w), height(h), transparent(keyed) {}
  int width, height;
  bool transparent;
};

class FakeBitmap : public VX_Object {
 public:
  // The handle wraps a fresh FakeBitmapI, and the bitmap methods of FakeServices cast the body
  // back to that type. They must therefore only be given bitmaps made here.
  FakeBitmap(int w, int h, bool keyed = false) : VX_Object(new FakeBitmapI(w, h, keyed)) {}
};

// Every character is glyphWidth wide, plus spacing; lines are lineHeight high.
class FakeFontI : public VX_Implementation {
 public:
  // With the defaults a character takes 8 pixels, so a space of 84 pixels holds ten (80) but not
  // eleven (88).
  int glyphWidth = 8;
  int spacing = 0;
  int lineHeight = 12;
};

class FakeFont : public VX_Object {
 public:
  FakeFont() : VX_Object(new FakeFontI) {}
  // The cast holds because the constructor always installs a FakeFontI.
  FakeFontI* font() const { return static_cast<FakeFontI*>(body()); }
};

// Its address is handed out as a VX_ddSurface pointer, which only FakeServices may turn back.
struct FakeSurface {
  int width = 640, height = 480;
};

// One recorded input event. The handle is null for the screen's own. The tests show 0 for a move,
// 1 and 2 for left press and release, 3 and 4 for the right button, 5 for enter and 6 for leave; a
// and b hold event arguments or a pointer position.
struct Event {
  VX_Object* handle;
  int event, a, b;
  // Lets the tests compare whole vectors of events with EXPECT_EQ.
  bool operator==(const Event&) const = default;
};

// GoogleTest finds this through the namespace and prints readable events when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{" << e.handle << ", event " << e.event << ", " << e.a << ", " << e.b << "}";
}

class FakeServices : public VX_WidgetServices, public VX_ComponentSoundPlayer {
 public:
  // Hover entries per tree depth, as a screen keeps them.
  static constexpr int kHoverDepths = 20;

  // Installs itself as the global services and sound player. The instance built last wins, so a
  // test may put a second one over its fixture's.
  FakeServices() {
    VX_SetWidgetServices(this);
    VX_SetComponentSoundPlayer(this);
  }
  // Leaves null behind, not the instance that was installed before.
  ~FakeServices() override {
    VX_SetWidgetServices(nullptr);
    VX_SetComponentSoundPlayer(nullptr);
  }

  // Only the address matters: it serves as an identity and must never be dereferenced as a screen.
  VX_ScreenI* screen() { return reinterpret_cast<VX_ScreenI*>(&screenToken_); }
  // Asking for a layer creates its token. A std::map never moves its elements, so the pointer
  // stays valid when more layers are added.
  VX_LayerI* layer(int n = 0) { return reinterpret_cast<VX_LayerI*>(&layerTokens_[n]); }
  // Creates a 640 by 480 surface on first use. For layers other than 0 a test must call this
  // before drawing, or layerSurface() returns null.
  FakeSurface& surface(int n = 0) { return surfaces_[n]; }

  // Makes the component the root of layer 0 of the screen.
  void attach(VX_Component& root, int layerNumber = 0) {
    // A borrowed pointer; forgetComponent() clears it when the root goes away.
    root_ = root.componentBody();
    root_->setScreen(screen());
    root_->setLayer(layer(layerNumber));
  }

  // Mouse input as the screen routes it to a single layer holding root_.
  void press(int px, int py) {
    if (root_->containsPoint(px, py))
      root_->leftButtonDown(px, py);
    else
      events.push_back({nullptr, 1, px, py});
  }
  void release(int px, int py) {
    // A capture wins over the hit test, so a component that was pressed gets its release wherever
    // the pointer is.
    if (leftCapture)
      leftCapture->leftButtonUp(px, py);
    else if (root_->containsPoint(px, py))
      root_->leftButtonUp(px, py);
    else
      events.push_back({nullptr, 2, px, py});
    // Every release ends the capture, including one that nobody held.
    leftCapture = nullptr;
  }
  void move(int px, int py) {
    // Recorded before any routing, so the screen's entry precedes whatever the components raise.
    events.push_back({nullptr, 0, px, py});
    // While a capture is set, there is no hit test and the hover list is left alone here.
    if (moveCapture) {
      moveCapture->mouseMove(px, py);
      return;
    }
    if (root_->containsPoint(px, py)) {
      root_->mouseMove(px, py);
      return;
    }
    for (int d = 0; d < hoverCount; ++d)
      if (VX_ScreenComponentI* c = hover[d]) {
        // The slot is emptied before the callback, so a call back into this object no longer finds
        // the leaving component.
        hover[d] = nullptr;
        c->pointerLeave();
      }
    hoverCount = 0;
  }
  void type(unsigned code) {
    // A true result from charInput() means the character was taken; without a focus, or on false,
    // it counts as passed on to the screen.
    if (!focus || !focus->charInput(code, 0)) typedThrough.push_back(code);
  }

  // Screen services.
  void setFocus(VX_ScreenI*, VX_ScreenComponentI* c) override {
    // The old holder is told while it is still stored in focus. Setting the same component again
    // tells nobody, and null just takes the focus away.
    if (focus && focus != c) focus->focusLost();
    focus = c;
  }
  // Does not touch hoverCount. The new entry is counted once clearHoverFrom() is called with a
  // greater depth.
  void setHover(VX_ScreenI*, int depth, VX_ScreenComponentI* c) override {
    // Nothing happens for null, for depth 20 and beyond, or when the component already holds the
    // slot, so it is not entered twice.
    if (!c || depth >= kHoverDepths || hover[depth] == c) return;
    if (VX_ScreenComponentI* old = hover[depth]) old->pointerLeave();
    // Stored before pointerEnter(), so that a component destroyed by its own enter event can still
    // be found and removed by forgetComponent(). After the call c may be dead and is not used
    // again.
    hover[depth] = c;
    c->pointerEnter();
  }
  void clearHoverFrom(VX_ScreenI*, int depth) override {
    // Keeps the count within the array: depth 21 becomes 20.
    if (depth > kHoverDepths) depth = kHoverDepths;
    for (int d = depth; d < hoverCount; ++d)
      if (VX_ScreenComponentI* c = hover[d]) {
        hover[d] = nullptr;
        c->pointerLeave();
      }
    // The count can rise as well as fall. After setHover() at depths 0 and 1, a call with depth 2
    // finds nothing to leave and sets the count to 2.
    hoverCount = depth;
  }
  void setLeftCapture(VX_ScreenI*, VX_ScreenComponentI* c) override { leftCapture = c; }
  void setRightCapture(VX_ScreenI*, VX_ScreenComponentI* c) override { rightCapture = c; }
  void setMoveCapture(VX_ScreenI*, VX_ScreenComponentI* c) override { moveCapture = c; }
  VX_ScreenComponentI* getMoveCapture(VX_ScreenI*) override { return moveCapture; }
  void forgetComponent(VX_ScreenI*, VX_ScreenComponentI* c) override {
    forgotten.push_back(c);
    // Clears every borrowed pointer to the component, so no later input is sent to a dead one.
    for (VX_ScreenComponentI** p : {&leftCapture, &rightCapture, &moveCapture, &focus})
      if (*p == c) *p = nullptr;
    if (root_ == c) root_ = nullptr;
    // Closes the gap in the hover list without raising a leave: A, B, C without B becomes A, C
    // with count 2. All slots are scanned, not just the counted ones, so an entry that was only
    // just set is found too.
    int kept = 0;
    for (int d = 0; d < kHoverDepths; ++d)
      if (hover[d] && hover[d] != c) hover[kept++] = hover[d];
    for (int d = kept; d < kHoverDepths; ++d) hover[d] = nullptr;
    hoverCount = kept;
  }
  void componentEvent(VX_ScreenI*, VX_ScreenComponentI* c, int event, int a, int b) override {
    // An event without a handle is dropped, since null would read as the screen's own.
    if (c->handle()) events.push_back({c->handle(), event, a, b});
  }
  void captureMouse(VX_ScreenI*, bool on) override { mouseCaptured = on; }

  // Surfaces: a layer token n has surface n.
  VX_ddSurface* layerSurface(VX_LayerI* l) override {
    // Finds the number by comparing token addresses. count() is used for the surfaces because
    // operator[] would create the missing one instead of giving null.
    for (auto& [n, token] : layerTokens_)
      if (reinterpret_cast<VX_LayerI*>(&token) == l && surfaces_.count(n))
        return reinterpret_cast<VX_ddSurface*>(&surfaces_[n]);
    return nullptr;
  }
  void surfaceSize(VX_ddSurface* s, int* w, int* h) override {
    *w = reinterpret_cast<FakeSurface*>(s)->width;
    *h = reinterpret_cast<FakeSurface*>(s)->height;
  }
  // Pixels look unlike the colours they come from, so a test can tell them apart.
  std::uint32_t mapColor(VX_ddSurface*, std::uint32_t rgb) override { return rgb ^ 0xFF000000u; }
  // Logs edges, where the other calls log a position and a size: a box of 20x30 at 10,5 reads
  // 10,5-30,35. The pixel is already mapped, so black shows as ff000000.
  void fillRect(VX_ddSurface* s, int l, int t, int r, int b, std::uint32_t pixel) override {
    record("fill", s, "%d,%d-%d,%d %08x", l, t, r, b, pixel);
  }
  void shadeRect(VX_ddSurface* s, int x, int y, int w, int h, int level, int mode) override {
    record("shade", s, "%d,%d %dx%d level %d mode %d", x, y, w, h, level, mode);
  }
  void drawText(VX_ddSurface* s, int x, int y, int w, int h, const char* text,
                VX_Implementation* font, std::uint32_t rgb, std::uint32_t, int hAlign, int vAlign,
                int palette, int trimLast) override {
    // The font is logged as 1 or 0, since an address would differ between runs. The colour is the
    // plain rgb, not a mapped pixel, and trimLast appears as the cursor number.
    record("text", s, "'%s' box %d,%d %dx%d font %d rgb %06x align %d,%d palette %d cursor %d",
           text, x, y, w, h, font ? 1 : 0, rgb, hAlign, vAlign, palette, trimLast);
  }
  int bitmapWidth(VX_Implementation* b) override { return static_cast<FakeBitmapI*>(b)->width; }
  int bitmapHeight(VX_Implementation* b) override { return static_cast<FakeBitmapI*>(b)->height; }
  bool bitmapTransparent(VX_Implementation* b) override {
    return static_cast<FakeBitmapI*>(b)->transparent;
  }
  void drawBitmap(VX_Implementation* b, VX_ddSurface* s, int dx, int dy, int sx, int sy, int w,
                  int h, int palette) override {
    record("bitmap", s, "%dx%d at %d,%d src %d,%d %dx%d palette %d", bitmapWidth(b),
           bitmapHeight(b), dx, dy, sx, sy, w, h, palette);
  }
  void drawBitmapTiled(VX_Implementation* b, VX_ddSurface* s, int x, int y, int w, int h, int sx,
                       int sy, int tw, int th, int palette) override {
    record("tiled", s, "%dx%d over %d,%d %dx%d src %d,%d %dx%d palette %d", bitmapWidth(b),
           bitmapHeight(b), x, y, w, h, sx, sy, tw, th, palette);
  }
  void drawBitmapScaled(VX_Implementation* b, VX_ddSurface* s, int dx, int dy, int dw, int dh,
                        int sx, int sy, int sw, int sh, int) override {
    record("scaled", s, "%dx%d onto %d,%d %dx%d src %d,%d %dx%d", bitmapWidth(b), bitmapHeight(b),
           dx, dy, dw, dh, sx, sy, sw, sh);
  }
  // Every character the same width; a font shows printable ASCII and Latin-1.
  int measureText(VX_Implementation* f, const char* text, int n) override {
    auto* font = static_cast<FakeFontI*>(f);
    // Counts characters, not bytes, so a two-byte letter is one glyph wide. For n of 0 or less the
    // font is not read.
    return n <= 0 ? 0 : VX_Utf8Count(text, n) * (font->glyphWidth + font->spacing);
  }
  bool fontCanDraw(VX_Implementation* f, std::uint32_t code) override {
    // Refuses 0x85, which lies between the two ranges, and 0x20AC, which lies above them. Without
    // a font the base class decides.
    return f ? (code >= 32 && code <= 126) || (code >= 160 && code <= 255)
             : VX_WidgetServices::fontCanDraw(f, code);
  }
  int fontHeight(VX_Implementation* f) override { return static_cast<FakeFontI*>(f)->lineHeight; }
  // Appends the text as it comes; line breaks must be part of it.
  void logBlit(const char* line) override { log += line; }

  void playSound(int id) override { sounds.push_back(id); }

  std::vector<Event> events;
  std::vector<std::string> drawn;
  std::vector<int> sounds;
  std::vector<unsigned> typedThrough;
  // Kept for comparison only: the components may be gone.
  std::vector<VX_ScreenComponentI*> forgotten;
  std::string log;
  // Indexed by tree depth, null where nothing is hovered.
  VX_ScreenComponentI* hover[kHoverDepths] = {};
  int hoverCount = 0;
  VX_ScreenComponentI* leftCapture = nullptr;
  VX_ScreenComponentI* rightCapture = nullptr;
  VX_ScreenComponentI* moveCapture = nullptr;
  VX_ScreenComponentI* focus = nullptr;
  bool mouseCaptured = false;

 private:
  template <class... Args>
  void record(const char* what, VX_ddSurface* s, const char* fmt, Args... args) {
    char buffer[256];
    // Cuts the text at 255 characters rather than overrunning the buffer.
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    std::string line = what;
    for (auto& [n, surface] : surfaces_)
      if (reinterpret_cast<VX_ddSurface*>(&surface) == s && n != 0) line += "@" + std::to_string(n);
    drawn.push_back(line + " " + buffer);
  }

  char screenToken_ = 0;
  std::map<int, char> layerTokens_;
  // Surface 0 exists from the start, so drawing on layer 0 needs no preparation.
  std::map<int, FakeSurface> surfaces_{{0, FakeSurface{}}};
  VX_ComponentI* root_ = nullptr;
};

inline VX_ComponentI* body(const VX_Component* c) { return c->componentBody(); }

inline int valueOf(const VX_Component& c, int key) {
  // Comes back unchanged if getValue() writes nothing, so a key without a value does not pass for
  // 0.
  std::int32_t v = -12345;
  c.getValue(key, &v);
  return v;
}

}  // namespace widgets_test
