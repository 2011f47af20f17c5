// SPDX-License-Identifier: GPL-3.0-or-later
// Screens: pages of the user interface made of numbered layers, each with at most one root
// component. A screen routes the window's input to the components of its layers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "toolkit/core/object.h"
#include "toolkit/display/platform_bodies.h"
#include "toolkit/display/screen_component.h"

class VX_ScreenI;
class VX_LayerI;
class VX_ddSurface;
class VX_Window;

// (component handle or none, event, a, b).
using VX_ComponentEventFunction = std::function<void(VX_Object*, int, int, int)>;
// (key code, key data): the platform's message parameters, unchanged. A function with its
// context, so that a screen's keys reach the object that handles them.
using VX_KeyCallback = std::function<void(unsigned code, long data)>;
using VX_ScreenCallback = void (*)(VX_ScreenI* screen);

class VX_Screen : public VX_Object {
 public:
  // A screen for the window: the game passes its game window.
  explicit VX_Screen(VX_Window& window);
  // With a root component that becomes the component of layer 0.
  template <class Component>
  VX_Screen(Component* root, _VX_WindowI* window)
      : VX_Screen(window, root ? bodyOf<VX_ScreenComponentI>(root) : nullptr) {}
  VX_Screen(std::nullptr_t, _VX_WindowI* window) : VX_Screen(window, nullptr) {}
  ~VX_Screen() override;
  VX_Screen(VX_Screen&&) = default;
  VX_Screen& operator=(VX_Screen&&) = default;

  // The first layer numbered n takes the component; nothing without a component or layer.
  template <class Component>
  void setLayerComponent(Component* component, unsigned n) {
    if (component) setLayerComponentBody(bodyOf<VX_ScreenComponentI>(component), n);
  }
  void setLayerComponent(std::nullptr_t, unsigned) {}
  VX_LayerI* addLayer(unsigned n);
  // callback(component handle or none, event, a, b); the handle arrives as the component type
  // the callback names.
  template <class Component>
  void setComponentCallback(void (*callback)(Component*, int, int, int)) {
    if (!callback) return setComponentEventFunction(nullptr);
    setComponentEventFunction([callback](VX_Object* handle, int event, int a, int b) {
      callback(static_cast<Component*>(handle), event, a, b);
    });
  }
  void setComponentCallback(std::nullptr_t) { setComponentEventFunction(nullptr); }
  void setComponentEventFunction(VX_ComponentEventFunction callback);
  void setKeyUpCallback(VX_KeyCallback callback);
  void setKeyDownCallback(VX_KeyCallback callback);
  void setCharCallback(VX_KeyCallback callback);
  void setEnterCallback(VX_ScreenCallback callback);
  void setLeaveCallback(VX_ScreenCallback callback);

  // The highest layer, where the game draws what lies over every component.
  VX_LayerI* getTopLayer() const;
  VX_ScreenI* screenBody() const;

 protected:
  VX_Screen(_VX_WindowI* window, VX_ScreenComponentI* root);

 private:
  void setLayerComponentBody(VX_ScreenComponentI* component, unsigned n);
};

// Whether Alt, Shift or Control is held down now.
bool VX_IsAltDown();
bool VX_IsShiftDown();
bool VX_IsControlDown();
// The surface a layer composes into (none without a layer).
VX_ddSurface* VX_GetLayerSurface(const VX_LayerI* layer);
// The last pointer position a screen saw.
void VX_GetScreenMousePosition(const VX_ScreenI* screen, int& x, int& y);
