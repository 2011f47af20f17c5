/*
 * Keeps one host pointer, null until set, and never deletes it.
 */
#include "dialogs/shell_host.h"

namespace {
CShellHost* theShellHost = nullptr;
}

void setShellHost(CShellHost* host) { theShellHost = host; }
CShellHost* shellHost() { return theShellHost; }
