// SPDX-License-Identifier: GPL-3.0-or-later
// A game on the 8 x 8 board and the rules that drive it frame by frame: selecting and swapping,
// finding and eating runs, the falling items, the moves left, hints, levels, the clock, game
// over, and the record of a game to keep. Each step takes the elapsed time and returns what
// happened as events; the state is read through accessors, and what a frame shows of it is
// kept as a scene (see CBoardScene).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/board_cell.h"
#include "game/board_environment.h"
#include "game/board_events.h"
#include "game/cell_set.h"
#include "game/game_random.h"
#include "game/particles.h"
#include "game/saved_game.h"

enum CBoardState : std::int32_t {
  kPlaying = 0,
  kIntro = 1,
  kLevelComplete = 2,
  kGameOverFlyOff = 3,
  kEnded = 4,
};

// The modes by the number a saved game and the last-mode value store them under. Relaxed has no
// clock and no game over: a board without a move is dealt again instead.
enum CGameMode : std::int32_t { kClassic = 0, kTimed = 1, kCovered = 2, kRelaxed = 3 };
inline constexpr int kGameModes = 4;

inline constexpr int kRows = 8;
inline constexpr int kCols = 8;
// The distance between two cells' places, in the board's coordinates.
inline constexpr int kCellPitch = 54;

// A selected cell and, while it swaps, the motion of its item about the pair's midpoint.
struct CSelection {
  std::int32_t row = -1, col = -1;
  float x = 0, y = 0;
  float centreX = 0, centreY = 0;
  float angle = 0;
  float turned = 0;

  bool holdsCell() const { return row != -1 && col != -1; }
  void clear() { row = col = -1; }
};

// The keyboard's cursor on the board: shown from the first cursor key until the pointer moves.
struct CBoardCursor {
  std::int32_t row = 3, col = 3;
  bool shown = false;
};

// A press on a settled item that may become a drag onto a neighbour.
struct CBoardDrag {
  bool active = false;
  // The item was already selected when pressed: a release on it deselects, as a click does.
  bool wasSelected = false;
  std::int32_t row = -1, col = -1;
  std::int32_t pressX = 0, pressY = 0;
  std::int32_t x = 0, y = 0;
};

// A banner that drops in, bounces to rest, stays for its timer, then falls away.
struct CBanner {
  float x = 0;
  float restY = 0;
  float y = 0;
  float acceleration = 0;
  float fallVelocity = 0;
  float dropVelocity = 0;
  float drift = 0;
  float previousY = 0;
  CBannerKind kind = CBannerKind::None;
};

// An eaten item that jumps off the board and falls out of the view.
struct CFlyingItem {
  float x = 0, y = 0;
  float acceleration = 0;
  float velocity = 0;
  float drift = 0;
  std::int32_t kind = 0;
};

// A point in the board's coordinates; (-1, -1) is none.
struct CBoardPoint {
  int x = -1, y = -1;
};

// What a step is told besides the time.
struct CBoardInput {
  // A dialog lies over the board: its clock and every motion stand still, nothing is hovered,
  // and the scene shows no overlay.
  bool covered = false;
  // Where the pointer is.
  CBoardPoint pointer;
};

// What a frame shows of the board. A step moves some things after the moment they are shown
// (the hover and hint animations, the swap, the items flying away, the banners), so each part
// is taken at its own moment of the step; what the step leaves (flying items, particles, the
// mascot) is read from the board itself.
struct CBoardScene {
  // The panel: the bar toward the goal, and the level and moves numbers (level as shown, from 1).
  std::int32_t bar = 0, goal = 0, level = 1, moves = 0;
  // A game has begun: the cells are shown.
  bool cellsShown = false;
  // The cells show their covers, hover, selection and hint, the dragged item last; otherwise
  // they show only their items (or covers), as they fly away.
  bool inPlay = false;
  bool overlays = false;  // no dialog over the board
  std::array<CBoardCell, 64> cells{};
  int dragged = -1;  // the index of the dragged cell, or -1
  // The two items of a swap as they turn.
  struct Turning {
    std::int32_t x = 0, y = 0, kind = 0;
  };
  bool swapping = false;
  std::array<Turning, 2> turning{};
  struct ShownBanner {
    bool shown = false;
    CBannerKind kind = CBannerKind::None;
    std::int32_t x = 0, y = 0;
  };
  std::array<ShownBanner, 2> banners{};
  // The hint's two cells, the item to move first and the one it swaps with, as indices; -1 when
  // no hint is shown.
  int hintFrom = -1, hintTo = -1;
  // The items are flying to the places a reshuffle dealt them.
  bool reshuffling = false;
};

// A position to put a board in at once, beyond what a saved game holds; for tests and
// benchmarks, which build positions with it instead of reaching into the board.
struct CBoardSetup {
  CSavedGame game;
  // The state to stand in once the game is restored (a saved game in another state than
  // playing would start its level afresh).
  std::optional<int> state;
  // How far above its resting place each item is (positive: higher), row-major.
  std::array<float, 64> lift{};
  std::vector<CFlyingItem> flying;
  std::vector<CParticle> particles;
  // The mascot starts chewing at the next step.
  bool mascotChews = false;
};

class CGameBoard {
 public:
  // The environment must outlive the board.
  CGameBoard(const CBoardEnvironment& environment, const CBoardGeometry& geometry);
  CGameBoard(const CGameBoard&) = delete;
  CGameBoard& operator=(const CGameBoard&) = delete;

  // One frame of dt milliseconds; what happened, in order.
  CBoardEvents update(float dt, const CBoardInput& input = {});

  // Pointer and clicks, in the board's coordinates.
  void trackHover(int x, int y);
  void onClick(int x, int y);

  // The left button on the board: a press is a click; its release over a neighbour of the
  // item the press selected is a click on that neighbour, so a drag swaps as two clicks do.
  void onPress(int x, int y);
  void onPointerMove(int x, int y);
  void onRelease(int x, int y);
  void cancelDrag();
  // Where a release at (x, y) ends the drag: false when outside the board or diagonal; else
  // the cell, which is the pressed one itself for an ordinary click.
  bool dragTarget(int x, int y, int& row, int& col) const;

  // The keyboard cursor. A first key shows it (under the pointer, on the selection, or where
  // it was) without acting; later keys move it or click the cell under it.
  void moveCursor(int dRow, int dCol, CBoardPoint pointer = {});
  void cursorClick(CBoardPoint pointer = {});
  void hideCursor() { cursor_.shown = false; }

  // Moves and matches. Operations that report something keep it for the next update (or
  // takeEvents).
  void stepSwap(float dt);
  bool resolveMatches(bool eat);
  void findRuns(int kind, CCellSet& found) const;
  void eatCell(int row, int col);
  void stepPhysics(float dt);
  void collideCell(int row, int col);
  bool recomputeMoves();
  void addMovesForKind(int kind);
  void showHint();
  bool isHintAvailable() const;
  void clearHints();
  // The shown hint's cells, the item to move first and its partner (-1, -1 when none).
  std::pair<int, int> hint() const { return hint_; }
  // The neighbour the item of (row, col) swaps with to make a line of its kind, as an index;
  // -1 when no swap of it does.
  int swapPartner(int row, int col) const;
  // The keyboard's cursor shown on the cell.
  void placeCursor(int row, int col);

  // Levels and games; each returns what it reported.
  void setupLevel();
  CBoardEvents newGame(int gameMode);
  CBoardEvents restartGame();
  void completeLevel();
  bool beginGameOverFlyOff();
  void stepFlyOff(float dt);
  bool isGameInProgress() const { return ready_ && state_ != kEnded; }
  std::int32_t getScore() const { return score_; }
  std::int32_t levelGoal() const { return levelGoalFor(level_); }
  bool goalReached() const { return bar_ >= levelGoal() && flying_.empty(); }
  // What was reported since the last update or takeEvents.
  CBoardEvents takeEvents();

  // The game as a record to keep: none when nothing is worth keeping (no game begun, a game
  // over, no points yet).
  std::optional<CSavedGame> gameToKeep() const;
  CSavedGame toSavedGame() const;
  // Continues a saved game.
  CBoardEvents restoreGame(const CSavedGame& saved);
  // Puts the board in the setup's position at once (see CBoardSetup); nothing is reported.
  void setUp(const CBoardSetup& setup);

  // Effects.
  void showBanner(CBannerKind kind, int slot, float milliseconds);
  void stepBanner(float dt, int slot);
  void launchEatenItem(int row, int col);
  void stepMascot(float dt);
  void stepFlyingItems(float dt);
  // No particle is kept (their draws from the generator are made all the same, so that the game
  // goes on exactly as with them).
  void setReducedMotion(bool on);
  bool reducedMotion() const { return reducedMotion_; }
  // Relaxed: the items are dealt again into an arrangement with a move and without a line, and
  // fly to their new places.
  void reshuffle();
  bool reshuffling() const { return reshuffleTime_ > 0; }
  // How long the items of a reshuffle fly, in milliseconds.
  static constexpr float kReshuffleMs = 700;

  // State.
  bool swapRunning() const { return selection2_.holdsCell(); }
  const CBoardCell& cell(int row, int col) const { return cells_[row * kCols + col]; }
  const std::array<CBoardCell, 64>& cells() const { return cells_; }
  const CBoardGeometry& geometry() const { return geometry_; }
  int state() const { return state_; }
  int mode() const { return mode_; }
  std::int32_t level() const { return level_; }
  std::int32_t score() const { return score_; }
  std::int32_t bar() const { return bar_; }
  float hintCoolDown() const { return hintCoolDown_; }
  // The frame's rules ran on a settled board (no swap): hints and moves count.
  bool active() const { return active_ != 0; }
  // A game has begun.
  bool ready() const { return ready_ != 0; }
  const CCellSet& moves() const { return moves_; }
  const std::vector<std::int32_t>& kinds() const { return kinds_; }
  const CSelection& selection1() const { return selection1_; }
  const CSelection& selection2() const { return selection2_; }
  float swapDirection() const { return swapDirection_; }
  const std::vector<CFlyingItem>& flying() const { return flying_; }
  const CBanner& banner(int slot) const { return banners_[slot]; }
  float bannerTimer(int slot) const { return bannerTimer_[slot]; }
  const CParticleSystem& particles() const { return particles_; }
  const CBoardCursor& cursor() const { return cursor_; }
  // A move was made that the board has not yet come to rest after.
  bool moveUnsettled() const { return unsavedMove_ != 0; }
  bool mascotChewing() const { return mascotTrigger_ != 0; }
  // The mascot's frame, 0 to 3.
  int mascotFrame() const { return mascotFrame_; }
  const CBoardScene& scene() const { return scene_; }

 private:
  CBoardCell& cellAt(int row, int col) { return cells_[row * kCols + col]; }
  // Strictly inside the 8 x 8 cells: clicks on the outer edge lines miss.
  bool insideBoard(int x, int y) const;
  int centreX(int col) const;
  int centreY(int row) const;
  // Puts a still, idle item without hint in the cell, resting where the item's size puts it;
  // returns its height.
  int placeCell(int row, int col, int kind, bool revealed);
  void clearBanners();
  // A new game's first level in the current mode, score and level back to nothing.
  void startFirstLevel();
  void endGame(CGameOverReason reason);
  void emitAt(CEmitter emitter, const CBoardCell& at);
  void emitLanding(const CBoardCell& at);
  // Every item jumps up at slowest to slowest + spread - 1 px/s and falls out of the view.
  void throwAllItems(int slowest, int spread);
  int randomKind();
  void showCursor(CBoardPoint pointer);
  // The item being dragged is shown moved toward the pointer, at most half a cell.
  CBoardCell* placeDraggedItem();
  // Every item rests where it belongs: nothing falls or bounces.
  bool boardAtRest() const;
  void report(CBoardEvent event) { events_.push_back(std::move(event)); }
  // The scene's panel and cells as they stand now.
  void showPanel();
  void showCells(bool inPlay, bool overlays, const CBoardCell* dragged);
  // The lines of three or more among the cells found, each with its points; the points of the
  // step, beyond those of its items, go with the first.
  std::vector<CEatenLine> linesOf(const CCellSet& found, std::int32_t points) const;
  void stepReshuffle(float dt);

  const CBoardEnvironment& environment_;
  CBoardGeometry geometry_;
  std::array<CBoardCell, 64> cells_{};
  std::array<float, 64> velocitySnapshot_{};
  CSelection selection1_;
  CSelection selection2_;
  float swapDirection_ = 0;
  std::int32_t score_ = 0;
  std::uint8_t swapPending_ = 0;
  CCellSet moves_;
  std::vector<CFlyingItem> flying_;
  std::int32_t bar_ = 0;
  std::array<CBanner, 2> banners_{};
  std::int32_t state_ = kIntro;
  std::array<float, 2> bannerTimer_{};
  float hintCoolDown_ = 0;
  std::int32_t mode_ = kClassic;
  std::int32_t level_ = 0;
  std::uint8_t active_ = 0;
  std::uint8_t ready_ = 0;
  std::uint8_t mascotTrigger_ = 0;
  float mascotTimer_ = 0;
  std::int32_t mascotFrame_ = 0;
  std::vector<std::int32_t> kinds_ = std::vector<std::int32_t>(7, 0);
  CParticleSystem particles_;
  CEmitter landingEmitter_;
  CEmitter eatingEmitter_;
  CBoardCursor cursor_;
  CBoardDrag drag_;
  CGameRandom random_;
  std::uint8_t unsavedMove_ = 0;
  int chain_ = 0;
  std::pair<int, int> hint_{-1, -1};
  bool reducedMotion_ = false;
  float reshuffleTime_ = 0;
  // Where each cell's item flies from in a reshuffle.
  std::array<std::array<float, 2>, 64> reshuffleFrom_{};
  CBoardEvents events_;
  CBoardScene scene_;
};
