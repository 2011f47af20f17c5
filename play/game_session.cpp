#include "play/game_session.h"

#include <cstdint>
#include <type_traits>
#include <variant>

#include "store/settings.h"
#include "ui/shell_link.h"

namespace {

constexpr const char* kSavedGameValue = "Data";
constexpr const char* kRecordsValue = "Records Info";
// Dialog table entries.
constexpr int kMainMenu = 0;
constexpr int kRecordsDialog = 3;
constexpr int kNoMovesDialog = 10;
constexpr int kTimeOverDialog = 11;

// The shell's effect numbers.
int effectOf(CBoardSound sound) {
  switch (sound) {
    case CBoardSound::ItemsEaten: return 1;
    case CBoardSound::LevelComplete: return 2;
    case CBoardSound::LevelBegins: return 3;
  }
  return 0;
}

}  // namespace

CGameSession::CGameSession(const CBoardEnvironment& environment, const CBoardGeometry& geometry)
    : board_(environment, geometry) {}

void CGameSession::update(float dt, const CBoardInput& input) {
  if (!input.covered) sinceSaveMs_ += dt;
  react(board_.update(dt, input));
}

void CGameSession::react(const CBoardEvents& events) {
  for (const CBoardEvent& event : events) {
    std::visit(
        [this](const auto& e) {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, CBoardSound>) {
            shellLink().playEffect(effectOf(e));
          } else if constexpr (std::is_same_v<T, CMoveSettled>) {
            if (sinceSaveMs_ >= kProgressSaveMs) keepProgress(e.game);
          } else if constexpr (std::is_same_v<T, CNextLevelBegins>) {
            newRecord_ = false;
            keepProgress(e.game);
          } else if constexpr (std::is_same_v<T, CGameOver>) {
            endGame(e.reason, e.score);
          } else if constexpr (std::is_same_v<T, CFlyOffEnded>) {
            shellLink().showScreen(newRecord_ ? kRecordsDialog : kMainMenu);
            newRecord_ = false;
          }
        },
        event);
  }
}

void CGameSession::endGame(CGameOverReason reason, int score) {
  endingGame_ = true;
  CRecordTable table;
  table.loadRecords();
  char name[256] = {};
  readPlayerName(name);
  newRecord_ = table.addRecord(score, name);
  if (!table.saveRecords()) reportWriteFailure(kRecordsValue);
  shellLink().showScreen(reason == CGameOverReason::TimeUp ? kTimeOverDialog : kNoMovesDialog);
  if (!clearSavedGame()) reportWriteFailure(kSavedGameValue);
  endingGame_ = false;
}

bool CGameSession::keep(const std::optional<CSavedGame>& game) {
  if (!game) return true;
  const auto bytes = encodeSavedGame(*game);
  if (!store::setValue(kSavedGameValue, bytes.data(), bytes.size())) return false;
  sinceSaveMs_ = 0;
  return true;
}

void CGameSession::keepProgress(const std::optional<CSavedGame>& game) {
  if (!keep(game)) reportWriteFailure(kSavedGameValue);
}

bool CGameSession::saveGame() { return keep(board_.gameToKeep()); }

void CGameSession::saveIfInProgress() {
  if (board_.isGameInProgress() && !saveGame()) reportWriteFailure(kSavedGameValue);
}

void CGameSession::newGame(int mode) {
  newRecord_ = false;
  const CBoardEvents events = board_.newGame(mode);
  keepProgress(board_.gameToKeep());
  react(events);
}

void CGameSession::restartGame() {
  newRecord_ = false;
  react(board_.restartGame());
}

void CGameSession::loadGame() {
  std::uint8_t buffer[kSavedGameSize] = {};
  std::size_t size = 0;
  std::optional<CSavedGame> saved;
  if (store::queryValue(kSavedGameValue, buffer, sizeof buffer, &size))
    saved = decodeSavedGame(buffer, size);
  if (!saved) {
    newGame(kClassic);
    return;
  }
  restoreGame(*saved);
}

void CGameSession::restoreGame(const CSavedGame& saved) {
  newRecord_ = false;
  react(board_.restoreGame(saved));
}

bool CGameSession::hasSavedGame() const {
  const auto bytes = store::peekValue(kSavedGameValue);
  return bytes && decodeSavedGame(bytes->data(), bytes->size()).has_value();
}

bool CGameSession::clearSavedGame() const {
  const std::uint8_t cleared[kClearedSavedGameSize] = {};
  return store::setValue(kSavedGameValue, cleared, sizeof cleared);
}
