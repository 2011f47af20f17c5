/*
 * Leaving goes through the host: save first, then quit.
 */
#include "dialogs/exit_actions.h"

#include "dialogs/shell_host.h"

void leaveGame(CShellHost& host) {
  host.saveIfInProgress();
  host.quit();
}
