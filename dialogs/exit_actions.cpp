// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/exit_actions.h"

#include "dialogs/shell_host.h"

// The save comes first, so it does not rely on anything running after quit().
void leaveGame(CShellHost& host) {
  host.saveIfInProgress();
  host.quit();
}
