// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/scroll_handle.h"

#include <algorithm>

#include "toolkit/display/widget_services.h"
#include "toolkit/widgets/scroll_handle_p.h"

// Keeps a knob's pixel position and its value in step while the knob is set from code, dragged or
// paged. Setters for bitmap, source rectangle and size refresh travel, the largest position, from
// the knob's extent along the axis; position and value are then derived from each other through
// travel and count. A press on the knob takes the mouse capture that mouseMove tests and
// leftButtonUp gives back, while a press beside it moves one page. Handlers of the value event may
// destroy the handle, so code that continues after an event holds a Guard.
int VX_ScrollHandleI::knobAlong() const {
  if (hasSourceRect) return horizontal() ? sourceRect[2] : sourceRect[3];
  if (!knob) return 0;
  VX_WidgetServices& services = widgetServices();
  return horizontal() ? services.bitmapWidth(knob) : services.bitmapHeight(knob);
}

// A source rectangle holds x, y, width, height, so the extent across is its height for a
// horizontal handle and its width for a vertical one.
int VX_ScrollHandleI::knobAcross() const {
  if (hasSourceRect) return horizontal() ? sourceRect[3] : sourceRect[2];
  if (!knob) return 0;
  VX_WidgetServices& services = widgetServices();
  return horizontal() ? services.bitmapHeight(knob) : services.bitmapWidth(knob);
}

void VX_ScrollHandleI::updateTravel() {
  // Position runs from 0 to travel inclusive: a track of 100 with a knob of 20 gives 79. A knob as
  // long as the track makes this negative, so users test for travel > 0 or clamp with max(travel,
  // 0).
  travel = (horizontal() ? width : height) - knobAlong() - 1;
}

void VX_ScrollHandleI::fitAcross() {
  if (horizontal())
    height = knobAcross();
  else
    width = knobAcross();
}

void VX_ScrollHandleI::valueFromPosition() {
  // Multiplies before dividing to keep precision: with count 100 and travel 79, position 40 gives
  // 40 * 99 / 79 = 50, and position 79 gives 99. Without travel the value stays as it was.
  if (travel > 0) value = position * (count - 1) / travel;
}

void VX_ScrollHandleI::setObject(int key, VX_Implementation* object) {
  if (key != VXR_BITMAP) return;
  knob = object;
  updateTravel();
  if (knob || hasSourceRect) fitAcross();
}

void VX_ScrollHandleI::setPointer(int key, const std::int32_t* rect) {
  if (key != VXR_SOURCE_RECT || !rect) return;
  std::copy(rect, rect + 4, sourceRect);
  hasSourceRect = true;
  if (knob) {
    VX_WidgetServices& services = widgetServices();
    // Must come before updateTravel and fitAcross, which take the knob's extent from this
    // rectangle.
    clampSourceRect(sourceRect, services.bitmapWidth(knob), services.bitmapHeight(knob));
  }
  updateTravel();
  fitAcross();
}

void VX_ScrollHandleI::setValue(int key, std::intptr_t wide) {
  const int v = static_cast<int>(wide);
  switch (key) {
    case VXR_PALETTE: palette = v; return;
    case VXR_ORIENTATION:
      if (v == VX_HORIZONTAL || v == VX_VERTICAL) axis = v;
      return;
    case VXR_VALUE_COUNT:
      count = v;
      // The knob stays where it is and its value is rescaled to the new count, without raising an
      // event.
      if (travel > 0) value = (count - 1) * position / travel;
      return;
    case VXR_VALUE:
      // Values outside 0 to count - 1 are ignored without an event; an accepted one raises the
      // event even when it equals the current value.
      if (v < 0 || v >= count) return;
      value = v;
      // A handle whose knob has no room to travel keeps its knob at the start.
      if (count >= 2) position = std::max(0, v * travel / (count - 1));
      raise(VX_EVENT_VALUE, value, 0);
      return;
    case VXR_PAGE_STEP:
      if (v > 0 && v < 2000) pageStep = v;
      return;
    default: break;
  }
  // The base stores the new geometry first, because updateTravel reads width and height.
  VX_PrimitiveI::setValue(key, wide);
  const bool alongKey = horizontal() ? (key == VXR_X || key == VXR_REL_X || key == VXR_WIDTH)
                                     : (key == VXR_Y || key == VXR_REL_Y || key == VXR_HEIGHT);
  if (alongKey && knob) updateTravel();
}

void VX_ScrollHandleI::getObject(int key, VX_Implementation** out) const {
  *out = key == VXR_BITMAP ? knob : nullptr;
}

void VX_ScrollHandleI::getPointer(int key, std::int32_t out[4]) const {
  if (key == VXR_SOURCE_RECT && hasSourceRect)
    std::copy(sourceRect, sourceRect + 4, out);
  else
    std::fill(out, out + 4, 0);
}

void VX_ScrollHandleI::getValue(int key, std::intptr_t* out) const {
  switch (key) {
    case VXR_PALETTE: *out = palette; return;
    case VXR_ORIENTATION: *out = axis; return;
    case VXR_VALUE_COUNT: *out = count; return;
    case VXR_VALUE: *out = value; return;
    case VXR_PAGE_STEP: *out = pageStep; return;
    default: VX_PrimitiveI::getValue(key, out);
  }
}

void VX_ScrollHandleI::draw() {
  VX_ddSurface* surface = drawingSurface();
  if (!surface || !knob) return;
  const std::int32_t none[4] = {0, 0, 0, 0};
  const std::int32_t* src = hasSourceRect ? sourceRect : none;
  const int kx = horizontal() ? x + position : x;
  const int ky = horizontal() ? y : y + position;
  widgetServices().drawBitmap(knob, surface, kx, ky, src[0], src[1], src[2], src[3], palette);
}

void VX_ScrollHandleI::leftButtonDown(int px, int py) {
  if (knob) {
    const int p = horizontal() ? px : py;
    const int s = horizontal() ? x : y;
    const int t = s + position;
    // The grab area is the knob as drawn, its source rectangle when it has one.
    if (t <= p && p < t + knobAlong()) {
      if (screen) {
        widgetServices().setMoveCapture(screen, this);
        widgetServices().captureMouse(screen, true);
      }
      // The distance from the knob's start to the pointer, kept so the knob doesn't jump when
      // dragged. With x 10 and position 40, a press at 55 stores 5; moving to 60 gives position 60
      // - 5 - 10 = 45.
      grabOffset = p - position - s;
      grabbing = 1;
    } else {
      pageDirection = p < t ? -1 : 1;
      pageTargetX = px;
      pageTargetY = py;
      Guard guard(this);
      pageOnce();
      if (!guard.alive()) return;
    }
  }
  VX_PrimitiveI::leftButtonDown(px, py);
}

void VX_ScrollHandleI::pageOnce() {
  int step = pageStep;
  if (count > 0 && height / count > step) step = height / count;
  int e = position + step * pageDirection;
  const int s = horizontal() ? x : y;
  const int target = horizontal() ? pageTargetX : pageTargetY;
  const int k = knobAlong();
  // One step at most, and never past the pressed point.
  if (pageDirection < 0) {
    // Going back, the knob's far edge stops at the pressed point: start 0, knob 5, position 20,
    // step 10 and target 17 give e = 10, corrected to 12.
    if (!(target < s + e + k)) e = target - s - k;
  } else {
    if (!(s + e < target)) e = target - s;
  }
  e = std::clamp(e, 0, std::max(travel, 0));
  if (e != position) {
    position = e;
    valueFromPosition();
  }
  // Comes last because a handler may destroy the handle; no member is touched afterwards.
  raise(VX_EVENT_VALUE, value, 0);
}

void VX_ScrollHandleI::mouseMove(int px, int py) {
  if (!screen || widgetServices().getMoveCapture(screen) != this) {
    VX_PrimitiveI::mouseMove(px, py);
    return;
  }
  // A pointer left of or above the window, while the mouse is captured, counts as 0.
  const int coordinate = std::max(horizontal() ? px : py, 0);
  const int s = horizontal() ? x : y;
  const int c = std::clamp(coordinate - grabOffset - s, 0, std::max(travel, 0));
  if (c != position) {
    position = c;
    valueFromPosition();
  }
  Guard guard(this);
  VX_PrimitiveI::mouseMove(px, py);
  if (!guard.alive()) return;
  raise(VX_EVENT_VALUE, value, 0);
}

void VX_ScrollHandleI::leftButtonUp(int px, int py) {
  if (grabbing) {
    if (screen) {
      // Both captures are released before the base handles the release. A press that only paged
      // never set grabbing, so it skips this.
      widgetServices().setMoveCapture(screen, nullptr);
      widgetServices().captureMouse(screen, false);
    }
    grabbing = 0;
  }
  VX_PrimitiveI::leftButtonUp(px, py);
}
