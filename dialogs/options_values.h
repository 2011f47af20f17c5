// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's values: slider positions and percentages, the previews and OK. The
// sliders run from 0 to the track's width less the knob's 24 pixels.
#pragma once

struct COptions;
class CShellHost;

// The slider range for a track bitmap of this width; 0 when the track is no wider than the knob.
int sliderRange(int trackWidth);
// Integer divisions as the stored percentages always had them; a range of 0 gives 0 both ways
// rather than dividing by zero.
int sliderToPercent(int value, int range);
int percentToSlider(int percent, int range);

// The stored options, or the defaults (50, 50, show help, full screen) when they cannot be read.
COptions storedOptionsOrDefaults(CShellHost& host);

// The values the dialog shows when it is opened from the main menu.
struct COptionsView {
  int musicSlider = 0;
  int soundSlider = 0;
  bool showHelp = true;
  bool fullScreen = true;
  bool smoothEdges = true;
};
COptionsView optionsViewFor(const COptions& options, int range);

// The music slider moved: stores the new percentage and applies it at once; false when the
// percentage did not change.
bool previewMusic(CShellHost& host, int value, int range);
// The sound slider's knob was let go: stores the new percentage and plays the adjusting sound at
// it; false when the percentage did not change.
bool previewSound(CShellHost& host, int value, int range);

// OK: stores the edits, writes them, applies the display mode and, when it changed, smooth
// edges (stored as "Display"), back to the menu, then the music volume.
void acceptOptions(CShellHost& host, const COptionsView& edits, int range);
// The full-screen key: the display switches and the stored full-screen option follows, the
// other stored options kept (those the game runs with when none can be read).
void switchFullScreen(CShellHost& host, bool on);
// Cancel: the stored options replace the edits; the previewed music volume stays until the next
// volume is applied.
void cancelOptions(CShellHost& host);
