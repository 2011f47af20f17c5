#include "dialogs/input_name_accept.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/shell_host.h"

CPlayerName storedPlayerName(CShellHost& host) {
  CPlayerName name;
  host.reportStored(host.settings().readPlayerName(name));
  return name;
}

void acceptPlayerName(CShellHost& host, const CPlayerName& name) {
  if (!name.empty()) host.reportStored(host.settings().writePlayerName(name));
  if (host.previousScreen() == CScreenId::Options) {
    host.showScreen(CScreenId::Options);
  } else {
    continueNewGameSequence(host);
  }
}
