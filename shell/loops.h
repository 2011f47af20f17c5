// SPDX-License-Identifier: GPL-3.0-or-later
// The three frame callbacks the main loop knows the game by, each over the play screen it is
// handed (which must outlive it).
#pragma once

#include "toolkit/display/application.h"

class CGameScreen;

// One frame of the game: the play screen's update.
class CLoop : public VX_Callback {
 public:
  explicit CLoop(CGameScreen& screen) : screen_(screen) {}
  void execute(float elapsedMilliseconds, bool active) override;
  void execute2(int) override {}

 private:
  CGameScreen& screen_;
};

// Before the frame is presented: the shown dialog over the game, on the frame's time.
class CPRLoop : public VX_Callback {
 public:
  explicit CPRLoop(CGameScreen& screen) : screen_(screen) {}
  void execute(float elapsedMilliseconds, bool active) override;
  void execute2(int) override {}

 private:
  CGameScreen& screen_;
};

// The window is asked to close: an unfinished game is saved.
class CCloseLoop : public VX_Callback {
 public:
  explicit CCloseLoop(CGameScreen& screen) : screen_(screen) {}
  void execute(float elapsedMilliseconds, bool active) override;
  void execute2(int) override {}

 private:
  CGameScreen& screen_;
};
