#include "dialogs/shell_host.h"

namespace {
CShellHost* currentHost = nullptr;
}

void setShellHost(CShellHost* host) { currentHost = host; }
CShellHost* shellHost() { return currentHost; }
