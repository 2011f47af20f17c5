// SPDX-License-Identifier: GPL-3.0-or-later
// Playing without clicks, and playing with clicks the other way: the mode choice, dragging items,
// the keyboard on the board and in the dialogs, a game controller, pausing and full screen, in
// the running program on the headless platform.
#include "dialogs/mode_dialog.h"
#include "dialogs/options_dialog.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"
#include "ui/dialog_box.h"

namespace {

// Windows virtual-key codes, the form pushKey() takes. Keys that also produce a character, such as
// Space, are sent with that character beside the code.
constexpr std::uint32_t kTab = 9, kReturn = 13, kEscape = 27, kSpace = 32, kLeft = 37, kUp = 38,
                        kRight = 39, kDown = 40, kFullScreen = 122;

// One move on an otherwise stuck board: (3, 3) slides left into (3, 2) for a row of three at
// (3, 0) to (3, 2). Every other swap is refused.
CSavedGame oneMoveGame(int mode, int bar = 0) {
  // 500 is the score the game starts from. The tests compare against it: more means a row was
  // eaten, 400 means a hint was paid for, 0 means a restart. The bar matters to the timed mode,
  // and the other modes can leave it at 0.
  CSavedGame saved = stuckGame(mode, 500, true);
  saved.bar = bar;
  return saved;
}

// Flattens the board to its kinds in cell order so that two states compare with ==. Selection,
// hover and drag offsets are left out, so they cannot make equal boards differ.
std::vector<int> kindsOf(const CGameBoard& b) {
  std::vector<int> kinds;
  for (const CBoardCell& c : b.cells()) kinds.push_back(c.kind);
  return kinds;
}

// Takes (row, col) but returns (x, y), so the order turns round. Cells are 54 pixels wide and
// high, starting at (184, 7): centre(5, 5) is x = 184 + 270 + 27 = 481 and y = 7 + 270 + 27 = 304.
std::pair<int, int> centre(int row, int col) { return {184 + 54 * col + 27, 7 + 54 * row + 27}; }

// Looks the dialog up in the running program, so it is for use inside a script step. The reference
// must not be kept beyond the run.
CDialogBox& dialog(CScreenId slot) { return *screenSwitch()->dialog(slot)->dialogBox(); }

// The stored name and the switched-off help let a new game go straight to the board, without the
// name entry or the help page in between. The tests count on that when they restore a board two
// frames after asking for a game.
class ControlsFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
    withStore([] {
      EXPECT_TRUE(storedValues::writePlayerName("Kit"));
      COptions options;
      options.showHelp = 0;
      EXPECT_TRUE(storedValues::writeOptions(options));
    });
  }
  // A run of the program with no saved game left by the run before, so that a new game starts
  // without the restart confirmation.
  int play(std::map<int, std::function<void()>> script) {
    withStore([] {
      // The saved game is overwritten with four zero bytes, while the name, the options and the
      // last mode stay. Tests that make several runs rely on those surviving from one run to the
      // next.
      const std::uint8_t cleared[4] = {};
      EXPECT_TRUE(storedValues::setValue(store::Value::SavedGame, cleared, sizeof cleared));
    });
    return run(std::move(script));
  }
  // character stays 0 for keys that type nothing, such as the arrows.
  void key(std::uint32_t virtualKey, char character = 0) {
    headless->pushKey(virtualKey, character);
  }
  // Press and release are queued together, so a step that calls this leaves no button held down.
  void pad(platform::PadButton button) {
    headless->pushPadButton(button, true);
    headless->pushPadButton(button, false);
  }
  // Queues the whole drag at once: press, a move to the halfway point, a move to the end and the
  // release there. The second flag of pushMouseButton() tells press (true) from release (false).
  void drag(std::pair<int, int> from, std::pair<int, int> to) {
    headless->pushMouseButton(true, true, from.first, from.second);
    headless->pushMouseMove((from.first + to.first) / 2, (from.second + to.second) / 2);
    headless->pushMouseMove(to.first, to.second);
    headless->pushMouseButton(true, false, to.first, to.second);
  }
  // The pointer rests on the panel, away from the board and every button.
  void pointerAway() { headless->pushMouseMove(90, 150); }
};

TEST_F(ControlsFlow, TheModeDialogStartsEachModeAndBackStartsNothing) {
  Player player(*headless);
  for (int mode : {kClassic, kTimed, kCovered, kRelaxed}) {
    SCOPED_TRACE(mode);
    // currentScreen() gives -1 while the board is shown without a dialog, so -2 serves as the mark
    // for a step that never ran.
    int shown = -2, played = -1, barAtStart = 0, barLater = 0;
    play({
        {2, [&] { player.clickButton(CScreenId::MainMenu, kMenuButtonX, menuButtonY(1), 11); }},
        {4,
         [&] {
           shown = currentScreen();
           if (mode == kTimed) shoot("mode_dialog");
           player.chooseMode(mode);
         }},
        {6,
         [&] {
           // The mode has to be read before restoreGame() replaces the board. The replacement is
           // made in the mode just read, so a wrong choice is still caught by the check after the
           // run.
           played = board().mode();
           // A board in that mode that eats nothing by itself: the bar moves only with the clock.
           session().restoreGame(oneMoveGame(played, 30000));
           // Read after the restore: the bar of the new game itself would say nothing about the
           // restored one, which later is compared with.
           barAtStart = board().bar();
         }},
        {40, [&] { barLater = board().bar(); }},
    });
    EXPECT_EQ(shown, 8);
    EXPECT_EQ(played, mode);
    // The timed mode must lose some of its bar between frames 6 and 40. In the other three the bar
    // must not move at all.
    if (mode == kTimed) {
      EXPECT_GT(barAtStart, 0);
      EXPECT_LT(barLater, barAtStart) << "the clock drains";
    } else {
      EXPECT_EQ(barLater, barAtStart);
    }
  }

  int afterBack = -2;
  // Starts as true, the wrong answer, so the test fails if frame 6 is never reached.
  bool started = true;
  play({
      {2, [&] { player.clickButton(CScreenId::MainMenu, kMenuButtonX, menuButtonY(1), 11); }},
      {4, [&] { player.clickButton(CScreenId::GameMode, 110, 338, 161); }},
      {6,
       [&] {
         afterBack = currentScreen();
         started = board().isGameInProgress();
       }},
  });
  // 0 is the main menu: leaving the mode dialog returns there, and no game may have begun behind
  // it.
  EXPECT_EQ(afterBack, 0);
  EXPECT_FALSE(started);
}

TEST_F(ControlsFlow, TheLastModeChosenIsTheDefaultInTheNextRun) {
  Player player(*headless);
  // Starts a game without naming a mode: Return presses whichever button the mode dialog has made
  // its default, and the mode of the board then tells which one that was. Each call is a run of
  // its own, so the default can come only from the store.
  auto newGameByReturn = [&] {
    int mode = -1;
    CButton* defaultButton = nullptr;
    play({
        {2, [&] { player.clickButton(CScreenId::MainMenu, kMenuButtonX, menuButtonY(1), 11); }},
        {4,
         [&] {
           defaultButton = dialog(CScreenId::GameMode).defaultButton();
           key(kReturn);
         }},
        {6, [&] { mode = board().mode(); }},
    });
    return std::pair{mode, defaultButton};
  };
  // Classic the first time.
  EXPECT_EQ(newGameByReturn().first, kClassic);
  // Chooses a mode other than the one Return gave before, so the last check cannot pass on the
  // first-time default.
  play({{2, [&] { player.newGame(kTimed); }}});
  std::int32_t stored = -1;
  // The program is no longer running here, so the store is read through withStore().
  withStore([&] { stored = storedValues::readLastMode(); });
  EXPECT_EQ(stored, kTimed);
  EXPECT_EQ(newGameByReturn().first, kTimed);
}

// One drag and what it must lead to. toRow and toCol are compared when swaps is true and are -1
// otherwise. staysSelected is for the drags that swap nothing and leave the item selected.
struct DragCase {
  const char* name;
  std::pair<int, int> from, to;  // frame positions
  bool swaps;
  int toRow, toCol;  // the neighbour swapped with
  bool staysSelected;
};

TEST_F(ControlsFlow, ADragSwapsWithTheNeighbourItEndsOnOrPointsTo) {
  const auto c55 = centre(5, 5);
  // The start is (481, 304). The drag inside the item covers 35 pixels, from x = 456 to 491, and
  // so passes half a cell (27) without leaving the cell: its direction picks the neighbour. Moving
  // 10 and 5 pixels is too little and just selects. Ending at y = 470 is below the board, whose
  // last row ends at 7 + 8 * 54 = 439, so nothing is swapped although the direction is straight
  // down.
  const DragCase cases[] = {
      {"onto the right neighbour", c55, centre(5, 6), true, 5, 6, false},
      {"onto the left neighbour", c55, centre(5, 4), true, 5, 4, false},
      {"onto the one above", c55, centre(4, 5), true, 4, 5, false},
      {"onto the one below", c55, centre(6, 5), true, 6, 5, false},
      {"past the neighbour, the same way", c55, centre(5, 7), true, 5, 6, false},
      {"more than half a cell inside the item",
       {c55.first - 25, c55.second},
       {c55.first + 10, c55.second},
       true,
       5,
       6,
       false},
      {"onto the item itself selects it",
       c55,
       {c55.first + 10, c55.second + 5},
       false,
       -1,
       -1,
       true},
      {"diagonally", c55, centre(4, 6), false, -1, -1, true},
      {"off the board", c55, {c55.first, 470}, false, -1, -1, true},
  };
  Player player(*headless);
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> before, after;
    bool swapped = false;
    int row2 = -1, col2 = -1, selRow = -1, selCol = -1;
    play({
        {1, [&] { player.newGame(kClassic); }},
        {3,
         [&] {
           // (5, 5) has no part in the board's one possible move, so the swaps tried here are all
           // refused and the board must come back unchanged.
           session().restoreGame(oneMoveGame(kClassic));
           before = kindsOf(board());
           drag(c.from, c.to);
         }},
        {4,
         [&] {
           // Read one frame after the drag, while the two items are still turning. By the later
           // step the refused swap is over and could no longer be seen.
           swapped = board().swapRunning();
           row2 = board().selection2().row;
           col2 = board().selection2().col;
           selRow = board().selection1().row;
           selCol = board().selection1().col;
         }},
        // Two half turns of 314 ms: a refused swap has carried the items back.
        {50, [&] { after = kindsOf(board()); }},
    });
    EXPECT_EQ(swapped, c.swaps);
    if (c.swaps) {
      EXPECT_EQ(row2, c.toRow);
      EXPECT_EQ(col2, c.toCol);
    }
    // The dragged item is the first selection in both outcomes: during a swap as the one being
    // moved, without a swap as the one left selected.
    EXPECT_EQ(selRow == 5 && selCol == 5, c.staysSelected || c.swaps);
    EXPECT_EQ(after, before) << "a refused swap returns the items";
  }
}

TEST_F(ControlsFlow, AnAcceptedDragEatsAndTheDraggedItemFollowsAtMostHalfACell) {
  Player player(*headless);
  // One value for each stage: following the pointer, held at the limit, and gone home. They start
  // at -1, which is none of the expected offsets.
  int followX = -1, followFar = -1, followBack = -1, score = 0;
  play({
      {1, [&] { player.newGame(kClassic); }},
      {3,
       [&] {
         session().restoreGame(oneMoveGame(kClassic));
         const auto [x, y] = centre(3, 3);
         headless->pushMouseButton(true, true, x, y);
         // Moves 12 left and 3 down. The item follows along the longer direction, so dragX is -12
         // in the next step.
         headless->pushMouseMove(x - 12, y + 3);
       }},
      {4,
       [&] {
         followX = board().cell(3, 3).dragX;
         const auto [x, y] = centre(3, 3);
         // 80 pixels is more than a cell, yet the item may shift by half a cell at most: 54 / 2 =
         // 27, so -27 is expected.
         headless->pushMouseMove(x - 80, y);
       }},
      {5,
       [&] {
         followFar = board().cell(3, 3).dragX;
         const auto [x, y] = centre(3, 3);
         headless->pushMouseMove(x - 40, y - 40);  // diagonal: no neighbour, the item goes home
       }},
      {6,
       [&] {
         // Adding the two offsets is enough to show that both are 0: the pointer went left and up,
         // so any remaining offsets would both be negative and could not cancel.
         followBack = board().cell(3, 3).dragX + board().cell(3, 3).dragY;
         const auto [x, y] = centre(3, 2);
         // The release on (3, 2), the left neighbour, completes the one swap this board accepts,
         // even though the item had gone home in between.
         headless->pushMouseButton(true, false, x, y);
       }},
      {60, [&] { score = board().score(); }},
  });
  EXPECT_EQ(followX, -12);
  EXPECT_EQ(followFar, -27);
  EXPECT_EQ(followBack, 0);
  EXPECT_GT(score, 500) << "the swap stood and its row was eaten";
}

TEST_F(ControlsFlow, TheArrowKeysAndSpaceMakeASwapAndAControllerDoesTheSame) {
  Player player(*headless);
  // The same script is played twice, once per device, with the same expectations, so the two ways
  // of playing cannot drift apart.
  for (bool controller : {false, true}) {
    SCOPED_TRACE(controller ? "controller" : "keyboard");
    int score = 0;
    bool cursorShownAfterFirstKey = false, hoverOnCursor = false;
    int cursorCol = -1;
    play({
        {1, [&] { player.newGame(kClassic); }},
        {3, [&] { session().restoreGame(oneMoveGame(kClassic)); }},
        {5,
         [&] {
           // The cursor is drawn with the same hover state that the mouse gives a cell. With the
           // pointer resting on the board, the check for that state could pass because of the
           // mouse.
           pointerAway();
           // The first key only shows the cursor, where it starts: (3, 3).
           if (controller)
             pad(platform::PadButton::Right);
           else
             key(kRight);
         }},
        {8,
         [&] {
           cursorShownAfterFirstKey = board().cursor().shown;
           // Must still be 3 although Right was pressed: the first key shows the cursor and does
           // not move it.
           cursorCol = board().cursor().col;
           hoverOnCursor = board().cell(3, 3).state == kCellHover;
           if (!controller) shoot("keyboard_cursor");
           // Selects the item under the cursor, (3, 3), which is the one that can move.
           if (controller)
             pad(platform::PadButton::A);
           else
             key(kSpace, ' ');
         }},
        {10,
         [&] {
           // The cursor is visible by now, so this press does move it, to (3, 2).
           if (controller)
             pad(platform::PadButton::Left);
           else
             key(kLeft);
         }},
        {12,
         [&] {
           // Pressing on a neighbour of the selected item makes the swap. It is the accepted one,
           // so its row is eaten and the score passes 500.
           if (controller)
             pad(platform::PadButton::A);
           else
             key(kSpace, ' ');
         }},
        {62, [&] { score = board().score(); }},
    });
    EXPECT_TRUE(cursorShownAfterFirstKey);
    EXPECT_EQ(cursorCol, 3);
    EXPECT_TRUE(hoverOnCursor) << "the cursor is drawn with the hover ring";
    EXPECT_GT(score, 500);
  }
}

TEST_F(ControlsFlow, MovingTheMouseHidesTheKeyboardCursor) {
  Player player(*headless);
  bool shown = false, hidden = true;
  play({
      {1, [&] { player.newGame(kClassic); }},
      {3,
       [&] {
         session().restoreGame(oneMoveGame(kClassic));
         // Any first key would do: its one effect is to show the cursor, which the next step needs
         // before it can see it hidden.
         key(kDown);
       }},
      {5,
       [&] {
         shown = board().cursor().shown;
         headless->pushMouseMove(300, 300);
       }},
      {7, [&] { hidden = !board().cursor().shown; }},
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(hidden);
}

// One key pressed in one dialog. open brings the dialog up, dialog is the screen expected before
// the key goes in, and after is the screen expected once it has been handled.
struct DialogKeyCase {
  const char* name;
  std::function<void(Player&)> open;
  int dialog;
  std::uint32_t key;
  int after;       // the screen shown afterwards
  bool restarted;  // the game went back to level 1 with nothing scored
  bool programEnded;
};

TEST_F(ControlsFlow, ReturnAndEscapeInTheRestartConfirmationAndTheExitDialog) {
  // Among the screens, 12 is the restart confirmation, 6 the exit dialog, 0 the main menu and -1
  // the board. In the row that quits, after is -2 because the step that would read it does not
  // run, and it is not compared.
  const DialogKeyCase cases[] = {
      {"restart, Escape keeps the game",
       [](Player& p) { p.clickButton(CScreenId::Play, 14, 362, 52); }, 12, kEscape, -1, false,
       false},
      {"restart, Return starts over",
       [](Player& p) { p.clickButton(CScreenId::Play, 14, 362, 52); }, 12, kReturn, -1, true,
       false},
      {"exit, Escape goes back",
       [](Player& p) {
         p.menu();
         p.exitGame();
       },
       6, kEscape, 0, false, false},
      {"exit, Return quits",
       [](Player& p) {
         p.menu();
         p.exitGame();
       },
       6, kReturn, -2, false, true},
      {"menu, Escape resumes the game", [](Player& p) { p.menu(); }, 0, kEscape, -1, false, false},
  };
  for (const DialogKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Player player(*headless);
    int opened = -2, after = -2, score = -1;
    bool reachedEnd = false;
    play({
        {1, [&] { player.newGame(kClassic); }},
        {3,
         [&] {
           session().restoreGame(oneMoveGame(kClassic));
           c.open(player);
         }},
        {5,
         [&] {
           opened = currentScreen();
           key(c.key);
         }},
        {7,
         [&] {
           after = currentScreen();
           score = board().score();
         }},
        {9, [&] { reachedEnd = true; }},
    });
    EXPECT_EQ(opened, c.dialog);
    // The step in frame 9 runs only if the program is still alive then, which is how quitting is
    // noticed.
    EXPECT_EQ(reachedEnd, !c.programEnded);
    // After a quit, after and score still hold their starting values, so comparing them would be
    // meaningless.
    if (!c.programEnded) {
      EXPECT_EQ(after, c.after);
      // The restored game has 500 points. Escape must leave them, while a confirmed restart starts
      // from 0.
      EXPECT_EQ(score, c.restarted ? 0 : 500);
    }
  }
}

TEST_F(ControlsFlow, TabTheArrowsAndSpaceMoveTheFocusAndPressIt) {
  // The first arrow or Tab just shows the focus, so the button reached is one fewer than the keys
  // suggest: two downs go from New game to Options (screen 1), three Tabs to the records (3). Up
  // from New game skips the disabled Continue and comes round to the exit (6). Space with nothing
  // shown presses the default, New game, which opens the mode dialog (8).
  struct Case {
    const char* name;
    std::vector<std::uint32_t> keys;
    int after;
  } cases[] = {
      // No saved game: Continue is disabled and the focus starts on New game.
      {"the first key shows the focus where it is", {kDown}, 0},
      {"down twice reaches Options", {kDown, kDown}, 0},
      {"Space presses it", {kDown, kDown, kSpace}, 1},
      {"Tab moves on", {kTab, kTab, kTab, kSpace}, 3},
      {"up goes round past the disabled button", {kUp, kUp, kSpace}, 6},
      {"Space with the focus hidden presses the default", {kSpace}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int after = -2;
    bool onNewGame = false;
    play({
        {2,
         [&] {
           // The whole sequence is queued in one frame, so the keys must be handled in order and
           // each must act on the focus the one before it left.
           for (std::uint32_t k : c.keys) key(k, k == kSpace ? ' ' : 0);
         }},
        {4,
         [&] {
           after = currentScreen();
           // controls()[1] is New game. The focus is read in each case but judged only after a
           // single Down, the case in which it must not have moved.
           onNewGame = dialog(CScreenId::MainMenu).focusedButton() ==
                       dialog(CScreenId::MainMenu).controls()[1];
         }},
    });
    EXPECT_EQ(after, c.after);
    if (c.keys == std::vector<std::uint32_t>{kDown}) {
      EXPECT_TRUE(onNewGame);
    }
  }
  // The focus in the mode dialog, for a person to look at.
  play({
      {2, [&] { key(kReturn); }},
      {4,
       [&] {
         // Twice, because the first key shows the focus and the second moves it.
         key(kDown);
         key(kDown);
       }},
      {6, [&] { shoot("mode_dialog_focus"); }},
  });
}

TEST_F(ControlsFlow, HSpendsAHintOnlyWhileTheHintButtonIsEnabled) {
  Player player(*headless);
  struct Case {
    const char* name;
    int mode, bar;
    bool controller;
    bool hinted;
  } cases[] = {
      {"classic", kClassic, 0, false, true},
      {"timed with a full enough bar", kTimed, 40000, false, true},
      {"timed with too little in the bar", kTimed, 9000, false, false},
      {"the controller's Y", kClassic, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool enabledBefore = false;
    int afterFirst = -1, afterSecond = -1, hints = 0;
    bool cursorOnFirst = false;
    play({
        {1, [&] { player.newGame(c.mode); }},
        {3, [&] { session().restoreGame(oneMoveGame(c.mode, c.bar)); }},
        {5,
         [&] {
           // Read before the key is sent, since a hint that is given disables the button for a
           // while.
           enabledBefore = runningObjects()->gameScreen->hintButton()->isEnabled();
           if (c.controller)
             pad(platform::PadButton::Y);
           else
             key('H', 'h');
         }},
        {7,
         [&] {
           afterFirst = board().score();
           for (const CBoardCell& cell : board().cells()) hints += cell.hintOn;
           const int first = board().hint().first;
           // hint().first numbers the cells row by row, eight to a row, so the item at (3, 3)
           // would be 3 * 8 + 3 = 27. A negative number means there is no hint, and then the
           // cursor must not be compared with it.
           cursorOnFirst = first >= 0 && board().cursor().shown &&
                           board().cursor().row * 8 + board().cursor().col == first;
           // The hint's cool-down has disabled the button: a second H spends nothing.
           key('H', 'h');
         }},
        {9, [&] { afterSecond = board().score(); }},
    });
    EXPECT_EQ(enabledBefore, c.hinted);
    // A hint costs 100 points: 500 becomes 400. A refused one costs nothing.
    EXPECT_EQ(afterFirst, c.hinted ? 400 : 500);
    EXPECT_EQ(hints, c.hinted ? 2 : 0) << "the item to move and the one it swaps with";
    EXPECT_EQ(cursorOnFirst, c.hinted) << "the cursor goes to the item to move";
    EXPECT_EQ(afterSecond, afterFirst);
  }
}

TEST_F(ControlsFlow, PauseAndFocusLossStopTheClockUntilAKeyOrClick) {
  Player player(*headless);
  // pause and resume send the input under test. shot names the picture to take while paused, and
  // null takes none.
  struct Case {
    const char* name;
    std::function<void()> pause;
    std::function<void()> resume;
    const char* shot;
  } cases[] = {
      {"P, then a key", [this] { key('P', 'p'); }, [this] { key('A', 'a'); }, "paused_board"},
      {"the controller's Start, then B", [this] { pad(platform::PadButton::Start); },
       [this] { pad(platform::PadButton::B); }, nullptr},
      {"focus lost and back, then a click on an item",
       [this] {
         // Losing the focus and getting it back in the same frame must still leave the game
         // paused: the return of the focus alone does not resume it.
         headless->pushFocus(false);
         headless->pushFocus(true);
       },
       [this] {
         // On a running board this click would select the item at (5, 5). Used to resume, it must
         // not, which is what the check on selected is about.
         const auto [x, y] = centre(5, 5);
         headless->pushMouseButton(true, true, x, y);
         headless->pushMouseButton(true, false, x, y);
       },
       "paused_after_focus_loss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int atPause = 0, whilePaused = 0, afterResume = 0, screen = -2;
    // selected starts as true, so it is not mistaken for a good result when its step never runs.
    bool paused = false, stillPaused = false, selected = true;
    play({
        {1, [&] { player.newGame(kTimed); }},
        {3,
         [&] {
           session().restoreGame(oneMoveGame(kTimed, 40000));
           pointerAway();
         }},
        {5, [&] { c.pause(); }},
        {7,
         [&] {
           paused = runningObjects()->gameScreen->isPaused();
           // Taken two frames after the pause was asked for, so that the input has been handled.
           // The bar then has until frame 60 to show that it stands still.
           atPause = board().bar();
         }},
        {60,
         [&] {
           whilePaused = board().bar();
           stillPaused = runningObjects()->gameScreen->isPaused();
           if (c.shot) shoot(c.shot);
           c.resume();
         }},
        {62,
         [&] {
           // Read shortly after the resuming input, to see whether that input also reached the
           // board or opened a dialog.
           selected = board().selection1().holdsCell();
           screen = currentScreen();
         }},
        {90, [&] { afterResume = board().bar(); }},
    });
    EXPECT_TRUE(paused);
    EXPECT_TRUE(stillPaused);
    EXPECT_EQ(whilePaused, atPause) << "the clock stood still";
    EXPECT_LT(afterResume, whilePaused) << "and runs again";
    EXPECT_FALSE(selected) << "the resuming input did nothing else";
    EXPECT_EQ(screen, -1) << "the resuming key opened nothing";
  }
}

TEST_F(ControlsFlow, F11SwitchesFullScreenEverywhereAndStoresIt) {
  Player player(*headless);
  // These three start as the opposite of what is expected, so a step that never runs fails the
  // test.
  bool atStart = false, inMenu = true, inPlay = false, boxInOptions = false;
  COptions afterMenu, afterPlay;
  play({
      {2,
       [&] {
         atStart = headless->windowFullScreen();
         // The window goes full screen, windowed, full screen, windowed over the three presses:
         // from the menu, on the board and in the options dialog.
         key(kFullScreen);
       }},
      {4,
       [&] {
         inMenu = headless->windowFullScreen();
         // Read during the run, since the choice must be stored at once and not when the program
         // ends.
         storedValues::readOptions(afterMenu);  // the running program's platform holds the store
         player.newGame(kClassic);
       }},
      {6, [&] { key(kFullScreen); }},
      {8,
       [&] {
         inPlay = headless->windowFullScreen();
         storedValues::readOptions(afterPlay);
         player.menu();
       }},
      {10, [&] { player.options(); }},
      {12, [&] { key(kFullScreen); }},
      {14,
       [&] {
         // The dialog was opened while the window was full screen, so its box has to be updated by
         // the key press to be unchecked here.
         auto& options = static_cast<COptionsDialog&>(dialog(CScreenId::Options));
         boxInOptions = options.fullScreenBox()->isChecked();
       }},
  });
  EXPECT_TRUE(atStart);
  EXPECT_FALSE(inMenu);
  EXPECT_EQ(afterMenu.fullScreen, 0);
  // SetUp() stored showHelp as 0. Finding it unchanged shows that storing the new mode does not
  // reset the rest.
  EXPECT_EQ(afterMenu.showHelp, 0) << "the other options are kept";
  EXPECT_TRUE(inPlay);
  EXPECT_EQ(afterPlay.fullScreen, 1);
  EXPECT_FALSE(boxInOptions) << "the open options dialog shows the new choice";
}

}  // namespace
