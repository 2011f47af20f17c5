// SPDX-License-Identifier: GPL-3.0-or-later
// The board and the record of a game: taking a game in progress into a record and back, and
// putting a board into a position at once.
#include <cstdint>
#include <set>

#include "game/game_board.h"
#include "game/game_board_p.h"

using namespace board_detail;

CSavedGame CGameBoard::toSavedGame() const {
  CSavedGame saved;
  for (int i = 0; i < 64; ++i) {
    saved.cells[i].kind = cells_[i].kind;
    saved.cells[i].revealed = cells_[i].revealed ? 1 : 0;
  }
  saved.mode = mode_;
  saved.state = state_;
  saved.score = score_;
  saved.bar = bar_;
  saved.hintCoolDown = hintCoolDown_;
  saved.level = level_;
  return saved;
}

std::optional<CSavedGame> CGameBoard::gameToKeep() const {
  if (!ready_ || state_ == kGameOverFlyOff || state_ == kEnded || score_ == 0) return std::nullopt;
  return toSavedGame();
}

CBoardEvents CGameBoard::restoreGame(const CSavedGame& saved) {
  mode_ = saved.mode;
  state_ = saved.state;
  hintCoolDown_ = saved.hintCoolDown;
  bar_ = saved.bar;
  level_ = saved.level;
  random_.seed(static_cast<std::uint32_t>(environment_.timeSeconds()));
  clearBanners();
  if (state_ != kPlaying) {
    // Saved while a level started or ended: a fresh board for the same level.
    state_ = kIntro;
    hintCoolDown_ = 0;
    setupLevel();
    report(CBoardSound::LevelBegins);
    ready_ = 1;
  } else {
    // The continued game starts with nothing selected, as a fresh level does.
    selection2_.clear();
    selection1_.clear();
    swapPending_ = 0;
    chain_ = 0;
    hint_ = {-1, -1};
    reshuffleTime_ = 0;
    std::set<int> present;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        const CSavedGame::Cell& from = saved.cells[row * kCols + col];
        placeCell(row, col, from.kind, from.revealed != 0);
        CBoardCell& c = cellAt(row, col);
        c.setPosition(c.targetX, c.targetY);
        present.insert(from.kind);
      }
    }
    kinds_.assign(present.begin(), present.end());
    ready_ = 1;
  }
  recomputeMoves();
  score_ = saved.score;
  return takeEvents();
}

void CGameBoard::setUp(const CBoardSetup& setup) {
  restoreGame(setup.game);
  events_.clear();
  if (setup.state) state_ = *setup.state;
  for (int i = 0; i < 64; ++i) cells_[i].y -= setup.lift[i];
  flying_ = setup.flying;
  particles_.clear();
  particles_.particles = setup.particles;
  mascotTrigger_ = setup.mascotChews ? 1 : 0;
  if (setup.mascotChews) mascotTimer_ = -1;
}
