// SPDX-License-Identifier: GPL-3.0-or-later
// The reduced-motion option of the options dialog: a stored value of its own ("Motion"), read
// when the dialog opens from the menu and written, and applied to the play screen, on OK.
#pragma once

class CShellHost;

// The stored option; off when it cannot be read.
bool storedReducedMotion(CShellHost& host);
// OK with the box ticked or not: stored, then applied at once.
void acceptReducedMotion(CShellHost& host, bool on);
