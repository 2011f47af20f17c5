// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "toolkit/widgets/component_p.h"
#include "toolkit/widgets/win32.h"

class VX_Win32I : public VX_PrimitiveI {
 public:
  void draw() override;
  // Remembers the window; no native window can be made on this platform.
  void activate(_VX_WindowI* window) override;

  std::uint32_t exStyle = 0;
  std::string className;
  std::string title;
  std::uint32_t style = 0;
  _VX_WindowI* window = nullptr;
  void* nativeWindow = nullptr;  // stays none
  VX_MessageFilter messageFilter = nullptr;
};
