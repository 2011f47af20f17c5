// SPDX-License-Identifier: GPL-3.0-or-later
// The factories for the code above the toolkit: the component a resource list makes, owned by
// the caller. A component belongs to whoever holds it, never to its parent manager, so the
// holder's member order decides when it goes.
#pragma once

#include <memory>

#include "toolkit/widgets/component.h"

// VX_Make<VX_Label>(VX_TYPE_LABEL, parent, ...): none when the type code does not make that kind.
template <class Handle, class... Words>
std::unique_ptr<Handle> VX_Make(int type, VX_Component* parent, Words... words) {
  return std::unique_ptr<Handle>(VX_Create<Handle>(type, parent, words...));
}

// Any kind, as the plain component handle.
template <class... Words>
std::unique_ptr<VX_Component> VX_MakeComponent(int type, VX_Component* parent, Words... words) {
  return std::unique_ptr<VX_Component>(VX_CreateComponent(type, parent, words...));
}
