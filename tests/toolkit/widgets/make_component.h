// SPDX-License-Identifier: GPL-3.0-or-later
// Widgets made for a test and destroyed with it.
#pragma once

#include <memory>

#include "toolkit/widgets/component.h"

namespace widgets_test {

template <class Handle = VX_Component, class... Words>
std::unique_ptr<Handle> make(int type, VX_Component* parent, Words... words) {
  return std::unique_ptr<Handle>(VX_Create<Handle>(type, parent, words...));
}

}  // namespace widgets_test
