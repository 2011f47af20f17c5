// SPDX-License-Identifier: GPL-3.0-or-later
// A knob that the user drags or pages along a track; its position maps to a value from 0 to
// count - 1, reported as component event 7.
#pragma once

#include "toolkit/widgets/component.h"

class VX_ScrollHandle : public VX_Primitive {
 public:
  using VX_Primitive::VX_Primitive;
};
