// SPDX-License-Identifier: GPL-3.0-or-later
// The component body shared by every kind, and the primitive side of input dispatch.
#pragma once

#include <cstdint>

#include "toolkit/display/screen_component.h"
#include "toolkit/widgets/component.h"

class VX_ManagerI;
class VX_ddSurface;

class VX_ComponentI : public VX_ScreenComponentI {
 public:
  // Flag bits.
  static constexpr std::uint32_t kBackgroundSet = 1u << 0;
  static constexpr std::uint32_t kForegroundSet = 1u << 1;
  static constexpr std::uint32_t kTransparent = 1u << 3;
  static constexpr std::uint32_t kFlag49 = 1u << 5;

  // Sound slots, in key order from VXR_PRESS_SOUND.
  enum Sound {
    kPressSound,
    kReleaseSound,
    kRightPressSound,
    kRightReleaseSound,
    kEnterSound,
    kLeaveSound,
    kSoundCount
  };

  VX_ComponentI() = default;
  // Drops this component from its screen's captures, focus, hover list and layers, and from
  // its parent's child list, so that nothing is left pointing at it.
  ~VX_ComponentI() override;

  virtual void initialize() {}
  virtual void draw() = 0;
  virtual void setRoot(VX_ComponentI* root);

  bool containsPoint(int px, int py) const override;
  void leftButtonDown(int x, int y) override;
  void leftButtonUp(int x, int y) override;
  void rightButtonDown(int x, int y) override;
  void rightButtonUp(int x, int y) override;
  void mouseMove(int x, int y) override;
  int charInput(unsigned code, long data) override;
  void focusLost() override;
  void pointerLeave() override;
  void pointerEnter() override;

  virtual void moveBy(int dx, int dy);
  virtual int reservedQuery() { return 1; }
  virtual void setPointer(int key, const std::int32_t* rect);
  virtual void setColor(int key, const std::uint32_t* rgb);
  virtual void setString(int key, const char* text);
  virtual void setFont(int key, VX_Implementation* font);
  virtual void setObject(int key, VX_Implementation* object);
  virtual void setValue(int key, std::intptr_t value);
  virtual void getColor(int key, std::uint32_t* out) const;
  virtual void getString(int key, const char** out) const;
  virtual void getFont(int key, VX_Implementation** out) const;
  virtual void getPointer(int key, std::int32_t out[4]) const;
  virtual void getObject(int key, VX_Implementation** out) const;
  virtual void getValue(int key, std::intptr_t* out) const;
  void setScreen(VX_ScreenI* screen) override;
  virtual int followsParentDrag() { return 1; }
  void moveTo(int x, int y) override;
  virtual void removeAllChildren() {}
  virtual void setDepth(int depth);
  void setLayer(VX_LayerI* layer) override;
  void realizeColors() override;
  void activate(_VX_WindowI* window) override;

  // Stores the layer and nothing else: no child hears of it and no colour is converted.
  void assignLayer(VX_LayerI* to) { layer = to; }
  VX_LayerI* effectiveLayer() const { return drawLayer ? drawLayer : layer; }
  VX_ComponentI* rootBody() const { return root; }

  // The surface of the given layer, or of the effective layer; none when there is nothing to
  // draw into or the component has no area.
  VX_ddSurface* drawingSurface(VX_LayerI* layerUsed = nullptr) const;

  // Fields, in the order every kind shares.
  const char* name = nullptr;
  int depth = 0;
  VX_LayerI* layer = nullptr;
  VX_ScreenI* screen = nullptr;
  VX_ManagerI* parent = nullptr;
  VX_ComponentI* root = this;
  int relX = 0, relY = 0;
  int stackKey = 0;
  int x = 0, y = 0;
  int width = 0, height = 0;
  int movable = 0;
  int eventArg1 = 0, eventArg2 = 0;
  std::intptr_t userData1 = 0, userData2 = 0;
  std::int32_t fillRect[4] = {0, 0, 3000, 3000};
  std::uint32_t backgroundPixel = 0, foregroundPixel = 0;
  std::uint32_t backgroundRGB = 0, foregroundRGB = 0;
  int sounds[kSoundCount] = {};
  VX_LayerI* drawLayer = nullptr;
  std::uint32_t flags = kTransparent;

  // Marks a stretch of dispatch during which a component callback may destroy this body:
  // alive() turns false when it does, and the caller stops touching the body.
  class Guard {
   public:
    explicit Guard(VX_ComponentI* body) : body_(body), next_(body->guards_) {
      body->guards_ = this;
    }
    ~Guard() {
      if (body_) body_->guards_ = next_;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    bool alive() const { return body_ != nullptr; }

   private:
    friend class VX_ComponentI;
    VX_ComponentI* body_;
    Guard* next_;
  };

 protected:
  void playSound(Sound which) const;
  // Raises a component event on this component's screen.
  void raise(int event, int a, int b);
  // Converts a colour for the surface of the component's own layer (not drawLayer).
  bool convertColor(std::uint32_t rgb, std::uint32_t* pixel) const;
  // Kinds with a bitmap: transparent unless the bitmap has no colour key, or no such bitmap is
  // set and a background colour is.
  void deriveTransparency(VX_Implementation* bitmap);
  // Fills the rectangle clipped to the surface; a rectangle outside it fills nothing.
  static void fillClipped(VX_ddSurface* surface, int left, int top, int right, int bottom,
                          std::uint32_t pixel);

 private:
  Guard* guards_ = nullptr;
};

// Primitives: sounds, captures, hover entries and events for the component itself.
class VX_PrimitiveI : public VX_ComponentI {
 public:
  void leftButtonDown(int x, int y) override;
  void leftButtonUp(int x, int y) override;
  void rightButtonDown(int x, int y) override;
  void rightButtonUp(int x, int y) override;
  void mouseMove(int x, int y) override;
};

// Source rectangles (x, y, width, height) fitted into a bitmap of the given size.
void clampSourceRect(std::int32_t rect[4], int bitmapWidth, int bitmapHeight);
