// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/scroll_handle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/widgets/fake_services.h"
#include "toolkit/widgets/scroll_handle_p.h"

namespace widgets_test {
namespace {

// A horizontal track 124 pixels wide at (100, 50) with a knob of 24 by 20: travel 99.
class ScrollHandleTest : public ::testing::Test {
 protected:
  // A handle is vertical by default and then takes the knob's width, so the orientation is given
  // ahead of the bitmap to keep the 124. The 3 comes back as the first argument of press events.
  void SetUp() override {
    handle.reset(VX_CreateComponent(VX_TYPE_SCROLL_HANDLE, nullptr, VXR_X, 100, VXR_Y, 50,
                                    VXR_ORIENTATION, VX_HORIZONTAL, VXR_WIDTH, 124, VXR_BITMAP,
                                    &knob, VXR_EVENT_ARG_1, 3));
    services.attach(*handle);
  }
  VX_ScrollHandleI* sh() const { return static_cast<VX_ScrollHandleI*>(body(handle.get())); }
  int value() const { return valueOf(*handle, VXR_VALUE); }
  // In a value event the field a holds the new value, so this lists the values reported since
  // events was last cleared.
  std::vector<int> valueEvents() const {
    std::vector<int> out;
    for (const Event& e : services.events)
      if (e.event == VX_EVENT_VALUE) out.push_back(e.a);
    return out;
  }

  // Members are destroyed in reverse order, so the handle goes before the knob it draws and the
  // services it is attached to.
  FakeServices services;
  FakeBitmap knob{24, 20};
  std::unique_ptr<VX_Component> handle;
};

// Travel is the track less the knob less 1: 124 - 24 - 1 = 99, and 224 - 24 - 1 = 199 after
// widening.
TEST_F(ScrollHandleTest, TrackGeometry) {
  EXPECT_EQ(sh()->travel, 99);
  EXPECT_EQ(valueOf(*handle, VXR_HEIGHT), 20) << "a horizontal handle is as high as its knob";
  handle->setValue(VXR_WIDTH, 224);
  EXPECT_EQ(sh()->travel, 199);
}

// With values 0 to 99 and a travel of 99, value and position are equal. A value event is expected
// even for 0, the value a handle starts with.
TEST_F(ScrollHandleTest, ValuesMapToPositions) {
  struct {
    int value, position;
  } const cases[] = {{0, 0}, {1, 1}, {50, 50}, {99, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    services.events.clear();
    handle->setValue(VXR_VALUE, c.value);
    EXPECT_EQ(sh()->position, c.position);
    EXPECT_EQ(valueEvents(), std::vector<int>{c.value});
    services.drawn.clear();
    body(handle.get())->setLayer(services.layer(0));
    body(handle.get())->draw();
    EXPECT_EQ(services.drawn,
              std::vector<std::string>{"bitmap 24x20 at " + std::to_string(100 + c.position) +
                                       ",50 src 0,0 0x0 palette 0"});
  }
  for (int outside : {-1, 100, 1000}) {
    SCOPED_TRACE(outside);
    services.events.clear();
    handle->setValue(VXR_VALUE, outside);
    EXPECT_EQ(value(), 99) << "values outside 0 .. count - 1 are ignored";
    EXPECT_TRUE(valueEvents().empty());
  }
}

// A new count derives the value from the knob's position, cutting 1.8 to 1. Setting a value goes
// the other way: 2 * 99 / 3 = 66.
TEST_F(ScrollHandleTest, FewerValuesScaleThePosition) {
  handle->setValue(VXR_VALUE, 60);
  handle->setValue(VXR_VALUE_COUNT, 4);
  EXPECT_EQ(value(), 1) << "(4 - 1) * 60 / 99";
  handle->setValue(VXR_VALUE, 3);
  EXPECT_EQ(sh()->position, 99);
  handle->setValue(VXR_VALUE, 2);
  EXPECT_EQ(sh()->position, 66);
}

// The pointer stays 10 pixels into the knob, so the position is x - 100 - 10: 150 gives 40 and 209
// gives 99. It comes from the pointer alone, so returning from 400 to 130 gives 20 at once.
TEST_F(ScrollHandleTest, DraggingIsClampedAtBothEnds) {
  services.press(110, 55);  // 10 pixels into the knob at 100
  EXPECT_EQ(services.moveCapture, body(handle.get()));
  EXPECT_TRUE(services.mouseCaptured);
  struct {
    const char* name;
    int x, position;
  } const moves[] = {
      {"right by 40", 150, 40}, {"to the far end", 209, 99}, {"past the far end", 400, 99},
      {"back", 130, 20},        {"past the start", 90, 0},   {"left of the window", -30, 0},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    services.events.clear();
    services.move(m.x, 200);  // far off the track: the capture still takes it
    EXPECT_EQ(sh()->position, m.position);
    EXPECT_EQ(valueEvents(), std::vector<int>{m.position}) << "one value event on every move";
  }
  services.release(95, 200);
  EXPECT_EQ(services.moveCapture, nullptr);
  EXPECT_FALSE(services.mouseCaptured);
  EXPECT_EQ(services.events.back(), (Event{handle.get(), VX_EVENT_RELEASE, 95, 200}));
  services.events.clear();
  services.move(150, 55);
  EXPECT_EQ(sh()->position, 0) << "released: moves no longer drag";
}

struct PageCase {
  const char* name;
  int start;     // knob position before the press
  int pageStep;  // key 32
  int pressX;    // on the track, outside the knob
  int position;  // after the press
};

// A step is cut short when it would carry the knob past the pressed point. From 50 a step of 40
// back would put the right edge at 100 + 10 + 24 = 134, short of 140, so the knob stops at 140 -
// 100 - 24 = 16. A press at 130 is still covered at position 10, so the full step stands. Forward
// from 10, the left edge stops on 145, at position 45 instead of 50.
TEST_F(ScrollHandleTest, PagingMovesOneStepAndStopsAtThePressedPoint) {
  const PageCase cases[] = {
      {"back by the page step", 50, 10, 105, 40},
      {"forward by the page step", 50, 10, 220, 60},
      {"back stops with the knob's right edge on the point", 50, 40, 140, 16},
      {"back, the point still under the knob", 50, 40, 130, 10},
      {"forward stops with the knob's left edge on the point", 10, 40, 145, 45},
      {"back clamped at the start", 5, 40, 101, 0},
      {"forward clamped at the end", 90, 40, 222, 99},
      {"page steps outside 1 .. 1999 are ignored", 50, 2000, 105, 40},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A valid step goes in first, so that an ignored 2000 leaves 10 in force and not the step of
    // the previous case.
    handle->setValue(VXR_PAGE_STEP, 10);
    handle->setValue(VXR_PAGE_STEP, c.pageStep);
    handle->setValue(VXR_VALUE, c.start);
    services.events.clear();
    services.press(c.pressX, 60);
    EXPECT_EQ(sh()->position, c.position);
    EXPECT_EQ(value(), c.position);
    EXPECT_EQ(valueEvents(), std::vector<int>{c.position});
    EXPECT_EQ(services.moveCapture, nullptr) << "paging grabs nothing";
    EXPECT_EQ(services.events.back(), (Event{handle.get(), VX_EVENT_PRESS, 3, 0}));
    services.release(c.pressX, 60);
  }
}

TEST_F(ScrollHandleTest, PageStepGrowsToHeightOverCount) {
  handle->setValue(VXR_VALUE_COUNT, 1);
  handle->setValue(VXR_PAGE_STEP, 5);
  handle->setValue(VXR_VALUE, 0);
  // With a count of 1 the only valid value is 0, which cannot bring the knob to 50, so the
  // position is written directly.
  sh()->position = 50;
  services.press(105, 60);
  EXPECT_EQ(sh()->position, 30) << "height 20 / count 1 beats the page step of 5";
}

// Without a knob there is nothing to drag or page, so the press sends its own event but no value
// event.
TEST(ScrollHandleNoKnobTest, PressIsAPlainPrimitivePress) {
  FakeServices services;
  std::unique_ptr<VX_Component> bare(
      VX_CreateComponent(VX_TYPE_SCROLL_HANDLE, nullptr, VXR_WIDTH, 20, VXR_HEIGHT, 100));
  services.attach(*bare);
  services.press(5, 50);
  EXPECT_EQ(services.moveCapture, nullptr);
  EXPECT_EQ(valueOf(*bare, VXR_VALUE), 0);
  EXPECT_EQ(services.events, (std::vector<Event>{{bare.get(), VX_EVENT_PRESS, 0, 0}}));
  body(bare.get())->setLayer(services.layer(0));
  body(bare.get())->draw();
  EXPECT_TRUE(services.drawn.empty());
}

// The knob's 16 replaces the width of 40, and travel is 109 - 10 - 1 = 98. The source rectangle
// then counts as the knob: width 12, travel 109 - 8 - 1 = 100, and value 99 lands at 99 * 100 / 99
// = 100.
TEST(ScrollHandleVerticalTest, VerticalHandleTakesTheKnobsWidth) {
  FakeServices services;
  FakeBitmap knob(16, 10);
  const std::int32_t part[4] = {0, 0, 12, 8};
  std::unique_ptr<VX_Component> handle(VX_CreateComponent(
      VX_TYPE_SCROLL_HANDLE, nullptr, VXR_HEIGHT, 109, VXR_WIDTH, 40, VXR_BITMAP, &knob));
  auto* b = static_cast<VX_ScrollHandleI*>(body(handle.get()));
  EXPECT_EQ(valueOf(*handle, VXR_WIDTH), 16);
  EXPECT_EQ(b->travel, 98);
  handle->setPointer(VXR_SOURCE_RECT, part);
  EXPECT_EQ(valueOf(*handle, VXR_WIDTH), 12);
  EXPECT_EQ(b->travel, 100);
  handle->setValue(VXR_VALUE, 99);
  body(handle.get())->setLayer(services.layer(0));
  body(handle.get())->draw();
  EXPECT_EQ(services.drawn,
            std::vector<std::string>{"bitmap 16x10 at 0,100 src 0,0 12x8 palette 0"});
}

}  // namespace
}  // namespace widgets_test
