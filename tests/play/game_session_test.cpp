// SPDX-License-Identifier: GPL-3.0-or-later
// The game session over the settings store: the saved game written and read back, what is
// worth keeping, continuing without a valid value, and the end of a game with the records
// table and the dialogs it opens.
#include "play/game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/file_settings.h"
#include "store/settings.h"
#include "tests/game/board_fixture.h"
#include "ui/game_summary.h"
#include "ui/shell_link.h"

namespace {

using boardtest::BoardBuilder;
using boardtest::Rows;
using boardtest::savedFromRows;

// The tests put a board into a CGameSession, step it with update, and then look at three things:
// the board, the bytes in the settings store and the calls that arrived at the shell link. Session
// and fixture share one store, so a test can plant a saved game before loadGame, or read back what
// saveGame and the end of a game left there. The link is global, so it has to be installed before
// a session plays a sound or opens a dialog.
const Rows kOneMove = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg",
                       "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};
// The rows of kOneMove with capitals at (0, 1), (2, 5) and (7, 7). Comparing them after a load
// shows that the case of a cell survives the save as well as its letter.
const Rows kCoveredBoard = {"bDfbdfbd", "cegcegce", "dfbdfBdf", "aagagceg",
                            "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegcE"};

// The shell as the session sees it: the dialogs it opens and the sounds it plays.
class RecordingLink : public CShellLink {
 public:
  // Screens are kept as plain numbers and nothing opens, so a test compares the whole list, order
  // and repeats included.
  void showScreen(CScreenId screen) override { screens.push_back(static_cast<int>(screen)); }
  CScreenId previousScreen() const override { return CScreenId::Play; }
  CDialogBox* currentDialog() const override { return nullptr; }
  void playEffect(CSoundEffect effect) override { effects.push_back(static_cast<int>(effect)); }
  void reportStored(const store::Outcome& outcome) override { reported.push_back(outcome); }
  std::vector<int> screens;
  std::vector<int> effects;
  std::vector<store::Outcome> reported;
};

// The settings of the test's folder ($XDG_CONFIG_HOME, looked up on every call).
struct Stored {
  // Must stay above settings, which is initialised from it: members are built in the order they
  // are declared.
  platform::FileSettingsStore files;
  store::CSettings settings{files};

  std::vector<std::uint8_t> data() {
    std::vector<std::uint8_t> bytes;
    // The outcome is dropped: callers compare only the bytes.
    static_cast<void>(settings.readBytes(store::Value::SavedGame, bytes, true));
    return bytes;
  }
  // Writes past the session, so a test can plant values saveGame would not produce, such as a
  // short one.
  bool setData(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return settings.writeBytes(store::Value::SavedGame, {bytes, size}).written();
  }
};

class GameSession : public ::testing::Test {
 protected:
  void SetUp() override { setShellLink(&link); }
  // Runs before the fixture's members are destroyed, so the global link does not outlive the
  // object it points to.
  void TearDown() override { setShellLink(nullptr); }
  void start(const BoardBuilder& built) { session.setUp(built.setup()); }
  // Tests the condition before each step, so a condition already true costs no frame. Reaching the
  // limit is not reported as a failure, so callers check the state afterwards.
  template <class Done>
  int runUntil(Done done, float dt = 16, int limit = 100000) {
    int frames = 0;
    while (!done() && frames < limit) {
      session.update(dt, {});
      ++frames;
    }
    return frames;
  }

  std::vector<std::uint8_t> storedData() { return stored.data(); }

  // Declared first so that the folder exists before the store and the session are built, and goes
  // away after them.
  boardtest::ConfigFolder config;
  Stored stored;
  RecordingLink link;
  boardtest::FakeHost host;
  CGameSession session{stored.settings, host, boardtest::kGeometry};
  // A view of the session's own board, so it follows each update; it has to come after session.
  const CGameBoard& board = session.board();
};

TEST_F(GameSession, ASavedGameContinuesAsItWas) {
  start(BoardBuilder(kCoveredBoard)
            .mode(kCovered)
            .level(4)
            .score(1234)
            .bar(20000)
            .hintCoolDown(2500));
  EXPECT_TRUE(session.saveGame());
  ASSERT_TRUE(session.hasSavedGame());
  EXPECT_EQ(session.sinceSaveMs(), 0);

  boardtest::FakeHost otherHost;
  // A second session with its own host shares only the store with the first, so whatever it shows
  // after loadGame came through the written bytes.
  CGameSession other(stored.settings, otherHost, boardtest::kGeometry);
  other.loadGame();
  EXPECT_EQ(boardtest::rowsOf(other.board()), kCoveredBoard);
  EXPECT_EQ(other.board().mode(), kCovered);
  EXPECT_EQ(other.board().level(), 4);
  EXPECT_EQ(other.board().score(), 1234);
  EXPECT_EQ(other.board().bar(), 20000);
  EXPECT_EQ(other.board().hintCoolDown(), 2500);
  EXPECT_EQ(other.board().state(), kPlaying);
}

TEST_F(GameSession, OnlyAGameWithPointsIsWritten) {
  struct Case {
    const char* name;
    int state, score;
    bool saved;
  } cases[] = {
      {"playing with points", kPlaying, 10, true},
      {"level starting", kIntro, 10, true},
      {"no points", kPlaying, 0, false},
      {"ended", kEnded, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint8_t marker[4] = {9, 9, 9, 9};
    // Four bytes cannot be mistaken for a full save, so the size afterwards tells whether the game
    // was written.
    ASSERT_TRUE(stored.setData(marker, sizeof marker));
    start(BoardBuilder(kOneMove).score(c.score).state(c.state));
    // Having nothing worth writing counts as success too: the result is true in all four cases.
    EXPECT_TRUE(session.saveGame());
    EXPECT_EQ(storedData().size(), c.saved ? kSavedGameSize : 4u);
  }
}

TEST_F(GameSession, ContinuingWithoutAValidSaveStartsClassic) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> value;  // empty: no value at all
  } cases[] = {
      {"no value", {}},
      {"cleared", std::vector<std::uint8_t>(4, 0)},
      {"one byte short", std::vector<std::uint8_t>(535, 0)},
      {"right size, all zeros", std::vector<std::uint8_t>(536, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, so the value planted by one case is not there for the next.
    boardtest::ConfigFolder folder;
    Stored here;
    if (!c.value.empty()) here.setData(c.value.data(), c.value.size());
    boardtest::FakeHost h;
    CGameSession s(here.settings, h, boardtest::kGeometry);
    // Starting from a Timed game proves that Classic below is the result of loadGame and not what
    // was there before.
    s.setUp(BoardBuilder(kOneMove).mode(kTimed).setup());
    EXPECT_FALSE(s.hasSavedGame());
    // The link is the fixture's and serves all the cases, so sounds of the case before must go
    // first.
    link.effects.clear();
    s.loadGame();
    EXPECT_EQ(s.board().mode(), kClassic);
    EXPECT_EQ(s.board().level(), 0);
    EXPECT_EQ(s.board().state(), kIntro);
    EXPECT_EQ(link.effects, std::vector<int>{3}) << "the level begins";
  }
  EXPECT_FALSE(session.hasSavedGame());
}

TEST_F(GameSession, ANegativeLevelIsRefusedRatherThanDividingByZero) {
  CSavedGame game = savedFromRows(kOneMove, kClassic, 0, 100, -10);
  game.level = -10;  // its goal would be 0
  // Encoded by the real encoder, so the size is right and the refusal has to come from the
  // contents.
  const auto bytes = encodeSavedGame(game);
  stored.setData(bytes.data(), bytes.size());
  EXPECT_FALSE(session.hasSavedGame());
  session.loadGame();
  EXPECT_EQ(board.level(), 0);
  EXPECT_GT(board.levelGoal(), 0);
}

TEST_F(GameSession, ClearingWritesFourZeroBytes) {
  start(BoardBuilder(kOneMove).score(100));
  EXPECT_TRUE(session.saveGame());
  ASSERT_TRUE(session.hasSavedGame());
  EXPECT_TRUE(session.clearSavedGame());
  EXPECT_EQ(storedData(), std::vector<std::uint8_t>(4, 0));
  EXPECT_FALSE(session.hasSavedGame());
  std::vector<std::uint8_t> other;
  // The output vector is not looked at; only the outcome matters, that no records value is found.
  EXPECT_FALSE(stored.settings.readBytes(store::Value::Records, other, true).found())
      << "asking creates nothing";
}

TEST_F(GameSession, ANewGameWritesNothingUntilItScores) {
  // A full-sized value whose unnamed bytes are zero. Comparing all of it catches a partial
  // overwrite as well as a clear.
  const std::uint8_t previous[kSavedGameSize] = {1, 2, 3};
  stored.setData(previous, sizeof previous);
  session.newGame(kTimed);
  EXPECT_EQ(storedData(), std::vector<std::uint8_t>(previous, previous + kSavedGameSize));
  EXPECT_EQ(link.effects, std::vector<int>{3});
}

TEST_F(GameSession, GameOverEntersBothTablesClearsTheSaveAndTheFlyAwayShowsTheSummary) {
  // The cases build on each other, since the mode's table keeps its entries: 100 enters at place
  // 0, 150 pushes it down and takes place 0, then 120 lands between them at place 1 while the best
  // stays 150. Reordering them changes the expected places.
  struct Case {
    const char* name;
    int score;
    bool enteredAllModes;
    int place;  // in the mode's table, which starts empty
    int best;
  } cases[] = {
      {"not beating the twelfth entry of all modes", 100, false, 0, 100},
      {"beating it, the mode's best", 150, true, 0, 150},
      {"below the mode's best", 120, false, 1, 150},
  };
  // Has to be stored before the first game ends, because the search below wants the entry under
  // this name.
  EXPECT_TRUE(stored.settings.writePlayerName(CPlayerName("Ann")).written());
  clearGameSummary();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.screens.clear();
    start(BoardBuilder(boardtest::baseRows()).score(c.score));
    // Saved first, so that the four zero bytes found after the game ends are the work of the game
    // over.
    EXPECT_TRUE(session.saveGame());
    EXPECT_FALSE(session.beginGameOverFlyOff()) << "only after game over";
    // One update is enough to end the game on these rows.
    session.update(16, {});
    ASSERT_EQ(board.state(), kEnded);
    EXPECT_EQ(link.screens, std::vector<int>{10});
    EXPECT_EQ(storedData(), std::vector<std::uint8_t>(4, 0)) << "the saved game is cleared";
    EXPECT_FALSE(session.isGameInProgress());
    CRecordTable table;
    static_cast<void>(stored.settings.loadRecords(table));
    const bool found = std::any_of(
        std::begin(table.entries), std::end(table.entries),
        [&](const CRecordEntry& e) { return e.score == c.score && e.name().text() == "Ann"; });
    EXPECT_EQ(found, c.enteredAllModes);
    const CGameSummary* summary = gameSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->score, c.score);
    EXPECT_EQ(summary->place, c.place);
    EXPECT_EQ(summary->best, c.best);
    CModeRecordTable mode;
    static_cast<void>(stored.settings.loadModeRecords("Classic", mode));
    EXPECT_EQ(mode.entries[static_cast<std::size_t>(c.place)].score, c.score);
    ASSERT_TRUE(session.beginGameOverFlyOff());
    runUntil([&] { return board.state() != kGameOverFlyOff; });
    EXPECT_EQ(board.state(), kEnded);
    // The summary opens only once the fly-away is over; until then the list holds just the 10.
    EXPECT_EQ(link.screens, (std::vector<int>{10, slotOf(CScreenId::GameSummary)}));
  }
}

TEST_F(GameSession, TheGameOverDialogOpensWhileTheGameStillCountsAsInProgress) {
  struct Watch : RecordingLink {
    void showScreen(CScreenId screen) override {
      // The base still records the screen; the session is then asked from inside the call, which
      // is the only moment that shows the order of the two steps.
      RecordingLink::showScreen(screen);
      inProgress.push_back(session->isGameInProgress());
    }
    CGameSession* session = nullptr;
    std::vector<bool> inProgress;
  } watch;
  watch.session = &session;
  setShellLink(&watch);
  start(BoardBuilder(boardtest::baseRows()).score(10));
  session.update(16, {});
  EXPECT_EQ(watch.screens, std::vector<int>{10});
  EXPECT_EQ(watch.inProgress, std::vector<bool>{true});
  EXPECT_FALSE(session.isGameInProgress());
}

TEST_F(GameSession, ACompletedLevelIsWrittenAsTheNextOneBegins) {
  // These rows end the game in the tests above, but with the bar at the goal the update completes
  // the level instead.
  start(BoardBuilder(boardtest::baseRows()).level(1).score(2500).bar(levelGoalFor(1)));
  session.update(16, {});
  ASSERT_EQ(board.state(), kLevelComplete);
  runUntil([&] { return board.state() != kLevelComplete; });
  const auto bytes = storedData();
  const auto saved = decodeSavedGame(bytes.data(), bytes.size());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, 2);
  EXPECT_EQ(saved->score, 2500);
  EXPECT_EQ(saved->state, kIntro);
  // runUntil stops on the very frame that leaves kLevelComplete, so no later update has added to
  // the time since the save.
  EXPECT_EQ(session.sinceSaveMs(), 0);
}

}  // namespace
