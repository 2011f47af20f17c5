// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "toolkit/display/application_p.h"
#include "toolkit/display/debug_log.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/display_device_p.h"
#include "toolkit/display/screen.h"
#include "toolkit/display/screen_p.h"
#include "toolkit/display/surface.h"

namespace {

using platform::Message;
using platform::MessageType;

// The headless platform with a hook that runs each time the loop finds the queue empty, so a
// test can act between two pumps: advance the clock, queue the next input.
class ScriptedPlatform : public platform::Platform {
 public:
  explicit ScriptedPlatform(platform::HeadlessPlatform& real) : real_(real) {}

  std::function<void(int idlePass)> onIdle;

  std::unique_ptr<platform::Window> createWindow(const std::string& title, bool full) override {
    return real_.createWindow(title, full);
  }
  bool pollMessage(Message& out) override {
    if (real_.pollMessage(out)) return true;
    if (onIdle) onIdle(idlePasses_++);
    return false;
  }
  bool waitMessage(Message& out, int timeoutMs) override {
    ++waits;
    return real_.waitMessage(out, timeoutMs);
  }
  void postMessage(const Message& message) override { real_.postMessage(message); }
  std::int64_t counter() override { return real_.counter(); }
  std::int64_t counterFrequency() override { return real_.counterFrequency(); }
  std::uint32_t tickMilliseconds() override { return real_.tickMilliseconds(); }
  void sleepMilliseconds(int ms) override { real_.sleepMilliseconds(ms); }
  std::uint32_t modifierState() override { return real_.modifierState(); }
  void messageBox(const std::string& t, const std::string& x) override { real_.messageBox(t, x); }
  bool openUrl(const std::string& url) override { return real_.openUrl(url); }
  std::unique_ptr<platform::AudioDevice> openAudio(platform::AudioCallback cb) override {
    return real_.openAudio(std::move(cb));
  }
  platform::SettingsStore& settings() override { return real_.settings(); }

  int waits = 0;

 private:
  platform::HeadlessPlatform& real_;
  int idlePasses_ = 0;
};

struct Call {
  float elapsed;
  bool active;
};

class Recorder : public VX_Callback {
 public:
  void execute(float elapsed, bool active) override {
    calls.push_back({elapsed, active});
    if (then) then(static_cast<int>(calls.size()));
  }
  void execute2(int) override {}
  std::vector<Call> calls;
  std::function<void(int call)> then;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless = platform::createHeadlessPlatform();
    scripted = std::make_unique<ScriptedPlatform>(*headless);
    platform::setCurrent(scripted.get());
    app = createApplication();
    device = createDisplayDevice(app, 640, 480, window);
    ASSERT_TRUE(device);
    ASSERT_TRUE(window);
    app.setDisplayDevice(device);
    // Two layers: the window gets its mixing surface and frames are presented.
    screen = std::make_unique<VX_Screen>(window);
    screen->addLayer(1);
    window.setScreen(screen.get());
    ASSERT_NE(window.getMixingSurface(), nullptr);
    appBody = bodyOf<_VX_ApplicationI>(app);
    app.setLoopCallback(&loop);
    app.setPRLoopCallback(&prLoop);
    app.setCloseCallback(&close);
  }
  void TearDown() override {
    screen.reset();
    window = VX_Window();
    device = VX_DisplayDevice();
    app = VX_Application();
    platform::setCurrent(nullptr);
  }

  std::unique_ptr<platform::HeadlessPlatform> headless;
  std::unique_ptr<ScriptedPlatform> scripted;
  VX_Application app;
  VX_DisplayDevice device;
  VX_Window window;
  std::unique_ptr<VX_Screen> screen;
  _VX_ApplicationI* appBody = nullptr;
  Recorder loop, prLoop, close;
};

TEST_F(ApplicationTest, ElapsedTimeIsTheCounterDifferenceUnclamped) {
  const double steps[] = {16.0, 0.5, 250.0};
  loop.then = [&](int call) {
    if (call <= 3) headless->advanceClock(steps[call - 1]);
    if (call == 4) app.quit();
  };
  headless->advanceClock(3.0);  // before run: not counted
  app.run();
  ASSERT_EQ(loop.calls.size(), 4u);
  EXPECT_FLOAT_EQ(loop.calls[0].elapsed, 0.0f);
  EXPECT_FLOAT_EQ(loop.calls[1].elapsed, 16.0f);
  EXPECT_FLOAT_EQ(loop.calls[2].elapsed, 0.5f);
  EXPECT_FLOAT_EQ(loop.calls[3].elapsed, 250.0f);
  for (const Call& c : loop.calls) EXPECT_TRUE(c.active);
  ASSERT_EQ(prLoop.calls.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(prLoop.calls[i].elapsed, loop.calls[i].elapsed);
  EXPECT_EQ(headless->presentCount(), 4);
  EXPECT_EQ(scripted->waits, 0);  // an active loop never waits
}

TEST_F(ApplicationTest, QuitInsideACallbackFinishesTheFrame) {
  loop.then = [&](int) { app.quit(); };
  app.run();
  EXPECT_EQ(loop.calls.size(), 1u);
  EXPECT_EQ(prLoop.calls.size(), 1u);
  EXPECT_EQ(headless->presentCount(), 1);
  // run can be entered again: quitting was consumed.
  loop.then = [&](int call) {
    if (call == 3) app.quit();
  };
  app.run();
  EXPECT_EQ(loop.calls.size(), 3u);
}

TEST_F(ApplicationTest, FocusLossCallsTheLoopOnceAndPresentsOnceThenNothingWhileInactive) {
  int presentsAtFocusLoss = -1;
  loop.then = [&](int call) {
    if (call == 1) headless->pushFocus(false);
    if (call == 2) presentsAtFocusLoss = headless->presentCount();
  };
  scripted->onIdle = [&](int) {
    if (!appBody->isActive() && scripted->waits == 5) headless->pushClose();
  };
  app.run();
  ASSERT_EQ(loop.calls.size(), 2u);
  EXPECT_TRUE(loop.calls[0].active);
  EXPECT_EQ(loop.calls[1].elapsed, 0.0f);
  EXPECT_FALSE(loop.calls[1].active);
  EXPECT_EQ(prLoop.calls.size(), 1u);
  EXPECT_EQ(presentsAtFocusLoss, 1);
  EXPECT_EQ(headless->presentCount(), 2);  // the paused look, and nothing after
  EXPECT_GE(scripted->waits, 5);           // the inactive loop waits instead of spinning
  ASSERT_EQ(close.calls.size(), 1u);
  EXPECT_FALSE(close.calls[0].active);
}

// While the frame stays the same the loop composes at about 15 Hz, after five seconds at 4 Hz;
// the first message, or a frame that differs, brings back a frame every refresh tick. Every step
// still gets the real time since the one before, so the steps add up to the clock.
TEST_F(ApplicationTest, AnUnchangedFrameSlowsTheLoopUntilAMessageOrAChange) {
  enum class Phase { Calm, AfterInput, AfterChange } phase = Phase::Calm;
  int idleFrames = 0, inputCall = 0, changeCall = 0, restFrames = 0;
  const std::int64_t start = headless->counter();
  loop.then = [&](int call) {
    // The headless present does not wait for the display: each frame is one refresh tick.
    headless->advanceClock(16.0);
    if (loop.calls.back().elapsed > 40.0f) ++idleFrames;
    if (idleFrames == 3 && phase == Phase::Calm) {
      headless->pushMouseMove(10, 10);
      inputCall = call;
      phase = Phase::AfterInput;
      idleFrames = 0;
    } else if (idleFrames == 3 && phase == Phase::AfterInput) {
      VX_Rect r{0, 0, 8, 8};
      window.getMixingSurface()->fillRect(&r, 0x123456);
      changeCall = call;
      phase = Phase::AfterChange;
      idleFrames = 0;
    } else if (phase == Phase::AfterChange && loop.calls.back().elapsed > 200.0f &&
               ++restFrames == 3) {
      app.quit();
    }
  };
  app.run();
  ASSERT_GT(changeCall, 0);
  const auto& calls = loop.calls;
  // Half a second of unchanged frames at no less than half the rate before the first slow one.
  int halfRate = 0;
  while (halfRate + 1 < static_cast<int>(calls.size()) && calls[halfRate + 1].elapsed < 35.0f)
    ++halfRate;
  EXPECT_GE(halfRate * 16, 240);
  float halfRateTime = 0;
  for (int i = 1; i <= halfRate; ++i) halfRateTime += calls[static_cast<std::size_t>(i)].elapsed;
  EXPECT_GE(halfRateTime, 480.0f);
  EXPECT_LE(halfRateTime, 560.0f);
  for (std::size_t i = 1; i < calls.size(); ++i) {
    const float e = calls[i].elapsed;
    EXPECT_TRUE((e >= 16.0f && e <= 35.0f) || (e >= 60.0f && e <= 70.0f) || e == 250.0f)
        << "frame " << i + 1 << ": " << e << " ms";
  }
  // After five seconds without a change, four frames a second.
  int calm = 0;
  for (std::size_t i = static_cast<std::size_t>(changeCall);
       i < calls.size() && calls[i].elapsed < 200.0f; ++i)
    calm += static_cast<int>(calls[i].elapsed);
  EXPECT_GE(calm, 4900);
  EXPECT_LE(calm, 5100);
  // The message and the change each bring the next frames one tick apart; the idle rate waits
  // until the frame has been still for half a second again.
  for (int at : {inputCall, changeCall}) {
    for (int k = 0; k < 2; ++k)
      EXPECT_EQ(calls[static_cast<std::size_t>(at + k)].elapsed, 16.0f) << "after frame " << at;
    for (int k = 2; k < 12; ++k)
      EXPECT_LE(calls[static_cast<std::size_t>(at + k)].elapsed, 35.0f) << "after frame " << at;
  }
  float total = 0;
  for (const Call& c : calls) total += c.elapsed;
  const double clock =
      static_cast<double>(headless->counter() - start) / 1e6 - 16.0;  // the last frame's tick
  EXPECT_NEAR(total, clock, 0.01);
}

// A picture that steps now and then on its own, as the hovered item's glow does (its timer
// turns past 120 ms, every eighth tick): at the half rate its steps fall on the very ticks they
// fall on at the full rate, from fewer frames.
TEST_F(ApplicationTest, AStepNowAndThenKeepsItsTicksAtTheHalfRate) {
  const auto stepTimes = [&](bool idleRate) {
    appBody->setIdleRate(idleRate);
    loop.calls.clear();
    std::vector<double> steps;
    const std::int64_t start = headless->counter();
    float timer = 0;
    std::uint32_t shade = 0;
    loop.then = [&](int call) {
      timer += loop.calls.back().elapsed;
      if (timer > 120.0f) {
        timer = 0;
        steps.push_back(static_cast<double>(headless->counter() - start) / 1e6);
        VX_Rect r{0, 0, 8, 8};
        window.getMixingSurface()->fillRect(&r, ++shade);
      }
      headless->advanceClock(1000.0 / 60.0);
      if (call == 1) timer = 0;
      if (steps.size() == 12) app.quit();
    };
    app.run();
    return std::make_pair(steps, loop.calls.size());
  };
  const auto [full, fullFrames] = stepTimes(false);
  const auto [half, halfFrames] = stepTimes(true);
  ASSERT_EQ(full.size(), half.size());
  for (std::size_t i = 1; i < full.size(); ++i) {
    EXPECT_NEAR(full[i] - full[0], 8 * i * 1000.0 / 60.0, 0.01);
    EXPECT_NEAR(half[i] - half[0], full[i] - full[0], 1.0) << "step " << i;
  }
  EXPECT_LT(halfFrames * 4, fullFrames * 3);
}

TEST_F(ApplicationTest, WithoutFocusTheLoopWakesAFewTimesASecondAndReturnsAtOnce) {
  loop.then = [&](int call) {
    headless->advanceClock(16.0);
    if (call == 1) headless->pushFocus(false);
    if (call == 3) app.quit();
  };
  std::int64_t lostAt = 0;
  scripted->onIdle = [&](int) {
    if (appBody->isActive()) return;
    if (lostAt == 0) lostAt = headless->counter();
    if (headless->counter() - lostAt >= 10'000'000'000) headless->pushFocus(true);  // ten seconds
  };
  app.run();
  EXPECT_LE(scripted->waits, 41);  // at most four a second
  EXPECT_GE(scripted->waits, 10);
  ASSERT_EQ(loop.calls.size(), 3u);
  EXPECT_TRUE(loop.calls[2].active);
  EXPECT_LE(loop.calls[2].elapsed, 0.0f);  // the pause ended the moment focus came back
}

TEST_F(ApplicationTest, TheFirstFrameAfterReactivationCountsFromTheLastIdlePass) {
  loop.then = [&](int call) {
    if (call == 1) headless->pushFocus(false);
    if (call == 3) app.quit();
  };
  int inactivePasses = 0;
  scripted->onIdle = [&](int) {
    if (appBody->isActive()) return;
    if (++inactivePasses < 4) {
      headless->advanceClock(500.0);  // a long time away
    } else if (inactivePasses == 4) {
      headless->pushFocus(true);
      headless->advanceClock(7.0);
    }
  };
  app.run();
  ASSERT_EQ(loop.calls.size(), 3u);
  EXPECT_FALSE(loop.calls[1].active);
  EXPECT_TRUE(loop.calls[2].active);
  EXPECT_FLOAT_EQ(loop.calls[2].elapsed, 7.0f);
}

TEST_F(ApplicationTest, ACloseRequestCallsTheCloseCallbackAndEndsRun) {
  loop.then = [&](int call) {
    if (call == 2) headless->pushClose();
  };
  close.then = [&](int) { EXPECT_EQ(loop.calls.size(), 2u); };
  app.run();
  ASSERT_EQ(close.calls.size(), 1u);
  EXPECT_EQ(close.calls[0].elapsed, 0.0f);
  EXPECT_TRUE(close.calls[0].active);
  EXPECT_EQ(loop.calls.size(), 2u);
}

TEST_F(ApplicationTest, WithoutLoopCallbackTheFramesLeaveTheCounterAlone) {
  appBody->setIdleRate(false);  // every pass composes, without waiting
  app.setLoopCallback(nullptr);
  int frames = 0;
  prLoop.then = [&](int call) {
    frames = call;
    headless->advanceClock(20.0);
    if (call == 3) {
      app.setLoopCallback(&loop);
      loop.then = [&](int) { app.quit(); };
    }
  };
  app.run();
  ASSERT_EQ(frames, 4);
  ASSERT_EQ(loop.calls.size(), 1u);
  // Measured from the start of run: three frames of 20 ms went by without a loop callback.
  EXPECT_FLOAT_EQ(loop.calls[0].elapsed, 60.0f);
}

// Records what reaches a screen from the window procedure, naming the screen.
std::vector<std::string>* inputLines = nullptr;

void note(const char* screen, const char* what, unsigned code) {
  inputLines->push_back(std::string(screen) + " " + what + " " + std::to_string(code));
}

void hookScreen(VX_Screen& s, const std::string& name, std::vector<std::string>& lines) {
  inputLines = &lines;
  if (name == "play") {
    s.setKeyDownCallback([](unsigned code, long) { note("play", "keyDown", code); });
    s.setKeyUpCallback([](unsigned code, long) { note("play", "keyUp", code); });
    s.setCharCallback([](unsigned code, long) { note("play", "char", code); });
  } else {
    s.setKeyDownCallback([](unsigned code, long) { note("dialog", "keyDown", code); });
    s.setKeyUpCallback([](unsigned code, long) { note("dialog", "keyUp", code); });
    s.setCharCallback([](unsigned code, long) { note("dialog", "char", code); });
  }
  s.setComponentEventFunction([&lines, name](VX_Object*, int event, int a, int b) {
    lines.push_back(name + " event " + std::to_string(event) + " " + std::to_string(a) + "," +
                    std::to_string(b));
  });
}

TEST_F(ApplicationTest, InputReachesTheInputScreenElseTheWindowsScreen) {
  std::vector<std::string> lines;
  VX_Screen dialog(window);  // never put on the window, as dialogs are
  for (const bool withDialog : {false, true}) {
    SCOPED_TRACE(withDialog ? "input screen set" : "no input screen");
    lines.clear();
    hookScreen(*screen, "play", lines);
    hookScreen(dialog, "dialog", lines);
    appBody->setInputScreen(withDialog ? dialog.screenBody() : nullptr);
    loop.then = [&](int call) {
      if (call == 1) {
        headless->pushKey(13, '\r');
        headless->pushText("a");
        headless->pushMouseMove(100, 200);
        headless->pushMouseButton(true, true, 101, 201);
        headless->pushMouseButton(true, false, 102, 202);
        headless->pushMouseButton(false, true, 103, 203);
        headless->pushMouseButton(false, false, 104, 204);
      }
      if (call == 2) app.quit();
    };
    loop.calls.clear();
    app.run();
    const std::string who = withDialog ? "dialog" : "play";
    const std::vector<std::string> expected = {
        who + " keyDown 13", who + " char 13", who + " char 97", who + " event 0 100,200",
        // The pointer moves to each press and release before it happens, as with SDL.
        who + " event 0 101,201", who + " event 1 101,201", who + " event 0 102,202",
        who + " event 2 102,202", who + " event 0 103,203", who + " event 3 103,203",
        who + " event 0 104,204", who + " event 4 104,204"};
    std::vector<std::string> got;
    for (const auto& line : lines) {
      if (line.find(" keyUp ") == std::string::npos) got.push_back(line);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(appBody->mouseX(), 104);
    EXPECT_EQ(appBody->mouseY(), 204);
  }
  appBody->setInputScreen(nullptr);
}

TEST_F(ApplicationTest, TheLastKeySaysWhetherAControllerPressedIt) {
  std::vector<bool> seen;
  loop.then = [&](int call) {
    seen.push_back(VX_LastKeyFromController());
    if (call == 1) headless->pushPadButton(platform::PadButton::A, true);
    // A release and the mouse leave it as it was; the next key press decides.
    if (call == 2) {
      headless->pushPadButton(platform::PadButton::A, false);
      headless->pushMouseButton(true, true, 10, 10);
    }
    if (call == 3) headless->pushKey(39, 0);
    if (call == 4) headless->pushPadButton(platform::PadButton::Down, true);
    if (call == 5) app.quit();
  };
  app.run();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, true}));
}

class CountingFilter : public VX_MessageFilter {
 public:
  std::int32_t filter(platform::Window*, MessageType message, std::uint32_t,
                      std::int32_t) override {
    seen.push_back(message);
    return message == MessageType::KeyDown ? 0 : 1;
  }
  std::vector<MessageType> seen;
};

TEST_F(ApplicationTest, TheMessageFilterSeesOnlyMouseMessagesInsideTheClientArea) {
  CountingFilter filter;
  app.setMessageFilter(&filter);
  std::vector<std::string> lines;
  hookScreen(*screen, "play", lines);
  platform::Window* os = window.getWindowHandle();
  int mirrorX = 0, mirrorY = 0;
  appBody->setMousePositionMirror(&mirrorX, &mirrorY);

  struct Case {
    const char* name;
    int x, y;
    bool offered;
  };
  const Case cases[] = {
      {"inside", 10, 20, true},
      {"right of the client area", 640, 20, false},
      {"below the client area", 10, 480, false},
      {"left of the window during a capture", -5, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filter.seen.clear();
    lines.clear();
    appBody->windowProc(os, MessageType::MouseMove, 0, platform::packMousePosition(c.x, c.y));
    EXPECT_EQ(filter.seen.size(), c.offered ? 1u : 0u);
    // Routed to the screen either way, and mirrored.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "play event 0 " + std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(mirrorX, c.x);
    EXPECT_EQ(mirrorY, c.y);
  }

  // A consumed message goes no further; others are handled as usual.
  lines.clear();
  appBody->windowProc(os, MessageType::KeyDown, 13, 0);
  appBody->windowProc(os, MessageType::Char, 13, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"play char 13"}));
  app.setMessageFilter(nullptr);
}

TEST_F(ApplicationTest, ActivationMessages) {
  platform::Window* os = window.getWindowHandle();
  struct Step {
    MessageType message;
    std::uint32_t wParam;
    bool activeAfter;
  };
  const Step steps[] = {
      {MessageType::Activate, 0x00010000, false},  // only the low word counts
      {MessageType::Activate, 2, true},           {MessageType::ActivateApp, 0, false},
      {MessageType::SetFocus, 0, true},           {MessageType::KillFocus, 0, false},
      {MessageType::ActivateApp, 1, true},
  };
  for (const Step& s : steps) {
    appBody->windowProc(os, s.message, s.wParam, 0);
    EXPECT_EQ(appBody->isActive(), s.activeAfter) << static_cast<int>(s.message);
  }
}

TEST_F(ApplicationTest, MessagesForAnUnknownWindowAreIgnored) {
  appBody->windowProc(nullptr, MessageType::KillFocus, 0, 0);
  EXPECT_TRUE(appBody->isActive());
  EXPECT_TRUE(loop.calls.empty());
}

TEST_F(ApplicationTest, PresentFrameShowsTheMixingSurface) {
  VX_ddSurface* mixing = window.getMixingSurface();
  VX_Rect all{0, 0, 640, 480};
  mixing->fillRect(&all, device.mapColor({0x30, 0x20, 0x10}));
  VX_Rect spot{5, 6, 7, 8};
  mixing->fillRect(&spot, device.mapColor({255, 255, 255}));
  appBody->presentFrame();
  ASSERT_EQ(headless->presentCount(), 1);
  const auto& frame = headless->lastFrame();
  EXPECT_EQ(frame[0], 0x102030u);
  EXPECT_EQ(frame[6 * 640 + 5], 0xFFFFFFu);
  EXPECT_EQ(frame[7 * 640 + 7], 0x102030u);
}

// A visible surface that refuses the frame keeps what it showed; the refusal is said once, not
// every frame.
TEST_F(ApplicationTest, AFrameTheVisibleSurfaceRefusesIsSaidOnce) {
  // A device made smaller than the frame: the 640 x 480 copy does not fit its visible surface.
  screen.reset();
  window = VX_Window();
  device = createDisplayDevice(app, 320, 240, window);
  ASSERT_TRUE(device);
  app.setDisplayDevice(device);
  screen = std::make_unique<VX_Screen>(window);
  screen->addLayer(1);
  window.setScreen(screen.get());
  const int shown = headless->presentCount();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) appBody->presentFrame();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(headless->presentCount(), shown);
  EXPECT_EQ(said.find("display: the visible surface refuses the frame"), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
}

// The copy onto the visible surface tells the window which tiles it wrote, and the window takes
// its word for the rest. What reaches the window's picture is the frame all the same, also when
// the visible surface was written to directly in between.
TEST_F(ApplicationTest, FramesReachTheWindowPictureThroughTheTilesTheCopyChanged) {
  VX_ddSurface* mixing = window.getMixingSurface();
  VX_ddSurface* visible = device.getPrimary();
  ASSERT_NE(visible, nullptr);
  const auto shownAsFrame = [&] {
    EXPECT_EQ(headless->windowPictureWidth(), 640);
    EXPECT_EQ(headless->windowPicture(), headless->lastFrame());
  };
  const auto pushedArea = [&] {
    long area = 0;
    for (const platform::PixelRect& r : headless->lastPushed()) area += r.area();
    return area;
  };
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      mixing->setPixelRaw(x, y, static_cast<std::uint32_t>(x * 7 + y * 131) & 0xFFFFFF);
  appBody->presentFrame();
  shownAsFrame();

  // One pixel in each of three tiles, two of them at the frame's corners.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{200, 100}})
    mixing->setPixelRaw(x, y, 0xABCDEF);
  appBody->presentFrame();
  EXPECT_EQ(pushedArea(), 3L * platform::kTileWidth * platform::kTileHeight);
  shownAsFrame();

  appBody->presentFrame();
  EXPECT_TRUE(headless->lastPushed().empty());

  // Written straight onto the visible surface, then the same value drawn into the frame: the
  // copy finds nothing to do there, yet the window has not seen it.
  visible->lock();
  visible->setPixelRaw(300, 300, 0x123456);
  mixing->setPixelRaw(300, 300, 0x123456);
  appBody->presentFrame();
  shownAsFrame();
}

TEST_F(ApplicationTest, PaintPresentsWhenTheWindowShowsAScreen) {
  appBody->windowProc(window.getWindowHandle(), MessageType::Paint, 0, 0);
  EXPECT_EQ(headless->presentCount(), 1);
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vx_logs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    closeDebugLogs();
    std::filesystem::remove_all(dir);
  }
  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir;
};

TEST_F(LogTest, LinesAreWrittenOnlyWhileALogIsOpen) {
  const VX_PixelFormat f = VX_PixelFormat::rgb565();
  {
    VX_DisplayDevice before = createEmptyDisplayDevice(nullptr, &f);  // nothing open yet
  }
  openStartupLog((dir / "log_startup.txt").string());
  openBltEngineLog((dir / "log_bltEngine.txt").string());
  VX_DisplayDevice device = createEmptyDisplayDevice(nullptr, &f);
  auto* body = bodyOf<_VX_DisplayDeviceI>(device);
  auto s = VX_ddSurface::createOffscreen(body, 4, 4, nullptr, false, {}, "probe", body->primary());
  VX_Rect r{1, 2, 3, 4};
  s->fillRect(&r, 0xF800);
  s->blt(s.get(), 0, 0, 9, 9, 1, 1, 0);  // refused: an error line
  const std::string startup = read(dir / "log_startup.txt");
  const std::string blt = read(dir / "log_bltEngine.txt");
  EXPECT_NE(startup.find("Creating an empty display device.\n"), std::string::npos);
  EXPECT_NE(startup.find("The desktop pixel depth is 16 bits per pixel\n"), std::string::npos);
  EXPECT_NE(blt.find("  VX_ddSurface(probe): create - 4 x 4\n"), std::string::npos);
  EXPECT_NE(blt.find("  VX_ddSurface(probe): fillRect  fillColor=f800, rect=(1,2 - 3,4)\n"),
            std::string::npos);
  EXPECT_NE(blt.find("  VX_ddSurface(probe): bltRegular2 srcRect=(9,9-10,10), "
                     "dstRect=(0,0-1,1)\n  VX_ddSurface(probe): bltRegular2 ERROR!\n"),
            std::string::npos);
  EXPECT_EQ(startup.find("Creating an empty display device.\n"),
            startup.rfind("Creating an empty display device.\n"));
}

TEST_F(LogTest, ScreensAndWindowsReportTheirSteps) {
  auto headless = platform::createHeadlessPlatform();
  platform::setCurrent(headless.get());
  {
    VX_Application app = createApplication();
    VX_Window window;
    VX_DisplayDevice device = createDisplayDevice(app, 640, 480, window);
    VX_Screen screen(window);
    screen.addLayer(2);
    window.setScreen(&screen);
    openBltEngineLog((dir / "log_bltEngine.txt").string());
    struct Root : VX_ScreenComponentI {
      bool containsPoint(int, int) const override { return false; }
      void leftButtonDown(int, int) override {}
      void leftButtonUp(int, int) override {}
      void rightButtonDown(int, int) override {}
      void rightButtonUp(int, int) override {}
      void mouseMove(int, int) override {}
      int charInput(unsigned, long) override { return 0; }
      void focusLost() override {}
      void pointerLeave() override {}
      void pointerEnter() override {}
      void moveTo(int, int) override {}
      void setScreen(VX_ScreenI*) override {}
      void setLayer(VX_LayerI*) override {}
      void realizeColors() override {}
      void activate(_VX_WindowI*) override {}
    } root;
    VX_ScreenI* body = screen.screenBody();
    body->setLayerComponent(&root, 0);
    body->setLayerComponent(&root, 0);  // unchanged: no line
    body->forceScreenReBlt();
    window.setScreen(&screen);
    auto* app_ = bodyOf<_VX_ApplicationI>(app);
    app_->windowProc(window.getWindowHandle(), MessageType::Size, 0, 0);
    body->forgetComponent(&root);
  }
  platform::setCurrent(nullptr);
  const std::string blt = read(dir / "log_bltEngine.txt");
  // The device goes first and takes its window along; the window's release then changes
  // nothing and writes nothing.
  const std::string destroying = "_VX_WindowI::~_VX_WindowI - destroying ";
  const std::size_t last = blt.rfind(destroying);
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(blt.find('\n', last), blt.size() - 1);
  EXPECT_EQ(blt.substr(0, last),
            "  VX_LayerI(default): redrawLayerAndAbove\n"
            "  VX_LayerI(layer002): redrawLayerAndAbove\n"
            "  VX_ScreenI: forceScreenReBlt\n"
            "  VX_ScreenI::enteringWindow: forcing screen redraw\n"
            "WM_SIZE: window=(0,0 - 640,480)\n"
            "  VX_LayerI(default): redrawLayerAndAbove\n"
            "  VX_LayerI(layer002): redrawLayerAndAbove\n");
}

}  // namespace
