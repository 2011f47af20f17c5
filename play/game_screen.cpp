#include "play/game_screen.h"

#include <cstdio>

#include "game/game_board.h"
#include "play/board_painter.h"
#include "store/settings.h"
#include "toolkit/display/application.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/display/display_device.h"
#include "toolkit/display/surface.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/managers.h"
#include "ui/controls.h"
#include "ui/dialog_box.h"
#include "ui/game_resources.h"
#include "ui/shell_link.h"

namespace {

CGameScreen* theGameScreen = nullptr;

constexpr int kPanelTile = 8;
constexpr int kScoreBox = 111;
enum ButtonIndex { kRestartButton = 0, kHelpButton = 1, kMenuButton = 2 };
// Darkening behind a shown dialog, and of the whole paused frame.
constexpr int kDialogShade = 80;
constexpr int kPausedShade = 120;
constexpr int kDarken = 2;
// The paused board's caption and the line under it, and the mode's name under the mascot.
constexpr int kPausedBanner = 167;
constexpr int kPausedLine = 168;
constexpr int kFirstModeTag = 169;  // Classic, Timed, Covered
constexpr int kModeTagX = 35, kModeTagY = 194;
// Windows virtual key codes.
constexpr unsigned kReturnKey = 13, kShiftKey = 16, kControlKey = 17, kAltKey = 18, kEscapeKey = 27,
                   kSpaceKey = 32, kLeftKey = 37, kUpKey = 38, kRightKey = 39, kDownKey = 40,
                   kHintKey = 'H', kPauseKey = 'P', kFullScreenKey = 122;
constexpr long kRepeatBit = 1L << 30;

}  // namespace

CGameScreen* gameScreen() { return theGameScreen; }

CGameScreen::CGameScreen(store::CSettings& settings)
    : VX_Screen(gameWindow()), settings_(settings) {
  panel_.reset(VX_Create<VX_BBoard>(VX_TYPE_BBOARD, nullptr, VXR_X, 0, VXR_Y, 0, VXR_WIDTH, 170,
                                    VXR_HEIGHT, 480, VXR_TILED, 1, VXR_BITMAP,
                                    gameBitmap(kPanelTile)));
  lastElapsed_ = 0;
  theGameScreen = this;
  addLayer(1);
  VX_BBoard* panel = panel_.get();
  setLayerComponent(panel, 0);
  setComponentCallback(&gameScreenCallback);

  controls_.push_back(std::make_unique<CButton>(14, 362, CPicture{52}, CPicture{53}, panel, this,
                                                &onRestart, CPicture{-1}));
  controls_.push_back(std::make_unique<CButton>(14, 402, CPicture{56}, CPicture{57}, panel, this,
                                                &onHelp, CPicture{-1}));
  controls_.push_back(std::make_unique<CButton>(14, 442, CPicture{54}, CPicture{55}, panel, this,
                                                &onMenu, CPicture{-1}));
  controls_.push_back(std::make_unique<CButton>(36, 227, CPicture{58}, CPicture{59}, panel, this,
                                                &onHint, CPicture{60}));
  hintButton_ = static_cast<CButton*>(controls_.back().get());

  int boxWidth = 0, boxHeight = 0;
  gameBitmapSize(kScoreBox, boxWidth, boxHeight);
  extraWidgets_.emplace_back(VX_CreateComponent(VX_TYPE_LABEL, panel, VXR_REL_X, 12, VXR_REL_Y, 6,
                                                VXR_BITMAP, gameBitmap(kScoreBox)));
  std::snprintf(scoreText_, sizeof scoreText_, "0");
  scoreLabel_.reset(VX_Create<VX_Label>(VX_TYPE_LABEL, panel, VXR_REL_X, 12, VXR_REL_Y, 6,
                                        VXR_WIDTH, boxWidth, VXR_HEIGHT, boxHeight, VXR_TEXT,
                                        scoreText_, VXR_FONT, gameFont(CFontRole::Score)));
  extraWidgets_.emplace_back(VX_CreateComponent(VX_TYPE_LABEL, panel, VXR_REL_X, 24, VXR_REL_Y, 50,
                                                VXR_BITMAP, gameResources().mascot));
  // After the mascot, so that the mode's name lies over the chef's apron.
  modeTag_ = VX_Create<VX_Label>(VX_TYPE_LABEL, panel, VXR_REL_X, kModeTagX, VXR_REL_Y, kModeTagY);
  extraWidgets_.emplace_back(modeTag_);
  setKeyDownCallback(&gameScreenKeyDown);

  layer_ = getTopLayer();
  painter_ = std::make_unique<CLayerPainter>(layer_);
  board_ = std::make_unique<CGameBoard>(static_cast<CBoardHost&>(*this),
                                        layer_ ? painter_.get() : nullptr);
}

CGameScreen::~CGameScreen() {
  if (theGameScreen == this) theGameScreen = nullptr;
}

std::vector<CControl*> CGameScreen::controls() const {
  std::vector<CControl*> out;
  for (const auto& control : controls_) out.push_back(control.get());
  return out;
}

void CGameScreen::update(float elapsed, bool active) {
  if (board_->isGameInProgress()) panelCleared_ = false;
  if (painter_) painter_->setLabelsBlank(panelCleared_);
  if (panelCleared_)
    scoreText_[0] = '\0';
  else
    std::snprintf(scoreText_, sizeof scoreText_, "%d", static_cast<int>(board_->getScore()));
  if (scoreLabel_) scoreLabel_->setString(VXR_TEXT, scoreText_);
  // Only in play: while a level ends or begins the board may still hold the last moves, and a
  // hint paid for then would mark an item that is flying away.
  if (hintButton_) hintButton_->setEnabled(board_->state == kPlaying && board_->isHintAvailable());
  showModeTag();
  lastElapsed_ = elapsed;
  if (!active) {
    // The window lost the focus: the player may not come back (a logout, a power cut). Saved
    // once as the focus goes, not on every frame the loop still draws without it.
    if (!savedAsFocusWent_) saveIfInProgress();
    savedAsFocusWent_ = true;
    pause();
  } else {
    savedAsFocusWent_ = false;
  }
  if (paused_ && isDialogShown()) paused_ = false;
  if (paused_) {
    drawPaused();
    return;
  }
  if (panel_ && layer_) panel_->drawInto(layer_);
  board_->update(elapsed);
  if (!active) {
    drawDialog(elapsed, false);
    if (VX_ddSurface* surface = VX_GetLayerSurface(layer_))
      surface->shadeRect(0, 0, 640, 480, kPausedShade, kDarken);
  }
}

void CGameScreen::drawDialog(float, bool active) {
  CDialogBox* dialog = shellLink().currentDialog();
  if (!dialog) return;
  if (active) {
    if (VX_ddSurface* surface = VX_GetLayerSurface(layer_))
      surface->shadeRect(0, 0, 640, 480, kDialogShade, kDarken);
  }
  dialog->update(lastElapsed_);
  dialog->drawInto(layer_);
  dialog->afterDraw(lastElapsed_);
}

void CGameScreen::pause() {
  if (!board_->isGameInProgress() || isDialogShown()) return;
  paused_ = true;
  board_->cancelDrag();
}

void CGameScreen::drawPaused() {
  if (panel_ && layer_) panel_->drawInto(layer_);
  // The empty board only: a paused game must not let the items be studied.
  board_->drawBackground();
  VX_ddSurface* surface = VX_GetLayerSurface(layer_);
  if (!surface || !painter_) return;
  surface->shadeRect(0, 0, 640, 480, kPausedShade, kDarken);
  int w = 0, h = 0, lineW = 0, lineH = 0;
  gameBitmapSize(kPausedBanner, w, h);
  gameBitmapSize(kPausedLine, lineW, lineH);
  const int top = kBoardTop + (kRows * kCellPitch - h - lineH) / 2;
  painter_->drawImage(kPausedBanner, kBoardLeft + (kCols * kCellPitch - w) / 2, top);
  painter_->drawImage(kPausedLine, kBoardLeft + (kCols * kCellPitch - lineW) / 2, top + h);
}

void CGameScreen::showModeTag() {
  const int mode = board_->ready ? board_->mode : -1;
  if (!modeTag_ || mode == shownModeTag_) return;
  shownModeTag_ = mode;
  modeTag_->setObject(VXR_BITMAP, mode >= 0 ? gameBitmap(kFirstModeTag + mode) : nullptr);
}

void CGameScreen::keyDown(unsigned code, bool repeat) {
  if (paused_) {
    // Modifiers alone (an Alt+Tab away) and the full-screen key leave the game paused.
    const bool resumes =
        code != kShiftKey && code != kControlKey && code != kAltKey && code != kFullScreenKey;
    if (resumes && !repeat) resume();
    return;
  }
  switch (code) {
    case kLeftKey: board_->moveCursor(0, -1); break;
    case kRightKey: board_->moveCursor(0, 1); break;
    case kUpKey: board_->moveCursor(-1, 0); break;
    case kDownKey: board_->moveCursor(1, 0); break;
    case kSpaceKey:
    case kReturnKey:
      if (!repeat) board_->cursorClick();
      break;
    case kHintKey:
      if (!repeat && hintButton_ && hintButton_->isEnabled()) onHint();
      break;
    case kEscapeKey:
      if (!repeat) onMenu();
      break;
    case kPauseKey:
      if (!repeat) pause();
      break;
    default: break;
  }
}

void CGameScreen::gameScreenKeyDown(unsigned code, long data) {
  if (theGameScreen) theGameScreen->keyDown(code, (data & kRepeatBit) != 0);
}

void CGameScreen::newGame(int mode) { board_->newGame(mode); }
void CGameScreen::restartGame() { board_->restartGame(); }
void CGameScreen::loadGame() { board_->loadGame(); }
bool CGameScreen::hasSavedGame() const { return board_->hasSavedGame(); }
void CGameScreen::clearSavedGame() const {
  (void)board_->clearSavedGame();  // the board reports a failure
}
bool CGameScreen::isGameInProgress() const { return board_->isGameInProgress(); }
bool CGameScreen::beginGameOverFlyOff() { return board_->beginGameOverFlyOff(); }

void CGameScreen::saveIfInProgress() {
  if (board_->isGameInProgress()) (void)board_->saveGame();  // the board reports a failure
}

void CGameScreen::playEffect(int effect) {
  shellLink().playEffect(static_cast<CSoundEffect>(effect));
}

void CGameScreen::showScreen(int index) { shellLink().showScreen(static_cast<CScreenId>(index)); }

void CGameScreen::reportStored(const store::Outcome& outcome) { shellLink().reportStored(outcome); }

bool CGameScreen::isDialogShown() const { return shellLink().currentDialog() != nullptr; }

void CGameScreen::pointerPosition(int& x, int& y) const {
  // The application records every pointer position the window reports, whichever screen
  // takes the input; the play screen's own record stops while a dialog has it.
  if (VX_GetApplicationMousePosition(x, y)) return;
  VX_GetScreenMousePosition(screenBody(), x, y);
}

bool CGameScreen::imageSize(int image, int& width, int& height) const {
  int w = 0, h = 0;
  if (!gameBitmapSize(image, w, h)) return false;
  width = w;
  height = h;
  return true;
}

void CGameScreen::setLabelText(CBoardLabel label, const char* text) {
  if (painter_) painter_->setLabelText(label, text);
}

void CGameScreen::showMascotFrame(int frame) {
  if (VX_Animation* mascot = gameResources().mascot) mascot->setFrame(frame);
}

void CGameScreen::gameScreenCallback(VX_Component* component, int event, int a, int b) {
  CGameScreen* screen = theGameScreen;
  if (screen && screen->paused_ && (event == VX_EVENT_PRESS || event == VX_EVENT_RIGHT_PRESS)) {
    // The click that resumes does nothing else, on the board or on a button.
    screen->resume();
    return;
  }
  if (screen && !component && event == VX_EVENT_MOVE) {
    screen->board_->hideCursor();
    screen->board_->onPointerMove(a, b);
  }
  if (screen && event == VX_EVENT_RELEASE) {
    // Wherever the button comes up, over a widget too, a drag from the board ends there.
    int x = a, y = b;
    if (component) screen->pointerPosition(x, y);
    screen->board_->onRelease(x, y);
  }
  if (component) return controlDispatch(component, event, a, b);
  // A left press that hit no widget lies on the board's side of the frame.
  if (event == VX_EVENT_PRESS && screen) screen->board_->onPress(a, b);
}

void CGameScreen::onRestart() {
  if (!theGameScreen) return;
  theGameScreen->controls_[kRestartButton]->onLeave();
  shellLink().showScreen(CScreenId::RestartConfirmation);
}

void CGameScreen::onHelp() {
  if (!theGameScreen) return;
  theGameScreen->controls_[kHelpButton]->onLeave();
  shellLink().showScreen(CScreenId::Help);
}

void CGameScreen::onMenu() {
  if (!theGameScreen) return;
  theGameScreen->controls_[kMenuButton]->onLeave();
  shellLink().showScreen(CScreenId::MainMenu);
}

void CGameScreen::onHint() {
  if (theGameScreen) theGameScreen->board_->showHint();
}
