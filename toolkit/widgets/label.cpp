// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/label.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/core/utf8.h"
#include "toolkit/display/widget_services.h"
#include "toolkit/widgets/label_p.h"

// Stores the keyed properties of labels, line edits and scaled labels, draws them, and edits the
// line edit's text. Setting a bitmap or source rectangle resizes a label; drawInto() then paints
// colour, bitmap and text in that order. In a line edit, charInput() changes the text and
// cursorPhase, and draw() copies cursorPhase to cursorShown, which the shared label drawing reads.
// The handle methods at the end reach the body through bodyOf() and do nothing, or return false,
// when there is none.
void VX_LabelI::fitToBitmap() {
  if (!bitmap) return;
  VX_WidgetServices& services = widgetServices();
  if (hasSourceRect) {
    clampSourceRect(sourceRect, services.bitmapWidth(bitmap), services.bitmapHeight(bitmap));
    width = sourceRect[2];
    height = sourceRect[3];
  } else {
    width = services.bitmapWidth(bitmap);
    height = services.bitmapHeight(bitmap);
  }
}

// Setting the current bitmap again is ignored, so the size is not recomputed. A null object
// removes the bitmap but keeps the last width and height, because fitToBitmap() returns early.
void VX_LabelI::setObject(int key, VX_Implementation* object) {
  if (key != VXR_BITMAP || object == bitmap) return;
  bitmap = object;
  deriveTransparency(bitmap);
  fitToBitmap();
}

void VX_LabelI::setColor(int key, const std::uint32_t* rgb) {
  VX_PrimitiveI::setColor(key, rgb);
  if (key == VXR_BACKGROUND) deriveTransparency(bitmap);
}

// The rectangle may arrive before the bitmap: it is stored as given, and the setObject() that
// brings the bitmap fits it.
void VX_LabelI::setPointer(int key, const std::int32_t* rect) {
  if (key != VXR_SOURCE_RECT || !rect) return;
  std::copy(rect, rect + 4, sourceRect);
  hasSourceRect = true;
  fitToBitmap();
}

void VX_LabelI::setFont(int key, VX_Implementation* newFont) {
  if (key == VXR_FONT) font = newFont;
}

void VX_LabelI::setString(int key, const char* newText) {
  if (key == VXR_TEXT) text.assign(newText);
}

void VX_LabelI::setValue(int key, std::intptr_t value) {
  const int v = static_cast<int>(value);
  switch (key) {
    case VXR_PALETTE: palette = v; return;
    case VXR_MARGIN_X: marginX = v; return;
    case VXR_MARGIN_Y: marginY = v; return;
    case VXR_V_ALIGN: vAlign = v; return;
    case VXR_H_ALIGN: hAlign = v; return;
    case VXR_TEXT_PALETTE: textPalette = v; return;
    default: VX_PrimitiveI::setValue(key, value);
  }
}

void VX_LabelI::getObject(int key, VX_Implementation** out) const {
  *out = key == VXR_BITMAP ? bitmap : nullptr;
}

void VX_LabelI::getPointer(int key, std::int32_t out[4]) const {
  if (key == VXR_SOURCE_RECT && hasSourceRect)
    std::copy(sourceRect, sourceRect + 4, out);
  else
    std::fill(out, out + 4, 0);
}

void VX_LabelI::getFont(int key, VX_Implementation** out) const {
  *out = key == VXR_FONT ? font : nullptr;
}

void VX_LabelI::getString(int key, const char** out) const {
  *out = key == VXR_TEXT ? text.c_str() : nullptr;
}

void VX_LabelI::getValue(int key, std::intptr_t* out) const {
  switch (key) {
    case VXR_PALETTE: *out = palette; return;
    case VXR_MARGIN_X: *out = marginX; return;
    case VXR_MARGIN_Y: *out = marginY; return;
    case VXR_V_ALIGN: *out = vAlign; return;
    case VXR_H_ALIGN: *out = hAlign; return;
    case VXR_TEXT_PALETTE: *out = textPalette; return;
    default: VX_PrimitiveI::getValue(key, out);
  }
}

namespace {
// Halves rounded towards minus infinity, as the text placement does.
int floorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
}  // namespace

// cursorShown is read as it stands, so a line edit drawn through here without draw() shows the
// cursor state of its last draw().
void VX_LabelI::drawInto(VX_LayerI* layerUsed) {
  VX_ddSurface* surface = drawingSurface(layerUsed);
  if (!surface) return;
  VX_WidgetServices& services = widgetServices();
  if (flags & kBackgroundSet) fillClipped(surface, x, y, x + width, y + height, backgroundPixel);
  if (bitmap) {
    if (hasSourceRect)
      services.drawBitmap(bitmap, surface, x, y, sourceRect[0], sourceRect[1], sourceRect[2],
                          sourceRect[3], palette);
    else
      services.drawBitmap(bitmap, surface, x, y, 0, 0, width, height, palette);
  }
  // Text needs room left between the margins. With width 101 the half is 50: a margin of 50 draws
  // no text, while 49 leaves 101 - 98 = 3 pixels.
  if (marginX >= floorHalf(width) || marginY >= floorHalf(height)) return;
  if (text.length() == 0 && !cursorShown) return;
  services.drawText(surface, x + marginX, y + marginY, width - 2 * marginX, height - 2 * marginY,
                    text.c_str(), font, foregroundRGB, foregroundPixel, hAlign, vAlign, textPalette,
                    cursorShown);
}

void VX_LineEditI::draw() {
  cursorShown = cursorPhase != 0;
  VX_LabelI::draw();
  // The flash shades the finished label, so it has to follow the label's own drawing.
  if (!flashing) return;
  if (VX_ddSurface* surface = drawingSurface())
    widgetServices().shadeRect(surface, x, y, width, height, 400, 1);
}

void VX_LineEditI::leftButtonDown(int px, int py) {
  if (!focused && screen) {
    widgetServices().setFocus(screen, this);
    focused = 1;
  }
  VX_LabelI::leftButtonDown(px, py);
}

void VX_LineEditI::focusLost() {
  focused = 0;
  cursorPhase = 0;
}

void VX_LineEditI::removeLastCharacter() {
  // The byte count is taken once, before the text shrinks: a two-byte character takes two
  // removeLast() calls.
  for (int n = VX_Utf8LastBytes(text.c_str(), text.length()); n > 0; --n) text.removeLast();
}

int VX_LineEditI::charInput(unsigned code, long) {
  // Typing restarts the blink with the cursor visible, but only in a focused edit.
  cursorPhase = focused;
  if (code == 8) {
    removeLastCharacter();
    return 1;
  }
  char bytes[4];
  const int n = VX_Utf8Encode(code, bytes);
  // These refusals leave refusedFull alone, because they are not for lack of room.
  if (code < 32 || n == 0 || !widgetServices().fontCanDraw(font, code)) return 0;
  // The length is tested before the character is added, the bytes with it included. With maxBytes
  // 10 and 9 bytes held, a one-byte character fits and a two-byte one is refused.
  const bool fits = (maxLength == -1 || VX_Utf8Count(text.c_str(), text.length()) < maxLength) &&
                    (maxBytes == -1 || text.length() + n <= maxBytes);
  if (fits) {
    for (int i = 0; i < n; ++i) text.appendChar(bytes[i]);
  } else {
    refusedFull = true;
  }
  // With a maximum length the character also goes on to the screen's character callback.
  if (maxLength != -1) return 0;
  // The width is known only once the character is in the text, so it is added, measured and taken
  // back if too wide. With width 100 and marginX 5 the room is 86: a measure of 86 stays, 87 goes.
  if (fits && font) {
    const int used = widgetServices().measureText(font, text.c_str(), text.length());
    if (width - (2 * marginX + 4) < used) {
      removeLastCharacter();
      refusedFull = true;
    }
  }
  return 1;
}

void VX_LineEditI::setObject(int key, VX_Implementation* object) {
  if (key == VXR_AUX_OBJECT)
    auxObject = object;
  else
    VX_LabelI::setObject(key, object);
}

void VX_LineEditI::setValue(int key, std::intptr_t value) {
  if (key == VXR_BLINK_TIME)
    blinkTime = static_cast<int>(value);
  else
    VX_LabelI::setValue(key, value);
}

void VX_LineEditI::getObject(int key, VX_Implementation** out) const {
  if (key == VXR_AUX_OBJECT)
    *out = auxObject;
  else
    VX_LabelI::getObject(key, out);
}

void VX_LineEditI::getValue(int key, std::intptr_t* out) const {
  if (key == VXR_BLINK_TIME)
    *out = blinkTime;
  else
    VX_LabelI::getValue(key, out);
}

void VX_ScaledLabelI::draw() {
  VX_WidgetServices& services = widgetServices();
  char line[96];
  std::snprintf(line, sizeof line, "VX_ScaledLabel::draw - width=%d, height=%d\n", width, height);
  services.logBlit(line);
  VX_ddSurface* surface = drawingSurface();
  if (!surface || !bitmap) return;
  services.drawBitmapScaled(bitmap, surface, x, y, width, height, 0, 0,
                            services.bitmapWidth(bitmap), services.bitmapHeight(bitmap), 0);
}

// Unlike a label, the scaled label keeps its width and height here; draw() stretches the bitmap to
// them.
void VX_ScaledLabelI::setObject(int key, VX_Implementation* object) {
  if (key == VXR_BITMAP) bitmap = object;
}

void VX_ScaledLabelI::getObject(int key, VX_Implementation** out) const {
  *out = key == VXR_BITMAP ? bitmap : nullptr;
}

void VX_Label::drawInto(VX_LayerI* layer) {
  if (VX_LabelI* b = bodyOf<VX_LabelI>(this)) b->drawInto(layer);
}

// Every negative limit becomes -1, the one value charInput() takes as unlimited. A limit of 0
// refuses every new character, and text already longer than a new limit is not cut.
void VX_LineEdit::setMaxLength(int maxLength) {
  if (VX_LineEditI* b = bodyOf<VX_LineEditI>(this)) b->maxLength = maxLength < 0 ? -1 : maxLength;
}

void VX_LineEdit::setMaxBytes(int maxBytes) {
  if (VX_LineEditI* b = bodyOf<VX_LineEditI>(this)) b->maxBytes = maxBytes < 0 ? -1 : maxBytes;
}

bool VX_LineEdit::takeFullRefusal() {
  VX_LineEditI* b = bodyOf<VX_LineEditI>(this);
  if (!b || !b->refusedFull) return false;
  b->refusedFull = false;
  return true;
}

bool VX_LineEdit::typeCharacter(unsigned code) {
  VX_LineEditI* b = bodyOf<VX_LineEditI>(this);
  if (!b) return false;
  const auto before = b->text.length();
  b->charInput(code, 0);
  // charInput()'s result says whether the character goes on to the screen, not whether it was
  // accepted, so the text length decides. A character added and then removed for width leaves the
  // length equal and counts as refused.
  return code == 8 || b->text.length() != before;
}

void VX_LineEdit::setFlash(bool on) {
  if (VX_LineEditI* b = bodyOf<VX_LineEditI>(this)) b->flashing = on;
}

void VX_LineEdit::toggleCursor() {
  if (VX_LineEditI* b = bodyOf<VX_LineEditI>(this)) b->toggleCursor();
}

bool VX_LineEdit::isFocused() const {
  VX_LineEditI* b = bodyOf<VX_LineEditI>(this);
  return b && b->focused;
}

// Sets the body's flag only: the screen's focus and cursorPhase stay as they are.
void VX_LineEdit::setFocused(bool focused) {
  if (VX_LineEditI* b = bodyOf<VX_LineEditI>(this)) b->focused = focused ? 1 : 0;
}
