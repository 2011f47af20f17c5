// SPDX-License-Identifier: GPL-3.0-or-later
// A bot plays every mode for many swaps with random frame times and checks the board's
// invariants after every frame; and the same script always plays the same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "game/game_board.h"
#include "tests/game/board_fixture.h"

namespace boardtest {
namespace {

// Plays long random games on a board and checks it from the outside after each frame. A bot clicks
// pairs of settled neighbours, while the play loop moves the pointer, asks for hints, closes
// dialogs and varies the frame time; a brute-force search supplies the set of moves to compare
// with the board's own. The first broken rule ends a run and prints the board. A second loop feeds
// one scripted sequence of clicks to separate boards and compares their snapshots. In both loops
// the host's time is set before the game starts, because the deal depends on it.
bool inRun(const std::array<int, 64>& kinds, int row, int col) {
  const int k = kinds[row * 8 + col];
  auto at = [&](int r, int c) {
    return r >= 0 && r < 8 && c >= 0 && c < 8 && kinds[r * 8 + c] == k;
  };
  // The counts leave out the cell itself, hence the + 1 below: in a a [a] b, left is 2 and right
  // is 0, which makes 3. The bounds check in at() stops a walk at the border, so the end of one
  // row does not run on into the next.
  int left = 0, right = 0, up = 0, down = 0;
  while (at(row, col - left - 1)) ++left;
  while (at(row, col + right + 1)) ++right;
  while (at(row - up - 1, col)) ++up;
  while (at(row + down + 1, col)) ++down;
  return left + right + 1 >= 3 || up + down + 1 >= 3;
}

// The cells whose item, swapped with a neighbour holding another kind, lands in a run of three:
// found by trying every swap.
CCellSet movableByBruteForce(const CGameBoard& b) {
  // A scratch copy, so that swaps can be tried without touching the board.
  std::array<int, 64> kinds{};
  for (int i = 0; i < 64; ++i) kinds[i] = b.cells()[i].kind;
  CCellSet movable;
  const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      for (const auto& s : steps) {
        const int nr = r + s[0], nc = c + s[1];
        if (nr < 0 || nr > 7 || nc < 0 || nc > 7) continue;
        // Exchanging equal kinds leaves the grid as it was, so a run already there would be
        // mistaken for a result of the swap.
        if (kinds[r * 8 + c] == kinds[nr * 8 + nc]) continue;
        std::swap(kinds[r * 8 + c], kinds[nr * 8 + nc]);
        // The run is looked for where the item landed, but the cell recorded is the one it came
        // from. The item pushed the other way gets its own turn when the loops reach its cell.
        if (inRun(kinds, nr, nc)) movable.insert(r, c);
        // Undone at once, since the next trial must start from the real board.
        std::swap(kinds[r * 8 + c], kinds[nr * 8 + nc]);
      }
  return movable;
}

// swaps counts swaps started, accepted and refused count swaps ended. The last swap may still be
// turning when the loop stops, so the two need not add up to swaps.
struct Figures {
  int swaps = 0;
  int accepted = 0;
  int refused = 0;
  int highestLevel = 0;
  int gamesFinished = 0;
  long frames = 0;
};

class Bot {
 public:
  Bot(TestBoard& board, FakeHost& host, unsigned seed) : board_(board), host_(host), rng_(seed) {}

  // A number from 0 to n - 1; n must be at least 1. The play loop draws from this generator too,
  // so adding or removing a draw changes the rest of the game.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  bool settled(int r, int c) const { return board_.cell(r, c).distanceToRest() < 1.1f; }

  void click(int r, int c) {
    const auto [x, y] = centreOf(r, c);
    board_.onClick(x, y);
  }

  // Clicks a settled cell and then one of its settled neighbours: a well-chosen pair half the
  // time, so that levels are won, and any pair the other half.
  void act() {
    if (board_.swapRunning()) return;
    int r = pick(8), c = pick(8), nr = r, nc = c;
    const CCellSet movable = board_.moves();
    // Only the first cell is well chosen. Its neighbour is still drawn from four directions below,
    // so a movable item may also be pushed the wrong way and refused.
    if (pick(2) == 0 && !movable.empty()) {
      // nth gives a flat index, row * 8 + column: 29 becomes row 3, column 5.
      const int index = movable.nth(pick(movable.size()));
      r = index / 8;
      c = index % 8;
    }
    const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    const auto& s = steps[pick(4)];
    nr = r + s[0];
    nc = c + s[1];
    // A draw off the board or onto a moving item just gives up the turn; the bot tries again in a
    // later frame.
    if (nr < 0 || nr > 7 || nc < 0 || nc > 7) return;
    if (!settled(r, c) || !settled(nr, nc)) return;
    // A second click on the selected cell clears it. Without this, the click on (r, c) could pair
    // up with an old selection beside it and start a different swap.
    if (board_.selection1().holdsCell()) click(board_.selection1().row, board_.selection1().col);
    click(r, c);
    click(nr, nc);
  }

  TestBoard& board_;
  FakeHost& host_;
  std::mt19937 rng_;
};

// The first broken invariant, or an empty text. Plain checks: this runs after every frame.
std::string brokenInvariant(const CGameBoard& board, bool movesCurrent) {
  for (int i = 0; i < 64; ++i) {
    const CBoardCell& cell = board.cells()[i];
    if (std::find(board.kinds().begin(), board.kinds().end(), cell.kind) == board.kinds().end())
      return "cell " + std::to_string(i) + " holds kind " + std::to_string(cell.kind) +
             " outside the kinds list";
    if (board.state() == kPlaying || board.state() == kIntro) {
      // Cells are 54 px apart from (184, 7): cell 29 is in row 3, column 5 and rests at 184 + 270
      // = 454 and 7 + 162 = 169.
      if (cell.targetX != 184 + 54 * (i % 8) || cell.targetY != 7 + 54 * (i / 8))
        return "cell " + std::to_string(i) + " rests off its grid place";
      if (cell.distanceToRest() <= 1.1f && cell.x != cell.targetX)
        return "settled cell " + std::to_string(i) + " is drawn beside its place";
    }
  }
  if (board.score() < 0) return "negative score " + std::to_string(board.score());
  if (board.bar() > board.levelGoal())
    return "bar " + std::to_string(board.bar()) + " above the goal";
  // The search is compared only when the caller knows the board's set to be up to date, not around
  // a swap or a change of state.
  if (movesCurrent) {
    const CCellSet expected = movableByBruteForce(board);
    if (board.moves() != expected)
      return "moves " + describe(board.moves()) + " but " + describe(expected);
  }
  return {};
}

Figures play(int mode, int swapTarget, unsigned seed) {
  ConfigFolder config;
  FakeHost host;
  host.dialogOnShow = true;
  host.time = seed;
  TestBoard board(host);
  Bot bot(board, host, seed);
  Figures f;
  board.newGame(mode);
  std::size_t screensSeen = 0;
  int startKinds[2] = {0, 0};
  bool swapping = false;
  // The frame limit keeps a stuck game from looping forever: 20000 swaps allow 900000 frames.
  // Reaching it leaves swaps short of the target, which the test then reports.
  while (f.swaps < swapTarget && f.frames < 40L * swapTarget + 100000) {
    if (host.screens.size() > screensSeen) {
      const int screen = host.screens.back();
      screensSeen = host.screens.size();
      host.dialogShown = false;
      // After these screens the items must agree to fly off; another screen leads straight to a
      // new game.
      if (screen == 10 || screen == 11) {
        ++f.gamesFinished;
        EXPECT_TRUE(board.beginGameOverFlyOff());
      } else {
        board.newGame(mode);
      }
    }
    if (bot.pick(40) == 0) {
      const auto [x, y] = centreOf(bot.pick(8), bot.pick(8));
      host.pointer = {x + bot.pick(40) - 20, y};
    }
    if (bot.pick(300) == 0 && board.isHintAvailable()) board.showHint();
    if (!host.dialogShown) bot.act();

    // The flag turns a state lasting many frames into one event, so a swap is counted once. The
    // kinds are noted now, before the board can exchange them.
    if (board.swapRunning() && !swapping) {
      swapping = true;
      ++f.swaps;
      startKinds[0] = board.cell(board.selection1().row, board.selection1().col).kind;
      startKinds[1] = board.cell(board.selection2().row, board.selection2().col).kind;
      bot.click(0, 0);  // ignored while the swap runs
    }
    // Copied before the update, because the board clears the selection when a swap ends and the
    // cells are still needed afterwards.
    const int row1 = board.selection1().row, col1 = board.selection1().col;
    const int row2 = board.selection2().row, col2 = board.selection2().col;
    const bool before = board.state() == kPlaying && !board.swapRunning();
    board.update(static_cast<float>(1 + bot.pick(50)));
    ++f.frames;
    if (swapping && !board.swapRunning()) {
      swapping = false;
      // A swap counts as accepted if the two kinds have changed places. This can be seen now
      // because the runs are eaten a frame later. Two equal kinds show no exchange and count as
      // refused.
      const bool exchanged = row2 >= 0 && board.cell(row1, col1).kind == startKinds[1] &&
                             board.cell(row2, col2).kind == startKinds[0] &&
                             startKinds[0] != startKinds[1];
      exchanged ? ++f.accepted : ++f.refused;
    }
    f.highestLevel = std::max(f.highestLevel, board.level() + 1);
    const bool after = board.state() == kPlaying && !board.swapRunning();
    // The move set is checked only if the frame both began and ended in play with no swap running.
    const std::string broken = brokenInvariant(board, before && after);
    if (!broken.empty()) {
      ADD_FAILURE() << "frame " << f.frames << ": " << broken << "\n"
                    << ::testing::PrintToString(rowsOf(board));
      break;
    }
  }
  return f;
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, ABotPlaysTwentyThousandSwapsWithoutBreakingTheBoard) {
  const int mode = GetParam();
  const Figures f = play(mode, 20000, 4242 + mode);
  std::printf(
      "mode %d: %d swaps (%d accepted, %d refused), %ld frames, highest level %d, %d games "
      "finished\n",
      mode, f.swaps, f.accepted, f.refused, f.frames, f.highestLevel, f.gamesFinished);
  // A broken invariant or the frame limit ends the game early and fails here. The bounds below
  // make sure that the bot really won, lost and was refused, so that a quiet game cannot pass.
  EXPECT_EQ(f.swaps, 20000);
  EXPECT_GT(f.accepted, 1000);
  EXPECT_GT(f.refused, 1000);
  EXPECT_GT(f.gamesFinished, 0);
  EXPECT_GT(f.highestLevel, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Soak, ::testing::Values(kClassic, kTimed, kCovered),
                         [](const auto& testInfo) {
                           return std::string(testInfo.param == kClassic ? "Classic"
                                              : testInfo.param == kTimed ? "Timed"
                                                                         : "Covered");
                         });

// The defaulted comparison takes in each member, and the floats must match exactly, so even a tiny
// drift in a falling item shows.
struct Snapshot {
  Rows rows;
  std::vector<float> ys;
  int score, level, bar, state;
  std::uint64_t moves;
  std::size_t particles;
  bool operator==(const Snapshot&) const = default;
};

Snapshot playScript(std::int64_t time, unsigned scriptSeed, int mode) {
  ConfigFolder config;
  FakeHost host;
  host.time = time;
  TestBoard board(host);
  board.newGame(mode);
  // The script has a generator of its own, apart from the board's. Changing the host's time thus
  // changes the deal but not the sequence of random numbers behind the clicks.
  std::mt19937 script(scriptSeed);
  for (int frame = 0; frame < 6000; ++frame) {
    if (frame % 7 == 0) {
      const auto [x, y] = centreOf(script() % 8, script() % 8);
      board.onClick(x, y);
    }
    host.pointer = centreOf(script() % 8, script() % 8);
    board.update(static_cast<float>(1 + script() % 50));
    // Restarts at once, so that the remaining frames go on testing a live game.
    if (board.state() == kEnded) board.newGame(mode);
  }
  Snapshot s{rowsOf(board),        {},
             board.score(),        board.level(),
             board.bar(),          board.state(),
             board.moves().bits(), board.particles().particles.size()};
  for (const CBoardCell& c : board.cells()) s.ys.push_back(c.y);
  return s;
}

TEST(Determinism, TheSameSeedAndScriptPlayTheSameGame) {
  for (int mode : {kClassic, kTimed, kCovered}) {
    SCOPED_TRACE(mode);
    const Snapshot a = playScript(1700000000, 7, mode);
    const Snapshot b = playScript(1700000000, 7, mode);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.level, b.level);
    // Only the time differs, by one second. Without this check, a board that dealt the same items
    // whatever the time would pass the comparisons above.
    const Snapshot other = playScript(1700000001, 7, mode);
    EXPECT_NE(a.rows, other.rows) << "another second, another board";
  }
}

}  // namespace
}  // namespace boardtest
