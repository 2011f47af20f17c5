// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/layer_surface_pool.h"
#include "toolkit/display/screen_p.h"

namespace {

using Log = std::vector<std::string>;

// The screen of the running fixture, which components forget themselves from as widgets do.
VX_ScreenI* fixtureScreen = nullptr;

// A component that covers a rectangle and writes every call it gets into a shared log.
class FakeComponent : public VX_ScreenComponentI {
 public:
  // Keeps a reference to the log, which must outlive the component. Several components share one
  // log, so it also shows the order of calls between them.
  FakeComponent(std::string name, int left, int top, int right, int bottom, Log& log)
      : name_(std::move(name)), left_(left), top_(top), right_(right), bottom_(bottom), log_(log) {}
  // Removes the component from the screens that may still point at it. The fixture's screen is
  // told separately, because a component can be hovered, focused or captured there while its own
  // screen pointer is null or names another screen.
  ~FakeComponent() override {
    if (screen) screen->forgetComponent(this);
    if (fixtureScreen && fixtureScreen != screen) fixtureScreen->forgetComponent(this);
  }

  // Right and bottom are exclusive: a component from 0 to 10 contains 9 but not 10.
  bool containsPoint(int px, int py) const override {
    return px >= left_ && px < right_ && py >= top_ && py < bottom_;
  }
  void leftButtonDown(int x, int y) override { note("leftDown", x, y); }
  void leftButtonUp(int x, int y) override { note("leftUp", x, y); }
  void rightButtonDown(int x, int y) override { note("rightDown", x, y); }
  void rightButtonUp(int x, int y) override { note("rightUp", x, y); }
  void mouseMove(int x, int y) override { note("move", x, y); }
  // Returns consumesChars. Zero lets the screen pass the character on to its callback; nonzero
  // ends it here.
  int charInput(unsigned code, long) override {
    log_.push_back(name_ + ".char " + std::to_string(code));
    return consumesChars;
  }
  void focusLost() override { log_.push_back(name_ + ".focusLost"); }
  void pointerLeave() override { log_.push_back(name_ + ".leave"); }
  void pointerEnter() override { log_.push_back(name_ + ".enter"); }
  void moveTo(int x, int y) override { note("moveTo", x, y); }
  // Logs only the detaching call. Attaching is silent, so expected logs need no entry for setting
  // up a layer.
  void setScreen(VX_ScreenI* s) override {
    screen = s;
    if (!s) log_.push_back(name_ + ".setScreen(none)");
  }
  void setLayer(VX_LayerI* l) override { layer = l; }
  void realizeColors() override { log_.push_back(name_ + ".realizeColors"); }
  void activate(_VX_WindowI*) override { log_.push_back(name_ + ".activate"); }

  int consumesChars = 0;
  VX_ScreenI* screen = nullptr;
  VX_LayerI* layer = nullptr;

 private:
  // Builds entries such as "knob.moveTo 47,56", which the expected logs must match to the letter.
  void note(const char* what, int x, int y) {
    log_.push_back(name_ + "." + what + " " + std::to_string(x) + "," + std::to_string(y));
  }
  std::string name_;
  int left_, top_, right_, bottom_;
  Log& log_;
};

Log* callbackLog = nullptr;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    callbackLog = &log;
    // A screen with no window and no root component; it starts with just its default layer.
    screen = std::make_unique<VX_ScreenI>(nullptr, nullptr, nullptr);
    fixtureScreen = screen.get();
    // Notes whether a component handle came along, then the event number and its two values. Mouse
    // messages that reach no component arrive with a null handle and are logged as "none".
    screen->setComponentCallback([this](VX_Object* handle, int event, int a, int b) {
      log.push_back("callback(" + std::string(handle ? "component" : "none") + ", " +
                    std::to_string(event) + ", " + std::to_string(a) + ", " + std::to_string(b) +
                    ")");
    });
  }
  void TearDown() override {
    callbackLog = nullptr;
    // Components local to a test are gone by now; clearing the pointer keeps later ones from
    // calling into this test's screen.
    fixtureScreen = nullptr;
  }

  // Names of the layers from the bottom up.
  std::vector<std::string> layerNames() const {
    std::vector<std::string> names;
    for (VX_LayerI* l = screen->getFirstLayer(); l; l = l->next()) names.push_back(l->name());
    return names;
  }

  Log log;
  // Declared after the log and so destroyed before it, which keeps the log alive for anything
  // written while the screen is torn down.
  std::unique_ptr<VX_ScreenI> screen;
};

// Pins down the event numbers: 0 for a move, 1 and 2 for left down and up, 3 and 4 for right down
// and up.
TEST_F(ScreenTest, WithoutComponentsEveryMouseMessageEndsInTheCallback) {
  screen->mouseMove(1, 2);
  screen->leftButtonDown(3, 4);
  screen->leftButtonUp(5, 6);
  screen->rightButtonDown(7, 8);
  screen->rightButtonUp(9, 10);
  EXPECT_EQ(log,
            (Log{"callback(none, 0, 1, 2)", "callback(none, 1, 3, 4)", "callback(none, 2, 5, 6)",
                 "callback(none, 3, 7, 8)", "callback(none, 4, 9, 10)"}));
}

TEST_F(ScreenTest, RoutingThroughTheLayers) {
  struct Case {
    const char* name;
    bool topHasComponent;  // covering 0..50 x 0..50 on layer 1
    // The mouse method under test as a member pointer, so that one loop can drive all five kinds
    // of message.
    void (VX_ScreenI::*entry)(int, int);
    int x, y;
    Log expected;
  };
  // Layer 1 lies over the board on layer 0. When layer 1 has no component, left button messages
  // and moves still reach the board, but right button messages end in the callback. Once layer 1
  // has a component, a right press that misses it does go down to the board.
  const Case cases[] = {
      {"left press on an empty top layer reaches layer 0 by the second walk",
       false,
       &VX_ScreenI::leftButtonDown,
       100,
       100,
       {"board.leftDown 100,100"}},
      {"left release likewise",
       false,
       &VX_ScreenI::leftButtonUp,
       100,
       100,
       {"board.leftUp 100,100"}},
      {"move likewise, after event 0",
       false,
       &VX_ScreenI::mouseMove,
       100,
       100,
       {"callback(none, 0, 100, 100)", "board.move 100,100"}},
      {"right press makes no second walk",
       false,
       &VX_ScreenI::rightButtonDown,
       100,
       100,
       {"callback(none, 3, 100, 100)"}},
      {"right release makes no second walk",
       false,
       &VX_ScreenI::rightButtonUp,
       100,
       100,
       {"callback(none, 4, 100, 100)"}},
      {"the top component takes what it covers",
       true,
       &VX_ScreenI::leftButtonDown,
       10,
       10,
       {"panel.leftDown 10,10"}},
      {"a walk goes down past a top component that misses",
       true,
       &VX_ScreenI::rightButtonDown,
       100,
       100,
       {"board.rightDown 100,100"}},
      {"nothing under the point",
       true,
       &VX_ScreenI::leftButtonDown,
       500,
       400,
       {"callback(none, 1, 500, 400)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // A new screen for each case, so no hover, capture or position carries over from the one
    // before.
    auto s = std::make_unique<VX_ScreenI>(nullptr, nullptr, nullptr);
    s->setComponentCallback([this](VX_Object*, int event, int a, int b) {
      log.push_back("callback(none, " + std::to_string(event) + ", " + std::to_string(a) + ", " +
                    std::to_string(b) + ")");
    });
    // The components are declared after the screen and so destroyed first; their destructors call
    // forgetComponent on a screen that still exists.
    FakeComponent board("board", 0, 0, 400, 300, log);
    FakeComponent panel("panel", 0, 0, 50, 50, log);
    s->setLayerComponent(&board, 0);
    // The layer has to exist before a component is put on it, as setLayerComponent ignores a
    // number it cannot find.
    s->addLayer(1);
    if (c.topHasComponent) s->setLayerComponent(&panel, 1);
    ((*s).*(c.entry))(c.x, c.y);
    EXPECT_EQ(log, c.expected);
    // The position is recorded for each message, including those that hit no component.
    EXPECT_EQ(s->mouseX(), c.x);
    EXPECT_EQ(s->mouseY(), c.y);
  }
}

TEST_F(ScreenTest, CapturesTakeTheirEventAndReleasesClearThem) {
  FakeComponent board("board", 0, 0, 400, 300, log);
  // Lies far from the points used below, so whatever it receives can only come from a capture and
  // not from hit testing.
  FakeComponent grabber("grabber", 500, 500, 510, 510, log);
  screen->setLayerComponent(&board, 0);

  screen->setMoveCapture(&grabber);
  screen->mouseMove(20, 30);
  // Event 0 still goes to the callback first; the capture only replaces the search for a
  // component, and the board under the point gets nothing.
  EXPECT_EQ(log, (Log{"callback(none, 0, 20, 30)", "grabber.move 20,30"}));

  log.clear();
  screen->setLeftCapture(&grabber);
  screen->leftButtonUp(20, 30);
  // The first release went to the capture and ended it, so this one is routed by position and
  // reaches the board.
  screen->leftButtonUp(21, 31);
  EXPECT_EQ(log, (Log{"grabber.leftUp 20,30", "board.leftUp 21,31"}));

  log.clear();
  screen->setRightCapture(&grabber);
  screen->rightButtonUp(20, 30);
  screen->rightButtonUp(21, 31);
  EXPECT_EQ(log, (Log{"grabber.rightUp 20,30", "board.rightUp 21,31"}));
}

TEST_F(ScreenTest, DraggingMovesTheComponentUntilTheButtonIsReleased) {
  FakeComponent board("board", 0, 0, 400, 300, log);
  FakeComponent knob("knob", 0, 0, 10, 10, log);
  screen->setLayerComponent(&board, 0);
  // Records where inside the component it was grabbed. The move to (50, 60) then places its corner
  // at (50 - 3, 60 - 4) = (47, 56).
  screen->startDrag(&knob, 3, 4);
  screen->mouseMove(50, 60);
  screen->leftButtonUp(50, 60);
  screen->mouseMove(70, 80);
  // The knob is on no layer, so only the drag can move it. Dragging does not swallow messages: the
  // board still gets the move and the release, and that release ends the drag before the move to
  // (70, 80).
  EXPECT_EQ(log, (Log{"callback(none, 0, 50, 60)", "knob.moveTo 47,56", "board.move 50,60",
                      "board.leftUp 50,60", "callback(none, 0, 70, 80)", "board.move 70,80"}));
  EXPECT_EQ(screen->getDragComponent(), nullptr);
}

TEST_F(ScreenTest, SetDragComponentOnlyEndsADrag) {
  FakeComponent knob("knob", 0, 0, 10, 10, log);
  // Passing a component starts nothing, since there is no grab offset to go with it; a drag begins
  // through startDrag.
  screen->setDragComponent(&knob);
  EXPECT_EQ(screen->getDragComponent(), nullptr);
  screen->startDrag(&knob, 1, 1);
  screen->setDragComponent(nullptr);
  EXPECT_EQ(screen->getDragComponent(), nullptr);
}

TEST_F(ScreenTest, AMoveThatHitsNothingLeavesEveryHoveredComponent) {
  FakeComponent a("a", 0, 0, 10, 10, log), b("b", 0, 0, 10, 10, log);
  screen->setHover(0, &a);
  screen->setHover(1, &b);
  // setHover fills slots without changing the count, so this call sets it to 2 and makes both
  // entries part of the list.
  screen->clearHoverFrom(2);
  log.clear();
  screen->mouseMove(300, 300);
  // Leaves are raised from the lowest slot up, after the callback has been told of the move.
  EXPECT_EQ(log, (Log{"callback(none, 0, 300, 300)", "a.leave", "b.leave"}));
  EXPECT_EQ(screen->getHoverCount(), 0);
  EXPECT_EQ(screen->getHover(0), nullptr);
}

TEST_F(ScreenTest, AddLayerOrdersByNumberAndGoesBelowAnEqualOne) {
  screen->addLayer(5);
  VX_LayerI* first1 = screen->addLayer(1);
  screen->addLayer(7);
  VX_LayerI* second1 = screen->addLayer(1);
  // Read from the bottom up. The second layer 1 was put in before the first one, while 5 and 7
  // keep their order although 1 was added between them.
  EXPECT_EQ(layerNames(),
            (std::vector<std::string>{"default", "layer001", "layer001", "layer005", "layer007"}));
  EXPECT_EQ(second1->next(), first1);
  EXPECT_EQ(screen->getTopLayer()->number(), 7u);
  EXPECT_TRUE(screen->hasSeveralLayers());

  FakeComponent c("c", 0, 0, 1, 1, log);
  screen->setLayerComponent(&c, 1);
  // With two layers numbered 1 the lower one is found first, so it gets the component and the
  // other stays empty.
  EXPECT_EQ(second1->getComponent(), &c);
  EXPECT_EQ(first1->getComponent(), nullptr);
  EXPECT_EQ(c.layer, second1);
  EXPECT_EQ(c.screen, screen.get());

  screen->setLayerComponent(&c, 3);  // no layer 3: nothing changes
  EXPECT_EQ(c.layer, second1);
}

TEST_F(ScreenTest, ALayerBelowEveryOtherBecomesTheFirst) {
  VX_ScreenI s(nullptr, nullptr, nullptr);
  // The default layer also has number 0, and a new layer goes below an equal one, so it becomes
  // the first and has no previous layer.
  s.addLayer(0);
  EXPECT_EQ(s.getFirstLayer()->next()->name(), "default");
  EXPECT_EQ(s.getFirstLayer()->name(), "layer000");
  EXPECT_EQ(s.getFirstLayer()->previous(), nullptr);
}

TEST_F(ScreenTest, ForgetComponentCompactsTheHoverListAndDropsEveryReference) {
  FakeComponent a("a", 0, 0, 1, 1, log), b("b", 0, 0, 1, 1, log), c("c", 0, 0, 1, 1, log),
      d("d", 0, 0, 1, 1, log), gone("gone", 0, 0, 1, 1, log);
  // The component to be forgotten appears twice, so closing the gaps takes more than one shift: a,
  // gone, b, gone, d must become a, b, d.
  VX_ScreenComponentI* entries[] = {&a, &gone, &b, &gone, &d};
  for (int i = 0; i < 5; ++i) screen->setHover(i, entries[i]);
  // Sets the count to 5, so that the entries just written belong to the list.
  screen->clearHoverFrom(5);
  screen->setLayerComponent(&gone, 0);
  screen->setFocus(&gone);
  screen->setLeftCapture(&gone);
  screen->setRightCapture(&gone);
  screen->setMoveCapture(&gone);
  screen->startDrag(&gone, 0, 0);
  screen->setHover(7, &gone);  // beyond the count, as a move in progress leaves it
  // Filling the slots raised enter calls; clearing here lets the last check show that forgetting
  // is silent.
  log.clear();

  screen->forgetComponent(&gone);
  EXPECT_EQ(screen->getHoverCount(), 3);
  EXPECT_EQ(screen->getHover(0), &a);
  EXPECT_EQ(screen->getHover(1), &b);
  EXPECT_EQ(screen->getHover(2), &d);
  EXPECT_EQ(screen->getHover(3), nullptr);
  EXPECT_EQ(screen->getHover(4), nullptr);
  // Slots beyond the count must be cleared too, otherwise this one would keep pointing at a
  // component about to be destroyed.
  EXPECT_EQ(screen->getHover(7), nullptr);
  EXPECT_EQ(screen->getFirstLayer()->getComponent(), nullptr);
  EXPECT_EQ(screen->getFocus(), nullptr);
  EXPECT_EQ(screen->getLeftCapture(), nullptr);
  EXPECT_EQ(screen->getRightCapture(), nullptr);
  EXPECT_EQ(screen->getMoveCapture(), nullptr);
  EXPECT_EQ(screen->getDragComponent(), nullptr);
  EXPECT_TRUE(log.empty());  // forgetting tells nobody anything
  (void)c;
}

TEST_F(ScreenTest, HoverServices) {
  FakeComponent a("a", 0, 0, 1, 1, log), b("b", 0, 0, 1, 1, log);
  screen->setHover(2, &a);
  screen->setHover(2, &a);  // already there: nothing
  // Replacing an entry raises leave on the old component before enter on the new one.
  screen->setHover(2, &b);
  screen->setHover(20, &a);  // beyond the list: ignored
  screen->setHover(3, nullptr);
  EXPECT_EQ(log, (Log{"a.enter", "a.leave", "b.enter"}));
  EXPECT_EQ(screen->getHoverCount(), 0);  // setHover leaves the count alone

  // Also raises the count, from 0 to 20, although only slot 2 is filled; empty slots raise no
  // leave.
  screen->clearHoverFrom(25);  // clamped to 20
  EXPECT_EQ(screen->getHoverCount(), 20);
  log.clear();
  // Drops the entries from slot 1 upward and sets the count to 1. Only slot 2 holds a component,
  // hence a single leave.
  screen->clearHoverFrom(1);
  EXPECT_EQ(log, (Log{"b.leave"}));
  EXPECT_EQ(screen->getHoverCount(), 1);
  EXPECT_EQ(screen->getHover(2), nullptr);
}

TEST_F(ScreenTest, FocusAndCharacters) {
  FakeComponent edit("edit", 0, 0, 1, 1, log), other("other", 0, 0, 1, 1, log);
  // A static needs no capture, so the callback below can be a lambda without captures, which
  // converts to a plain function pointer.
  static Log* chars;
  chars = &log;
  screen->setCharCallback(
      [](unsigned code, long) { chars->push_back("charCallback " + std::to_string(code)); });
  screen->charInput('a', 1);  // no focus: the callback
  screen->setFocus(&edit);
  screen->charInput('b', 1);  // not consumed: the callback as well
  edit.consumesChars = 1;
  screen->charInput('c', 1);
  screen->setFocus(&edit);  // the same: no focusLost
  screen->setFocus(&other);
  // The codes are 'a' = 97, 'b' = 98 and 'c' = 99. Code 98 appears twice because edit did not
  // consume it; 99 stops at edit. The only focusLost comes from the change to other.
  EXPECT_EQ(log, (Log{"charCallback 97", "edit.char 98", "charCallback 98", "edit.char 99",
                      "edit.focusLost"}));
}

TEST_F(ScreenTest, KeysGoToTheirCallbacks) {
  static Log* keys;
  keys = &log;
  // Without a callback the key is dropped, not kept for later: the expected log holds one "down"
  // entry, from the second call.
  screen->keyDown(13, 5);  // no callbacks yet: nothing
  screen->setKeyDownCallback([](unsigned code, long data) {
    keys->push_back("down " + std::to_string(code) + " " + std::to_string(data));
  });
  screen->setKeyUpCallback([](unsigned code, long data) {
    keys->push_back("up " + std::to_string(code) + " " + std::to_string(data));
  });
  screen->keyDown(13, 5);
  screen->keyUp(27, 6);
  EXPECT_EQ(log, (Log{"down 13 5", "up 27 6"}));
}

// A handle type of its own for the fake, so that a callback taking a specific handle class can be
// tried.
struct HandleOfFake : VX_Object {
  explicit HandleOfFake(VX_Implementation* body) : VX_Object(body) {}
};

TEST_F(ScreenTest, ComponentEventsNeedAHandle) {
  Log events;
  VX_Screen handle(nullptr, static_cast<_VX_WindowI*>(nullptr));
  handle.setLayerComponent(nullptr, 0);  // none: nothing
  VX_ScreenI* s = handle.screenBody();
  static Log* got;
  static HandleOfFake* expectedHandle;
  got = &events;
  // The plus sign turns the lambda into a function pointer, whose parameter types name the handle
  // class the callback expects.
  handle.setComponentCallback(+[](HandleOfFake* component, int event, int a, int b) {
    got->push_back(std::string(component == expectedHandle ? "handle" : "other") + " " +
                   std::to_string(event) + " " + std::to_string(a) + " " + std::to_string(b));
  });
  auto* body = new FakeComponent("c", 0, 0, 1, 1, log);
  // The body has no handle yet, so there is nothing to pass to the callback and the event is
  // dropped.
  s->componentEvent(body, 5, 1, 2);  // no handle yet: nothing
  HandleOfFake owner(body);
  // Compared by address, so the callback must receive this very handle and not another one for the
  // same body.
  expectedHandle = &owner;
  s->componentEvent(body, 6, 3, 4);
  EXPECT_EQ(events, (Log{"handle 6 3 4"}));
}

TEST_F(ScreenTest, DestroyingTheScreenDetachesItsComponents) {
  FakeComponent root("root", 0, 0, 1, 1, log), top("top", 0, 0, 1, 1, log),
      focus("focus", 0, 0, 1, 1, log);
  {
    VX_ScreenI s(nullptr, nullptr, &root);
    EXPECT_EQ(root.screen, &s);
    EXPECT_EQ(root.layer, s.getFirstLayer());
    s.addLayer(1);
    s.setLayerComponent(&top, 1);
    s.setFocus(&focus);
    s.setLeftCapture(&focus);
  }
  // The focus component held both the focus and the left capture but is told only once. These
  // calls clear each component's screen pointer, so their destructors, which run after the block,
  // do not reach the destroyed screen.
  EXPECT_EQ(log, (Log{"root.setScreen(none)", "top.setScreen(none)", "focus.setScreen(none)"}));
}

// Gives each test a window on an RGB565 device that has no operating system window, so a screen's
// link to its window can be tested without a platform. The body and window pointers come from the
// device handle and are used only while it is held.
class ScreenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const VX_PixelFormat format = VX_PixelFormat::rgb565();
    device = createEmptyDisplayDevice(nullptr, &format);
    body = bodyOf<_VX_DisplayDeviceI>(device);
    window = body->addWindow(640, 480, 640, 480, nullptr, false);
  }
  VX_DisplayDevice device;
  _VX_DisplayDeviceI* body = nullptr;
  _VX_WindowI* window = nullptr;
  Log log;
};

TEST_F(ScreenWindowTest, EnteringAWindowResetsInputAndActivatesEveryLayer) {
  FakeComponent root("root", 0, 0, 1, 1, log), top("top", 0, 0, 1, 1, log);
  // Root sits on the default layer and top on layer 2; layer 1 stays empty to show that activation
  // copes with a layer without a component.
  VX_ScreenI s(nullptr, window, &root);
  s.addLayer(1);
  s.addLayer(2);
  s.setLayerComponent(&top, 2);
  s.setLeftCapture(&top);
  s.setMoveCapture(&top);
  s.setHover(0, &top);
  s.clearHoverFrom(1);
  static int entered;
  entered = 0;
  s.setEnterCallback([](VX_ScreenI*) { ++entered; });
  log.clear();

  window->setScreen(&s);
  // Layers are visited from the bottom up, with activate before realizeColors on each. No
  // "top.leave" appears: entering a window drops the hover list without telling its components.
  EXPECT_EQ(log, (Log{"root.activate", "root.realizeColors", "top.activate", "top.realizeColors"}));
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(s.shownOn(), window);
  EXPECT_EQ(s.device(), body);
  EXPECT_EQ(s.getLeftCapture(), nullptr);
  EXPECT_EQ(s.getMoveCapture(), nullptr);
  EXPECT_EQ(s.getHoverCount(), 0);
  EXPECT_EQ(s.getHover(0), nullptr);
  // Several layers: the window made its mixing surface in the display format.
  ASSERT_NE(window->getMixingSurface(), nullptr);
  EXPECT_EQ(window->getMixingSurface()->format(), VX_PixelFormat::rgb565());
  // Each layer above the first took a keyed layer surface of the window's pool.
  ASSERT_NE(s.pool(), nullptr);
  // The screen's pool only borrows the surfaces; they belong to the window's pool, so destroying a
  // screen must not free them.
  EXPECT_FALSE(s.pool()->ownsSurfaces());
  EXPECT_EQ(s.pool()->base(), window->pool()->base());
  // Layers 1 and 2 took slots 0 and 1. The default layer takes none.
  EXPECT_NE(window->pool()->slot(0), nullptr);
  EXPECT_NE(window->pool()->slot(1), nullptr);
  EXPECT_NE(window->pool()->slot(0), window->pool()->slot(1));
  EXPECT_EQ(window->pool()->slot(0)->getColorKey(), body->mapColor(kVX_Magenta));

  // Entering again reuses the window's surfaces instead of making new ones.
  VX_ddSurface* first = window->pool()->slot(0);
  window->setScreen(&s);
  EXPECT_EQ(window->pool()->slot(0), first);
  // A third surface here would mean that entering again had continued after the used slots instead
  // of starting over.
  EXPECT_EQ(window->pool()->slot(2), nullptr);
}

TEST_F(ScreenWindowTest, AOneLayerScreenGetsNoMixingSurface) {
  VX_ScreenI s(nullptr, window, nullptr);
  window->setScreen(&s);
  // Entering still completes without the surface, so code that draws must expect null for such a
  // window.
  EXPECT_EQ(window->getMixingSurface(), nullptr);
  EXPECT_EQ(s.shownOn(), window);
}

TEST_F(ScreenWindowTest, LeavingTheWindowClearsTheInputState) {
  FakeComponent c("c", 0, 0, 1, 1, log);
  VX_ScreenI s(nullptr, window, nullptr);
  window->setScreen(&s);
  s.setRightCapture(&c);
  s.setHover(0, &c);
  // Static, so that the callback can count without a capture; it is set to 0 below because a
  // static keeps its value if the test is repeated.
  static int left;
  left = 0;
  s.setLeaveCallback([](VX_ScreenI*) { ++left; });
  // Called directly on the screen. It runs the leave callback and cuts the links to window, device
  // and pool, so those getters return null until the screen enters a window again.
  s.leavingWindow();
  EXPECT_EQ(left, 1);
  EXPECT_EQ(s.shownOn(), nullptr);
  EXPECT_EQ(s.device(), nullptr);
  EXPECT_EQ(s.getRightCapture(), nullptr);
  EXPECT_EQ(s.getHover(0), nullptr);
  EXPECT_EQ(s.pool(), nullptr);
}

TEST_F(ScreenWindowTest, TheWindowPoolHasTenSlots) {
  LayerSurfacePool pool(body->primary(), 8, 8);
  // The copy keeps track of what one screen has taken, while the surfaces themselves come from the
  // window's pool.
  auto screenPool = LayerSurfacePool::nonOwningCopy(pool);
  for (int i = 0; i < LayerSurfacePool::kSlotCount; ++i) {
    EXPECT_NE(pool.takeLayerSurface(*screenPool, kVX_Magenta), nullptr) << i;
  }
  // When all slots are taken the request returns null rather than growing the pool, so a caller
  // must check the result.
  EXPECT_EQ(pool.takeLayerSurface(*screenPool, kVX_Magenta), nullptr);
  // Another screen can take the same ten again.
  auto other = LayerSurfacePool::nonOwningCopy(pool);
  // A new copy starts again at slot 0 and gets the existing surface, so screens shown in turn on
  // one window share the same ten.
  EXPECT_EQ(pool.takeLayerSurface(*other, kVX_Magenta), pool.slot(0));
}

}  // namespace

// A leave that destroys the component about to be entered: the screen must not touch it.
class DestroyingOnLeave : public FakeComponent {
 public:
  using FakeComponent::FakeComponent;
  void pointerLeave() override {
    FakeComponent::pointerLeave();
    // Runs the victim's destructor in the middle of setHover. The victim was never given a screen,
    // so it unregisters through fixtureScreen, which lets the running call see that the newcomer
    // is gone.
    victim.reset();
  }
  std::unique_ptr<FakeComponent> victim;
};

TEST_F(ScreenTest, ALeaveThatDestroysTheNewcomerRaisesNoEnterOnIt) {
  DestroyingOnLeave first("first", 0, 0, 10, 10, log);
  first.victim = std::make_unique<FakeComponent>("second", 0, 0, 10, 10, log);
  // A plain pointer kept for the call below; it dangles once the leave has run and must not be
  // followed after that.
  FakeComponent* second = first.victim.get();
  screen->setHover(0, &first);
  log.clear();
  screen->setHover(0, second);
  EXPECT_EQ(log, (Log{"first.leave"}));
  // The slot has to end up empty: storing the newcomer after the leave would put a pointer to a
  // destroyed component into the list.
  EXPECT_EQ(screen->getHover(0), nullptr);
}
