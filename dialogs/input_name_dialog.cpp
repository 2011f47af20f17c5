// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/input_name_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/input_name_accept.h"
#include "dialogs/shell_host.h"
#include "platform/platform.h"
#include "toolkit/display/application.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/widgets/component.h"
#include "toolkit/widgets/label.h"

namespace {

// A pad's buttons arrive under these same codes; onKeyDown tells them apart by kKeyFromController.
constexpr unsigned kBackspaceKey = 8, kSpaceKey = 32, kLeftKey = 37, kUpKey = 38, kRightKey = 39,
                   kDownKey = 40, kHintKey = 'H', kPauseKey = 'P';
// As in the Windows key messages, this bit of the data is set when the key was already down.
constexpr long kRepeatBit = 1L << 30;

// Without a font no accented letter passes, and the grid keeps just its two fixed pages.
bool nameFontDraws(std::uint32_t code) {
  const VX_BitmapFont* font = gameFont(CFontRole::Text);
  return font && font->canDraw(code);
}

}  // namespace

// Makes one button for each grid item in the same order, so keys_[r][c] always belongs to
// grid_.rows()[r][c]. The methods that draw the page and the cursor index both with the same
// numbers. Letter buttons get their captions later, from showPage.
CInputNameDialog::CInputNameDialog(const CDialogRect& rect, CShellHost& host)
    : CDialogBox(rect), host_(host), grid_(&nameFontDraws) {
  picture_ = makeDialogPicture(*this, 100, 16, CPicture::EnterNameQuestion);
  for (const std::vector<CGridItem>& row : grid_.rows()) {
    std::vector<CButton*> made;
    for (const CGridItem& item : row) {
      CButton* button = nullptr;
      // The item is copied into the callback. It names a cell and not a letter, so the callback
      // stays right when the page turns.
      auto pressItem = [this, item] { press(item); };
      switch (item.kind) {
        case CGridKey::Letter:
          button =
              addButton(item.x, item.y, CPicture::LetterKey, CPicture::LetterKeyHover, pressItem);
          break;
        case CGridKey::Page:
          button = addButton(item.x, item.y, CPicture::WideKey, CPicture::WideKeyHover, pressItem);
          break;
        case CGridKey::Space:
          button =
              addButton(item.x, item.y, CPicture::SpaceKey, CPicture::SpaceKeyHover, pressItem);
          break;
        case CGridKey::Erase:
          button =
              addButton(item.x, item.y, CPicture::EraseKey, CPicture::EraseKeyHover, pressItem);
          break;
        case CGridKey::Ok:
          okButton_ = button = addButton(
              item.x, item.y, CPicture::Ok, CPicture::OkHover, [this] { accept(); },
              CPicture::OkOff);
          break;
        case CGridKey::Cancel:
          cancelButton_ = button =
              addButton(item.x, item.y, CPicture::OptionsCancel, CPicture::OptionsCancelHover,
                        [this] { cancelPlayerName(host_); });
          break;
      }
      made.push_back(button);
    }
    keys_.push_back(made);
  }
  setCancelButton(cancelButton_);
  editBox_ =
      addEditBox(kNameFieldX, kNameFieldY, CPicture::NameField, CFontRole::Text, -1, nullptr);
  // The stored name has 64 bytes with its terminating zero; a character of a name that long
  // would be cut in half.
  editBox_->setMaxBytes(kLongestNameBytes);
  editBox_->setFocused(true);
  editBox_->setText("");
  okButton_->setEnabled(false);
  // This has to wait until keys_ is filled, since it walks the buttons to set their captions.
  showPage();
  setKeyUpCallback([this](unsigned, long) { refreshOk(); });
  setKeyDownCallback([this](unsigned code, long data) { onKeyDown(code, data); });
  // The pointer takes over from the arrows, as in every dialog.
  setComponentEventFunction([this](VX_Object* handle, int event, int a, int b) {
    auto* component = static_cast<VX_Component*>(handle);
    if (!component && event == VX_EVENT_MOVE && grid_.shown()) hideCursor();
    // The event is passed on in either case, whether or not the cursor was just hidden.
    controlDispatch(component, event, a, b);
  });
}

CInputNameDialog::~CInputNameDialog() = default;

// The indexes are not checked and the rows differ in length: the last two hold three and two keys.
CButton* CInputNameDialog::key(int row, int column) const {
  return keys_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// The buffer is larger than the longest name the field takes, so the text and its terminating zero
// fit.
std::string CInputNameDialog::fieldText() const {
  char buffer[256] = {};
  editBox_->getText(buffer, sizeof buffer);
  return buffer;
}

// The same dialog object can be shown again, so the field, OK, the page and the cursor are all set
// anew. Text typed and then cancelled last time is replaced by the stored name.
void CInputNameDialog::show(VX_LayerI* layer) {
  CDialogBox::show(layer);
  const CPlayerName name = storedPlayerName(host_);
  editBox_->setText(name.text().c_str());
  okButton_->setEnabled(nameAcceptable(name.text()));
  // The reset must come before showPage, which draws the letters of the grid's current page.
  grid_.reset();
  showPage();
  // A player on a pad sees at once where the arrows rest.
  if (VX_LastKeyFromController()) {
    grid_.show();
    showCursor();
  }
}

void CInputNameDialog::update(float elapsedMilliseconds) {
  editBox_->updateBlink(elapsedMilliseconds);
  // Text can come without a key of its own (a composed letter, an input method), so the key-up
  // refresh alone would leave OK disabled under a name.
  refreshOk();
}

void CInputNameDialog::refreshOk() { okButton_->setEnabled(nameAcceptable(fieldText())); }

// Redraws what depends on the page: the letters and the label of the page key. The other keys keep
// the look they were made with.
void CInputNameDialog::showPage() {
  for (std::size_t r = 0; r < grid_.rows().size(); ++r)
    for (std::size_t c = 0; c < grid_.rows()[r].size(); ++c) {
      const CGridItem& item = grid_.rows()[r][c];
      CButton* button = keys_[r][c];
      if (item.kind == CGridKey::Letter) {
        const std::uint32_t letter = grid_.letter(item.cell);
        // An empty cell gets an empty caption, or the letter of the page before would stay on it.
        button->setCaption(letter ? utf8Of(letter).c_str() : "", CFontRole::Text);
        // A page with fewer letters than keys leaves the rest of the grid empty.
        if (letter)
          button->setImages(CPicture::LetterKey, CPicture::LetterKeyHover, CPicture::None);
        else
          button->setImages(CPicture::None, CPicture::None, CPicture::None);
      } else if (item.kind == CGridKey::Page) {
        button->setCaption(grid_.nextPageLabel().c_str(), CFontRole::Text);
      }
    }
}

// Takes the hover look off all other keys first, so a key lit by the pointer does not stay lit
// beside the one under the cursor.
void CInputNameDialog::showCursor() {
  const CButton* on =
      keys_[static_cast<std::size_t>(grid_.row())][static_cast<std::size_t>(grid_.column())];
  for (const std::vector<CButton*>& row : keys_)
    for (CButton* button : row)
      if (button != on) button->onLeave();
  keys_[static_cast<std::size_t>(grid_.row())][static_cast<std::size_t>(grid_.column())]->onEnter();
}

// After this the next arrow key brings the cursor back before it moves it, as CNameGrid::move does
// while the cursor is hidden.
void CInputNameDialog::hideCursor() {
  CButton* shown =
      keys_[static_cast<std::size_t>(grid_.row())][static_cast<std::size_t>(grid_.column())];
  grid_.hide();
  int x = 0, y = 0;
  // The pointer's own hover stays on the key it rests on.
  if (!(VX_GetApplicationMousePosition(x, y) && shown->label() &&
        shown->label()->containsPoint(x, y)))
    shown->onLeave();
}

// Does the work of a grid key, whether it was clicked or picked with Return or a pad. Letters,
// Space and Erase all go through the edit box's type(), so the field's own rules apply to them.
void CInputNameDialog::press(const CGridItem& item) {
  switch (item.kind) {
    case CGridKey::Letter:
      // An empty cell gives 0 and types nothing.
      if (const std::uint32_t letter = grid_.letter(item.cell)) editBox_->type(letter);
      break;
    case CGridKey::Space: editBox_->type(' '); break;
    case CGridKey::Erase: editBox_->type(kBackspaceKey); break;
    case CGridKey::Page:
      grid_.nextPage();
      showPage();
      break;
    case CGridKey::Ok:
      // The cursor can rest on OK while it is disabled, and Start comes here too, so the state has
      // to be checked.
      if (okButton_->isEnabled()) accept();
      return;
    case CGridKey::Cancel: cancelPlayerName(host_); return;
  }
  refreshOk();
}

// Arrows, Return and Escape work alike for the keyboard and a pad; after them the two part ways.
// For other keyboard keys this adds no text to the field, it only hides the cursor, refreshes OK
// and restarts the blink.
void CInputNameDialog::onKeyDown(unsigned code, long data) {
  const bool fromPad = (data & platform::kKeyFromController) != 0;
  const bool repeat = (data & kRepeatBit) != 0;
  switch (code) {
    case kLeftKey:
    case kRightKey:
    case kUpKey:
    case kDownKey:
      // Up gives (0, -1) and Right gives (1, 0). Repeats are let through here, so a held arrow
      // keeps moving.
      grid_.move(code == kLeftKey    ? -1
                 : code == kRightKey ? 1
                                     : 0,
                 code == kUpKey     ? -1
                 : code == kDownKey ? 1
                                    : 0);
      showCursor();
      return;
    case kReturnKey:
      // A Return still held down from the screen before must not accept the name at once.
      if (repeat) return;
      // With the cursor shown, Return presses the key under it, which may be a letter, and accepts
      // the name only when that key is OK.
      if (grid_.shown()) {
        press(grid_.current());
      } else if (okButton_->isEnabled()) {
        accept();
      }
      return;
    case kEscapeKey:
      if (!repeat) cancelPlayerName(host_);
      return;
    default: break;
  }
  if (fromPad) {
    // The pad has no letters: A presses the key under the cursor (the first press shows it), Y
    // takes a letter back and Start is OK.
    if (code == kSpaceKey) {
      if (!grid_.shown()) {
        grid_.show();
        showCursor();
      } else {
        press(grid_.current());
      }
    } else if (code == kHintKey) {
      // The kind is enough here, as press reads the cell only for letters.
      press({CGridKey::Erase});
    } else if (code == kPauseKey) {
      press({CGridKey::Ok});
    }
    // Pad buttons stop here, so they never hide the cursor as typing does.
    return;
  }
  // Typing on the keyboard: Return is OK again.
  if (grid_.shown()) hideCursor();
  refreshOk();
  editBox_->resetBlink();
}

// Hands over the text as typed; acceptPlayerName does the trimming.
void CInputNameDialog::accept() { acceptPlayerName(host_, fieldText()); }
