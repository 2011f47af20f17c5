// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/game_session.h"

#include <cstdint>
#include <ctime>
#include <type_traits>
#include <variant>
#include <vector>

#include "play/game_results.h"
#include "ui/game_summary.h"
#include "ui/shell_link.h"

namespace {

// Steps the board once a frame and turns the events it returns into sounds, feedback, counted
// statistics and saved progress. update hands the board's events to react, which chooses an act by
// each event's type; newGame, restartGame and restoreGame clear the feedback, start the counter on
// their mode and send their events the same way. Reads and writes of the settings pass their
// outcomes through stored, so the shell hears of them. endGame gathers the result, the statistics,
// the dialog and the cleared save in one fixed order.
CSoundEffect effectOf(CBoardSound sound) {
  switch (sound) {
    case CBoardSound::ItemsEaten: return CSoundEffect::ItemsEaten;
    case CBoardSound::LevelComplete: return CSoundEffect::LevelComplete;
    case CBoardSound::LevelBegins: return CSoundEffect::LevelBegins;
  }
  return CSoundEffect::ItemsEaten;
}

// Each cascade of a chain sounds a step higher than the one before, up to the fourth.
CSoundEffect chainEffect(int chain) {
  return chain <= 2   ? CSoundEffect::Chain2
         : chain == 3 ? CSoundEffect::Chain3
                      : CSoundEffect::Chain4;
}

}  // namespace

CGameSession::CGameSession(store::CSettings& settings, const CBoardEnvironment& environment,
                           const CBoardGeometry& geometry)
    : settings_(settings), board_(environment, geometry) {}

bool CGameSession::stored(const store::Outcome& outcome) const {
  // Reported before it is judged, so the shell hears of failures as well as successes.
  shellLink().reportStored(outcome);
  return outcome.written() || outcome.found();
}

void CGameSession::update(float dt, const CBoardInput& input) {
  // Time under a dialog neither ages the last save nor moves the feedback. The board still gets
  // the full dt, with the input that tells it it is covered.
  if (!input.covered) sinceSaveMs_ += dt;
  const float shown = input.covered ? 0 : dt;
  feedback_.step(shown);
  // Tested before the board steps, so the frame in which a game ends still counts as played, and
  // endGame writes it with the rest.
  if (!input.covered && board_.isGameInProgress() && board_.state() == kPlaying)
    statistics_.played(dt);
  react(board_.update(dt, input));
  // The warning stops at a dialog; a paused game is not stepped at all.
  const bool warn =
      !input.covered && board_.ready() &&
      CBoardFeedback::warns(board_.mode(), board_.state(), board_.bar(), board_.levelGoal());
  if (feedback_.stepWarning(shown, warn)) shellLink().playEffect(CSoundEffect::TimeTick);
}

void CGameSession::react(const CBoardEvents& events) {
  for (const CBoardEvent& event : events) {
    // The counter hears an event before the session acts on it. By the time CGameOver leads to the
    // statistics being written, the eatings reported ahead of it are in them.
    statistics_.count(event);
    if (watcher_) watcher_(event);
    std::visit(
        [this](const auto& e) {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, CBoardSound>) {
            shellLink().playEffect(effectOf(e));
          } else if constexpr (std::is_same_v<T, CItemsEaten>) {
            feedback_.itemsEaten(e);
            if (e.chain >= 2) shellLink().playEffect(chainEffect(e.chain));
          } else if constexpr (std::is_same_v<T, CBoardReshuffled>) {
            feedback_.reshuffled();
          } else if constexpr (std::is_same_v<T, CMoveSettled>) {
            // At 29999 ms a settled move writes nothing, at 30000 it does. A failed write leaves
            // the time running, so the next settled move tries again.
            if (sinceSaveMs_ >= kProgressSaveMs) keepProgress(e.game);
          } else if constexpr (std::is_same_v<T, CNextLevelBegins>) {
            // The board counts levels from 0, the statistics from 1: level() 4 is counted as 5.
            statistics_.levelReached(board_.level() + 1);
            keepProgress(e.game);
          } else if constexpr (std::is_same_v<T, CGameOver>) {
            endGame(e.reason, e.score);
          } else if constexpr (std::is_same_v<T, CFlyOffEnded>) {
            shellLink().showScreen(gameSummary() ? CScreenId::GameSummary : CScreenId::MainMenu);
          }
        },
        event);
  }
}

void CGameSession::endGame(CGameOverReason reason, int score) {
  // Keeps isGameInProgress true while showScreen opens the dialog below, whatever the board itself
  // says by then.
  endingGame_ = true;
  CGameResult result;
  result.mode = board_.mode();
  result.score = score;
  result.level = board_.level() + 1;
  result.date = static_cast<std::int64_t>(std::time(nullptr));
  bool enteredAllModes = false;
  setGameSummary(enterGameResult(
      settings_, result, [this](const store::Outcome& outcome) { stored(outcome); },
      enteredAllModes));
  // Must come before writeStatistics, or this game would be left for a later write.
  statistics_.gameOver(score, result.level);
  writeStatistics();
  shellLink().showScreen(reason == CGameOverReason::TimeUp ? CScreenId::TimeOver
                                                           : CScreenId::NoMoves);
  // Nothing here depends on the result; a failure has already reached the shell through stored.
  static_cast<void>(clearSavedGame());
  endingGame_ = false;
}

bool CGameSession::keep(const std::optional<CSavedGame>& game) {
  if (!game) return true;
  const auto bytes = encodeSavedGame(*game);
  if (!stored(settings_.writeBytes(store::Value::SavedGame, bytes))) return false;
  sinceSaveMs_ = 0;
  return true;
}

void CGameSession::keepProgress(const std::optional<CSavedGame>& game) {
  static_cast<void>(keep(game));
}

bool CGameSession::saveGame() {
  // The statistics are written only once the game is; how their own write went does not change the
  // answer.
  if (!keep(board_.gameToKeep())) return false;
  writeStatistics();
  return true;
}

void CGameSession::writeStatistics() {
  if (!statistics_.pending()) return;
  // This local hides the member function of the same name, hence this->stored below.
  CStatistics stored;
  const store::Outcome read = settings_.loadStatistics(stored);
  this->stored(read);
  // Also empties the counter, so a second call straight after finds nothing pending.
  statistics_.takeInto(stored);
  // An unreadable value is kept as it is by the store; what was counted is let go with it.
  if (read.kind == store::Outcome::Kind::Unreadable) return;
  this->stored(settings_.saveStatistics(stored));
}

void CGameSession::showHint() {
  // Judged before the call, so that nothing showHint does to the board can change the answer.
  const bool given = board_.active() && !board_.moves().empty();
  board_.showHint();
  if (given) statistics_.hintTaken();
}

void CGameSession::saveIfInProgress() {
  if (board_.isGameInProgress()) static_cast<void>(saveGame());
}

void CGameSession::newGame(int mode) {
  feedback_.clear();
  statistics_.begin(mode);
  // The events wait until the fresh game is written, so it is already the saved one when react
  // acts on them.
  const CBoardEvents events = board_.newGame(mode);
  keepProgress(board_.gameToKeep());
  react(events);
}

void CGameSession::restartGame() {
  feedback_.clear();
  statistics_.begin(board_.mode());
  react(board_.restartGame());
}

void CGameSession::loadGame() {
  std::vector<std::uint8_t> bytes;
  std::optional<CSavedGame> saved;
  // A value that is not found and bytes that do not decode both leave saved empty, and a classic
  // game starts instead.
  if (stored(settings_.readBytes(store::Value::SavedGame, bytes)))
    saved = decodeSavedGame(bytes.data(), bytes.size());
  if (!saved) {
    newGame(kClassic);
    return;
  }
  restoreGame(*saved);
}

void CGameSession::restoreGame(const CSavedGame& saved) {
  feedback_.clear();
  statistics_.begin(saved.mode);
  react(board_.restoreGame(saved));
}

bool CGameSession::hasSavedGame() const {
  std::vector<std::uint8_t> bytes;
  // Found bytes are not enough; they must also decode to a game.
  return stored(settings_.readBytes(store::Value::SavedGame, bytes, true)) &&
         decodeSavedGame(bytes.data(), bytes.size()).has_value();
}

bool CGameSession::clearSavedGame() const {
  // Clearing overwrites the value with a block of fixed size; it does not remove it.
  const std::uint8_t cleared[kClearedSavedGameSize] = {};
  return stored(settings_.writeBytes(store::Value::SavedGame, cleared));
}
