// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/game_screen.h"

#include <cstdio>
#include <ctime>
#include <functional>

#include "game/game_board.h"
#include "play/board_painter.h"
#include "play/board_pictures.h"
#include "play/board_view.h"
#include "play/game_session.h"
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

// Indexes into controls_, so they must match the order in which the constructor makes the buttons.
enum ButtonIndex { kRestartButton = 0, kHelpButton = 1, kMenuButton = 2 };
// Darkening behind a shown dialog, and of the whole paused frame.
constexpr int kDialogShade = 80;
constexpr int kPausedShade = 120;
constexpr int kDarken = 2;
// The mode's name under the mascot, in the modes' order.
constexpr CPicture kModeTags[kGameModes] = {CPicture::ClassicTag, CPicture::TimedTag,
                                            CPicture::CoveredTag, CPicture::RelaxedTag};
constexpr int kModeTagX = 35, kModeTagY = 194;
// Windows virtual key codes.
constexpr unsigned kReturnKey = 13, kShiftKey = 16, kControlKey = 17, kAltKey = 18, kEscapeKey = 27,
                   kSpaceKey = 32, kLeftKey = 37, kUpKey = 38, kRightKey = 39, kDownKey = 40,
                   kHintKey = 'H', kPauseKey = 'P', kFullScreenKey = 122;
// Bit 30 of a Windows key message's data: the key was already down, so this is an auto-repeat.
constexpr long kRepeatBit = 1L << 30;

}  // namespace

// Builds the screen from the back to the front: the left panel, its buttons and labels, then the
// painter on the top layer, the view that draws through the painter, and the session that owns the
// board. The order matters at the end, since the view holds a reference to the painter, and
// setReducedMotion reaches into both session and view and so must come last.
CGameScreen::CGameScreen(store::CSettings& settings) : VX_Screen(gameWindow()) {
  panel_.reset(VX_Create<VX_BBoard>(VX_TYPE_BBOARD, nullptr, VXR_X, 0, VXR_Y, 0, VXR_WIDTH, 170,
                                    VXR_HEIGHT, 480, VXR_TILED, 1, VXR_BITMAP,
                                    gameBitmap(CPicture::FrameFill)));
  addLayer(1);
  VX_BBoard* panel = panel_.get();
  setLayerComponent(panel, 0);
  // Events arrive here for the widgets and for the bare screen alike; a null handle means that no
  // widget was hit.
  setComponentEventFunction([this](VX_Object* handle, int event, int a, int b) {
    onComponentEvent(static_cast<VX_Component*>(handle), event, a, b);
  });

  // controls_ owns the button, and the returned pointer is only for use. Each call appends, so
  // Restart, Help and Menu must stay the first three.
  auto button = [&](int x, int y, CPicture normal, CPicture hover, void (CGameScreen::*act)(),
                    CPicture off) {
    controls_.push_back(
        std::make_unique<CButton>(x, y, normal, hover, panel, this, std::bind(act, this), off));
    return static_cast<CButton*>(controls_.back().get());
  };
  button(14, 362, CPicture::Restart, CPicture::RestartHover, &CGameScreen::onRestart,
         CPicture::None);
  button(14, 402, CPicture::Help, CPicture::HelpHover, &CGameScreen::onHelp, CPicture::None);
  button(14, 442, CPicture::Menu, CPicture::MenuHover, &CGameScreen::onMenu, CPicture::None);
  // Kept by pointer, because update switches it on and off and the H key asks whether it is
  // enabled.
  hintButton_ =
      button(36, 227, CPicture::Hint, CPicture::HintHover, &CGameScreen::onHint, CPicture::HintOff);

  int boxWidth = 0, boxHeight = 0;
  gameBitmapSize(CPicture::ScoreBox, boxWidth, boxHeight);
  extraWidgets_.emplace_back(VX_CreateComponent(VX_TYPE_LABEL, panel, VXR_REL_X, 12, VXR_REL_Y, 6,
                                                VXR_BITMAP, gameBitmap(CPicture::ScoreBox)));
  std::snprintf(scoreText_, sizeof scoreText_, "0");
  scoreLabel_.reset(VX_Create<VX_Label>(VX_TYPE_LABEL, panel, VXR_REL_X, 12, VXR_REL_Y, 6,
                                        VXR_WIDTH, boxWidth, VXR_HEIGHT, boxHeight, VXR_TEXT,
                                        scoreText_, VXR_FONT, gameFont(CFontRole::Score)));
  extraWidgets_.emplace_back(VX_CreateComponent(VX_TYPE_LABEL, panel, VXR_REL_X, 24, VXR_REL_Y, 50,
                                                VXR_BITMAP, gameResources().mascot));
  // After the mascot, so that the mode's name lies over the chef's apron.
  modeTag_ = VX_Create<VX_Label>(VX_TYPE_LABEL, panel, VXR_REL_X, kModeTagX, VXR_REL_Y, kModeTagY);
  extraWidgets_.emplace_back(modeTag_);
  setKeyDownCallback([this](unsigned code, long data) { keyDown(code, (data & kRepeatBit) != 0); });

  layer_ = getTopLayer();
  painter_ = std::make_unique<CLayerPainter>(layer_);
  view_ = std::make_unique<CBoardView>(*painter_);
  // The screen passes itself as the board's environment, through which picture sizes and the time
  // are asked for.
  session_ = std::make_unique<CGameSession>(settings, static_cast<const CBoardEnvironment&>(*this),
                                            kBoardPlacement);
  bool reduced = false;
  // The flag stays false unless the read sets it; the outcome is reported either way.
  shellLink().reportStored(settings.readReducedMotion(reduced));
  setReducedMotion(reduced);
}

void CGameScreen::setReducedMotion(bool on) {
  reducedMotion_ = on;
  session_->board().setReducedMotion(on);
  session_->feedback().setReducedMotion(on);
  view_->setReducedMotion(on);
}

CGameScreen::~CGameScreen() = default;

const CGameBoard& CGameScreen::board() const { return session_->board(); }

std::vector<CControl*> CGameScreen::controls() const {
  std::vector<CControl*> out;
  for (const auto& control : controls_) out.push_back(control.get());
  return out;
}

// Runs one frame. The panel's texts, the hint button and the mode's name are brought up to date
// first, then loss of focus may save and pause the game. A paused frame is drawn and ends there
// without stepping the session, so the game stands still. Otherwise the session steps and the view
// then draws the board as that step left it.
void CGameScreen::update(float elapsed, bool active) {
  const CGameBoard& board = session_->board();
  // Once a game runs, the panel shows its numbers again; until then a cleared panel leaves score,
  // level and moves empty.
  if (board.isGameInProgress()) panelCleared_ = false;
  if (painter_) painter_->setLabelsBlank(panelCleared_);
  if (panelCleared_)
    scoreText_[0] = '\0';
  else
    std::snprintf(scoreText_, sizeof scoreText_, "%d", static_cast<int>(board.getScore()));
  if (scoreLabel_) scoreLabel_->setString(VXR_TEXT, scoreText_);
  // Only in play: while a level ends or begins the board may still hold the last moves, and a
  // hint paid for then would mark an item that is flying away.
  if (hintButton_) hintButton_->setEnabled(board.state() == kPlaying && board.isHintAvailable());
  showModeTag();
  if (!active) {
    // The window lost the focus: the player may not come back (a logout, a power cut). Saved
    // once as the focus goes, not on every frame the loop still draws without it.
    if (!savedAsFocusWent_) saveIfInProgress();
    savedAsFocusWent_ = true;
    // Called on each frame without focus, so a game that was behind a dialog is paused once the
    // dialog has gone.
    pause();
  } else {
    savedAsFocusWent_ = false;
  }
  // An open dialog takes the place of the pause, and closing it lets the game go on without a
  // second key or click.
  if (paused_ && isDialogShown()) paused_ = false;
  // The mascot's animation belongs to the shared resources, so the board's frame is set before the
  // panel is drawn, on a paused frame too. The call after the step passes on the frame the board
  // has then reached.
  showMascotFrame();
  if (paused_) {
    drawPaused();
    return;
  }
  if (panel_ && layer_) panel_->drawInto(layer_);
  CBoardInput input;
  // Under a dialog the pointer is not read, and covered tells the session so.
  input.covered = isDialogShown();
  if (!input.covered) pointerPosition(input.pointer.x, input.pointer.y);
  session_->update(elapsed, input);
  if (layer_) view_->draw(board, &session_->feedback());
  showMascotFrame();
  // Reached without focus only when pause() did not take hold: no game was in progress or a dialog
  // was open. The dialog is drawn without its own shade, because the shade below darkens the whole
  // frame, dialog included.
  if (!active) {
    drawDialog(elapsed, false);
    if (VX_ddSurface* surface = VX_GetLayerSurface(layer_))
      surface->shadeRect(0, 0, 640, 480, kPausedShade, kDarken);
  }
}

void CGameScreen::drawDialog(float elapsed, bool active) {
  CDialogBox* dialog = shellLink().currentDialog();
  if (!dialog) return;
  if (active) {
    if (VX_ddSurface* surface = VX_GetLayerSurface(layer_))
      surface->shadeRect(0, 0, 640, 480, kDialogShade, kDarken);
  }
  // The dialog is updated before it is drawn, and afterDraw follows once it lies on the layer.
  dialog->update(elapsed);
  dialog->drawInto(layer_);
  dialog->afterDraw(elapsed);
}

void CGameScreen::pause() {
  // With no game in progress or a dialog open there is nothing to pause, so callers need not check
  // first.
  if (!session_->isGameInProgress() || isDialogShown()) return;
  paused_ = true;
  // The drag is dropped so that the game does not come back from the pause with an item still
  // held.
  session_->board().cancelDrag();
}

void CGameScreen::drawPaused() {
  if (panel_ && layer_) panel_->drawInto(layer_);
  // The empty board only: a paused game must not let the items be studied.
  if (layer_) view_->drawBackground(session_->board());
  VX_ddSurface* surface = VX_GetLayerSurface(layer_);
  if (!surface || !painter_) return;
  surface->shadeRect(0, 0, 640, 480, kPausedShade, kDarken);
  int w = 0, h = 0, lineW = 0, lineH = 0;
  gameBitmapSize(CPicture::PausedBanner, w, h);
  gameBitmapSize(CPicture::PausedLine, lineW, lineH);
  const int left = kBoardPlacement.left, span = kCols * kCellPitch;
  // Banner and line are stacked as one block and centred on the board's height: at 60 and 20 high,
  // the block starts 40 above the middle. Across, each is centred by its own width.
  const int top = kBoardPlacement.top + (kRows * kCellPitch - h - lineH) / 2;
  painter_->drawImage(CPicture::PausedBanner, left + (span - w) / 2, top);
  painter_->drawImage(CPicture::PausedLine, left + (span - lineW) / 2, top + h);
}

void CGameScreen::showModeTag() {
  const CGameBoard& board = session_->board();
  const int mode = board.ready() ? board.mode() : -1;
  // The bitmap is touched only when the mode changes. Before the board is ready the mode counts as
  // -1, which shows no picture.
  if (!modeTag_ || mode == shownModeTag_) return;
  shownModeTag_ = mode;
  modeTag_->setObject(VXR_BITMAP,
                      mode >= 0 && mode < kGameModes ? gameBitmap(kModeTags[mode]) : nullptr);
}

void CGameScreen::showMascotFrame() {
  if (VX_Animation* mascot = gameResources().mascot)
    mascot->setFrame(session_->board().mascotFrame());
}

// While paused, a key can only resume the game and is then used up. Otherwise arrows accept
// auto-repeat, so a held arrow keeps moving the cursor, while the other keys act once per press.
void CGameScreen::keyDown(unsigned code, bool repeat) {
  if (paused_) {
    // Modifiers alone (an Alt+Tab away) and the full-screen key leave the game paused.
    const bool resumes =
        code != kShiftKey && code != kControlKey && code != kAltKey && code != kFullScreenKey;
    // Repeats are ignored, or holding P would pause the game and resume it at once.
    if (resumes && !repeat) resume();
    return;
  }
  CGameBoard& board = session_->board();
  CBoardPoint pointer;
  pointerPosition(pointer.x, pointer.y);
  switch (code) {
    // The first two arguments are the row step and the column step.
    case kLeftKey: board.moveCursor(0, -1, pointer); break;
    case kRightKey: board.moveCursor(0, 1, pointer); break;
    case kUpKey: board.moveCursor(-1, 0, pointer); break;
    case kDownKey: board.moveCursor(1, 0, pointer); break;
    case kSpaceKey:
    case kReturnKey:
      if (!repeat) board.cursorClick(pointer);
      break;
    case kHintKey:
      // The same condition as for the button, so the key cannot give a hint while the button is
      // disabled.
      if (!repeat && hintButton_ && hintButton_->isEnabled()) {
        // The hint is read back after it is shown. Its first value is a cell index: with 8
        // columns, cell 19 is row 2, column 3. A negative value leaves the cursor where it was.
        onHint();
        // The keyboard's player goes on from the item to move.
        if (const int first = board.hint().first; first >= 0)
          board.placeCursor(first / kCols, first % kCols);
      }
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

void CGameScreen::newGame(int mode) { session_->newGame(mode); }
void CGameScreen::restartGame() { session_->restartGame(); }
void CGameScreen::loadGame() { session_->loadGame(); }
bool CGameScreen::hasSavedGame() const { return session_->hasSavedGame(); }
void CGameScreen::clearSavedGame() const {
  static_cast<void>(session_->clearSavedGame());  // the session reports a failure
}
bool CGameScreen::isGameInProgress() const { return session_->isGameInProgress(); }
bool CGameScreen::beginGameOverFlyOff() { return session_->beginGameOverFlyOff(); }
void CGameScreen::saveIfInProgress() { session_->saveIfInProgress(); }

bool CGameScreen::isDialogShown() const { return shellLink().currentDialog() != nullptr; }

void CGameScreen::pointerPosition(int& x, int& y) const {
  // The application records every pointer position the window reports, whichever screen
  // takes the input; the play screen's own record stops while a dialog has it.
  if (VX_GetApplicationMousePosition(x, y)) return;
  VX_GetScreenMousePosition(screenBody(), x, y);
}

bool CGameScreen::itemSize(int kind, int& width, int& height) const {
  return gameBitmapSize(itemPicture(kind), width, height);
}

bool CGameScreen::bannerSize(CBannerKind banner, int& width, int& height) const {
  const CPicture picture = bannerPicture(banner);
  // Kinds without a picture are turned away before the lookup.
  return picture != CPicture::None && gameBitmapSize(picture, width, height);
}

std::int64_t CGameScreen::timeSeconds() const {
  // seedClock_, when set, replaces the system clock, so the caller can fix the time the board is
  // given.
  return seedClock_ ? seedClock_() : static_cast<std::int64_t>(std::time(nullptr));
}

// Sorts events in a fixed order: a press that ends a pause, then pointer moves and releases for
// the board, then the widgets, and last a press on the board itself.
void CGameScreen::onComponentEvent(VX_Component* component, int event, int a, int b) {
  if (paused_ && (event == VX_EVENT_PRESS || event == VX_EVENT_RIGHT_PRESS)) {
    // The click that resumes does nothing else, on the board or on a button.
    resume();
    return;
  }
  CGameBoard& board = session_->board();
  // Moving the mouse over the board's side puts the keyboard's cursor away.
  if (!component && event == VX_EVENT_MOVE) {
    board.hideCursor();
    board.onPointerMove(a, b);
  }
  if (event == VX_EVENT_RELEASE) {
    // Wherever the button comes up, over a widget too, a drag from the board ends there.
    int x = a, y = b;
    // For a widget's event the position is read afresh, so the board gets the pointer's place on
    // the screen.
    if (component) pointerPosition(x, y);
    board.onRelease(x, y);
  }
  // A release over a widget has already reached the board by now, and still goes on to the widget.
  if (component) return controlDispatch(component, event, a, b);
  // A left press that hit no widget lies on the board's side of the frame.
  if (event == VX_EVENT_PRESS) board.onPress(a, b);
}

void CGameScreen::onRestart() {
  // The button is told that the pointer left before the dialog opens, because the dialog then
  // takes the input and the button could stay in its hover picture. Help and Menu do the same.
  controls_[kRestartButton]->onLeave();
  shellLink().showScreen(CScreenId::RestartConfirmation);
}

void CGameScreen::onHelp() {
  controls_[kHelpButton]->onLeave();
  shellLink().showScreen(CScreenId::Help);
}

void CGameScreen::onMenu() {
  controls_[kMenuButton]->onLeave();
  shellLink().showScreen(CScreenId::MainMenu);
}

// Serves both the button's click and the H key.
void CGameScreen::onHint() { session_->showHint(); }
