// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/motion_option.h"

#include "dialogs/shell_host.h"
#include "store/settings.h"

bool storedReducedMotion(CShellHost& host) {
  bool on = false;
  host.reportStored(host.settings().readReducedMotion(on));
  return on;
}

void acceptReducedMotion(CShellHost& host, bool on) {
  host.reportStored(host.settings().writeReducedMotion(on));
  // The game runs with the choice even when it could not be stored.
  host.applyReducedMotion(on);
}
