// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse and keyboard input travelling through a tree: captures, hover entries, sounds, events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/toolkit/widgets/fake_services.h"
#include "tests/toolkit/widgets/make_component.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/manager_p.h"
#include "toolkit/widgets/managers.h"

namespace widgets_test {
namespace {

// A board at (0, 0) of 200 by 100 with a button label at (20, 20) of 40 by 20.
class DispatchTest : public ::testing::Test {
 protected:
  // The board comes first because the button takes it as its parent. All argument and sound
  // numbers differ, so a value in an expected list points to one component and one action: 70 and
  // 71 are the board's, 10 and 11 the button's.
  void SetUp() override {
    board = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 200, VXR_HEIGHT, 100, VXR_EVENT_ARG_1, 70,
                 VXR_EVENT_ARG_2, 71, VXR_ENTER_SOUND, 7, VXR_PRESS_SOUND, 8);
    button = make(VX_TYPE_LABEL, board.get(), VXR_REL_X, 20, VXR_REL_Y, 20, VXR_WIDTH, 40,
                  VXR_HEIGHT, 20, VXR_EVENT_ARG_1, 10, VXR_EVENT_ARG_2, 11, VXR_PRESS_SOUND, 1,
                  VXR_RELEASE_SOUND, 2, VXR_RIGHT_PRESS_SOUND, 3, VXR_RIGHT_RELEASE_SOUND, 4,
                  VXR_ENTER_SOUND, 5, VXR_LEAVE_SOUND, 6);
    services.attach(*board);
  }

  // Events raised by components, without the screen's own.
  std::vector<Event> componentEvents() const {
    std::vector<Event> out;
    // A null handle marks what FakeServices records for the screen itself: every move, and a press
    // or release that hits nothing.
    for (const Event& e : services.events)
      if (e.handle) out.push_back(e);
    return out;
  }

  // Declared first, so destroyed last: the button, then the board, go away while the fake services
  // are still installed.
  FakeServices services;
  std::unique_ptr<VX_Component> board, button;
};

TEST_F(DispatchTest, ReleaseAfterMovingOffStillReachesThePressedPrimitive) {
  services.press(30, 25);
  services.move(150, 80);
  // Drops what the press and the move recorded, so the checks below see the release alone.
  services.events.clear();
  services.sounds.clear();
  services.release(150, 80);
  // The point (150, 80) is outside the button, which spans x 20 to 60 and y 20 to 40; the release
  // reaches it through leftCapture. The event carries the pointer position, not the arguments 10
  // and 11.
  EXPECT_EQ(componentEvents(), (std::vector<Event>{{button.get(), 2, 150, 80}}));
  EXPECT_EQ(services.sounds, std::vector<int>{2});
  EXPECT_EQ(services.leftCapture, nullptr);
}

TEST_F(DispatchTest, PressAndReleaseEvents) {
  struct Case {
    const char* name;
    int x, y;
    std::vector<Event> press, release;
    std::vector<int> sounds;
  } const cases[] = {
      {"on the primitive",
       30,
       25,
       {{button.get(), 1, 10, 11}},
       {{button.get(), 2, 30, 25}},
       {1, 2}},
      {"on the manager's empty area: event args, no sounds",
       150,
       80,
       {{board.get(), 1, 70, 71}},
       {{board.get(), 2, 70, 71}},
       {}},
  };
  // The two rows differ in what a release carries. The button presses with its arguments 10, 11
  // but releases with the pointer at 30, 25, while the board gives 70, 71 both times.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.events.clear();
    services.sounds.clear();
    services.press(c.x, c.y);
    EXPECT_EQ(componentEvents(), c.press);
    // Only the events are cleared here; the sounds add up over press and release, which is why the
    // button's row expects 1 and then 2.
    services.events.clear();
    services.release(c.x, c.y);
    EXPECT_EQ(componentEvents(), c.release);
    // The board was created with press sound 8, so its empty list shows that the sound is held
    // back and not merely unset.
    EXPECT_EQ(services.sounds, c.sounds);
  }
}

TEST_F(DispatchTest, RightButtonCarriesEventArgs) {
  // The fake routes only left-button and move input, so the right button goes straight to the
  // bodies, without a hit test.
  body(button.get())->rightButtonDown(30, 25);
  EXPECT_EQ(services.rightCapture, body(button.get()));
  // The release at (90, 90) is off the button and still reports 10 and 11: unlike the left
  // release, it never carries the position.
  body(button.get())->rightButtonUp(90, 90);
  body(board.get())->rightButtonDown(150, 80);
  body(board.get())->rightButtonUp(150, 80);
  EXPECT_EQ(componentEvents(), (std::vector<Event>{{button.get(), 3, 10, 11},
                                                   {button.get(), 4, 10, 11},
                                                   {board.get(), 3, 70, 71},
                                                   {board.get(), 4, 70, 71}}));
  EXPECT_EQ(services.sounds, (std::vector<int>{3, 4}));
}

TEST_F(DispatchTest, LeavingAChildForItsParentsEmptyArea) {
  services.move(30, 25);
  // Entering runs from the root inwards, board at depth 0 and then button at depth 1, and the move
  // event 0 comes last, from the button alone.
  EXPECT_EQ(componentEvents(),
            (std::vector<Event>{
                {board.get(), 5, 70, 71}, {button.get(), 5, 10, 11}, {button.get(), 0, 10, 11}}));
  EXPECT_EQ(services.sounds, (std::vector<int>{7, 5}));
  EXPECT_EQ(services.hoverCount, 2);

  services.events.clear();
  services.sounds.clear();
  services.move(150, 80);
  // Only the button's entry at depth 1 is dropped. The board raises neither a new enter nor a move
  // event of its own.
  EXPECT_EQ(componentEvents(), (std::vector<Event>{{button.get(), 6, 10, 11}}))
      << "the board keeps its hover entry and is not entered again";
  EXPECT_EQ(services.sounds, std::vector<int>{6});
  EXPECT_EQ(services.hover[0], body(board.get()));
  EXPECT_EQ(services.hoverCount, 1);

  services.events.clear();
  // This point misses the 200 by 100 board, so FakeServices::move empties the hover list itself
  // and the board gets its leave.
  services.move(500, 400);
  EXPECT_EQ(componentEvents(), (std::vector<Event>{{board.get(), 6, 70, 71}}));
}

TEST_F(DispatchTest, ScreenSeesEveryMoveFirst) {
  services.move(30, 25);
  ASSERT_FALSE(services.events.empty());
  // Reads the raw list, since componentEvents() would filter out the screen's entry with its null
  // handle.
  EXPECT_EQ(services.events.front(), (Event{nullptr, 0, 30, 25}));
}

TEST(DispatchDepthTest, NoEnterOrLeaveAtDepthTwentyAndBelow) {
  FakeServices services;
  // Boards nested to depth 20, each 100 by 100 at (0, 0), with a label at depth 21.
  std::vector<std::unique_ptr<VX_Component>> chain;
  // Each component carries its depth d as first event argument, 100 + d as enter sound and 200 + d
  // as leave sound, so every record tells which depth it came from.
  chain.push_back(make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 100, VXR_HEIGHT, 100, VXR_EVENT_ARG_1, 0,
                       VXR_ENTER_SOUND, 100, VXR_LEAVE_SOUND, 200));
  for (int d = 1; d <= 21; ++d)
    chain.push_back(make(d == 21 ? VX_TYPE_LABEL : VX_TYPE_BBOARD, chain.back().get(), VXR_WIDTH,
                         100, VXR_HEIGHT, 100, VXR_EVENT_ARG_1, d, VXR_ENTER_SOUND, 100 + d,
                         VXR_LEAVE_SOUND, 200 + d));
  // Pins the root at depth 0; the expected numbers below rest on the depth matching the index in
  // the chain.
  ASSERT_EQ(body(chain[20].get())->depth, 20);
  services.attach(*chain[0]);

  services.move(50, 50);
  std::vector<int> entered;
  for (const Event& e : services.events)
    if (e.event == 5) entered.push_back(e.a);
  std::vector<int> expected;
  // Depths 0 to 19 fill the 20 hover slots; setHover ignores depth 20 and up.
  for (int d = 0; d < 20; ++d) expected.push_back(d);
  EXPECT_EQ(entered, expected);
  for (int id : services.sounds) EXPECT_LT(id, 120) << "depths 20 and 21 play no enter sound";
  // The last 0 is the second event argument, which the chain leaves unset.
  EXPECT_EQ(services.events.back(), (Event{chain[21].get(), 0, 21, 0}))
      << "the deepest primitive still raises its move event";

  services.events.clear();
  services.sounds.clear();
  services.move(300, 300);
  std::vector<int> left;
  for (const Event& e : services.events)
    if (e.event == 6) left.push_back(e.a);
  // One leave for each of the 20 hover entries, raised by FakeServices::move because (300, 300)
  // misses the root.
  EXPECT_EQ(left.size(), 20u);
  for (int id : services.sounds) EXPECT_LT(id, 220);
}

TEST_F(DispatchTest, ACallbackMayDestroyTheComponentThatRaisedIt) {
  struct Destroying : FakeServices {
    std::unique_ptr<VX_Component>* victim = nullptr;
    void componentEvent(VX_ScreenI* s, VX_ScreenComponentI* c, int event, int a, int b) override {
      // Recording comes first, because it reads the handle that the next line destroys.
      FakeServices::componentEvent(s, c, event, a, b);
      // unique_ptr::reset() nulls the pointer before it deletes, so an event raised during the
      // destruction finds *victim null and does not delete twice.
      if (event == 5 && victim && *victim && c == body(victim->get())) victim->reset();
    }
  };
  // Its destructor sets both global service pointers to null and does not put the fixture's back,
  // so nothing that needs services may outlive it.
  Destroying destroying;  // installed over the fixture's services for this test
  destroying.victim = &button;
  destroying.attach(*board);
  destroying.move(30, 25);
  EXPECT_EQ(button, nullptr);
  for (const Event& e : destroying.events) {
    if (e.handle) {
      EXPECT_NE(e.event, 0) << "no move from a dead label";
    }
  }
  // Walks the board once more after its child has gone, which would trip over a stale hover entry
  // or child link.
  destroying.move(31, 25);
  board.reset();  // while the stand-in it knows as its screen is still installed
}

TEST(DispatchKeyboardTest, LineEditTakesFocusAndTypedCharacters) {
  FakeServices services;
  auto board = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 300, VXR_HEIGHT, 100);
  auto first = make<VX_LineEdit>(VX_TYPE_LINE_EDIT, board.get(), VXR_WIDTH, 100, VXR_HEIGHT, 20);
  auto second = make<VX_LineEdit>(VX_TYPE_LINE_EDIT, board.get(), VXR_REL_X, 150, VXR_WIDTH, 100,
                                  VXR_HEIGHT, 20);
  services.attach(*board);

  services.type('a');
  EXPECT_EQ(services.typedThrough, std::vector<unsigned>{'a'}) << "no focus: straight through";

  // The press alone moves the focus; the first field covers x 0 to 100, the second x 150 to 250.
  services.press(10, 10);
  services.release(10, 10);
  EXPECT_TRUE(first->isFocused());
  services.type('h');
  services.type('i');
  services.type('\t');
  const char* text = nullptr;
  first->getString(VXR_TEXT, &text);
  EXPECT_STREQ(text, "hi");
  // The 'a' from before the focus is still in the list, which is never cleared here. The tab joins
  // it because the focused field did not take it.
  EXPECT_EQ(services.typedThrough, (std::vector<unsigned>{'a', '\t'}));

  // Focusing the second field makes setFocus call focusLost() on the first.
  services.press(160, 10);
  EXPECT_FALSE(first->isFocused());
  EXPECT_TRUE(second->isFocused());
  services.type('x');
  second->getString(VXR_TEXT, &text);
  EXPECT_STREQ(text, "x");
}

TEST(DispatchKeyboardTest, RightPressOnALineEditDoesNothing) {
  FakeServices services;
  // The right press sound is set on purpose: without it, silence would prove nothing.
  auto edit = make<VX_LineEdit>(VX_TYPE_LINE_EDIT, nullptr, VXR_WIDTH, 100, VXR_HEIGHT, 20,
                                VXR_RIGHT_PRESS_SOUND, 9);
  services.attach(*edit);
  body(edit.get())->rightButtonDown(5, 5);
  EXPECT_TRUE(services.events.empty());
  EXPECT_TRUE(services.sounds.empty());
  EXPECT_EQ(services.rightCapture, nullptr);
}

}  // namespace
}  // namespace widgets_test
