// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/full_screen_key.h"

#include "dialogs/options_dialog.h"
#include "dialogs/options_values.h"
#include "dialogs/shell_host.h"
#include "shell/navigation.h"
#include "shell/startup.h"

namespace {

// Matched against wParam in filter(), which is the key's code for both key-down and key-up
// messages.
constexpr std::uint32_t kFullScreenKey = 122;  // F11
// In a key-down message bit 30 of lParam is set when the key was already down, which tells
// auto-repeat from the first press.
constexpr std::int32_t kRepeatBit = 1 << 30;

}  // namespace

// Gives 1 for messages other than F11's and 0 for F11's presses, repeats and releases; the first
// press alone switches the mode.
std::int32_t CFullScreenKey::filter(platform::Window*, platform::MessageType message,
                                    std::uint32_t wParam, std::int32_t lParam) {
  using T = platform::MessageType;
  if ((message != T::KeyDown && message != T::KeyUp) || wParam != kFullScreenKey) return 1;
  if (message == T::KeyUp || (lParam & kRepeatBit)) return 0;
  // With no window handle the game counts as windowed, so the key asks for full screen.
  const bool on = !(objects_.windowHandle && objects_.windowHandle->isFullScreen());
  switchFullScreen(host_, on);
  // An open options dialog would otherwise store its old box again on OK.
  CScreenSwitch* screens = objects_.screens.get();
  CScreenDialog* slot = screens ? screens->dialog(CScreenId::Options) : nullptr;
  // The chain ends quietly when there is no screen switch, the slot is empty or it holds another
  // kind of dialog.
  if (auto* options = slot ? dynamic_cast<COptionsDialog*>(slot->dialogBox()) : nullptr)
    options->fullScreenBox()->setChecked(on);
  return 0;
}
