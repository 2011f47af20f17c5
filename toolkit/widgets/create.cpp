// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/component_p.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/label_p.h"
#include "toolkit/widgets/manager_p.h"
#include "toolkit/widgets/managers.h"
#include "toolkit/widgets/scroll_handle.h"
#include "toolkit/widgets/scroll_handle_p.h"

namespace {

// Handle and body classes are paired here. VX_Create casts to the handle class, so a wrong pairing
// makes it delete the component and return none. An unlisted code such as 7 gives null.
VX_Component* makeKind(int type) {
  switch (type) {
    case VX_TYPE_LABEL: return new VX_Label(new VX_LabelI);
    case VX_TYPE_BBOARD: return new VX_BBoard(new VX_BBoardI);
    case VX_TYPE_ROW_COLUMN: return new VX_RowColumn(new VX_RowColumnI);
    case VX_TYPE_FRAME: return new VX_Frame(new VX_FrameI);
    case VX_TYPE_CLIP_WINDOW: return new VX_ClipWindow(new VX_ClipWindowI);
    case VX_TYPE_LINE_EDIT: return new VX_LineEdit(new VX_LineEditI);
    case VX_TYPE_SCROLL_HANDLE: return new VX_ScrollHandle(new VX_ScrollHandleI);
    case VX_TYPE_ADJUSTMENT_LAYER: return new VX_AdjustmentLayer(new VX_AdjustmentLayerI);
    case VX_TYPE_SCALED_LABEL: return new VX_ScaledLabel(new VX_ScaledLabelI);
    default: return nullptr;
  }
}

// Applies one key/value pair through the setter of the key's kind.
void applyPair(VX_ComponentI* body, int key, std::intptr_t word) {
  switch (key) {
    case VXR_FOREGROUND:
    // A zero word arrives as a null pointer and unsets the colour.
    case VXR_BACKGROUND: body->setColor(key, reinterpret_cast<const std::uint32_t*>(word)); return;
    case VXR_FONT:
      // The list word was stored as a VX_Object pointer by VX_ResourceWord, so it must be read
      // back as exactly that type.
      body->setFont(key, word ? reinterpret_cast<const VX_Object*>(word)->body() : nullptr);
      return;
    case VXR_TEXT: body->setString(key, reinterpret_cast<const char*>(word)); return;
    default: break;
  }
  if (key == VXR_BITMAP || (key >= 36 && key <= 38)) {
    body->setObject(key, word ? reinterpret_cast<const VX_Object*>(word)->body() : nullptr);
  } else if (key == VXR_SOURCE_RECT || (key >= 39 && key <= 41)) {
    body->setPointer(key, reinterpret_cast<const std::int32_t*>(word));
  } else {
    // The word is passed at full width, which the user data keys rely on.
    body->setValue(key, word);
  }
}

// Reads pairs until key 0. In a nested list key 35 is an ordinary integer key.
void readList(VX_ComponentI* body, const VX_ResourceWord* list, bool hasParentHandle, bool nested) {
  // The key is tested before its value is read, so the ending 0 needs no partner. A null list is
  // empty.
  for (; list && list[0].word != 0; list += 2) {
    const int key = static_cast<int>(list[0].word);
    const std::intptr_t word = list[1].word;
    if (key == VXR_X || key == VXR_Y) {
      // Under a parent handle, absolute positions are ignored and placement comes from the
      // relative keys.
      if (hasParentHandle) continue;
      body->setValue(key, word);
      // No parent is set in this case, so the offset simply mirrors the position: VXR_X 40 gives x
      // 40 and relX 40.
      body->setValue(key == VXR_X ? VXR_REL_X : VXR_REL_Y, word);
    } else if (key == VXR_NESTED_LIST && !nested) {
      // Nesting goes one level deep, which bounds the recursion.
      readList(body, reinterpret_cast<const VX_ResourceWord*>(word), hasParentHandle, true);
    } else {
      applyPair(body, key, word);
    }
  }
}

}  // namespace

VX_Component* VX_CreateComponentList(int type, VX_Component* parent, const VX_ResourceWord* list) {
  VX_Component* handle = makeKind(type);
  if (!handle) return nullptr;
  VX_ComponentI* body = handle->componentBody();
  // Only a manager can hold the new component; any other parent counts as one without body.
  VX_ManagerI* parentBody = parent ? dynamic_cast<VX_ManagerI*>(parent->componentBody()) : nullptr;
  // Layer, parent and position must be in place before the list is read: colours are converted for
  // the layer, and relative keys add the parent's origin.
  if (parentBody) {
    body->layer = parentBody->effectiveLayer();
    body->setDepth(parentBody->depth + 1);
    body->parent = parentBody;
    // A new child starts on its parent's origin plus its (zero) offset.
    body->x = parentBody->x + body->relX;
    body->y = parentBody->y + body->relY;
    body->setRoot(parentBody->root);
  } else {
    body->setDepth(0);
    body->setRoot(body);
  }
  // Passes whether a parent handle was given, not whether it is a manager, so absolute positions
  // are skipped under any parent.
  readList(body, list, parent != nullptr, false);
  if (parentBody) parentBody->addChild(body);
  // Runs last, when the resources and the parent link are complete.
  body->initialize();
  return handle;
}
