// SPDX-License-Identifier: GPL-3.0-or-later
// The manager kinds: components that hold other components.
#pragma once

#include "toolkit/widgets/component.h"

class VX_LayerI;

// Any number of children, wherever they were put; may draw a bitmap or colour background.
class VX_BBoard : public VX_Manager {
 public:
  using VX_Manager::VX_Manager;
  // Draws the board and all its children into that layer's surface now.
  void drawInto(VX_LayerI* layer);
};

// Lines its children up in a row or a column when one is added, and sizes itself around them.
class VX_RowColumn : public VX_Manager {
 public:
  using VX_Manager::VX_Manager;
};

// One child over a background.
class VX_Frame : public VX_Manager {
 public:
  using VX_Manager::VX_Manager;
};

// One child over a background, drawn into the clip window's layer.
class VX_ClipWindow : public VX_Manager {
 public:
  using VX_Manager::VX_Manager;
};

// One child, then its area brightened (shade mode 1) or darkened (2).
class VX_AdjustmentLayer : public VX_Manager {
 public:
  using VX_Manager::VX_Manager;
};
