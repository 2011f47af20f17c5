// The whole state of a game on the 8 x 8 board, and the rules that drive it frame by frame:
// selecting and swapping, finding and eating runs, the falling items, the moves left, hints,
// levels, the clock, game over with the records table, and the saved game.
// The state is public so that the drawing code and the play screen can read it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "game/board_cell.h"
#include "game/game_random.h"
#include "game/particles.h"
#include "game/saved_game.h"

class CBoardHost;
class CBoardPainter;

enum CBoardState : std::int32_t {
  kPlaying = 0,
  kIntro = 1,
  kLevelComplete = 2,
  kGameOverFlyOff = 3,
  kEnded = 4,
};

enum CGameMode : std::int32_t { kClassic = 0, kTimed = 1, kCovered = 2 };

// Board geometry in frame pixels.
inline constexpr int kRows = 8;
inline constexpr int kCols = 8;
inline constexpr int kBoardLeft = 184;
inline constexpr int kBoardTop = 7;
inline constexpr int kCellPitch = 54;
inline constexpr int kBottomRowY = kBoardTop + 7 * kCellPitch;  // 385
inline constexpr int kBoardBackgroundImage = 118;
inline constexpr int kBarImage = 112;
inline constexpr int kPanelImage = 150;
inline constexpr int kLevelStartBanner = 90;
inline constexpr int kLevelCompleteBanner = 91;

// A set of board cells ordered by row x 8 + col, ascending; each cell at most once.
class CCellSet {
 public:
  void insert(int row, int col) { bits_ |= bit(row, col); }
  bool contains(int row, int col) const { return (bits_ & bit(row, col)) != 0; }
  bool empty() const { return bits_ == 0; }
  int size() const { return std::popcount(bits_); }
  void clear() { bits_ = 0; }
  // The index (row x 8 + col) of the n-th cell in ascending order, n < size().
  int nth(int n) const {
    std::uint64_t rest = bits_;
    for (int i = 0; i < n; ++i) rest &= rest - 1;
    return std::countr_zero(rest);
  }
  std::uint64_t bits() const { return bits_; }
  bool operator==(const CCellSet&) const = default;

  // Visits the cells in ascending order as f(row, col).
  template <class F>
  void forEach(F&& f) const {
    for (std::uint64_t rest = bits_; rest; rest &= rest - 1) {
      const int index = std::countr_zero(rest);
      f(index / 8, index % 8);
    }
  }

 private:
  static std::uint64_t bit(int row, int col) { return std::uint64_t{1} << (row * 8 + col); }
  std::uint64_t bits_ = 0;
};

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
  std::int32_t image = -1;
};

// An eaten item that jumps off the board and falls off the screen.
struct CFlyingItem {
  float x = 0, y = 0;
  float acceleration = 0;
  float velocity = 0;
  float drift = 0;
  std::int32_t kind = 0;
};

class CGameBoard {
 public:
  // layer: where the board draws; may be none, then nothing is drawn.
  CGameBoard(CBoardHost& host, CBoardPainter* layer);
  CGameBoard(const CGameBoard&) = delete;
  CGameBoard& operator=(const CGameBoard&) = delete;

  // One frame of dt milliseconds.
  void update(float dt);

  // Pointer and clicks.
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
  void moveCursor(int dRow, int dCol);
  void cursorClick();
  void hideCursor() { cursor.shown = false; }

  // Moves and matches.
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

  // Levels and games.
  void setupLevel();
  void newGame(int gameMode);
  void restartGame();
  void completeLevel();
  bool beginGameOverFlyOff();
  void stepFlyOff(float dt);
  bool isGameInProgress() const { return ready && state != kEnded; }
  std::int32_t getScore() const { return score; }
  std::int32_t levelGoal() const { return levelGoalFor(level); }
  bool goalReached() const { return bar >= levelGoal() && flying.empty(); }

  // The saved game. Writing returns false when the value could not be written (nothing to
  // save counts as done); the caller says so.
  [[nodiscard]] bool saveGame() const;
  // Progress is also kept as it is made: when the next level begins, and when the board comes
  // to rest after a move while the last save is older than this.
  static constexpr float kProgressSaveMs = 30000;
  // Milliseconds of play since the game was last written (any save resets it).
  mutable float sinceSaveMs = 0;
  // A move was made that no save has seen yet; the board saves once it comes to rest.
  std::uint8_t unsavedMove = 0;
  void loadGame();
  bool hasSavedGame() const;
  [[nodiscard]] bool clearSavedGame() const;
  CSavedGame toSavedGame() const;
  // Continues a decoded saved game (what loadGame does once the value has been read).
  void restoreGame(const CSavedGame& saved);

  // Effects.
  void showBanner(int image, int slot, float milliseconds);
  void stepBanner(float dt, int slot);
  void launchEatenItem(int row, int col);
  void stepMascot(float dt);
  void stepFlyingItems(float dt);

  // The background, the level and moves numbers and the bar, without the items: what update
  // draws first, and all a paused board shows.
  void drawBackground();

  bool swapRunning() const { return selection2.holdsCell(); }
  CBoardCell& cell(int row, int col) { return cells[row * kCols + col]; }
  const CBoardCell& cell(int row, int col) const { return cells[row * kCols + col]; }

  CBoardPainter* layer;  // not owned
  std::array<CBoardCell, 64> cells{};
  std::array<float, 64> velocitySnapshot{};
  CSelection selection1;
  CSelection selection2;
  float swapDirection = 0;
  std::int32_t score = 0;
  std::uint8_t swapPending = 0;
  CCellSet moves;
  std::vector<CFlyingItem> flying;
  std::int32_t bar = 0;
  std::array<CBanner, 2> banners{};
  std::int32_t state = kIntro;
  std::array<float, 2> bannerTimer{};
  float hintCoolDown = 0;
  std::int32_t mode = kClassic;
  std::int32_t level = 0;
  std::uint8_t active = 0;
  std::uint8_t ready = 0;
  std::uint8_t newRecord = 0;
  std::uint8_t mascotTrigger = 0;
  float mascotTimer = 0;
  std::int32_t mascotFrame = 0;
  std::vector<std::int32_t> kinds = std::vector<std::int32_t>(7, 0);
  CParticleSystem particles;
  CEmitter landingEmitter;
  CEmitter eatingEmitter;
  CBoardCursor cursor;
  CBoardDrag drag;
  char levelText[128] = "1";
  char movesText[128] = "0";
  CGameRandom random;

 private:
  // Puts a still, idle item without hint in the cell, resting where the item's picture puts it;
  // returns the picture's height.
  int placeCell(int row, int col, int kind, bool revealed);
  void showLevelText();
  void clearBanners();
  // A new game's first level in the current mode, score and level back to nothing.
  void startFirstLevel();
  void endGame(int dialog);
  void emitAt(CEmitter emitter, const CBoardCell& at);
  void emitLanding(const CBoardCell& at);
  // Every item jumps up at slowest to slowest + spread - 1 px/s and falls off the screen.
  void throwAllItems(int slowest, int spread);
  int randomKind();
  void showCursor();
  // The item being dragged is drawn moved toward the pointer, at most half a cell.
  CBoardCell* placeDraggedItem();
  // Every item rests where it belongs: nothing falls or bounces.
  bool boardAtRest() const;
  // saveGame, a failure said to the player.
  void keepProgress();

  CBoardHost& host_;
};
