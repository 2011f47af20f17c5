// SPDX-License-Identifier: GPL-3.0-or-later
// A component meant to hold a native child window of the operating system. The platform layer
// offers no native child windows, so the component takes part in the tree (position, size,
// input, events) but its native window is never made and it draws nothing.
#pragma once

#include <cstdint>

#include "toolkit/widgets/component.h"

// Sees each message of the native window first; returning 0 drops it.
using VX_MessageFilter = long (*)(void* previousProcedure, void* window, unsigned message,
                                  std::uintptr_t wordParam, std::intptr_t longParam);

class VX_Win32 : public VX_Primitive {
 public:
  using VX_Primitive::VX_Primitive;
  void setMessageFilter(VX_MessageFilter filter);
};

// Makes the component in parent (none when the parent handle is none or has no body). The class
// name and title are copied.
VX_Win32* VX_CreateWin32(VX_Component* parent, std::uint32_t exStyle, const char* className,
                         const char* title, std::uint32_t style, int width, int height);
