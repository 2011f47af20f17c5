// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/options_values.h"

#include <algorithm>
#include <cstdint>

#include "dialogs/shell_host.h"
#include "store/settings.h"

namespace {
// Converts between slider values and percentages, and moves the options between the dialog, the
// host and the store. The previews write into host.options() at once, so the dialog has to end
// either in acceptOptions, which stores the edits, or in cancelOptions, which puts the stored
// options back. switchFullScreen changes the window outside that course and leaves the host's
// volumes alone.
constexpr int kKnobWidth = 24;
}  // namespace

int sliderRange(int trackWidth) { return trackWidth > kKnobWidth ? trackWidth - kKnobWidth : 0; }

// In 64 bits: the options record may hold any 32-bit number, and so may a slider's value.
int sliderToPercent(int value, int range) {
  // A range of 0 would divide by zero, so it counts as 0 %. The clamp brings the 64-bit quotient
  // back into an int.
  return range > 0 ? static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} * 100 / range,
                                                               INT32_MIN, INT32_MAX))
                   : 0;
}

// Both conversions drop the fraction, so a round trip can lose a step: with a range of 200, slider
// 151 is 75 %, and 75 % is slider 150.
int percentToSlider(int percent, int range) {
  return static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{range} * percent / 100, INT32_MIN, INT32_MAX));
}

COptions storedOptionsOrDefaults(CShellHost& host) {
  COptions options;
  const store::Outcome read = host.settings().readOptions(options);
  host.reportStored(read);
  // The reset gives the plain defaults whatever a read that found nothing left in the record.
  if (!read.found()) options = COptions{};
  return options;
}

// The record keeps its switches as numbers, and any value but 0 counts as on. smoothEdges is not
// in the record and keeps the view's initial value, so the caller must get it from the display
// options.
COptionsView optionsViewFor(const COptions& options, int range) {
  COptionsView view;
  view.musicSlider = percentToSlider(options.musicVolume, range);
  view.soundSlider = percentToSlider(options.soundVolume, range);
  view.showHelp = options.showHelp != 0;
  view.fullScreen = options.fullScreen != 0;
  return view;
}

bool previewMusic(CShellHost& host, int value, int range) {
  const int percent = sliderToPercent(value, range);
  COptions& options = host.options();
  // Several slider values can share a percentage: with a range of 300, 150 to 152 are all 50 %.
  // Moves between them apply nothing.
  if (percent == options.musicVolume) return false;
  options.musicVolume = percent;
  host.applyMusicVolume(percent);
  return true;
}

bool previewSound(CShellHost& host, int value, int range) {
  const int percent = sliderToPercent(value, range);
  COptions& options = host.options();
  if (percent == options.soundVolume) return false;
  // Set before the effect is played, so host.options() already holds the new volume during that
  // call.
  options.soundVolume = percent;
  host.playEffect(CSoundEffect::VolumeAdjusted);
  return true;
}

void acceptOptions(CShellHost& host, const COptionsView& edits, int range) {
  COptions& options = host.options();
  options.musicVolume = sliderToPercent(edits.musicSlider, range);
  options.soundVolume = sliderToPercent(edits.soundSlider, range);
  options.showHelp = edits.showHelp ? 1 : 0;
  // The window changes only with the option, so a mode the command line chose for this run
  // stays until the player changes the option itself.
  const bool modeChanged = (options.fullScreen != 0) != edits.fullScreen;
  // modeChanged has to be worked out before this line, since afterwards the old and new values
  // would always agree.
  options.fullScreen = edits.fullScreen ? 1 : 0;
  host.reportStored(host.settings().writeOptions(options));
  if (modeChanged) host.applyFullScreen(edits.fullScreen);
  CDisplayOptions& display = host.displayOptions();
  // The display options are a separate record, written and applied only when the box was changed.
  if (display.smoothEdges != edits.smoothEdges) {
    display.smoothEdges = edits.smoothEdges;
    host.reportStored(host.settings().writeDisplay(display));
    host.applySmoothEdges(edits.smoothEdges);
  }
  host.showScreen(CScreenId::MainMenu);
  host.applyMusicVolume(options.musicVolume);
}

void switchFullScreen(CShellHost& host, bool on) {
  // The stored options are read into a copy, so when they are found, volumes that were only
  // previewed do not get written along with the window's choice. Only fullScreen goes back into
  // the host's options.
  COptions stored = host.options();
  host.reportStored(host.settings().readOptions(stored));
  stored.fullScreen = on ? 1 : 0;
  host.options().fullScreen = stored.fullScreen;
  host.reportStored(host.settings().writeOptions(stored));
  host.applyFullScreen(on);
}

void cancelOptions(CShellHost& host) {
  // With nothing stored the edits still go: the defaults stand for the stored options.
  host.options() = storedOptionsOrDefaults(host);
  host.showScreen(CScreenId::MainMenu);
}
