#include "dialogs/mode_dialog.h"

#include "dialogs/dialog_picture.h"
#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"
#include "store/settings.h"
#include "toolkit/widgets/component.h"

namespace {

// Pictures: the title, then per mode its button's three looks and its line; Back's two looks.
constexpr int kTitle = 163;
constexpr int kFirstModeButton = 152;  // normal, hover, disabled for each mode in turn
constexpr int kFirstModeLine = 164;
constexpr int kBackButton = 161;

template <int mode>
void choose() {
  if (CShellHost* host = shellHost()) modeChosen(*host, mode);
}

}  // namespace

CModeDialog::CModeDialog(const CDialogRect& rect) : CDialogBox(rect) {
  labels_.push_back(makeDialogPicture(*this, 20, 18, kTitle));
  const CControlCallback actions[3] = {&choose<0>, &choose<1>, &choose<2>};
  for (int mode = 0; mode < 3; ++mode) {
    const int y = 60 + 68 * mode;
    const int image = kFirstModeButton + 3 * mode;
    modeButtons_[static_cast<std::size_t>(mode)] =
        addButton(95, y, image, image + 1, actions[mode], image + 2);
    labels_.push_back(makeDialogPicture(*this, 20, y + 40, kFirstModeLine + mode));
  }
  backButton_ = addButton(110, 270, kBackButton, kBackButton + 1, [] {
    if (CShellHost* host = shellHost()) host->showScreen(CScreenId::MainMenu);
  });
  setCancelButton(backButton_);
}

CModeDialog::~CModeDialog() {
  for (VX_Component* label : labels_) delete label;
}

void CModeDialog::show(VX_LayerI* layer) {
  setDefaultButton(modeButton(readLastMode()));
  CDialogBox::show(layer);
}
