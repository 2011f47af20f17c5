// SPDX-License-Identifier: GPL-3.0-or-later
// What the board says back to the player, through the session and the view: the eaten lines'
// points rising where they were eaten, the chain called out cascade by cascade with its sounds,
// the hint's arrow, the Timed warning with its tick (stopped at a dialog and while paused), and
// what reduced motion leaves out.
#include "play/board_feedback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_settings.h"
#include "play/board_view.h"
#include "play/game_session.h"
#include "store/settings.h"
#include "tests/game/board_fixture.h"
#include "tests/play/game_screen_fixture.h"
#include "tests/play/recording_painter.h"
#include "ui/shell_link.h"

namespace {

using boardtest::BoardBuilder;
using boardtest::overlay;
using boardtest::Rows;
using playtest::DrawCall;

const Rows kOneMove = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg",
                       "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};
// Row 7's three a's are eaten; the columns that close up bring b b b, then c c c into row 7.
const Rows kChainOfThree = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "egcegceg",
                            "fbdfbdfb", "gccgcegc", "ccbbdfbd", "aaabbgce"};

class RecordingLink : public CShellLink {
 public:
  void showScreen(CScreenId screen) override { screens.push_back(static_cast<int>(screen)); }
  CScreenId previousScreen() const override { return CScreenId::Play; }
  CDialogBox* currentDialog() const override { return nullptr; }
  void playEffect(CSoundEffect effect) override { effects.push_back(effect); }
  void reportStored(const store::Outcome&) override {}
  int count(CSoundEffect effect) const {
    return static_cast<int>(std::count(effects.begin(), effects.end(), effect));
  }
  std::vector<int> screens;
  std::vector<CSoundEffect> effects;
};

class BoardFeedback : public ::testing::Test {
 protected:
  void SetUp() override { setShellLink(&link); }
  void TearDown() override { setShellLink(nullptr); }
  void start(const BoardBuilder& built) {
    session.setUp(built.setup());
    session.feedback().clear();
  }
  // One frame: the session's step, then the view's drawing of it.
  void frame(float dt = 16, bool covered = false) {
    CBoardInput input;
    input.covered = covered;
    session.update(dt, input);
    painter.calls.clear();
    view.draw(session.board(), &session.feedback());
  }
  std::vector<DrawCall> points() const {
    std::vector<DrawCall> out;
    for (const DrawCall& t : painter.texts())
      if (t.palette == 0) out.push_back(t);
    return out;
  }
  std::vector<DrawCall> callouts() const {
    std::vector<DrawCall> out;
    for (const DrawCall& t : painter.texts())
      if (t.palette == 1) out.push_back(t);
    return out;
  }

  boardtest::ConfigFolder config;
  platform::FileSettingsStore files;
  store::CSettings settings{files};
  RecordingLink link;
  boardtest::FakeHost host;
  CGameSession session{settings, host, boardtest::kGeometry};
  playtest::RecordingPainter painter;
  CBoardView view{painter};
};

TEST_F(BoardFeedback, PointsRiseFromEachEatenLineAndAreGoneAfterTheirTime) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    session.feedback().setReducedMotion(reduced);
    // A row of four at row 3 and a column of three at column 6, both at once, at level 2.
    start(BoardBuilder(overlay({{3, 0, 'a'},
                                {3, 1, 'a'},
                                {3, 2, 'a'},
                                {3, 3, 'a'},
                                {5, 6, 'h'},
                                {6, 6, 'h'},
                                {7, 6, 'h'}}))
              .level(2));
    frame();
    std::vector<DrawCall> shown = points();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "+30");  // 4 items and the level's 10 points
    EXPECT_EQ(shown[0].x, 184 + 2 * 54);
    EXPECT_EQ(shown[0].y, 7 + 3 * 54 + 27);
    EXPECT_EQ(shown[1].text, "+15");
    EXPECT_EQ(shown[1].x, 184 + 6 * 54 + 27);
    EXPECT_EQ(shown[1].y, 7 + 6 * 54 + 27);
    EXPECT_EQ(shown[0].intensity, 1.0f);
    const int startY = shown[0].y;
    for (int i = 0; i < 30; ++i) frame();  // 480 ms
    shown = points();
    ASSERT_EQ(shown.size(), 2u);
    if (reduced) {
      EXPECT_EQ(shown[0].y, startY) << "shown in place";
    } else {
      EXPECT_LT(shown[0].y, startY - 20) << "risen";
    }
    EXPECT_LT(shown[0].intensity, 1.0f) << "fading";
    for (int i = 0; i < 20; ++i) frame();  // 800 ms in all
    EXPECT_TRUE(points().empty());
  }
}

TEST_F(BoardFeedback, AChainOfThreeIsCalledOutAsX2ThenX3WithRisingSounds) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    session.feedback().setReducedMotion(reduced);
    link.effects.clear();
    start(BoardBuilder(kChainOfThree));
    std::vector<std::string> called;
    std::vector<float> scales;
    for (int i = 0; i < 400; ++i) {
      frame();
      for (const DrawCall& c : callouts()) {
        if (called.empty() || called.back() != c.text) {
          called.push_back(c.text);
          scales.push_back(c.scale);
        }
      }
    }
    ASSERT_GE(called.size(), 2u);
    EXPECT_EQ(called[0], "Chain x2!");
    EXPECT_EQ(called[1], "Chain x3!");
    if (reduced) {
      EXPECT_LT(scales[0], scales[1]) << "a longer chain is called out larger";
    } else {
      EXPECT_LT(scales[0], 1.0f) << "it grows in";
    }
    EXPECT_EQ(link.count(CSoundEffect::Chain2), 1);
    EXPECT_EQ(link.count(CSoundEffect::Chain3), 1);
    // The second cascade's sound comes before the third's, and the first has none of its own.
    const auto two = std::find(link.effects.begin(), link.effects.end(), CSoundEffect::Chain2);
    const auto three = std::find(link.effects.begin(), link.effects.end(), CSoundEffect::Chain3);
    EXPECT_LT(two, three);
  }
}

TEST_F(BoardFeedback, TheHintShowsAnArrowFromTheItemToMoveTowardItsPartner) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    view.setReducedMotion(reduced);
    start(BoardBuilder(kOneMove));
    frame();
    session.board().showHint();
    std::vector<int> hintFrames;
    std::vector<float> arrowIntensity;
    for (int i = 0; i < 40; ++i) {
      frame(10);
      // (3, 3) moves left onto (3, 2): the arrow lies on their shared edge, x = 184 + 3 * 54.
      int tints = 0;
      for (const DrawCall& c : painter.calls) {
        if (c.kind == DrawCall::Image && c.image >= 136 && c.image <= 139 && c.x == 184 + 162 &&
            c.y == 7 + 162)
          hintFrames.push_back(c.image);
        if (c.kind == DrawCall::Tint && c.colour != 0x00101830) {
          ++tints;
          EXPECT_GE(c.x, 184 + 162 - 13);
          EXPECT_LE(c.x, 184 + 162 + 12);
          EXPECT_GE(c.y, 7 + 162 + 27 - 9);
          EXPECT_LE(c.y + c.height, 7 + 162 + 27 + 10);
          arrowIntensity.push_back(c.intensity);
        }
      }
      EXPECT_GT(tints, 0);
      EXPECT_EQ(painter.imagesAt(184 + 108, 7 + 162).back(), hintFrames.back())
          << "both items marked alike";
    }
    const auto [minFrame, maxFrame] = std::minmax_element(hintFrames.begin(), hintFrames.end());
    const auto [minBeat, maxBeat] =
        std::minmax_element(arrowIntensity.begin(), arrowIntensity.end());
    if (reduced) {
      EXPECT_EQ(*minFrame, *maxFrame) << "a steady marker";
      EXPECT_EQ(*minBeat, *maxBeat);
    } else {
      EXPECT_LT(*minFrame, *maxFrame) << "a pulsing marker";
      EXPECT_LT(*minBeat, *maxBeat);
    }
  }
}

TEST_F(BoardFeedback, TimedWarnsBelowAFifthOfTheBarAndStopsAtADialog) {
  // Level 0: the goal is 50000, the warning starts below 10000; the bar drains 1/3 per ms.
  start(BoardBuilder(kOneMove).mode(kTimed).bar(10500));
  int framesToWarning = 0;
  while (!session.feedback().warning() && framesToWarning < 1000) {
    EXPECT_EQ(link.count(CSoundEffect::TimeTick), 0);
    frame();
    ++framesToWarning;
  }
  ASSERT_TRUE(session.feedback().warning());
  EXPECT_LT(session.board().bar(), 10000);
  EXPECT_GE(session.board().bar(), 10000 - 16);
  EXPECT_EQ(link.count(CSoundEffect::TimeTick), 1) << "a tick as the warning starts";
  // The bar flashes on its second's first quarter, over the whole bar.
  auto tinted = [&] {
    return std::any_of(painter.calls.begin(), painter.calls.end(), [](const DrawCall& c) {
      return c.kind == DrawCall::Tint && c.x == 184 && c.y == 447 && c.width == 432;
    });
  };
  EXPECT_TRUE(tinted());
  for (int i = 0; i < 20; ++i) frame();  // 320 ms
  EXPECT_FALSE(tinted());
  for (int i = 0; i < 43; ++i) frame();  // past 1 s
  EXPECT_EQ(link.count(CSoundEffect::TimeTick), 2) << "once a second";
  // A dialog: neither tick nor flash, and the clock stands still.
  const int bar = session.board().bar();
  for (int i = 0; i < 200; ++i) {
    frame(16, true);
    EXPECT_FALSE(tinted());
  }
  EXPECT_EQ(link.count(CSoundEffect::TimeTick), 2);
  EXPECT_EQ(session.board().bar(), bar);
  frame();
  EXPECT_EQ(link.count(CSoundEffect::TimeTick), 3) << "it starts again with the play";
}

TEST_F(BoardFeedback, ReducedMotionDrawsNoFlightAndAReshuffleAtItsNewPlaces) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    view.setReducedMotion(reduced);
    start(BoardBuilder(boardtest::baseRows()).mode(kRelaxed).score(100));
    frame();
    ASSERT_TRUE(session.board().reshuffling());
    ASSERT_EQ(session.feedback().callout().kind, CCallout::Kind::Reshuffle);
    for (int i = 0; i < 20; ++i) frame();
    int away = 0;
    for (const DrawCall& c : painter.calls) {
      if (c.kind != DrawCall::Image || c.image < 119 || c.image > 130) continue;
      away += (c.x - 184) % 54 != 0 || (c.y - 7) % 54 != 0;
    }
    EXPECT_EQ(away == 0, reduced) << "items on their way between places";
    // Eaten items: thrown off the board, or gone at once.
    start(BoardBuilder(kOneMove).flying({300, 200, 500, -250, 0, 9}));  // a kind not on the board
    frame();
    EXPECT_EQ(painter.count(DrawCall::Image, 119 + 9) > 0, !reduced);
  }
}

// The play screen as the program runs it: a paused Timed game neither ticks nor flashes.
TEST(PlayScreenFeedback, APausedGameNeitherTicksNorFlashes) {
  boardtest::ConfigFolder config;
  playtest::PlayWorld world;
  CGameScreen screen(*world.settings);
  world.shell.screen = &screen;
  world.window.setScreen(&screen);
  BoardBuilder(kOneMove).mode(kTimed).bar(9000).putOn(screen.session().board());
  auto ticks = [&] {
    return std::count(world.shell.effects.begin(), world.shell.effects.end(),
                      static_cast<int>(CSoundEffect::TimeTick));
  };
  screen.update(16, true);
  EXPECT_EQ(ticks(), 1);
  screen.pause();
  for (int i = 0; i < 200; ++i) screen.update(16, true);
  EXPECT_EQ(ticks(), 1) << "paused";
  EXPECT_EQ(screen.session().board().bar(), 8994) << "one frame's drain, no more";
  screen.resume();
  for (int i = 0; i < 63; ++i) screen.update(16, true);
  EXPECT_EQ(ticks(), 2);
}

}  // namespace
