// SPDX-License-Identifier: GPL-3.0-or-later
// The exit dialog's leave button: a game in progress is saved, then the main loop ends.
#pragma once

class CShellHost;

void leaveGame(CShellHost& host);
