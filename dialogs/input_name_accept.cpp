#include "dialogs/input_name_accept.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"
#include "store/settings.h"

namespace {
constexpr std::size_t kLongestName = 63;
constexpr int kOptions = 1;
}  // namespace

std::string storedPlayerName() {
  // Zero-filled and larger than the stored 64 bytes, so the name always ends.
  char buffer[256] = {};
  readPlayerName(buffer);
  return buffer;
}

void acceptPlayerName(CShellHost& host, const std::string& text) {
  if (!text.empty() && !writePlayerName(text.substr(0, kLongestName).c_str()))
    reportWriteFailure("Player Name");
  if (host.previousScreen() == kOptions) {
    host.showScreen(kOptions);
  } else {
    continueNewGameSequence(host);
  }
}
