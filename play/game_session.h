// SPDX-License-Identifier: GPL-3.0-or-later
// The game session: the one owner of the board above the puzzle core. It steps the board and
// acts on what the board reports: the sounds, the end of a game (the records tables with the
// player's name, the game-over dialog, the saved game cleared), the fly-away's end (the game's
// summary), the statistics counted from the board's reports, and keeping
// progress as the saved game (at a new game, when the next level begins, and when the board
// comes to rest after a move once the last save is older than kProgressSaveMs). What each read
// and write of the settings came to goes to the shell, which decides what the player is told.
#pragma once

#include <functional>
#include <optional>

#include "game/game_board.h"
#include "play/board_feedback.h"
#include "play/game_statistics.h"
#include "store/settings.h"

class CGameSession {
 public:
  // The settings and the environment must outlive the session.
  CGameSession(store::CSettings& settings, const CBoardEnvironment& environment,
               const CBoardGeometry& geometry);

  // One frame of dt milliseconds.
  void update(float dt, const CBoardInput& input);

  void newGame(int mode);
  void restartGame();
  // Continues the saved game, or starts a classic one when there is none to continue.
  void loadGame();
  // Continues the given game.
  void restoreGame(const CSavedGame& saved);
  // Puts the board in the setup's position at once (see CBoardSetup).
  void setUp(const CBoardSetup& setup) { board_.setUp(setup); }
  bool hasSavedGame() const;
  // Writes the cleared value; false when it could not be written.
  [[nodiscard]] bool clearSavedGame() const;
  // A game has begun and not ended. The dialog that ends a game opens while the game still
  // counts as in progress, as every dialog opened over a game does.
  bool isGameInProgress() const { return board_.isGameInProgress() || endingGame_; }
  bool beginGameOverFlyOff() { return board_.beginGameOverFlyOff(); }
  // The player asks for a hint; it counts in the statistics when one is shown.
  void showHint();
  // Writes the saved game when a game is in progress.
  void saveIfInProgress();
  // Writes the game as it stands (nothing to keep counts as done); false when it could not be
  // written.
  [[nodiscard]] bool saveGame();

  // Someone else hears every report of the board as well, as the session takes it (tests that
  // check what was counted against what was reported).
  void watchEvents(std::function<void(const CBoardEvent&)> watcher) {
    watcher_ = std::move(watcher);
  }

  const CGameBoard& board() const { return board_; }
  CGameBoard& board() { return board_; }
  // The eaten lines' points, the callouts and the Timed warning, stepped with the board.
  const CBoardFeedback& feedback() const { return feedback_; }
  CBoardFeedback& feedback() { return feedback_; }
  // Milliseconds of play since the game was last written (any save resets it).
  float sinceSaveMs() const { return sinceSaveMs_; }

  // Progress is also kept as it is made: when the board comes to rest after a move while the
  // last save is older than this.
  static constexpr float kProgressSaveMs = 30000;

 private:
  void react(const CBoardEvents& events);
  // Hands the outcome to the shell; true when the value was found or written.
  bool stored(const store::Outcome& outcome) const;
  void endGame(CGameOverReason reason, int score);
  // Writes the game, if there is one worth keeping; false when the write failed.
  [[nodiscard]] bool keep(const std::optional<CSavedGame>& game);
  // keep, when nothing more depends on whether it worked.
  void keepProgress(const std::optional<CSavedGame>& game);
  // Adds what was counted since the last write to the stored statistics.
  void writeStatistics();

  store::CSettings& settings_;
  CGameBoard board_;
  CBoardFeedback feedback_;
  float sinceSaveMs_ = 0;
  bool endingGame_ = false;
  CStatisticsCounter statistics_;
  std::function<void(const CBoardEvent&)> watcher_;
};
