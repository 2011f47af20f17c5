// SPDX-License-Identifier: GPL-3.0-or-later
// Components: the toolkit's widgets. A component is a handle over a body; trees of them live in
// the layers of a screen. The game configures them through numbered resource keys, handed to
// VX_CreateComponent as a list of key/value words ended by key 0, or set one at a time later.
#pragma once

#include <cstdint>
#include <type_traits>

#include "toolkit/core/object.h"

class VX_ComponentI;
class VX_ManagerI;
class VX_LayerI;

// Resource keys. The kind of a key's value is fixed by its number: 8 and 9 are colours
// (pointer to 0x00RRGGBB or none), 10 and 36 to 38 objects (a bitmap handle), 15 a font handle,
// 18 text, 31 and 39 to 41 rectangles (pointer to x, y, width, height), 35 a nested list;
// every other key takes an integer.
inline constexpr int VXR_X = 1;
inline constexpr int VXR_Y = 2;
inline constexpr int VXR_STACK_ORDER = 3;
inline constexpr int VXR_REL_X = 4;
inline constexpr int VXR_REL_Y = 5;
inline constexpr int VXR_WIDTH = 6;
inline constexpr int VXR_HEIGHT = 7;
inline constexpr int VXR_FOREGROUND = 8;
inline constexpr int VXR_BACKGROUND = 9;
inline constexpr int VXR_BITMAP = 10;
inline constexpr int VXR_BITMAP_X = 11;
inline constexpr int VXR_BITMAP_Y = 12;
inline constexpr int VXR_PALETTE = 13;
inline constexpr int VXR_TILED = 14;
inline constexpr int VXR_FONT = 15;
inline constexpr int VXR_MARGIN_X = 16;
inline constexpr int VXR_MARGIN_Y = 17;
inline constexpr int VXR_TEXT = 18;
inline constexpr int VXR_V_ALIGN = 19;
inline constexpr int VXR_H_ALIGN = 20;
inline constexpr int VXR_ORIENTATION = 21;
inline constexpr int VXR_SPACING = 22;
inline constexpr int VXR_EVENT_ARG_1 = 23;
inline constexpr int VXR_EVENT_ARG_2 = 24;
inline constexpr int VXR_BLINK_TIME = 25;
inline constexpr int VXR_AUX_OBJECT = 26;
inline constexpr int VXR_SHADE_MODE = 27;
inline constexpr int VXR_SHADE_LEVEL = 28;
inline constexpr int VXR_VALUE_COUNT = 29;
inline constexpr int VXR_VALUE = 30;
inline constexpr int VXR_SOURCE_RECT = 31;
inline constexpr int VXR_PAGE_STEP = 32;
inline constexpr int VXR_TEXT_PALETTE = 33;
inline constexpr int VXR_MOVABLE = 34;
inline constexpr int VXR_NESTED_LIST = 35;
inline constexpr int VXR_PRESS_SOUND = 43;
inline constexpr int VXR_RELEASE_SOUND = 44;
inline constexpr int VXR_RIGHT_PRESS_SOUND = 45;
inline constexpr int VXR_RIGHT_RELEASE_SOUND = 46;
inline constexpr int VXR_ENTER_SOUND = 47;
inline constexpr int VXR_LEAVE_SOUND = 48;
inline constexpr int VXR_FLAG_49 = 49;
inline constexpr int VXR_USER_DATA_1 = 50;
inline constexpr int VXR_USER_DATA_2 = 51;

// Values of the alignment and orientation keys.
inline constexpr int VX_ALIGN_LEFT = 0;
inline constexpr int VX_ALIGN_CENTER = 1;
inline constexpr int VX_ALIGN_RIGHT = 2;
inline constexpr int VX_ALIGN_TOP = 3;
inline constexpr int VX_ALIGN_MIDDLE = 4;
inline constexpr int VX_ALIGN_BOTTOM = 5;
inline constexpr int VX_HORIZONTAL = 6;
inline constexpr int VX_VERTICAL = 7;

// Type codes of VX_CreateComponent.
inline constexpr int VX_TYPE_LABEL = 1;
inline constexpr int VX_TYPE_BBOARD = 2;
inline constexpr int VX_TYPE_ROW_COLUMN = 3;
inline constexpr int VX_TYPE_FRAME = 4;
inline constexpr int VX_TYPE_CLIP_WINDOW = 5;
inline constexpr int VX_TYPE_LINE_EDIT = 6;
inline constexpr int VX_TYPE_SCROLL_HANDLE = 8;
inline constexpr int VX_TYPE_ADJUSTMENT_LAYER = 9;
inline constexpr int VX_TYPE_SCALED_LABEL = 10;

// Component events handed to a screen's component callback with (a, b).
inline constexpr int VX_EVENT_MOVE = 0;   // eventArg1, eventArg2
inline constexpr int VX_EVENT_PRESS = 1;  // eventArg1, eventArg2
inline constexpr int VX_EVENT_RELEASE =
    2;  // pointer x, y from a primitive; event args from a manager
inline constexpr int VX_EVENT_RIGHT_PRESS = 3;    // eventArg1, eventArg2
inline constexpr int VX_EVENT_RIGHT_RELEASE = 4;  // eventArg1, eventArg2
inline constexpr int VX_EVENT_ENTER = 5;          // eventArg1, eventArg2
inline constexpr int VX_EVENT_LEAVE = 6;          // eventArg1, eventArg2
inline constexpr int VX_EVENT_VALUE = 7;          // the scroll handle's value, 0

// One word of a resource list: an integer, or a pointer (colour, text, rectangle, handle,
// nested list). Integers and pointers share the word so that a list can mix them freely.
struct VX_ResourceWord {
  std::intptr_t word = 0;

  constexpr VX_ResourceWord() = default;
  template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
  constexpr VX_ResourceWord(T value) : word(static_cast<std::intptr_t>(value)) {}
  constexpr VX_ResourceWord(std::nullptr_t) {}
  template <class T>
  VX_ResourceWord(T* pointer) {
    // Handles travel as VX_Object pointers, whatever kind the caller holds.
    if constexpr (std::is_base_of_v<VX_Object, std::remove_cv_t<T>>)
      word = reinterpret_cast<std::intptr_t>(static_cast<const VX_Object*>(pointer));
    else
      word = reinterpret_cast<std::intptr_t>(pointer);
  }
};

class VX_Component : public VX_Object {
 public:
  explicit VX_Component(VX_ComponentI* body);
  ~VX_Component() override;

  // Values wider than 32 bits (a pointer in keys 50 and 51) travel whole as intptr_t.
  void setValue(int key, std::intptr_t value);
  void setColor(int key, const std::uint32_t* rgb);
  void setObject(int key, const VX_Object* object);
  void setFont(int key, const VX_Object* font);
  void setString(int key, const char* text);
  void setPointer(int key, const std::int32_t* rect);

  // Each clears its output first, so a key the kind does not know reads as 0.
  void getValue(int key, std::int32_t* out) const;
  void getValue(int key, std::intptr_t* out) const;
  void getColor(int key, std::uint32_t* out) const;
  void getObject(int key, VX_Object** out) const;
  void getFont(int key, VX_Object** out) const;
  void getString(int key, const char** out) const;
  void getPointer(int key, std::int32_t out[4]) const;

  void setName(const char* name);
  const char* getName() const;

  // Draws the component (a tree when it is a manager) into its effective layer now.
  void draw();
  // The layer drawing goes to instead of the component's own; a parent sets it on its children
  // before drawing them, the game on a dialog's root to draw it into another screen's layer.
  void setDrawLayer(VX_LayerI* layer);
  // Stores the component's own layer and nothing else: no child hears of it and no colour is
  // converted; colours set afterwards are converted for that layer.
  void assignLayer(VX_LayerI* layer);
  // Whether (x, y), in layer coordinates, lies inside the component.
  bool containsPoint(int x, int y) const;
  // A left press at (x, y) as the screen would deliver it (a text field takes the focus).
  void leftButtonDown(int x, int y);

  // The body as the screen and the kinds see it.
  VX_ComponentI* componentBody() const;
};

class VX_Primitive : public VX_Component {
 public:
  using VX_Component::VX_Component;
};

class VX_Manager : public VX_Component {
 public:
  using VX_Component::VX_Component;
  void addChild(VX_Component* child);
  void removeChild(VX_Component* child);
  // Takes newChild out of this manager first when it is one of its children.
  void replaceChild(VX_Component* oldChild, VX_Component* newChild);
};

// Builds a component of the given type in parent (or without parent) from a resource list of
// key/value words ended by key 0. A parent that is not a manager holds nothing: the component
// is then made as under a parent handle without body. Returns none for an unknown type. The caller
// owns the handle, which has the kind's handle class (VX_Label for type 1 and so on).
VX_Component* VX_CreateComponentList(int type, VX_Component* parent, const VX_ResourceWord* list);

template <class... Words>
VX_Component* VX_CreateComponent(int type, VX_Component* parent, Words... words) {
  // The trailing 0 keeps the reader inside the array when the caller forgot the end key.
  const VX_ResourceWord list[] = {VX_ResourceWord(words)..., VX_ResourceWord(0)};
  return VX_CreateComponentList(type, parent, list);
}

// Typed form: VX_Create<VX_Label>(VX_TYPE_LABEL, parent, ...). None, and nothing left behind,
// when the type code does not make that kind.
template <class Handle, class... Words>
Handle* VX_Create(int type, VX_Component* parent, Words... words) {
  VX_Component* made = VX_CreateComponent(type, parent, words...);
  Handle* typed = dynamic_cast<Handle*>(made);
  if (!typed) delete made;
  return typed;
}
