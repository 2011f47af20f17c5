// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen: the one screen the game window shows for the whole run. Layer 0 holds the
// left panel (score, mascot, four buttons); the board's view draws into the top layer, and so
// does the dialog shown over the game. Clicks that no widget takes go to the board.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/board_environment.h"
#include "toolkit/display/screen.h"

class CButton;
class CControl;
class CBoardView;
class CGameBoard;
class CGameSession;
class CLayerPainter;
class VX_BBoard;
class VX_Component;
class VX_Label;
class VX_LayerI;
namespace store {
class CSettings;
}  // namespace store

class CGameScreen : public VX_Screen, private CBoardEnvironment {
 public:
  // Made once the game resources are in place; the screen belongs to their window. The board's
  // game is kept in settings, which must outlive the screen.
  explicit CGameScreen(store::CSettings& settings);
  ~CGameScreen() override;

  // The frame step: the panel, then the board with the frame's time. Inactive (the window
  // lost the focus) it draws the paused look: the dialog, if any, and the whole frame darkened.
  virtual void update(float elapsedMilliseconds, bool active);
  // The shown dialog, if any, stepped by the frame's time over a darkened frame (darkened only
  // while active).
  virtual void drawDialog(float elapsedMilliseconds, bool active);

  // Game operations, forwarded to the session.
  void newGame(int mode);
  void restartGame();
  void loadGame();
  bool hasSavedGame() const;
  void clearSavedGame() const;
  bool isGameInProgress() const;
  bool beginGameOverFlyOff();
  // Writes the saved game when a game is in progress.
  void saveIfInProgress();
  // The panel's score, level and moves stay blank until a game is in progress again.
  void clearPanel() { panelCleared_ = true; }

  // A game in play stops: the board darkened under a "Paused" caption, its clock and every
  // motion still, until any key or click resumes it. Losing the focus pauses the same way.
  void pause();
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // The clock in seconds that seeds the game's random generator (the time of day unless set).
  void setSeedClock(std::function<std::int64_t()> clock) { seedClock_ = std::move(clock); }

  // Reduced motion for the board, its drawing and its feedback; the stored option at first.
  void setReducedMotion(bool on);
  bool reducedMotion() const { return reducedMotion_; }

  // A key pressed while the play screen takes the input: the board's keys, or resuming.
  void keyDown(unsigned code, bool repeat);

  CGameSession& session() { return *session_; }
  const CGameBoard& board() const;
  VX_LayerI* layer() const { return layer_; }
  // The restart, help, menu and hint buttons, in this order.
  std::vector<CControl*> controls() const;
  CButton* hintButton() const { return hintButton_; }
  VX_Label* scoreLabel() const { return scoreLabel_.get(); }

 private:
  // CBoardEnvironment.
  bool itemSize(int kind, int& width, int& height) const override;
  bool bannerSize(CBannerKind banner, int& width, int& height) const override;
  std::int64_t timeSeconds() const override;

  bool isDialogShown() const;
  // The current pointer position in client pixels of the 640 x 480 frame.
  void pointerPosition(int& x, int& y) const;
  void onComponentEvent(VX_Component* component, int event, int a, int b);
  void drawPaused();
  void showModeTag();
  // The mascot of the left panel shows the board's frame.
  void showMascotFrame();
  void onRestart();
  void onHelp();
  void onMenu();
  void onHint();

  // Destroyed in the reverse order: the controls, the panel's other widgets and the panel, the
  // session with the board, the view, then the score label and the painter the view drew
  // through.
  std::unique_ptr<CLayerPainter> painter_;
  std::unique_ptr<VX_Label> scoreLabel_;
  std::unique_ptr<CBoardView> view_;
  std::unique_ptr<CGameSession> session_;
  std::unique_ptr<VX_BBoard> panel_;
  std::vector<std::unique_ptr<VX_Component>> extraWidgets_;
  std::vector<std::unique_ptr<CControl>> controls_;
  char scoreText_[128] = "0";
  CButton* hintButton_ = nullptr;
  VX_Label* modeTag_ = nullptr;  // in extraWidgets_
  int shownModeTag_ = -1;
  bool paused_ = false;
  bool panelCleared_ = false;
  bool reducedMotion_ = false;
  bool savedAsFocusWent_ = false;  // the game in progress was saved as the focus went
  VX_LayerI* layer_ = nullptr;
  std::function<std::int64_t()> seedClock_;
};
