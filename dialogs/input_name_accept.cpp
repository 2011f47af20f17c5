// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/input_name_accept.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"

// Reads, trims and stores the player name and picks the screen that follows the entry. Accepting
// and cancelling both ask host.previousScreen() whether the entry came from the options.
CPlayerName storedPlayerName(CShellHost& host) {
  CPlayerName name;
  host.reportStored(host.settings().readPlayerName(name));
  return name;
}

CPlayerName trimmedName(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return CPlayerName();
  const std::size_t last = text.find_last_not_of(' ');
  // For "  Ann B " first is 2 and last is 6, so five characters remain and the inner space is
  // kept.
  return CPlayerName(text.substr(first, last - first + 1));
}

void acceptPlayerName(CShellHost& host, std::string_view text) {
  const CPlayerName name = trimmedName(text);
  // An empty name leaves the stored one as it was, but the screen still changes below.
  if (!name.empty()) host.reportStored(host.settings().writePlayerName(name));
  if (host.previousScreen() == CScreenId::Options) {
    host.showScreen(CScreenId::Options);
  } else {
    continueNewGameSequence(host);
  }
}

void cancelPlayerName(CShellHost& host) {
  host.showScreen(host.previousScreen() == CScreenId::Options ? CScreenId::Options
                                                              : CScreenId::MainMenu);
}
