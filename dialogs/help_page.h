// SPDX-License-Identifier: GPL-3.0-or-later
// The help page's logic: its two-picture animation and its OK.
#pragma once

class CShellHost;

// The animation runs frames 0, 1, 2, 3, 2, 1, 0, 1 ... at one step per 120 ms.
struct CHelpAnimation {
  float frameTimer = 0.0f;
  int frame = 0;
  int frameStep = 1;

  void restart() { *this = CHelpAnimation{}; }
  void advance(float elapsedMilliseconds);
};

// The "don't show" box starts ticked when the stored options say not to show the page.
bool helpDontShowInitially(CShellHost& host);
// OK: stores show-help as the box says, back to play, and goes on with a new game when none runs.
void acceptHelp(CShellHost& host, bool dontShow);
