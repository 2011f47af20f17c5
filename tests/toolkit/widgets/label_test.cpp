// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/widgets/fake_services.h"
#include "toolkit/widgets/label_p.h"

namespace widgets_test {
namespace {

// Builds a component without a parent and owns it. The words are a creation list of keys and
// values; callers give no closing 0, unlike with VX_CreateComponentList.
template <class Handle = VX_Component, class... Words>
std::unique_ptr<Handle> make(int type, Words... words) {
  return std::unique_ptr<Handle>(VX_Create<Handle>(type, nullptr, words...));
}

using Lines = std::vector<std::string>;

class LabelTest : public ::testing::Test {
 protected:
  // The layer is set first because colours are mapped for a surface, and the surface is found
  // through the layer. The record is cleared just before draw(), so it holds the lines of this one
  // drawing.
  void drawOnLayer(VX_Component& c) {
    body(&c)->setLayer(services.layer(0));
    body(&c)->realizeColors();
    services.drawn.clear();
    body(&c)->draw();
  }
  FakeServices services;
  // The 40 by 20 size is what the expected strings and widths in these tests are worked out from.
  FakeBitmap strip{40, 20};
};

struct SizeCase {
  const char* name;
  // Keys and values in the order they are applied, without the closing 0.
  std::vector<VX_ResourceWord> list;
  int width, height;
  std::string drawn;
};

TEST_F(LabelTest, SizeFollowsBitmapAndSourceRectangle) {
  // Given as x, y, width, height, and passed by address in the lists below.
  const std::int32_t strip16[4] = {10, 0, 16, 20};
  // Reaches past the 40 by 20 bitmap. From (30, 5) only 40 - 30 = 10 by 20 - 5 = 15 pixels are
  // left, which is the size expected.
  const std::int32_t tooWide[4] = {30, 5, 50, 50};
  const SizeCase cases[] = {
      {"whole bitmap", {VXR_BITMAP, &strip}, 40, 20, "bitmap 40x20 at 0,0 src 0,0 40x20 palette 0"},
      {"source rectangle after the bitmap",
       {VXR_BITMAP, &strip, VXR_SOURCE_RECT, strip16},
       16,
       20,
       "bitmap 40x20 at 0,0 src 10,0 16x20 palette 0"},
      {"source rectangle before the bitmap is clamped when it comes",
       {VXR_SOURCE_RECT, tooWide, VXR_BITMAP, &strip},
       10,
       15,
       "bitmap 40x20 at 0,0 src 30,5 10x15 palette 0"},
      {"a width set afterwards shows the bitmap's left part",
       {VXR_BITMAP, &strip, VXR_WIDTH, 25, VXR_PALETTE, 3},
       25,
       20,
       "bitmap 40x20 at 0,0 src 0,0 25x20 palette 3"},
      {"a size set before the bitmap is replaced",
       {VXR_WIDTH, 5, VXR_HEIGHT, 5, VXR_BITMAP, &strip},
       40,
       20,
       "bitmap 40x20 at 0,0 src 0,0 40x20 palette 0"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because the case is const and the list still needs its end.
    std::vector<VX_ResourceWord> list = c.list;
    // The 0 stands where the next key would be and ends the list.
    list.push_back(0);
    std::unique_ptr<VX_Component> label(
        VX_CreateComponentList(VX_TYPE_LABEL, nullptr, list.data()));
    EXPECT_EQ(valueOf(*label, VXR_WIDTH), c.width);
    EXPECT_EQ(valueOf(*label, VXR_HEIGHT), c.height);
    drawOnLayer(*label);
    EXPECT_EQ(services.drawn, Lines{c.drawn});
  }
}

TEST_F(LabelTest, ValueZeroRemovesTheBitmap) {
  auto label = make(VX_TYPE_LABEL, VXR_BITMAP, &strip);
  label->setValue(VXR_BITMAP, 0);
  // Starts out non-null, so a null afterwards proves that getObject() wrote it.
  VX_Object* out = &strip;
  label->getObject(VXR_BITMAP, &out);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(valueOf(*label, VXR_WIDTH), 40) << "the size stays";
  drawOnLayer(*label);
  EXPECT_TRUE(services.drawn.empty());
}

TEST_F(LabelTest, SettingTheSameBitmapKeepsASetSize) {
  auto label = make(VX_TYPE_LABEL, VXR_BITMAP, &strip, VXR_WIDTH, 12);
  // A different bitmap would bring its own width; the 12 that stays shows that setting the same
  // one again changes nothing.
  label->setObject(VXR_BITMAP, &strip);
  EXPECT_EQ(valueOf(*label, VXR_WIDTH), 12);
}

struct TextCase {
  const char* name;
  int marginX, marginY;
  Lines drawn;
};

// Each margin counts on both sides. Margins 3 and 6 in a 20x30 box at 10,5 leave 20 - 6 = 14 by 30
// - 12 = 18 at 13,11. A margin of 10 across or 15 down leaves 0, and the text is skipped while
// background and bitmap are still drawn, in that order.
TEST_F(LabelTest, TextGoesIntoTheBoxInsideTheMargins) {
  const std::uint32_t black = 0x000000, white = 0xFFFFFF;
  const TextCase cases[] = {
      {"no margins",
       0,
       0,
       {"fill 10,5-30,35 ff000000", "bitmap 40x20 at 10,5 src 0,0 20x30 palette 0",
        "text 'Hi' box 10,5 20x30 font 0 rgb ffffff align 2,5 palette 4 cursor 0"}},
      {"margins inset the box",
       3,
       6,
       {"fill 10,5-30,35 ff000000", "bitmap 40x20 at 10,5 src 0,0 20x30 palette 0",
        "text 'Hi' box 13,11 14x18 font 0 rgb ffffff align 2,5 palette 4 cursor 0"}},
      {"margin of half the width: no text",
       10,
       0,
       {"fill 10,5-30,35 ff000000", "bitmap 40x20 at 10,5 src 0,0 20x30 palette 0"}},
      {"margin of half the height: no text",
       0,
       15,
       {"fill 10,5-30,35 ff000000", "bitmap 40x20 at 10,5 src 0,0 20x30 palette 0"}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Width and height must follow the bitmap in the list, because a bitmap set later would
    // replace them with 40 and 20.
    auto label =
        make(VX_TYPE_LABEL, VXR_X, 10, VXR_Y, 5, VXR_BITMAP, &strip, VXR_WIDTH, 20, VXR_HEIGHT, 30,
             VXR_BACKGROUND, &black, VXR_FOREGROUND, &white, VXR_TEXT, "Hi", VXR_H_ALIGN, 2,
             VXR_V_ALIGN, 5, VXR_TEXT_PALETTE, 4, VXR_MARGIN_X, c.marginX, VXR_MARGIN_Y, c.marginY);
    drawOnLayer(*label);
    EXPECT_EQ(services.drawn, c.drawn);
  }
}

TEST_F(LabelTest, TextWithAFontAndDefaults) {
  // Declared before the label, so it outlives the label that uses it.
  FakeFont font;
  auto label = make(VX_TYPE_LABEL, VXR_WIDTH, 100, VXR_HEIGHT, 20, VXR_FONT, &font, VXR_TEXT, "ok");
  drawOnLayer(*label);
  // Shows the defaults: black text, alignment 1,4, palette 0, and no fill line as no background
  // was given.
  EXPECT_EQ(services.drawn,
            Lines{"text 'ok' box 0,0 100x20 font 1 rgb 000000 align 1,4 palette 0 cursor 0"});
  VX_Object* out = nullptr;
  label->getFont(VXR_FONT, &out);
  EXPECT_EQ(out, &font);
  // A null string takes the text away, which leaves the label with nothing to draw.
  label->setString(VXR_TEXT, nullptr);
  drawOnLayer(*label);
  EXPECT_TRUE(services.drawn.empty()) << "no text, no bitmap, no colour: nothing";
}

TEST_F(LabelTest, DrawIntoAnotherLayer) {
  // Called for its side effect: it creates surface 1, without which layer 1 would have none.
  services.surface(1);
  auto label = make<VX_Label>(VX_TYPE_LABEL, VXR_BITMAP, &strip);
  body(label.get())->setLayer(services.layer(0));
  label->drawInto(services.layer(1));
  // The single line marked @1 shows that nothing went to the label's own layer 0.
  EXPECT_EQ(services.drawn, Lines{"bitmap@1 40x20 at 0,0 src 0,0 40x20 palette 0"});
}

struct TypingCase {
  const char* name;
  // -1 means no limit.
  int maxLength;
  bool font;
  std::string typed;  // '\b' is backspace
  std::string text;
  std::string through;  // characters the line edit handed back to the screen
};

// With a maximum length, printable characters are handed on to the screen whether kept or not. For
// "abcd\bef" and 3, d is refused, backspace removes c, e fits and f is refused, which gives "abe"
// and passes on "abcdef". The maximum also switches off the width limit: 12 glyphs need 96 pixels
// and are kept in 84.
TEST_F(LabelTest, LineEditTyping) {
  // 100 pixels wide with margin 6 leaves 84 pixels: ten glyphs of 8.
  const TypingCase cases[] = {
      {"printable characters", -1, false, "ab c~", "ab c~", ""},
      {"backspace removes the last one", -1, false, "abc\b\bd", "ad", ""},
      {"backspace on an empty text", -1, false, "\ba", "a", ""},
      {"control and wide characters go on", -1, false, "a\tb\rc\x1b\x7f\xe9", "abc",
       "\t\r\x1b\x7f\xe9"},
      {"maximum length three", 3, false, "abcd\bef", "abe", "abcdef"},
      {"font width limit", -1, true, "0123456789AB", "0123456789", ""},
      {"font and maximum length: the length alone limits", 12, true, "0123456789AB", "0123456789AB",
       "0123456789AB"},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFont font;
    auto edit = make<VX_LineEdit>(VX_TYPE_LINE_EDIT, VXR_WIDTH, 100, VXR_HEIGHT, 20, VXR_MARGIN_X,
                                  6, VXR_FONT, c.font ? &font : nullptr);
    edit->setMaxLength(c.maxLength);
    services.attach(*edit);
    // Gives the focus directly, with no press, so nothing but typing is tested.
    services.setFocus(services.screen(), body(edit.get()));
    // The services object is shared by all cases, so each starts with an empty list.
    services.typedThrough.clear();
    // The cast keeps '\xe9' at 233; where char is signed it would otherwise turn into a huge code.
    for (char ch : c.typed) services.type(static_cast<unsigned char>(ch));
    const char* text = nullptr;
    edit->getString(VXR_TEXT, &text);
    EXPECT_STREQ(text, c.text.c_str());
    std::string through;
    for (unsigned code : services.typedThrough) through.push_back(static_cast<char>(code));
    EXPECT_EQ(through, c.through);
  }
}

// Two kinds of refusal differ here. A character the font cannot show goes on to the screen and
// does not count as full. One that lacks room, in bytes or in width, is swallowed and sets the
// flag. With 5 bytes, "Str" takes 3 and 0xDF takes 2, so the 'a' finds none left.
TEST_F(LabelTest, LineEditTakesWhatItsFontShowsAsUtf8) {
  // 100 pixels wide with margin 6 leaves 84 pixels: ten glyphs of 8.
  const struct {
    const char* name;
    // Counted in UTF-8 bytes, not characters; -1 means no limit.
    int maxBytes;
    std::vector<unsigned> typed;  // code points; 8 is backspace
    std::string text;
    std::vector<unsigned> through;
    // Whether takeFullRefusal() reports that a character was refused for lack of room.
    bool full;
  } cases[] = {
      {"Latin-1 letters are kept as UTF-8", -1, {'Z', 'o', 0xEB}, "Zo\xc3\xab", {}, false},
      {"backspace removes a whole character", -1, {'Z', 'o', 0xEB, 8}, "Zo", {}, false},
      {"what the font cannot show is refused and goes on",
       -1,
       {'N', 0x20AC, 0x85, 'o'},
       "No",
       {0x20AC, 0x85},
       false},
      {"a character the bytes left cannot hold is refused whole",
       5,
       {'S', 't', 'r', 0xDF, 'a'},
       "Str\xc3\x9f",
       {},
       true},
      {"the width refuses the eleventh character",
       -1,
       {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA},
       "\xc3\x80\xc3\x81\xc3\x82\xc3\x83\xc3\x84\xc3\x85\xc3\x86\xc3\x87\xc3\x88\xc3\x89",
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFont font;
    auto edit = make<VX_LineEdit>(VX_TYPE_LINE_EDIT, VXR_WIDTH, 100, VXR_HEIGHT, 20, VXR_MARGIN_X,
                                  6, VXR_FONT, &font);
    edit->setMaxBytes(c.maxBytes);
    services.attach(*edit);
    services.setFocus(services.screen(), body(edit.get()));
    services.typedThrough.clear();
    for (unsigned code : c.typed) services.type(code);
    const char* text = nullptr;
    edit->getString(VXR_TEXT, &text);
    EXPECT_EQ(std::string(text), c.text);
    EXPECT_EQ(services.typedThrough, c.through);
    // Reading the flag also resets it, so the order of these two checks matters.
    EXPECT_EQ(edit->takeFullRefusal(), c.full);
    EXPECT_FALSE(edit->takeFullRefusal()) << "the refusal is told once";
  }
}

TEST_F(LabelTest, AFlashingLineEditIsDrawnBrightened) {
  auto edit =
      make<VX_LineEdit>(VX_TYPE_LINE_EDIT, VXR_X, 3, VXR_Y, 4, VXR_WIDTH, 100, VXR_HEIGHT, 20);
  edit->setFlash(true);
  drawOnLayer(*edit);
  ASSERT_FALSE(services.drawn.empty());
  // The shade must be the last line, over the whole box, so that it brightens what was drawn
  // before it.
  EXPECT_NE(services.drawn.back().find("3,4 100x20 level 400 mode 1"), std::string::npos)
      << services.drawn.back();
  edit->setFlash(false);
  drawOnLayer(*edit);
  // Other drawing is allowed once the flash is off; only the shade must be gone.
  for (const std::string& line : services.drawn)
    EXPECT_EQ(line.find("shade"), std::string::npos) << line;
}

TEST_F(LabelTest, LineEditCursor) {
  auto edit = make<VX_LineEdit>(VX_TYPE_LINE_EDIT, VXR_WIDTH, 100, VXR_HEIGHT, 20);
  // The text record ends in "cursor N", which is 8 characters long, so the tail of the last line
  // tells the cursor state. "none" means that nothing was drawn at all, as happens for an empty
  // field without a cursor.
  auto cursorOf = [&] {
    drawOnLayer(*edit);
    return services.drawn.empty() ? std::string("none")
                                  : services.drawn.back().substr(services.drawn.back().size() - 8);
  };
  // Toggled before the focus is given, to show that the cursor depends on both.
  edit->toggleCursor();
  EXPECT_EQ(cursorOf(), "none") << "an unfocused line edit shows no cursor";
  edit->setFocused(true);
  edit->toggleCursor();
  EXPECT_EQ(cursorOf(), "cursor 1") << "an empty focused field still shows its cursor";
  edit->toggleCursor();
  EXPECT_EQ(cursorOf(), "none");
  // The last toggle had turned the cursor off, so it is the typing that brings it back.
  body(edit.get())->charInput('x', 0);
  EXPECT_EQ(cursorOf(), "cursor 1") << "typing shows the cursor at once";
  body(edit.get())->focusLost();
  EXPECT_FALSE(edit->isFocused());
  // The typed 'x' is still drawn, so the result is a text line with cursor 0 and not "none".
  EXPECT_EQ(cursorOf(), "cursor 0");
}

TEST_F(LabelTest, LineEditKeepsItsOwnKeys) {
  auto edit = make(VX_TYPE_LINE_EDIT, VXR_AUX_OBJECT, 77);
  // The blink time is not in the creation list, so 600 is the default.
  EXPECT_EQ(valueOf(*edit, VXR_BLINK_TIME), 600);
  // Preset to a real object, so that the null below must come from getObject().
  VX_Object* aux = &strip;
  edit->getObject(VXR_AUX_OBJECT, &aux);
  EXPECT_EQ(aux, nullptr) << "key 26 in a creation list is an integer with no effect";
  // Set through setObject(), the same key does hold an object.
  edit->setObject(VXR_AUX_OBJECT, &strip);
  edit->getObject(VXR_AUX_OBJECT, &aux);
  EXPECT_EQ(aux, &strip);
}

TEST_F(LabelTest, ScaledLabelStretchesTheWholeBitmap) {
  // The size comes before the bitmap and yet stays 200 by 100, where a plain label would take the
  // bitmap's 40 by 20.
  auto scaled = make(VX_TYPE_SCALED_LABEL, VXR_X, 5, VXR_Y, 6, VXR_WIDTH, 200, VXR_HEIGHT, 100,
                     VXR_BITMAP, &strip);
  drawOnLayer(*scaled);
  EXPECT_EQ(services.drawn, Lines{"scaled 40x20 onto 5,6 200x100 src 0,0 40x20"});
  // The scaled label also reports its size through logBlit(), which the fake collects in log.
  EXPECT_NE(services.log.find("VX_ScaledLabel::draw - width=200, height=100\n"), std::string::npos);
}

}  // namespace
}  // namespace widgets_test
