// The board and its saved game: taking a game in progress into a record and back, and keeping
// that record as the stored "Data" value.
#include <cstdint>
#include <set>
#include <vector>

#include "game/board_host.h"
#include "game/game_board.h"
#include "game/game_board_p.h"
#include "store/settings.h"

using namespace board_detail;

CSavedGame CGameBoard::toSavedGame() const {
  CSavedGame saved;
  for (int i = 0; i < 64; ++i) {
    saved.cells[i].kind = cells[i].kind;
    saved.cells[i].revealed = cells[i].revealed ? 1 : 0;
  }
  saved.mode = mode;
  saved.state = state;
  saved.score = score;
  saved.bar = bar;
  saved.hintCoolDown = hintCoolDown;
  saved.level = level;
  return saved;
}

bool CGameBoard::saveGame() const {
  if (!ready || state == kGameOverFlyOff || state == kEnded || score == 0) return true;
  const auto bytes = encodeSavedGame(toSavedGame());
  const store::Outcome written = host_.settings().writeBytes(store::Value::SavedGame, bytes);
  host_.reportStored(written);
  if (!written.written()) return false;
  sinceSaveMs = 0;
  return true;
}

void CGameBoard::loadGame() {
  std::vector<std::uint8_t> bytes;
  const store::Outcome read = host_.settings().readBytes(store::Value::SavedGame, bytes);
  host_.reportStored(read);
  std::optional<CSavedGame> saved;
  if (read.found()) saved = decodeSavedGame(bytes.data(), bytes.size());
  if (!saved) {
    newGame(kClassic);
    return;
  }
  restoreGame(*saved);
}

void CGameBoard::restoreGame(const CSavedGame& saved) {
  mode = saved.mode;
  state = saved.state;
  hintCoolDown = saved.hintCoolDown;
  bar = saved.bar;
  level = saved.level;
  random.seed(static_cast<std::uint32_t>(host_.timeSeconds()));
  clearBanners();
  if (state != kPlaying) {
    // Saved while a level started or ended: a fresh board for the same level.
    state = kIntro;
    hintCoolDown = 0;
    setupLevel();
    host_.playEffect(kEffectLevelBegins);
    ready = 1;
  } else {
    // The continued game starts with nothing selected, as a fresh level does.
    selection2.clear();
    selection1.clear();
    swapPending = 0;
    std::set<int> present;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        const CSavedGame::Cell& from = saved.cells[row * kCols + col];
        placeCell(row, col, from.kind, from.revealed != 0);
        CBoardCell& c = cell(row, col);
        c.setPosition(c.targetX, c.targetY);
        present.insert(from.kind - kFirstItemImage);
      }
    }
    kinds.assign(present.begin(), present.end());
    ready = 1;
    showLevelText();
  }
  recomputeMoves();
  score = saved.score;
}

bool CGameBoard::hasSavedGame() const {
  std::vector<std::uint8_t> bytes;
  const store::Outcome read = host_.settings().readBytes(store::Value::SavedGame, bytes, true);
  host_.reportStored(read);
  return read.found() && decodeSavedGame(bytes.data(), bytes.size()).has_value();
}

bool CGameBoard::clearSavedGame() const {
  const std::uint8_t cleared[kClearedSavedGameSize] = {};
  const store::Outcome written = host_.settings().writeBytes(store::Value::SavedGame, cleared);
  host_.reportStored(written);
  return written.written();
}
