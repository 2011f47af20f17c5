// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/help_page.h"

#include "dialogs/main_menu_sequence.h"
#include "dialogs/options_values.h"
#include "dialogs/shell_host.h"
#include "store/settings.h"

namespace {
constexpr float kStepMilliseconds = 120.0f;
constexpr int kLastFrame = 3;
}  // namespace

// Moves one frame at most and drops the time left over, so a single call of 500 ms still gives one
// step. The test is strict: at exactly 120 ms the frame stays.
void CHelpAnimation::advance(float elapsedMilliseconds) {
  frameTimer += elapsedMilliseconds;
  if (frameTimer > kStepMilliseconds) {
    frame += frameStep;
    // The step turns after an end is reached: at frame 3 it becomes -1, so frame 2 follows.
    if (frame == kLastFrame || frame == 0) frameStep = -frameStep;
    frameTimer = 0.0f;
  }
}

bool helpDontShowInitially(CShellHost& host) {
  COptions options;
  const store::Outcome read = host.settings().readOptions(options);
  host.reportStored(read);
  if (!read.found()) return false;
  return options.showHelp == 0;
}

void acceptHelp(CShellHost& host, bool dontShow) {
  // Starts from the stored options, so that writing them back changes showHelp and keeps the other
  // values.
  COptions options = storedOptionsOrDefaults(host);
  options.showHelp = dontShow ? 0 : 1;
  host.reportStored(host.settings().writeOptions(options));
  // The game runs with what was just stored.
  host.options().showHelp = options.showHelp;
  host.showScreen(CScreenId::Play);
  if (!host.isGameInProgress()) continueNewGameSequence(host);
}
