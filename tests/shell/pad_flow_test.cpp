// SPDX-License-Identifier: GPL-3.0-or-later
// A first game played with a game controller alone, as a player without keyboard or mouse plays
// it: the menu, the mode, the name entry's letter grid, the help page naming the pad's buttons,
// swaps on the board until the clock runs out, the game over and the records.
#include <deque>
#include <string>
#include <vector>

#include "dialogs/help_dialog.h"
#include "dialogs/input_name_dialog.h"
#include "dialogs/records_dialog.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/widgets/component.h"

namespace {

using platform::PadButton;

CInputNameDialog& nameEntry() {
  return *static_cast<CInputNameDialog*>(screenSwitch()->dialog(CScreenId::NameEntry)->dialogBox());
}

// A swap of two neighbours that makes a line of three, found on the kinds as they stand.
struct Swap {
  int row = -1, col = -1, toRow = -1, toCol = -1;
};

bool makesLine(const std::vector<int>& kinds, int row, int col) {
  const int kind = kinds[static_cast<std::size_t>(row * 8 + col)];
  auto same = [&](int r, int c) {
    return r >= 0 && r < 8 && c >= 0 && c < 8 && kinds[static_cast<std::size_t>(r * 8 + c)] == kind;
  };
  int across = 1, down = 1;
  for (int c = col - 1; same(row, c); --c) ++across;
  for (int c = col + 1; same(row, c); ++c) ++across;
  for (int r = row - 1; same(r, col); --r) ++down;
  for (int r = row + 1; same(r, col); ++r) ++down;
  return across >= 3 || down >= 3;
}

Swap findSwap(const CGameBoard& b) {
  std::vector<int> kinds;
  for (const CBoardCell& cell : b.cells()) kinds.push_back(cell.kind);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
        const int r2 = r + dr, c2 = c + dc;
        if (r2 >= 8 || c2 >= 8) continue;
        std::vector<int> swapped = kinds;
        std::swap(swapped[static_cast<std::size_t>(r * 8 + c)],
                  swapped[static_cast<std::size_t>(r2 * 8 + c2)]);
        if (makesLine(swapped, r, c) || makesLine(swapped, r2, c2)) return {r, c, r2, c2};
      }
  return {};
}

// One press of the d-pad towards (row, col) from the cursor at (atRow, atCol); rows first.
PadButton towards(int atRow, int atCol, int row, int col) {
  if (atRow != row) return atRow < row ? PadButton::Down : PadButton::Up;
  return atCol < col ? PadButton::Right : PadButton::Left;
}

class PadFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
  void pad(PadButton button) {
    headless->pushPadButton(button, true);
    headless->pushPadButton(button, false);
    ++presses;
  }
  int presses = 0;
};

// The name, one letter from each kind of page: capitals, small letters and the accented ones.
const std::u32string kName = U"Zo\u00EBl\u0141";
const std::string kNameUtf8 = "Zo\xc3\xabl\xc5\x81";
constexpr int kRecordScore = 150;

TEST_F(PadFlow, AWholeFirstGameIsPlayedWithAPadAlone) {
  std::size_t typed = 0;  // letters of the name picked so far
  int swaps = 0, waitUntil = 0, bestRecordScore = -1, gameScore = -1, playedMode = -1;
  int summaryPresses = 0;
  bool namedThePad = false, helpSeen = false, gameOverSeen = false, recordsSeen = false,
       done = false, entryCursorShown = false, namePictured = false;
  std::string listedName;
  std::vector<std::string> screens;
  auto note = [&](const char* screen) {
    if (screens.empty() || screens.back() != screen) screens.push_back(screen);
  };

  // Every third frame one press, chosen from what the screen shows.
  auto step = [&](int frame) {
    if (done || frame < waitUntil || frame % 3 != 0) return;
    const int screen = currentScreen();
    if (screen == slotOf(CScreenId::MainMenu)) {
      note("menu");
      if (recordsSeen) {
        done = true;
        headless->pushClose();
        return;
      }
      pad(PadButton::A);  // New game, the menu's default
    } else if (screen == slotOf(CScreenId::GameMode)) {
      note("mode");
      // The first press shows the focus on Classic, the second moves it to Timed.
      const CDialogBox& modes = *screenSwitch()->dialog(CScreenId::GameMode)->dialogBox();
      if (modes.focusedButton() == modes.controls()[1])
        pad(PadButton::A);
      else
        pad(PadButton::Down);
    } else if (screen == slotOf(CScreenId::NameEntry)) {
      note("name");
      CInputNameDialog& entry = nameEntry();
      const CNameGrid& grid = entry.grid();
      if (!entryCursorShown) entryCursorShown = grid.shown();
      if (typed == 3 && grid.page() == 0 && !namePictured) {
        shoot("pad_name_entry");  // "Zoë" typed, the cursor on its way back to the capitals
        namePictured = true;
      }
      int row = 5, col = 0;  // OK, once the name is complete
      if (typed < kName.size()) {
        // The letter's key on this page, else the page key.
        row = 4;
        col = 0;
        for (int cell = 0; cell < CNameGrid::kCells; ++cell)
          if (grid.letter(cell) == kName[typed]) {
            row = cell / CNameGrid::kColumns;
            col = cell % CNameGrid::kColumns;
          }
      }
      if (grid.row() != row || grid.column() != col) {
        pad(towards(grid.row(), grid.column(), row, col));
        return;
      }
      const bool letter = grid.current().kind == CGridKey::Letter;
      pad(PadButton::A);
      if (letter) ++typed;
    } else if (screen == slotOf(CScreenId::Help)) {
      note("help");
      auto& help = static_cast<CHelpDialog&>(*screenSwitch()->dialog(CScreenId::Help)->dialogBox());
      VX_Object* shown = nullptr;
      help.keysLine()->getObject(VXR_BITMAP, &shown);
      namedThePad = shown == gameBitmap(CPicture::HelpPadButtons);
      if (!helpSeen) shoot("pad_help");
      helpSeen = true;
      pad(PadButton::A);
    } else if (screen == -1) {
      note("play");
      const CGameBoard& b = board();
      playedMode = b.mode();
      // Enough for a place in the records (the table starts at 1200 down to 100), then the
      // clock runs out by itself.
      if (!b.isGameInProgress() || b.score() >= kRecordScore) return;
      const Swap swap = findSwap(b);
      ASSERT_GE(swap.row, 0) << "a new board has a move";
      const CBoardCursor& cursor = b.cursor();
      if (!cursor.shown) {
        pad(PadButton::Up);  // shows the cursor where it rests
      } else if (!b.selection1().holdsCell()) {
        if (cursor.row == swap.row && cursor.col == swap.col)
          pad(PadButton::A);
        else
          pad(towards(cursor.row, cursor.col, swap.row, swap.col));
      } else if (cursor.row == swap.row && cursor.col == swap.col) {
        pad(towards(cursor.row, cursor.col, swap.toRow, swap.toCol));
      } else {
        pad(PadButton::A);  // on the neighbour: the swap
        ++swaps;
        waitUntil = frame + 90;  // the swap, the eating and the falling
      }
    } else if (screen == slotOf(CScreenId::TimeOver)) {
      note("time over");
      if (!gameOverSeen) gameScore = board().score();
      gameOverSeen = true;
      pad(PadButton::A);
    } else if (screen == slotOf(CScreenId::GameSummary)) {
      note("summary");
      // The first arrow shows the focus on Play again, the second moves it to Records.
      pad(summaryPresses < 2 ? PadButton::Right : PadButton::A);
      ++summaryPresses;
    } else if (screen == slotOf(CScreenId::Records)) {
      note("records");
      if (!recordsSeen) {
        const auto& records =
            static_cast<CRecordsDialog&>(*screenSwitch()->dialog(CScreenId::Records)->dialogBox());
        for (int r = 0; r < 12; ++r)
          if (records.row(r).name() == kNameUtf8) {
            listedName = records.row(r).name();
            bestRecordScore = records.row(r).score();
          }
        shoot("pad_records");
      }
      recordsSeen = true;
      pad(PadButton::A);
    } else {
      FAIL() << "an unexpected screen " << screen;
    }
  };
  std::map<int, std::function<void()>> script;
  for (int frame = 1; frame <= 9000; ++frame) script[frame] = [&step, frame] { step(frame); };
  run(script);

  EXPECT_TRUE(done) << "back on the menu after the records";
  // After the game over the board's items fly away before the summary opens.
  EXPECT_EQ(screens, (std::vector<std::string>{"menu", "mode", "name", "help", "play", "time over",
                                               "play", "summary", "records", "menu"}));
  EXPECT_TRUE(entryCursorShown) << "the grid's cursor waits on a pad player";
  EXPECT_TRUE(namedThePad) << "the help page names the pad's buttons";
  EXPECT_EQ(playedMode, kTimed);
  EXPECT_GT(swaps, 1);
  EXPECT_GE(gameScore, kRecordScore);
  EXPECT_EQ(listedName, kNameUtf8);
  EXPECT_EQ(bestRecordScore, gameScore);
  std::string stored;
  withStore([&] { stored = storedValues::readPlayerName(); });
  EXPECT_EQ(stored, kNameUtf8);
}

// The keys line names the keyboard when the last key came from one, the pad after a pad's key.
TEST_F(PadFlow, TheHelpPageNamesWhatTheLastKeyCameFrom) {
  withStore([] { EXPECT_TRUE(storedValues::writePlayerName("Kit")); });
  struct Case {
    const char* name;
    bool pad;
    CPicture line;
  } cases[] = {{"keyboard", false, CPicture::HelpKeys}, {"pad", true, CPicture::HelpPadButtons}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VX_Object* shown = nullptr;
    VX_Object* expected = nullptr;
    run({
        // Return or A on the menu's New game, then the same on the mode dialog's Classic.
        {2, [&] { c.pad ? pad(PadButton::A) : headless->pushKey(13, 0); }},
        {5, [&] { c.pad ? pad(PadButton::A) : headless->pushKey(13, 0); }},
        {8,
         [&] {
           ASSERT_EQ(currentScreen(), slotOf(CScreenId::Help));
           static_cast<CHelpDialog&>(*screenSwitch()->dialog(CScreenId::Help)->dialogBox())
               .keysLine()
               ->getObject(VXR_BITMAP, &shown);
           expected = gameBitmap(c.line);
         }},
    });
    EXPECT_NE(expected, nullptr);
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
