#include "dialogs/input_name_accept.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"
#include "store/settings.h"
#include "toolkit/core/utf8.h"

std::string storedPlayerName() {
  // Zero-filled and larger than the stored 64 bytes, so the name always ends.
  char buffer[256] = {};
  readPlayerName(buffer);
  return buffer;
}

void acceptPlayerName(CShellHost& host, const std::string& text) {
  const int size = static_cast<int>(text.size());
  const std::string name =
      text.substr(0, static_cast<std::size_t>(VX_Utf8Fit(text.data(), size, kLongestNameBytes)));
  if (!name.empty() && !writePlayerName(name.c_str())) reportWriteFailure("Player Name");
  if (host.previousScreen() == CScreenId::Options) {
    host.showScreen(CScreenId::Options);
  } else {
    continueNewGameSequence(host);
  }
}
