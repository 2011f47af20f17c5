// The three frame callbacks the main loop knows the game by. They hold nothing and reach the
// play screen through its process-wide pointer.
#pragma once

#include "toolkit/display/application.h"

// One frame of the game: the play screen's update.
class CLoop : public VX_Callback {
 public:
  void execute(float elapsedMilliseconds, bool active) override;
  void execute2(int) override {}
};

// Before the frame is presented: the shown dialog over the game.
class CPRLoop : public VX_Callback {
 public:
  void execute(float elapsedMilliseconds, bool active) override;
  void execute2(int) override {}
};

// The window is asked to close: an unfinished game is saved.
class CCloseLoop : public VX_Callback {
 public:
  void execute(float elapsedMilliseconds, bool active) override;
  void execute2(int) override {}
};
