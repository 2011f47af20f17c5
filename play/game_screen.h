// The play screen: the one screen the game window shows for the whole run. Layer 0 holds the
// left panel (score, mascot, four buttons); the board draws into the top layer, and so does the
// dialog shown over the game. Clicks that no widget takes go to the board.
#pragma once

#include <memory>
#include <vector>

#include "game/board_host.h"
#include "toolkit/display/screen.h"

class CButton;
class CControl;
class CGameBoard;
class CLayerPainter;
class VX_BBoard;
class VX_Component;
class VX_Label;
class VX_LayerI;

class CGameScreen : public VX_Screen, private CBoardHost {
 public:
  // Made once the game resources are in place; the screen belongs to their window. The board's
  // game is kept in settings, which must outlive the screen.
  explicit CGameScreen(store::CSettings& settings);
  ~CGameScreen() override;

  // The frame step: the panel, then the board with the frame's time. Inactive (the window
  // lost the focus) it draws the paused look: the dialog, if any, and the whole frame darkened.
  virtual void update(float elapsedMilliseconds, bool active);
  // The shown dialog, if any, over a darkened frame (darkened only while active). Dialogs run
  // on the time of the last update; the argument is not used.
  virtual void drawDialog(float elapsedMilliseconds, bool active);

  // Game operations, forwarded to the board.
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
  // A key pressed while the play screen takes the input: the board's keys, or resuming.
  void keyDown(unsigned code, bool repeat);

  CGameBoard& board() { return *board_; }
  VX_LayerI* layer() const { return layer_; }
  // The restart, help, menu and hint buttons, in this order.
  std::vector<CControl*> controls() const;
  CButton* hintButton() const { return hintButton_; }
  VX_Label* scoreLabel() const { return scoreLabel_.get(); }
  float lastElapsed() const { return lastElapsed_; }

 private:
  // CBoardHost.
  void playEffect(int effect) override;
  void showScreen(int index) override;
  bool isDialogShown() const override;
  void pointerPosition(int& x, int& y) const override;
  bool imageSize(int image, int& width, int& height) const override;
  void setLabelText(CBoardLabel label, const char* text) override;
  void showMascotFrame(int frame) override;
  store::CSettings& settings() override { return settings_; }
  void reportStored(const store::Outcome& outcome) override;

  static void gameScreenCallback(VX_Component* component, int event, int a, int b);
  static void gameScreenKeyDown(unsigned code, long data);
  void drawPaused();
  void showModeTag();
  static void onRestart();
  static void onHelp();
  static void onMenu();
  static void onHint();

  // Destroyed in the reverse order: the controls, the panel's other widgets and the panel, the
  // board, then the score label and the painter the board drew through.
  store::CSettings& settings_;
  std::unique_ptr<CLayerPainter> painter_;
  std::unique_ptr<VX_Label> scoreLabel_;
  std::unique_ptr<CGameBoard> board_;
  std::unique_ptr<VX_BBoard> panel_;
  std::vector<std::unique_ptr<VX_Component>> extraWidgets_;
  std::vector<std::unique_ptr<CControl>> controls_;
  char scoreText_[128] = "0";
  CButton* hintButton_ = nullptr;
  VX_Label* modeTag_ = nullptr;  // in extraWidgets_
  int shownModeTag_ = -1;
  bool paused_ = false;
  bool panelCleared_ = false;
  bool savedAsFocusWent_ = false;  // the game in progress was saved as the focus went
  VX_LayerI* layer_ = nullptr;
  float lastElapsed_ = 0;
};

// The one play screen, or none before it is made and after it is destroyed.
CGameScreen* gameScreen();
