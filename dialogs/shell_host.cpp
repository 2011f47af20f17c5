#include "dialogs/shell_host.h"

CControlCallback showing(CShellHost& host, CScreenId screen) {
  return [&host, screen] { host.showScreen(screen); };
}
