// SPDX-License-Identifier: GPL-3.0-or-later
// What a finished game gives back, through the whole program on the headless platform: the
// summary after the game-over banner, the records of each mode and of all modes, the
// statistics and their reset.
#include <filesystem>
#include <variant>

#include "dialogs/records_dialog.h"
#include "dialogs/statistics_dialog.h"
#include "dialogs/summary_dialog.h"
#include "game/game_modes.h"
#include "play/board_pictures.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

// Plays scripted games through the program and then compares what was shown and stored. Values go
// into the store before a run, numbered steps drive the player and copy what is on the screen into
// locals, and the expectations come after the run, when the store is opened again. A board with no
// move left brings a game to its end quickly; the game-over dialog then leads to the summary, and
// from there to the records, a new game or the menu. The statistics are checked against a second
// count, kept from the board's own events.
constexpr unsigned kReturn = 13, kLeft = 37;

template <class Dialog>
Dialog& dialogOf(CScreenId id) {
  // The cast is unchecked, so the caller must name the class that really belongs to the screen id.
  return *static_cast<Dialog*>(screenSwitch()->dialog(id)->dialogBox());
}

class ResultsFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
    // With a name stored and the help page off, a new game goes straight to the board. The steps
    // below restore a board two frames after asking for a game and count on that.
    withStore([] {
      EXPECT_TRUE(storedValues::writePlayerName("Di"));
      COptions options;
      options.showHelp = 0;
      EXPECT_TRUE(storedValues::writeOptions(options));
    });
  }
  // Half a pitch is added to land in the middle of the cell: column 2 gives the left edge plus two
  // and a half pitches.
  static int cellX(int col) { return kBoardPlacement.left + col * kCellPitch + kCellPitch / 2; }
  static int cellY(int row) { return kBoardPlacement.top + row * kCellPitch + kCellPitch / 2; }
  // The game-over dialog's OK for the mode.
  static void closeGameOver(Player& player, int mode) {
    // A timed game ends on a dialog of its own, but its OK is clicked at the same numbers as in
    // the other dialog.
    player.clickButton(mode == kTimed ? CScreenId::TimeOver : CScreenId::NoMoves, 74, 90, 30);
  }
};

// Builds a mode's table from scores, each entry dated one later than the one before it. The level
// 3 and the name "Older" differ from the level 1 and the name "Di" that the test's own game gets,
// so the two kinds of entry cannot be confused.
CModeRecordTable tableOf(const std::vector<std::int32_t>& scores) {
  CModeRecordTable table;
  std::int64_t date = 1700000000;
  for (std::int32_t s : scores) table.addRecord(s, 3, date++, CPlayerName("Older"));
  return table;
}

// One finished game of 1050 points against a given table, with what the summary and the records
// must then say.
struct SummaryCase {
  const char* name;
  int mode;
  std::vector<std::int32_t> before;  // the mode's table before the game
  // Counted from 0, as the table's entries are; the summary shows it one higher, so 2 is expected
  // as "3.".
  int place;                         // -1: none
  // The mode's best with the finished game counted in: 1050 over {800, 500}, but still 2000 when
  // 2000 was there before.
  std::int32_t best;
  CPicture line;
};

class FinishedGame : public ResultsFlow, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(FinishedGame, ShowsItsSummaryAndEntersItsModesTableAndTheTableOfAllModes) {
  const SummaryCase& c = GetParam();
  const char* word = kModes[static_cast<std::size_t>(c.mode)].storedWord;
  withStore([&] {
    // An empty table is stored too, so the mode played has a stored table in every case, while the
    // other modes have none.
    EXPECT_TRUE(storedValues::settings().saveModeRecords(word, tableOf(c.before)).written());
  });
  constexpr std::int32_t kScore = 1050;
  Player player(*headless);
  // -1 is what currentScreen() gives on the board, so -2 marks a step that never ran.
  int summaryScreen = -2, recordsScreen = -2, tab = -1, highlightSet = -1;
  CSummaryTexts texts;
  CGameSummary summary;
  std::string shownName;
  run({
      {1, [&] { player.newGame(c.mode); }},
      {3, [&] { session().restoreGame(stuckGame(c.mode, kScore)); }},
      {6, [&] { closeGameOver(player, c.mode); }},
      {400,
       [&] {
         summaryScreen = currentScreen();
         texts = dialogOf<CSummaryDialog>(CScreenId::GameSummary).texts();
         // Texts and summary are copied here, while the summary is still up; the click below moves
         // on to the records.
         summary = *gameSummary();
         shoot(std::string("summary_") + c.name);
         player.clickButton(CScreenId::GameSummary, 18, 302, 15);
       }},
      {403,
       [&] {
         recordsScreen = currentScreen();
         auto& records = dialogOf<CRecordsDialog>(CScreenId::Records);
         tab = records.shownTab();
         // Without a place there is no row to look at, and -1 must not be used as an index.
         if (c.place >= 0) {
           highlightSet = records.row(c.place).colourSet();
           shownName = records.row(c.place).name();
         }
         shoot(std::string("records_after_") + c.name);
       }},
  });
  EXPECT_EQ(summaryScreen, slotOf(CScreenId::GameSummary));
  EXPECT_EQ(summary.mode, c.mode);
  EXPECT_EQ(texts.score, "1050");
  EXPECT_EQ(texts.level, "1");
  EXPECT_EQ(texts.place, c.place >= 0 ? std::to_string(c.place + 1) + "." : "-");
  EXPECT_EQ(texts.best, std::to_string(c.best));
  EXPECT_EQ(texts.placeLine, c.line);
  EXPECT_EQ(recordsScreen, slotOf(CScreenId::Records));
  // The tab numbers of the modes are the mode numbers themselves, so the two compare directly.
  EXPECT_EQ(tab, c.mode) << "the records open on the mode just played";
  if (c.place >= 0) {
    EXPECT_EQ(highlightSet, 2);
    EXPECT_EQ(shownName, "Di");
  }

  CModeRecordTable mode;
  CRecordTable all;
  withStore([&] {
    (void)storedValues::settings().loadModeRecords(word, mode);
    all = storedValues::loadRecords();
  });
  if (c.place >= 0) {
    EXPECT_EQ(mode.entries[static_cast<std::size_t>(c.place)].score, kScore);
    EXPECT_EQ(mode.entries[static_cast<std::size_t>(c.place)].name().text(), "Di");
    EXPECT_EQ(mode.entries[static_cast<std::size_t>(c.place)].level, 1);
    EXPECT_GT(mode.entries[static_cast<std::size_t>(c.place)].date, 1700000000);
  }
  // The new entry adds one until the table is full: two entries become three, none becomes one,
  // and twelve stay twelve whether or not the game got in.
  EXPECT_EQ(mode.count, std::min<int>(static_cast<int>(c.before.size()) + 1, 12));
  // Every finished game enters the table of all modes as it always has (1050 beats the third
  // of the default entries).
  EXPECT_EQ(all.entries[2].score, kScore);
  EXPECT_EQ(all.entries[2].name().text(), "Di");
  // The other modes' tables are not touched.
  for (const CModeInfo& other : kModes) {
    // Missing is asked for rather than an empty table, so even writing an empty table for another
    // mode would fail here.
    if (other.mode == c.mode) continue;
    withStore([&] {
      CModeRecordTable untouched;
      EXPECT_EQ(storedValues::settings().loadModeRecords(other.storedWord, untouched).kind,
                store::Outcome::Kind::Missing);
    });
  }
}

// The twelve scores of 5000 are spelled out as a vector(12, 5000), because {12, 5000} would be a
// table of two scores. In the tie, two older entries of 1050 keep places 0 and 1, and the new 1050
// goes to 2. In the empty table any place is the first, so the game is a new record.
INSTANTIATE_TEST_SUITE_P(
    Modes, FinishedGame,
    ::testing::Values(
        SummaryCase{"ClassicNewRecord", kClassic, {800, 500}, 0, 1050, CPicture::NewRecordLine},
        SummaryCase{"TimedThirdPlace", kTimed, {2000, 1500, 900}, 2, 2000, CPicture::TopTwelveLine},
        SummaryCase{"CoveredNoPlace", kCovered, std::vector<std::int32_t>(12, 5000), -1, 5000,
                    CPicture::NoPlaceLine},
        SummaryCase{"TieGoesBelowTheOlderEntries",
                    kClassic,
                    {1050, 1050},
                    2,
                    1050,
                    CPicture::TopTwelveLine},
        SummaryCase{"FirstGameOfAnEmptyTable", kCovered, {}, 0, 1050, CPicture::NewRecordLine}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(ResultsFlow, PlayAgainStartsTheSameModeAndReturnIsPlayAgain) {
  Player player(*headless);
  int screen = -2, mode = -1;
  bool inProgress = false;
  run({
      {1, [&] { player.newGame(kTimed); }},
      {3, [&] { session().restoreGame(stuckGame(kTimed, 300)); }},
      {6, [&] { closeGameOver(player, kTimed); }},
      {400,
       [&] {
         // A failed ASSERT leaves just this step, not the test; the run goes on and the checks
         // after it fail as well.
         ASSERT_EQ(currentScreen(), slotOf(CScreenId::GameSummary));
         player.press(kReturn);
       }},
      {403,
       [&] {
         screen = currentScreen();
         mode = board().mode();
         inProgress = board().isGameInProgress();
       }},
  });
  EXPECT_EQ(screen, -1);
  EXPECT_EQ(mode, kTimed);
  // The mode alone would also fit the game that has just ended; a game in progress shows that a
  // new one began.
  EXPECT_TRUE(inProgress);
}

TEST_F(ResultsFlow, AnOldFolderShowsItsTableUnderAllModesAndEmptyModeTabs) {
  withStore([] {
    // Nothing is stored yet, so this gives the default entries; the 5000 added next goes above
    // them all.
    CRecordTable table = storedValues::loadRecords();
    EXPECT_TRUE(table.addRecord(5000, CPlayerName("Old Hand")));
    table.highlight = -1;
    EXPECT_TRUE(storedValues::saveRecords(table));
  });
  Player player(*headless);
  int tab = -1, allTab = -1;
  std::vector<std::string> modeNames;
  std::vector<int> modeScores;
  std::string first, defaultName;
  int firstScore = 0;
  run({
      {2, [&] { player.records(); }},
      {4,
       [&] {
         auto& records = dialogOf<CRecordsDialog>(CScreenId::Records);
         tab = records.shownTab();
         // All twelve rows are read although the table is empty, to see that none of the default
         // entries shows up under a mode.
         for (int i = 0; i < 12; ++i) {
           modeNames.push_back(records.row(i).name());
           modeScores.push_back(records.row(i).score());
         }
         shoot("records_old_folder_classic");
         // Left from the first mode's tab goes to the tab of all modes, which the next step reads.
         player.press(kLeft);
       }},
      {6,
       [&] {
         auto& records = dialogOf<CRecordsDialog>(CScreenId::Records);
         allTab = records.shownTab();
         first = records.row(0).name();
         firstScore = records.row(0).score();
         defaultName = records.row(1).name();
         shoot("records_old_folder_all");
       }},
  });
  EXPECT_EQ(tab, kClassic) << "no mode chosen yet: the first";
  EXPECT_EQ(modeNames, std::vector<std::string>(12, ""));
  EXPECT_EQ(modeScores, std::vector<int>(12, 0));
  EXPECT_EQ(allTab, kAllModesTab);
  EXPECT_EQ(first, "Old Hand");
  EXPECT_EQ(firstScore, 5000);
  EXPECT_EQ(defaultName, "Player") << "the made-up entries, in the run's language";
  // Nothing was made up for the modes: their tables are still not stored.
  withStore([] {
    // Looking at the tabs must not write anything: a table stored on the way would no longer be
    // Missing.
    for (const CModeInfo& m : kModes) {
      CModeRecordTable table;
      EXPECT_EQ(storedValues::settings().loadModeRecords(m.storedWord, table).kind,
                store::Outcome::Kind::Missing);
    }
  });
}

// Two games, one with a hint and a move that eats, each ended on a board with no move left:
// the stored statistics say what the board reported.
TEST_F(ResultsFlow, TheStatisticsCountWhatTheBoardReported) {
  Player player(*headless);
  std::vector<CModeStatistics> expected(kModeCount);
  // Adds up the points of one move over several events. Events of 30 and 60 points before the move
  // settles make a move of 90.
  std::int64_t moveScore = 0;
  auto watchBoard = [&](int mode) {
    // The mode is captured by value because the watcher outlives this call; the counts are
    // captured by reference and live until the test ends.
    session().watchEvents([&expected, &moveScore, mode](const CBoardEvent& event) {
      CModeStatistics& m = expected[static_cast<std::size_t>(mode)];
      if (const auto* eaten = std::get_if<CItemsEaten>(&event)) {
        m.itemsEaten += static_cast<std::uint64_t>(eaten->cells.size());
        m.longestChain = std::max<std::int64_t>(m.longestChain, eaten->chain);
        moveScore += eaten->points;
        // Taken after each event, so the best move is right even if the game ends before the move
        // is reported settled.
        m.bestMove = std::max(m.bestMove, moveScore);
      } else if (std::holds_alternative<CMoveSettled>(event)) {
        moveScore = 0;
      } else if (const auto* over = std::get_if<CGameOver>(&event)) {
        m.gamesPlayed += 1;
        m.bestScore = std::max<std::int64_t>(m.bestScore, over->score);
        m.totalScore += static_cast<std::uint64_t>(over->score);
        // Points left from a move must not run into the first move of the next game.
        moveScore = 0;
      }
    });
  };
  int settledAt = -1;
  CRunHooks hooks;
  watch(hooks);
  // 0: the board with the move; 1: the stuck classic board and its dialogs; 2: the menu and the
  // covered game; 3: both games done, closing.
  int stage = 0;
  // Before the move starts nothing is unsettled either, so "settled" counts only once the move has
  // been seen under way.
  bool sawMove = false;
  hooks.afterFrame = [&](int f) {
    headless->advanceClock(16.0);
    if (f == 1) player.newGame(kClassic);
    if (f == 3) {
      watchBoard(kClassic);
      session().restoreGame(stuckGame(kClassic, 300, true));
    }
    if (f == 5) player.press('H');
    if (f == 7) player.click(cellX(2), cellY(3));
    if (f == 9) player.click(cellX(3), cellY(3));
    if (f > 9 && stage == 0 && board().moveUnsettled()) sawMove = true;
    if (f > 9 && stage == 0 && sawMove && !board().moveUnsettled()) {
      stage = 1;
      settledAt = f;
      // Replaces the board before its game has ended, so classic counts one game, with the score
      // of 2000, while the items eaten before still count.
      session().restoreGame(stuckGame(kClassic, 2000));
    }
    // Tried every third frame, which leaves a click time to be taken in before the next one.
    if (stage == 1 && f % 3 == 0 && currentScreen() == slotOf(CScreenId::NoMoves))
      closeGameOver(player, kClassic);
    if (stage == 1 && f > settledAt + 3 && currentScreen() == slotOf(CScreenId::GameSummary)) {
      stage = 2;
      player.clickButton(CScreenId::GameSummary, 182, 303, 54);  // the menu
      // From here on settledAt is the frame the menu was asked for, and the covered game is timed
      // from it.
      settledAt = f;
    }
    if (stage == 2 && f == settledAt + 2) player.newGame(kCovered);
    if (stage == 2 && f == settledAt + 4) {
      watchBoard(kCovered);
      session().restoreGame(stuckGame(kCovered, 700));
    }
    if (stage == 2 && f > settledAt + 4 && f % 3 == 0 &&
        currentScreen() == slotOf(CScreenId::NoMoves))
      closeGameOver(player, kCovered);
    if (stage == 2 && f > settledAt + 7 && currentScreen() == slotOf(CScreenId::GameSummary)) {
      stage = 3;
      headless->pushClose();
    }
    // Ends a run that got stuck; the stage is then not 3 and the ASSERT below reports it.
    if (f > 3000) objects->application.quit();
  };
  EXPECT_EQ(runGame(*headless, &hooks), 0);
  ASSERT_EQ(stage, 3) << "the games did not get through";
  // The watcher has no case for hints, so the one asked for with H is entered by hand.
  expected[kClassic].hintsTaken = 1;
  CStatistics stored;
  withStore([&] { EXPECT_TRUE(storedValues::settings().loadStatistics(stored).found()); });
  ASSERT_GT(expected[kClassic].itemsEaten, 2u) << "the move ate nothing";
  // Modes that were not played are compared too, and must still be at their starting values.
  for (int mode = 0; mode < kModeCount; ++mode) {
    SCOPED_TRACE(kModes[static_cast<std::size_t>(mode)].storedWord);
    const CModeStatistics got = stored.ofMode(mode);
    EXPECT_EQ(got.gamesPlayed, expected[mode].gamesPlayed);
    EXPECT_EQ(got.itemsEaten, expected[mode].itemsEaten);
    EXPECT_EQ(got.bestScore, expected[mode].bestScore);
    EXPECT_EQ(got.totalScore, expected[mode].totalScore);
    EXPECT_EQ(got.longestChain, expected[mode].longestChain);
    EXPECT_EQ(got.bestMove, expected[mode].bestMove);
    EXPECT_EQ(got.hintsTaken, expected[mode].hintsTaken);
    EXPECT_EQ(got.highestLevel, expected[mode].gamesPlayed ? 1 : 0);
  }
  EXPECT_GT(stored.ofMode(kClassic).playedMs, 0u);
  EXPECT_EQ(stored.total().gamesPlayed, 2u);
  EXPECT_EQ(stored.total().bestScore, 2000);
  // Both games over both modes: 2700 points in 2 games make 1350.
  EXPECT_EQ(stored.total().averageScore(), (2000u + 700u) / 2);
}

TEST_F(ResultsFlow, ResetClearsTheStatisticsOnlyAfterTheConfirmation) {
  CStatistics before;
  before.mode(kTimed).gamesPlayed = 4;
  before.mode(kTimed).bestScore = 9000;
  withStore([&] { EXPECT_TRUE(storedValues::settings().saveStatistics(before).written()); });
  // Reads the store afresh at each call, so it gives what is stored and not what a dialog holds.
  auto storedNow = [&] {
    CStatistics now;
    withStore([&] { (void)storedValues::settings().loadStatistics(now); });
    return now;
  };
  Player player(*headless);
  std::vector<int> screens;
  std::string gamesShown;
  // This button of the records leads to the statistics; the question about the reset comes from a
  // button there.
  auto openReset = [&] { player.clickButton(CScreenId::Records, 298, 419, 35); };
  run({
      {2, [&] { player.records(); }},
      {4, openReset},
      {6,
       [&] {
         screens.push_back(currentScreen());
         auto& page = dialogOf<CStatisticsDialog>(CScreenId::Statistics);
         // The stored numbers are the timed mode's, so its tab has to be up before the first text
         // can read 4.
         page.showTab(kTimed);
         gamesShown = page.texts()[0];
         player.clickButton(CScreenId::Statistics, 298, 419, 148);
       }},
      {8,
       [&] {
         screens.push_back(currentScreen());
         player.clickButton(CScreenId::ResetStatistics, 200, 100, 47);  // No
       }},
      {10, [&] { screens.push_back(currentScreen()); }},
  });
  const int s = slotOf(CScreenId::Statistics), r = slotOf(CScreenId::ResetStatistics);
  EXPECT_EQ(screens, (std::vector<int>{s, r, s}));
  EXPECT_EQ(gamesShown, "4");
  EXPECT_EQ(storedNow().ofMode(kTimed), before.ofMode(kTimed)) << "No keeps them";

  screens.clear();
  // The second run starts from the statistics that No left in place, so Yes has something to
  // clear.
  run({
      {2, [&] { player.records(); }},
      {4, openReset},
      {6, [&] { player.clickButton(CScreenId::Statistics, 298, 419, 148); }},
      {8,
       [&] {
         screens.push_back(currentScreen());
         player.clickButton(CScreenId::ResetStatistics, 60, 100, 45);  // Yes
       }},
      {10,
       [&] {
         screens.push_back(currentScreen());
         gamesShown = dialogOf<CStatisticsDialog>(CScreenId::Statistics).texts()[0];
       }},
  });
  EXPECT_EQ(screens, (std::vector<int>{r, s}));
  // The total covers every mode, so it can equal a fresh one only when none has a count left.
  EXPECT_EQ(storedNow().total(), CModeStatistics{}) << "Yes clears them";
  EXPECT_EQ(gamesShown, "0");
}

}  // namespace
