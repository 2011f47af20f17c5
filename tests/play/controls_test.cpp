// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons, check boxes, sliders and edit boxes in a dialog shown over the play screen, driven
// through the window procedure and read back from the drawn frame.
#include "ui/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/board_fixture.h"
#include "tests/play/game_screen_fixture.h"
#include "toolkit/widgets/component_p.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/label_p.h"
#include "ui/dialog_box.h"

namespace {

using playtest::colourOf;

// The callbacks get no pointer to the fixture, so what they record lives at file scope: a count of
// calls here, and the boxes pressed below. Both outlast a test, so SetUp clears them, and loops
// over cases clear them again before the part they measure. The usual path is to add a control to
// the dialog, show it, send mouse messages, draw a frame and compare pixels with the colours of
// the pictures.
int calls = 0;
void count() { ++calls; }
std::vector<CEditBox*> pressedBoxes;
void editPressed(CEditBox* box) { pressedBoxes.push_back(box); }

// The dialog's place in the frame; controls are placed relative to it.
constexpr int kLeft = 100, kTop = 100;

// Puts a 400 x 300 dialog in slot 6 of the fake shell, over a real play screen. Coordinates in the
// tests are relative to the dialog, and the helpers add kLeft and kTop, so button position (20,
// 20) is frame pixel (120, 120).
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = 0;
    pressedBoxes.clear();
    screen = std::make_unique<CGameScreen>(*world.settings);
    // The shell must know the screen before show() runs, because showScreen hands the screen's
    // layer to the dialog to draw on.
    world.shell.screen = screen.get();
    world.window.setScreen(screen.get());
    dialog = std::make_unique<CDialogBox>(kLeft, kTop, 400, 300);
    // The shell keeps a plain pointer and the fixture keeps ownership. Slot 6 has no special role
    // here; it only has to match the number in show() and lie within the shell's 13 slots.
    world.shell.dialogs[6] = dialog.get();
  }
  void show() { world.shell.showScreen(6); }
  // Input alone changes no pixels that at() can read, so a test calls this before it looks at a
  // picture. The clear removes the previous frame, and the dialog is drawn after the game so that
  // it ends up on top.
  void frame() {
    world.clearFrame();
    screen->update(16, true);
    screen->drawDialog(16, true);
  }
  // Moves, presses and releases at frame positions, given relative to the dialog.
  void moveTo(int x, int y) { world.moveTo(kLeft + x, kTop + y); }
  void press(int x, int y) { world.press(kLeft + x, kTop + y); }
  void release(int x, int y) { world.release(kLeft + x, kTop + y); }
  std::uint32_t at(int x, int y) const { return world.pixel(kLeft + x, kTop + y); }

  // Members are destroyed in reverse order: the dialog and the screen go first, while the world
  // that holds their pictures, fonts and platform still exists. Keep them declared after it.
  boardtest::ConfigFolder config;
  playtest::PlayWorld world;
  std::unique_ptr<CGameScreen> screen;
  std::unique_ptr<CDialogBox> dialog;
};

// Pointer scripts over a 40 x 24 button at (20, 20): I is a point inside it, O one outside.
struct Script {
  const char* name;
  std::string steps;  // m: move, p: press, r: release; each followed by I or O
  bool disabled;
  int clicks;
  int image;  // shown afterwards
};

// A click needs both the press and the release over the button. Leaving in between does not cancel
// it as long as the pointer is back for the release: mIpImOmIrI gives one call, mIpImOrO gives
// none. The picture afterwards depends only on where the pointer ended, 21 over the button and 20
// away from it, unless the button is disabled.
TEST_F(ControlsTest, AButtonClickIsAPressAndAReleaseOverTheButton) {
  const Script scripts[] = {
      {"PressRelease", "mIpIrI", false, 1, 21},
      {"PressDragOutRelease", "mIpImOrO", false, 0, 20},
      {"PressOutInRelease", "mIpImOmIrI", false, 1, 21},
      {"PressElsewhereReleaseOver", "mOpOmIrI", false, 0, 21},
      {"PressOverReleaseElsewhereAfterComingBack", "mIpImOmImOrO", false, 0, 20},
      {"Disabled", "mIpIrI", true, 0, 22},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.name);
    calls = 0;
    // The pictures are normal 20, hover 21 and, after the callback, disabled 22.
    CButton* button = dialog->addButton(20, 20, CPicture{20}, CPicture{21}, &count, CPicture{22});
    show();
    if (s.disabled) button->setEnabled(false);
    // Steps are read as pairs, the action at i and the place at i + 1, so the bound keeps both
    // characters inside the string.
    for (std::size_t i = 0; i + 1 < s.steps.size(); i += 2) {
      const bool inside = s.steps[i + 1] == 'I';
      // The outside point (200, 200) is still within the 400 x 300 dialog, so the dialog keeps
      // receiving the messages.
      const int x = inside ? 30 : 200, y = inside ? 30 : 200;
      switch (s.steps[i]) {
        case 'm': moveTo(x, y); break;
        case 'p': press(x, y); break;
        case 'r': release(x, y); break;
      }
    }
    EXPECT_EQ(calls, s.clicks);
    frame();
    EXPECT_EQ(at(20, 20), colourOf(s.image));
    // The opposite corner: 20 + 40 - 1 = 59 and 20 + 24 - 1 = 43. Matching both corners shows the
    // picture at its full size and in its place.
    EXPECT_EQ(at(59, 43), colourOf(s.image));
    moveTo(200, 200);
    button->setEnabled(false);  // out of the way of the next script's button
    // Earlier buttons stay in the dialog, so each is moved past the right end of the 640 pixel
    // wide frame, where it can neither cover the next button nor take its presses.
    button->label()->setValue(VXR_X, 700);
  }
}

TEST_F(ControlsTest, ADisabledButtonKeepsItsDisabledImageUntilEnabled) {
  CButton* button = dialog->addButton(20, 20, CPicture{20}, CPicture{21}, &count, CPicture{22});
  // Added without a disabled picture, so once disabled it leaves the dialog's filling, picture 8,
  // visible in its place.
  CButton* bare = dialog->addButton(100, 20, CPicture{23}, CPicture{24}, &count);
  show();
  button->setEnabled(false);
  bare->setEnabled(false);
  moveTo(30, 30);
  frame();
  EXPECT_EQ(at(20, 20), colourOf(22)) << "the pointer entered";
  EXPECT_EQ(at(100, 20), colourOf(8))
      << "a button without a disabled image shows nothing over the dialog";
  moveTo(200, 200);
  frame();
  EXPECT_EQ(at(20, 20), colourOf(22)) << "the pointer left";
  moveTo(30, 30);
  // The pointer came back while the button was still disabled, and no mouse message follows. The
  // hover picture must therefore appear without a new enter event.
  button->setEnabled(true);
  frame();
  EXPECT_EQ(at(20, 20), colourOf(21)) << "enabled under the pointer: the hover image";
}

// The third picture decides the state as well as the look. A disabled button given -1 becomes
// enabled and shows its normal picture 23, while a real index keeps it disabled and shows that
// picture, 25, at once.
TEST_F(ControlsTest, SetImagesReplacesTheLookAndMinusOneEnables) {
  struct Case {
    const char* name;
    int disabledId;
    bool enabledAfter;
    int image;
  };
  const Case cases[] = {
      {"MinusOneEnables", -1, true, 23},
      {"NewDisabledImage", 25, false, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CButton* button = dialog->addButton(20, 20, CPicture{20}, CPicture{21}, &count, CPicture{22});
    show();
    button->setEnabled(false);
    button->setImages(CPicture{23}, CPicture{24}, CPicture{c.disabledId});
    EXPECT_EQ(button->isEnabled(), c.enabledAfter);
    frame();
    EXPECT_EQ(at(20, 20), colourOf(c.image));
    calls = 0;
    // The pointer enters only now, so the frame above showed the button without hover. The click
    // then checks that the button behaves as isEnabled() says.
    moveTo(30, 30);
    press(30, 30);
    release(30, 30);
    EXPECT_EQ(calls, c.enabledAfter ? 1 : 0);
    moveTo(200, 200);
    button->label()->setValue(VXR_X, 700);
  }
}

// The callback runs once for every press that began on the box, even if the release lands
// elsewhere, so a caller must read isChecked() and not assume a change. Released inside, an
// unchecked box ends on 28, checked and hovered; released outside, it stays unchecked and shows
// 26.
TEST_F(ControlsTest, ACheckBoxTogglesOnlyOnAReleaseOverItButAlwaysCallsBack) {
  struct Case {
    const char* name;
    bool startChecked;
    bool releaseInside;
    bool checkedAfter;
    int image;
  };
  // Images: 26 unchecked, 27 unchecked hover, 28 checked hover, 29 checked.
  const Case cases[] = {
      {"ReleasedInside", false, true, true, 28},
      {"ReleasedInsideWhenChecked", true, true, false, 27},
      {"ReleasedOutside", false, false, false, 26},
      {"ReleasedOutsideWhenChecked", true, false, true, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCheckBox* box =
        dialog->addCheckBox(20, 20, CPicture{26}, CPicture{27}, CPicture{28}, CPicture{29}, &count);
    show();
    box->setChecked(c.startChecked);
    // Reset after setChecked, so that only the press and release are counted.
    calls = 0;
    moveTo(30, 30);
    press(30, 30);
    if (!c.releaseInside) moveTo(200, 200);
    release(c.releaseInside ? 30 : 200, c.releaseInside ? 30 : 200);
    EXPECT_EQ(box->isChecked(), c.checkedAfter);
    EXPECT_EQ(calls, 1);
    frame();
    EXPECT_EQ(at(20, 20), colourOf(c.image));
    moveTo(200, 200);
    // Sets the opposite state with the pointer away, so the box must show one of its two plain
    // pictures: 26 if it had ended checked, 29 otherwise.
    box->setChecked(!c.checkedAfter);
    frame();
    EXPECT_EQ(at(20, 20), colourOf(c.checkedAfter ? 26 : 29)) << "setChecked shows the plain image";
    box->label()->setValue(VXR_X, 700);
  }
}

// The knob's left edge is at the value, which leaves 124 - 24 = 100 positions, 0 to 99. setValue
// ignores a number outside that range, while a drag beyond the end is held at the last value.
TEST_F(ControlsTest, AnAdjustBarOf124WithA24KnobHoldsTheValues0To99) {
  // Knob 40 (24 x 20), its hover look 41, track 42 and fill 43 (124 x 20), at (20, 60).
  CAdjustBar* bar = dialog->addAdjustBar(20, 60, CPicture{40}, CPicture{41}, CPicture{42},
                                         CPicture{43}, false, &count, nullptr);
  show();
  calls = 0;
  bar->setValue(100);
  EXPECT_EQ(calls, 0) << "out of range: nothing happens";
  bar->setValue(-1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(bar->getValue(), 0);
  bar->setValue(99);
  EXPECT_EQ(bar->getValue(), 99);
  EXPECT_EQ(calls, 1) << "setting a value runs the value callback";
  frame();
  // The knob sits at the value; the fill runs to the knob's middle, under it.
  int fill = 0;
  // Reads the bar's bottom row, y 60 + 20 - 1 = 79. The fill is 12 + 99 = 111 wide, but the knob
  // covers it from offset 99 on, so 99 columns remain visible.
  for (int x = 20; x < 144; ++x) fill += at(x, 79) == colourOf(43);
  EXPECT_EQ(fill, 99) << "the fill shows up to the knob";
  EXPECT_EQ(bar->fillLabel()->componentBody()->width, 12 + 99);
  EXPECT_EQ(at(20 + 99, 70), colourOf(40)) << "the knob's left edge";
  EXPECT_EQ(at(20 + 122, 70), colourOf(40)) << "its right edge";
  EXPECT_EQ(at(20 + 123, 70), colourOf(42)) << "the track's last column";
  EXPECT_EQ(at(20 + 124, 70), colourOf(8)) << "the dialog beyond the track";

  bar->setValue(10);
  frame();
  // At value 10 the knob covers offsets 10 to 33 and the fill ends at 21, beneath it. Offset 46 is
  // therefore bare track.
  EXPECT_EQ(at(20 + 12 + 10 + 24, 70), colourOf(42)) << "the track beyond the knob";
  EXPECT_EQ(at(20 + 9, 70), colourOf(43)) << "the fill left of the knob";

  // Dragging the knob past the track's end gives the last value.
  moveTo(20 + 10 + 5, 65);
  // Grabs the knob 5 pixels from its left edge; the move to 380 then goes far past the track,
  // which ends at 143.
  press(20 + 10 + 5, 65);
  moveTo(380, 65);
  frame();
  release(380, 65);
  EXPECT_EQ(bar->getValue(), 99);
}

TEST_F(ControlsTest, AnAdjustBarsKnobLightsUpUnderThePointerAndReportsReleases) {
  // Static so that the lambda below can use it without a capture. It is set to zero separately
  // because a static is initialised only once, even if the test is repeated in one process.
  static int releases = 0;
  releases = 0;
  CAdjustBar* bar = dialog->addAdjustBar(20, 60, CPicture{40}, CPicture{41}, CPicture{42},
                                         CPicture{43}, false, nullptr, [] { ++releases; });
  show();
  bar->setValue(50);
  moveTo(20 + 50 + 5, 65);
  frame();
  EXPECT_EQ(at(20 + 50, 60), colourOf(41));
  press(20 + 50 + 5, 65);
  release(20 + 50 + 5, 65);
  EXPECT_EQ(releases, 1);
  moveTo(300, 250);
  frame();
  // The knob is still at 50: a press and release without a move between them leaves the value
  // alone.
  EXPECT_EQ(at(20 + 50, 60), colourOf(40));
}

TEST_F(ControlsTest, EditBoxesLimitTheirTextByLengthOrByWidth) {
  struct Case {
    const char* name;
    // Greatest number of characters, or -1 to let only the width of the field limit the text.
    int maxLength;
    std::string typed;
    // With digits 5 pixels wide, twenty take 100 of the 104 pixels and a twenty-first would need
    // 105, so ten of the thirty typed are dropped. A backspace makes room again: 123, then 12,
    // then 124.
    std::string kept;
  };
  // The field is 120 wide with margins of 6: texts up to 120 - 16 = 104 pixels, twenty digits
  // of the test font.
  const Case cases[] = {
      {"MaximumLength3", 3, "1234", "123"},
      {"MaximumLengthAndBackspace", 3, "123\b4", "124"},
      {"LimitedByItsWidth", -1, std::string(30, '7'), std::string(20, '7')},
      {"OnlyPrintableCharacters", -1, "1\t2\x7f", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEditBox* box =
        dialog->addEditBox(20, 120, CPicture{44}, CFontRole::Text, c.maxLength, &editPressed);
    show();
    pressedBoxes.clear();
    moveTo(30, 130);
    press(30, 130);
    release(30, 130);
    EXPECT_EQ(pressedBoxes, std::vector<CEditBox*>{box}) << "a press on the field calls back";
    // Typed characters go to the focused box, so without focus the checks below would mean
    // nothing.
    ASSERT_TRUE(box->isFocused());
    world.type(c.typed);
    char text[256];
    box->getText(text);
    EXPECT_EQ(std::string(text), c.kept);
    // Gives up the focus so that the next case's text does not land in this box.
    box->setFocused(false);
    EXPECT_FALSE(box->isFocused());
    box->edit()->setValue(VXR_X, 700);
  }
}

TEST_F(ControlsTest, EditBoxFocusTextAndBlink) {
  CEditBox* box = dialog->addEditBox(20, 120, CPicture{44}, CFontRole::Field, -1, &editPressed);
  show();
  box->setFocused(true);
  EXPECT_TRUE(box->isFocused());
  EXPECT_EQ(pressedBoxes, std::vector<CEditBox*>{box}) << "focusing acts as a press";
  box->setText("123456");
  // Room for three characters and the terminating zero, so 123456 is returned as 123.
  char small[4];
  box->getText(small, sizeof small);
  EXPECT_STREQ(small, "123") << "cut to the caller's buffer";

  auto* body = static_cast<VX_LineEditI*>(box->edit()->componentBody());
  const int phase = body->cursorPhase;
  // The elapsed times add up: 499 is just short of the 500 ms interval, and 2 more make 501, which
  // flips the cursor.
  box->updateBlink(499);
  EXPECT_EQ(body->cursorPhase, phase);
  box->updateBlink(2);
  EXPECT_NE(body->cursorPhase, phase) << "flips once 500 ms have passed";
  box->updateBlink(400);
  // Without this reset the two steps of 400 would add up to at least 800 and flip the cursor back
  // to its first phase.
  box->resetBlink();
  box->updateBlink(400);
  EXPECT_NE(body->cursorPhase, phase) << "a key press restarted the interval";
  frame();
  EXPECT_EQ(at(20, 120), colourOf(44)) << "the field's background";
}

// Needs no dialog or play world, only a label carrying a control. Sending events 0 to 8 with
// different arguments shows which handler each number reaches and which arguments it gets.
TEST(ControlDispatch, EventsReachTheControlNamedByTheComponent) {
  class Recorder : public CControl {
   public:
    void onEnter() override { log += "enter "; }
    void onLeave() override { log += "leave "; }
    void onPress(int a, int b) override {
      log += "press" + std::to_string(a) + "," + std::to_string(b) + " ";
    }
    void onRelease(int x, int y) override {
      log += "release" + std::to_string(x) + "," + std::to_string(y) + " ";
    }
    void onValueChanged(int v) override { log += "value" + std::to_string(v) + " "; }
    std::string log;
  };
  Recorder control;
  // The control travels as the label's user data, stored as a CControl pointer. It is declared
  // before the label and so outlives it.
  std::unique_ptr<VX_Component> label(VX_CreateComponent(VX_TYPE_LABEL, nullptr, VXR_USER_DATA_2,
                                                         static_cast<CControl*>(&control)));
  std::unique_ptr<VX_Component> plain(VX_CreateComponent(VX_TYPE_LABEL, nullptr));
  for (int event = 0; event <= 8; ++event)
    controlDispatch(label.get(), event, event * 10, event + 1);
  // Event 1 is a press with (10, 2), 2 a release with (20, 3), 3 enter, 4 leave, and 7 a value
  // change that passes only its first argument, 70. Events 0, 5, 6 and 8 leave no trace.
  EXPECT_EQ(control.log, "press10,2 release20,3 enter leave value70 ");
  controlDispatch(plain.get(), 1, 0, 0);  // no control: nothing
  controlDispatch(nullptr, 1, 0, 0);
  EXPECT_EQ(control.log, "press10,2 release20,3 enter leave value70 ");
}

}  // namespace
