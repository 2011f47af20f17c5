// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/shell_host.h"

// Wraps a screen switch as a control's action; the host must outlive it.
CControlCallback showing(CShellHost& host, CScreenId screen) {
  return [&host, screen] { host.showScreen(screen); };
}
