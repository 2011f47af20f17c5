// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game: its bytes, damaged values, and a board taken into a record and back.
#include "game/saved_game.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "game/game_board.h"
#include "tests/game/board_fixture.h"

namespace boardtest {
namespace {

// Checks the path of a saved game from board to bytes and back: toSavedGame fills a CSavedGame,
// encodeSavedGame writes it as 536 bytes, decodeSavedGame validates them and yields a record or
// nothing, and restoreGame rebuilds a board from the record. The byte tests need no board and make
// their records with savedFromRows. The tests on the SavedGame fixture cover what restoring must
// work out for itself, such as kinds, moves and positions, and which games are kept at all.
const Rows kOneMove = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg",
                       "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};
// The letters of kOneMove, with capitals for the three cells that are still hidden. Hidden cells
// still count for moves, so this board has the same single one.
const Rows kCoveredBoard = {"bDfbdfbd", "cegcegce", "dfbdfBdf", "aagagceg",
                            "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegcE"};

// Builds the value byte by byte, so the result does not depend on the byte order of the machine.
// The top byte is made unsigned before the shift, because a uint8_t promotes to int and a shift by
// 24 could reach its sign bit.
std::uint32_t le32(const std::array<std::uint8_t, kSavedGameSize>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A cell takes 8 bytes: a 4-byte kind code, the revealed flag and three bytes written as 0. 64
// cells fill 512 bytes, and six 4-byte fields follow, which makes 536. The six values all differ,
// so two fields in swapped places would fail.
TEST(SavedGameBytes, LayoutIsLittleEndianAt536Bytes) {
  CSavedGame game = savedFromRows(kCoveredBoard, kCovered, 7, 123456, -40);
  game.state = kIntro;
  game.hintCoolDown = 2500.5f;
  const auto bytes = encodeSavedGame(game);
  // Kind codes start at 119 for 'a', so 'b', kind 1, is stored as 120.
  EXPECT_EQ(le32(bytes, 0), 119u + 1);  // 'b'
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(le32(bytes, 8), 119u + 3);  // 'D' hidden
  EXPECT_EQ(bytes[12], 0);
  for (std::size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(bytes[i * 8 + 5], 0);
    EXPECT_EQ(bytes[i * 8 + 6], 0);
    EXPECT_EQ(bytes[i * 8 + 7], 0);
  }
  EXPECT_EQ(le32(bytes, 63 * 8), 119u + 4);  // 'E'
  EXPECT_EQ(le32(bytes, 512), 2u);
  EXPECT_EQ(le32(bytes, 516), 1u);
  EXPECT_EQ(le32(bytes, 520), 123456u);
  EXPECT_EQ(le32(bytes, 524), static_cast<std::uint32_t>(-40));
  EXPECT_EQ(le32(bytes, 528), std::bit_cast<std::uint32_t>(2500.5f));
  EXPECT_EQ(le32(bytes, 532), 7u);

  const auto back = decodeSavedGame(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  // Comparing the encoded bytes covers every stored field at once.
  EXPECT_EQ(encodeSavedGame(*back), bytes);
}

// Each case spoils one field of a valid saved game.
TEST(SavedGameBytes, DamagedValuesAreNoSavedGame) {
  // The encoder writes bad values as they are; rejecting them is the decoder's work. A kind of -1
  // becomes code 118, just below 'a', and -120 becomes -1. At level 3 the goal is 65000, so the
  // spoiled bar is 65001.
  const CSavedGame valid = savedFromRows(kOneMove, kTimed, 3, 500, 20000);
  struct Case {
    const char* name;
    void (*spoil)(CSavedGame&);
  } cases[] = {
      {"kind code below the items", [](CSavedGame& g) { g.cells[10].kind = -1; }},
      {"kind code above the items", [](CSavedGame& g) { g.cells[63].kind = 12; }},
      {"negative kind code", [](CSavedGame& g) { g.cells[0].kind = -120; }},
      {"revealed flag 2", [](CSavedGame& g) { g.cells[5].revealed = 2; }},
      {"mode 4", [](CSavedGame& g) { g.mode = 4; }},
      {"mode -1", [](CSavedGame& g) { g.mode = -1; }},
      {"state 5", [](CSavedGame& g) { g.state = 5; }},
      {"state -1", [](CSavedGame& g) { g.state = -1; }},
      {"level -10", [](CSavedGame& g) { g.level = -10; }},
      {"level beyond any game",
       [](CSavedGame& g) { g.level = std::numeric_limits<std::int32_t>::max(); }},
      {"negative score", [](CSavedGame& g) { g.score = -1; }},
      {"bar above the goal", [](CSavedGame& g) { g.bar = levelGoalFor(3) + 1; }},
      {"cool-down NaN", [](CSavedGame& g) { g.hintCoolDown = std::nanf(""); }},
      {"cool-down infinite",
       [](CSavedGame& g) { g.hintCoolDown = std::numeric_limits<float>::infinity(); }},
  };
  const auto good = encodeSavedGame(valid);
  // The unspoiled record has to decode first, or the rejections below would prove nothing about
  // the spoiled field.
  ASSERT_TRUE(decodeSavedGame(good.data(), good.size()));
  for (const Case& c : cases) {
    CSavedGame spoiled = valid;
    c.spoil(spoiled);
    const auto bytes = encodeSavedGame(spoiled);
    EXPECT_FALSE(decodeSavedGame(bytes.data(), bytes.size())) << c.name;
  }
  EXPECT_FALSE(decodeSavedGame(good.data(), 535));
  EXPECT_FALSE(decodeSavedGame(nullptr, 536));
  // The three unspecified bytes of a cell carry nothing.
  auto padded = good;
  padded[5] = padded[6] = padded[7] = 0xEE;
  EXPECT_TRUE(decodeSavedGame(padded.data(), padded.size()));
}

class SavedGame : public BoardTest {};

TEST_F(SavedGame, ARoundTripRestoresTheBoardAndTheGame) {
  start(BoardBuilder(kCoveredBoard)
            .mode(kCovered)
            .level(4)
            .score(1234)
            .bar(20000)
            .hintCoolDown(2500));
  // A second board with its own host, so that neither leftover state nor recorded sounds of the
  // first can satisfy the checks.
  FakeHost otherHost;
  TestBoard other(otherHost);
  other.restoreGame(board.toSavedGame());
  EXPECT_EQ(rowsOf(other), kCoveredBoard);
  EXPECT_EQ(other.mode(), kCovered);
  EXPECT_EQ(other.level(), 4);
  EXPECT_EQ(other.score(), 1234);
  EXPECT_EQ(other.bar(), 20000);
  EXPECT_EQ(other.hintCoolDown(), 2500);
  EXPECT_EQ(other.state(), kPlaying);
  EXPECT_TRUE(other.ready());
  // The 536 bytes have no room for a list of kinds, so it is rebuilt from the cells: letters a to
  // g give 0 to 6.
  EXPECT_EQ(other.kinds(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(other.moves().size(), 1);
  EXPECT_EQ(other.banner(0).kind, CBannerKind::None);
  EXPECT_TRUE(otherHost.effects.empty()) << "a game in play continues without the level's sound";
  // Positions are not stored either. A game in play comes back with its items at rest, so cell (7,
  // 7) stands at x 562, y 385.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(other.cell(r, c).x, 184 + 54 * c);
      EXPECT_EQ(other.cell(r, c).y, 7 + 54 * r);
    }
}

TEST_F(SavedGame, ARestoredBoardWithFewerKindsRefillsOnlyWithThem) {
  const Rows fourKinds = {"abcdabcd", "cdabcdab", "abcdabcd", "cdabcdab",
                          "bbbdabcd", "cdabcdab", "abcdabcd", "cdabcdab"};
  start(fourKinds);
  EXPECT_EQ(board.kinds(), (std::vector<std::int32_t>{0, 1, 2, 3}));
  for (int round = 0; round < 50; ++round) {
    host.time = round;  // the generator is seeded as the game is restored
    start(fourKinds);
    // Eats the bbb in row 4. Columns 0 to 2 move down by one and new items enter at row 0, which
    // are the three cells checked; a kind above 3 would be one the board never had.
    board.resolveMatches(true);
    for (int c = 0; c < 3; ++c) EXPECT_LE(board.cell(0, c).kind, 3);
  }
}

TEST_F(SavedGame, OnlyAGameInPlayWithPointsIsWorthKeeping) {
  struct Case {
    const char* name;
    int state, score;
    bool kept;
  } cases[] = {
      {"playing with points", kPlaying, 10, true},
      {"level starting", kIntro, 10, true},
      {"level complete", kLevelComplete, 10, true},
      {"no points", kPlaying, 0, false},
      {"flying away after game over", kGameOverFlyOff, 10, false},
      {"ended", kEnded, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(BoardBuilder(kOneMove).score(c.score).state(c.state));
    const auto kept = board.gameToKeep();
    ASSERT_EQ(kept.has_value(), c.kept);
    if (kept) {
      // What is kept is the plain toSavedGame record; gameToKeep only decides whether there is
      // one.
      EXPECT_EQ(encodeSavedGame(*kept), encodeSavedGame(board.toSavedGame()));
    }
  }
  FakeHost freshHost;
  TestBoard fresh(freshHost);
  EXPECT_FALSE(fresh.gameToKeep()) << "no game was ever started";
}

TEST_F(SavedGame, AGameSavedWhileALevelChangedContinuesAtTheStartOfThatLevel) {
  for (int savedState : {kLevelComplete, kIntro}) {
    SCOPED_TRACE(savedState);
    // The bar of 1000 and the cool-down of 5000 are there to be discarded. Mode, level and score
    // survive, but the bar restarts at half the goal of level 6, 80000 / 2 = 40000.
    CSavedGame game = savedFromRows(kOneMove, kTimed, 6, 4321, 1000);
    game.state = savedState;
    game.hintCoolDown = 5000;
    host.effects.clear();
    board.restoreGame(game);
    EXPECT_EQ(board.state(), kIntro);
    EXPECT_EQ(board.level(), 6);
    EXPECT_EQ(board.score(), 4321);
    EXPECT_EQ(board.mode(), kTimed);
    EXPECT_EQ(board.bar(), levelGoalFor(6) / 2) << "the level's own starting bar";
    EXPECT_EQ(board.hintCoolDown(), 0);
    EXPECT_EQ(board.banner(0).kind, CBannerKind::LevelStart);
    EXPECT_EQ(host.effects, std::vector<int>{3});
    // The bottom row rests at y 385, so a negative y here means that even the lowest items are
    // still above the board.
    EXPECT_LT(board.cell(7, 7).y, 0) << "a fresh board falls in";
  }
}

// These values pass the decoder, so play must cope with them. Eating the row of three adds to a
// score 3 below the 32-bit limit, and a sum that wrapped would be negative and fail the first
// check. A clock that drained the lowest bar past its limit would wrap to a huge value above the
// goal and fail the second.
TEST_F(SavedGame, ExtremeButValidValuesPlayOn) {
  struct Case {
    const char* name;
    int mode, level, score, bar;
  } cases[] = {
      {"score at the 32-bit limit", kClassic, 5, std::numeric_limits<std::int32_t>::max() - 3, 0},
      {"the highest level kept", kClassic, kMaxSavedLevel, 100, 0},
      {"timed with the bar far below zero", kTimed, 2, 100,
       std::numeric_limits<std::int32_t>::min()},
  };
  const Rows rowOfThree = {"bdfbdfbd", "cegcegce", "dfbdfbdf", "aaaegceg",
                           "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = encodeSavedGame(savedFromRows(rowOfThree, c.mode, c.level, c.score, c.bar));
    const auto decoded = decodeSavedGame(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded);
    board.restoreGame(*decoded);
    runUntil([&] { return board.state() != kPlaying; }, 16, 3000);
    EXPECT_GE(board.score(), c.score);
    EXPECT_LE(board.bar(), board.levelGoal());
  }
}

}  // namespace
}  // namespace boardtest
