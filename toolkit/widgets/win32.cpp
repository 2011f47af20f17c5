// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/win32.h"

#include <cstdio>

#include "toolkit/display/widget_services.h"
#include "toolkit/widgets/manager_p.h"
#include "toolkit/widgets/win32_p.h"

// Creates the component's body and handle and links them into a manager's tree; activation then
// only records the window and logs the geometry, since nativeWindow stays null.
void VX_Win32I::activate(_VX_WindowI* newWindow) {
  if (!newWindow || nativeWindow) return;
  window = newWindow;
  char line[160];
  std::snprintf(line, sizeof line,
                "VX_Win32I::activate - X,Y = %d,%d;  offsetX,Y = %d,%d; width,height=%d,%d\n", x, y,
                relX, relY, width, height);
  widgetServices().logBlit(line);
}

void VX_Win32I::draw() {
  if (width == 0 || height == 0) return;
  widgetServices().logBlit("VX_Win32I::draw\n");
  // Without a native window there is nothing to copy back into the layer surface.
}

void VX_Win32::setMessageFilter(VX_MessageFilter filter) {
  // The filter is only stored; a handle without a body ignores the call.
  if (VX_Win32I* b = bodyOf<VX_Win32I>(this)) b->messageFilter = filter;
}

VX_Win32* VX_CreateWin32(VX_Component* parent, std::uint32_t exStyle, const char* className,
                         const char* title, std::uint32_t style, int width, int height) {
  // A parent that isn't a manager is refused too, before anything is allocated.
  VX_ManagerI* parentBody = parent ? dynamic_cast<VX_ManagerI*>(parent->componentBody()) : nullptr;
  if (!parentBody) return nullptr;
  auto* body = new VX_Win32I;
  auto* handle = new VX_Win32(body);
  body->exStyle = exStyle;
  // A std::string can't be built from a null pointer, so null becomes empty text.
  body->className = className ? className : "";
  body->title = title ? title : "";
  body->style = style;
  body->width = width;
  body->height = height;
  body->layer = parentBody->effectiveLayer();
  body->setDepth(parentBody->depth + 1);
  body->parent = parentBody;
  body->setRoot(parentBody->root);
  // Layer, depth, parent and root are set before the child joins the manager, and initialize runs
  // once it is linked.
  parentBody->addChild(body);
  body->initialize();
  return handle;
}
