// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "dialogs/help_page.h"
#include "dialogs/in_game_actions.h"
#include "dialogs/input_name_accept.h"
#include "dialogs/main_menu_sequence.h"
#include "tests/dialogs/fake_shell_host.h"

namespace {

// Drives the dialog functions in the order a player's presses would and checks the screens shown,
// the games begun and the values stored. Single tests follow one path each, while two
// parameterized suites run tables of starting states through the new-game sequence and the look of
// the continue button. The sequence's progress lives in newGameState(), outside the host, so
// mainMenuShown has to come before a new press to put the stage back to 0, and a test that builds
// a second host resets that state itself.
constexpr CScreenId kPlay = CScreenId::Play, kMenu = CScreenId::MainMenu,
                    kOptions = CScreenId::Options, kHelp = CScreenId::Help,
                    kName = CScreenId::NameEntry, kRestart = CScreenId::RestartConfirmation,
                    kModeChoice = CScreenId::GameMode;

// Presses "new game" on the menu as the player does: the menu's show comes first.
void pressNewGame(FakeShellHost& host) {
  mainMenuShown(host);
  // Mode 2 is passed in once here and has to come through the name, help and confirmation dialogs
  // to reach newGames.
  runNewGameSequence(host, 2);
}

TEST_F(DialogTest, FirstRunAsksNameThenHelpThenStartsModeTwo) {
  pressNewGame(host);
  EXPECT_EQ(host.current, kName);
  acceptPlayerName(host, "Ann");
  EXPECT_EQ(host.current, kHelp);
  acceptHelp(host, false);
  EXPECT_EQ(host.current, kPlay);
  EXPECT_EQ(host.newGames, std::vector<int>{2});
  EXPECT_FALSE(newGameState().firstGameOfRun);
  EXPECT_EQ(storedPlayerName(host).text(), "Ann");

  // Second new game of the run: the confirmation, then straight into the game.
  host.showScreen(kMenu);
  // The first game is still in progress, which is what brings the confirmation; with inProgress
  // cleared the same press goes straight to play.
  pressNewGame(host);
  EXPECT_EQ(host.current, kRestart);
  restartConfirmed(host);
  EXPECT_EQ(host.current, kPlay);
  EXPECT_EQ(host.newGames, (std::vector<int>{2, 2}));
  // The whole path in order, the menu shown by the test itself included; a name or help dialog
  // coming up a second time would break the match.
  EXPECT_EQ(host.screens, (std::vector<CScreenId>{kName, kHelp, kPlay, kMenu, kRestart, kPlay}));
}

struct SequenceCase {
  const char* name;
  bool storedName;
  bool savedGame;
  int showHelpStored;                      // -1 nothing stored
  std::vector<CScreenId> expectedScreens;  // after pressing new game, confirming where asked
};

// Being a DialogTest as well gives each case its own empty folder and a reset sequence.
class NewGameSequence : public DialogTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(NewGameSequence, LeadsThroughTheExpectedDialogs) {
  const SequenceCase& c = GetParam();
  if (c.storedName) {
    EXPECT_TRUE(host.settings().writePlayerName(CPlayerName("Bo")).written());
  }
  // At -1 the value is left missing, so the case relies on the default, which has the help on: a
  // stored name then leads to kHelp.
  if (c.showHelpStored >= 0) {
    COptions stored;
    stored.showHelp = static_cast<std::uint8_t>(c.showHelpStored);
    EXPECT_TRUE(host.settings().writeOptions(stored).written());
  }
  host.saved = c.savedGame;
  pressNewGame(host);
  // The condition hides no missing confirmation, since kRestart is part of the expected screens.
  if (host.current == kRestart) restartConfirmed(host);
  EXPECT_EQ(host.screens, c.expectedScreens);
  // Confirming drops the saved game at once: in SavedGameConfirmThenName the flag is already down
  // although the path has only reached the name entry and no game has begun.
  EXPECT_EQ(host.saved, false);
}

// The name of each case becomes part of its test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    FirstGameOfRun, NewGameSequence,
    ::testing::Values(SequenceCase{"NothingStored", false, false, -1, {kName}},
                      SequenceCase{"NameStoredHelpDefault", true, false, -1, {kHelp}},
                      SequenceCase{"NameStoredHelpOff", true, false, 0, {kPlay}},
                      SequenceCase{"SavedGameConfirmThenName", false, true, -1, {kRestart, kName}},
                      SequenceCase{"SavedGameConfirmThenHelp", true, true, 1, {kRestart, kHelp}},
                      SequenceCase{"SavedGameConfirmThenPlay", true, true, 0, {kRestart, kPlay}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(DialogTest, HelpComesOnlyBeforeTheFirstGameOfTheRun) {
  EXPECT_TRUE(host.settings().writePlayerName(CPlayerName("Cy")).written());
  pressNewGame(host);
  ASSERT_EQ(host.current, kHelp);
  acceptHelp(host, false);  // help stays on for later runs
  // Left true, this would bring the restart confirmation before the next game.
  host.inProgress = false;  // the game ended
  host.showScreen(kMenu);
  pressNewGame(host);
  // The help option is still on, so it is the run's first game being over that skips the help
  // here.
  EXPECT_EQ(host.current, kPlay);
  EXPECT_EQ(host.newGames, (std::vector<int>{2, 2}));
}

TEST_F(DialogTest, DontShowOnHelpStoresShowHelpOffAndKeepsVolumes) {
  COptions stored;
  // Differs from the default of 50, so storing a fresh record with just the help flag changed
  // would be caught.
  stored.musicVolume = 7;
  EXPECT_TRUE(host.settings().writeOptions(stored).written());
  EXPECT_TRUE(host.settings().writePlayerName(CPlayerName("Di")).written());
  pressNewGame(host);
  acceptHelp(host, true);
  COptions after;
  // The read has to be found: otherwise the record keeps its defaults, and the checks below would
  // look at those instead of stored values.
  ASSERT_TRUE(host.settings().readOptions(after).found());
  EXPECT_EQ(after.showHelp, 0);
  EXPECT_EQ(after.musicVolume, 7);
  EXPECT_TRUE(helpDontShowInitially(host));
}

TEST_F(DialogTest, CancelledRestartFromMenuRestartsTheSequenceOnTheNextShow) {
  host.saved = true;
  pressNewGame(host);
  ASSERT_EQ(host.current, kRestart);
  restartCancelled(host);
  EXPECT_EQ(host.current, kMenu);
  // The menu's show resets the stage, so the next new game asks again.
  pressNewGame(host);
  EXPECT_EQ(host.current, kRestart);
  // The no leaves the saved game alone, which is also why the second press had something to ask
  // about.
  EXPECT_TRUE(host.saved);
}

TEST_F(DialogTest, APickedModeIsStoredAndNoToTheConfirmationGoesBackToTheMenu) {
  constexpr int kTimed = 1, kCovered = 2;
  host.saved = true;
  // Two rounds, because a stage left over from the first no would show only when a mode is picked
  // again.
  for (int round = 0; round < 2; ++round) {
    mainMenuShown(host);
    host.showScreen(kModeChoice);
    modeChosen(host, kTimed);
    // Asked again after the no: the menu's show put the sequence back to its start.
    ASSERT_EQ(host.current, kRestart);
    // A missing value reads as 0, so neither that nor this -1 can pass for Timed.
    std::int32_t stored = -1;
    (void)host.settings().readLastMode(stored);
    // The pick is stored before the question is answered, so it outlasts the no that follows.
    EXPECT_EQ(stored, kTimed);
    restartCancelled(host);
    EXPECT_EQ(host.current, kMenu);
  }
  EXPECT_TRUE(host.saved);
  EXPECT_TRUE(host.newGames.empty());

  // With a name stored now, the yes leads to the help instead of the name entry.
  EXPECT_TRUE(host.settings().writePlayerName(CPlayerName("Ivy")).written());
  mainMenuShown(host);
  host.showScreen(kModeChoice);
  modeChosen(host, kCovered);
  restartConfirmed(host);
  acceptHelp(host, false);
  // One game, of the mode picked last; the two refused picks of Timed left nothing behind to
  // start.
  EXPECT_EQ(host.newGames, std::vector<int>{kCovered});
}

struct ContinueCase {
  const char* name;
  bool inProgress;
  bool saved;
  CContinueLook expected;
};

class ContinueButton : public DialogTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueButton, LookFollowsTheGame) {
  const ContinueCase& c = GetParam();
  host.inProgress = c.inProgress;
  host.saved = c.saved;
  // Set away from 0 so that the check at the end proves the menu's show resets it, and not the
  // fixture.
  newGameState().newGameStage = 2;
  const CContinueLook look = mainMenuShown(host);
  EXPECT_EQ(look.normalImage, c.expected.normalImage);
  EXPECT_EQ(look.hoverImage, c.expected.hoverImage);
  EXPECT_EQ(look.disabledImage, c.expected.disabledImage);
  EXPECT_EQ(look.enabled, c.expected.enabled);
  EXPECT_EQ(look.gameInProgressLook, c.expected.gameInProgressLook);
  EXPECT_EQ(newGameState().newGameStage, 0);
}

// A game in progress outranks a saved one: GamePaused has both and gets the resume pictures, with
// none for the disabled state. Without a game in progress the pictures are the same either way,
// and the saved game decides only whether the button is enabled.
INSTANTIATE_TEST_SUITE_P(
    Menu, ContinueButton,
    ::testing::Values(ContinueCase{"SavedGame",
                                   false,
                                   true,
                                   {CPicture::Continue, CPicture::ContinueHover,
                                    CPicture::ContinueOff, true, false}},
                      ContinueCase{"NothingToContinue",
                                   false,
                                   false,
                                   {CPicture::Continue, CPicture::ContinueHover,
                                    CPicture::ContinueOff, false, false}},
                      ContinueCase{"GamePaused",
                                   true,
                                   true,
                                   {CPicture::ResumeGame, CPicture::ResumeGameHover, CPicture::None,
                                    true, true}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(DialogTest, ContinueLoadsOnlyASavedGame) {
  // The flag tells whether a game is in progress: false loads the saved one, true just returns to
  // play, so loads stays at 1 below.
  continuePressed(host, false);
  EXPECT_EQ(host.loads, 1);
  // Loading a game uses up the run's first game just as starting a new one does.
  EXPECT_FALSE(newGameState().firstGameOfRun);
  host.showScreen(kMenu);
  continuePressed(host, true);
  EXPECT_EQ(host.loads, 1);
  EXPECT_EQ(host.current, kPlay);
}

TEST_F(DialogTest, NameEntryFromOptionsReturnsThereAndEmptyStoresNothing) {
  EXPECT_TRUE(host.settings().writePlayerName(CPlayerName("Eve")).written());
  host.showScreen(kOptions);
  // Coming from the options makes them the previous screen, and accepting goes back there instead
  // of on to a game.
  host.showScreen(kName);
  acceptPlayerName(host, "");
  EXPECT_EQ(host.current, kOptions);
  EXPECT_EQ(storedPlayerName(host).text(), "Eve");
  // Accepting has closed the entry, so it is opened again before each further name.
  host.showScreen(kName);
  acceptPlayerName(host, "   ");
  EXPECT_EQ(storedPlayerName(host).text(), "Eve") << "blanks alone are no name";
  host.showScreen(kName);
  // Of 80 bytes 63 are kept, leaving room for the terminating zero in the 64-byte field.
  acceptPlayerName(host, std::string(80, 'x'));
  EXPECT_EQ(storedPlayerName(host).text(), std::string(63, 'x'));
}

TEST_F(DialogTest, ANameIsStoredWithoutTheBlanksAtEitherEnd) {
  struct Case {
    const char* typed;
    const char* stored;
    bool acceptable;
  };
  // The blank inside "Big Bob" stays, and the last case ends in a two-byte UTF-8 letter that
  // trimming must leave whole.
  const Case cases[] = {{"Ann", "Ann", true},
                        {" Ann", "Ann", true},
                        {"Ann  ", "Ann", true},
                        {"  Big Bob ", "Big Bob", true},
                        {"   ", "", false},
                        {"", "", false},
                        {"Zo\xc3\xab ", "Zo\xc3\xab", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(nameAcceptable(c.typed), c.acceptable);
    EXPECT_EQ(trimmedName(c.typed).text(), c.stored);
  }
  host.showScreen(kOptions);
  host.showScreen(kName);
  // The same rule through the dialog's own accept, down to the stored value, and not just in the
  // helper functions.
  acceptPlayerName(host, "  Big Bob ");
  EXPECT_EQ(storedPlayerName(host).text(), "Big Bob");
}

TEST_F(DialogTest, NameEntryCancelKeepsTheStoredNameAndGoesBackWhereItCameFrom) {
  struct Case {
    const char* name;
    const char* stored;  // before the entry is shown; empty: none
    CScreenId from;
    CScreenId back;
  };
  // In this order: the first run stores no name, the options case stores one first.
  const Case cases[] = {
      {"the first run, asked before a new game", "", kModeChoice, kMenu},
      {"from the options", "Eve", kOptions, kOptions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host does not reset the sequence, which is kept outside it. Both hosts also share this
    // test's settings folder.
    resetNewGameState();
    FakeShellHost caseHost;
    if (*c.stored) {
      EXPECT_TRUE(caseHost.settings().writePlayerName(CPlayerName(c.stored)).written());
    }
    mainMenuShown(caseHost);
    caseHost.showScreen(c.from);
    if (c.from == kModeChoice) {
      // No name is stored yet, so picking a mode opens the name entry by itself. Its previous
      // screen is then the mode choice, yet cancelling has to lead to the menu.
      modeChosen(caseHost, 0);
    } else {
      caseHost.showScreen(kName);
    }
    ASSERT_EQ(caseHost.current, kName);
    cancelPlayerName(caseHost);
    EXPECT_EQ(caseHost.current, c.back);
    EXPECT_EQ(storedPlayerName(caseHost).text(), c.stored);
    EXPECT_TRUE(caseHost.newGames.empty()) << "no game starts";
    EXPECT_FALSE(caseHost.inProgress);
  }
}

TEST_F(DialogTest, RestartFromPlayStartsOverWithoutTheSequence) {
  // Assigned directly, so that the confirmation shown next has play as its previous screen; that
  // is what sets this restart apart from one asked by the menu.
  host.current = kPlay;
  host.inProgress = host.saved = true;
  host.showScreen(kRestart);
  restartConfirmed(host);
  EXPECT_EQ(host.current, kPlay);
  // The running game is restarted through restartGame; newGames stays empty because the new-game
  // sequence is not entered.
  EXPECT_EQ(host.restarts, 1);
  EXPECT_FALSE(host.saved);
  EXPECT_TRUE(host.newGames.empty());
}

TEST_F(DialogTest, RestartCancelledFromPlayKeepsTheGame) {
  host.current = kPlay;
  host.inProgress = host.saved = true;
  host.showScreen(kRestart);
  restartCancelled(host);
  EXPECT_EQ(host.current, kPlay);
  EXPECT_TRUE(host.saved);
  EXPECT_EQ(host.restarts, 0);
}

TEST_F(DialogTest, GameOverDialogsReturnToPlayAndStartTheFlyOff) {
  host.current = kPlay;
  host.showScreen(CScreenId::NoMoves);
  closeGameOverDialog(host);
  EXPECT_EQ(host.current, kPlay);
  EXPECT_EQ(host.flyOffs, 1);
}

TEST(HelpAnimation, RunsForwardAndBackAtOneStepPer120Ms) {
  CHelpAnimation animation;
  std::vector<int> frames;
  for (int i = 0; i < 8; ++i) {
    animation.advance(60.0f);
    // 60 + 61 = 121 ms, just over the limit, so each round of the loop moves one frame.
    animation.advance(61.0f);  // past 120: one step
    frames.push_back(animation.frame);
  }
  // The frames run from 0 up to 3 and back without showing either end twice, so the pattern
  // repeats after six steps.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));
  // Exactly 120 ms is not yet a step.
  animation.restart();
  animation.advance(120.0f);
  // The loop ended on frame 2, so the 0 also shows that restart went back to the first frame.
  EXPECT_EQ(animation.frame, 0);
}

}  // namespace
