// SPDX-License-Identifier: GPL-3.0-or-later
// The tabs of the records and the statistics: one per mode, in the modes' order, then one for
// all modes together. The two dialogs share the tab chosen, so that the statistics open on the
// mode whose records were shown and the records come back on it.
#pragma once

#include <functional>
#include <vector>

#include "game/game_modes.h"
#include "ui/picture_ids.h"

class CButton;
class CDialogBox;
class CShellHost;

struct CTabPictures {
  CPicture shown, hover, behind;
  CPicture tag;  // the mode's name on its own, as the panel shows it
};

// Per mode, in the modes' order; a mode added to kModes adds its line here.
inline constexpr CTabPictures kModeTabPictures[] = {
    {CPicture::ClassicTab, CPicture::ClassicTabHover, CPicture::ClassicTabBehind,
     CPicture::ClassicTag},
    {CPicture::TimedTab, CPicture::TimedTabHover, CPicture::TimedTabBehind, CPicture::TimedTag},
    {CPicture::CoveredTab, CPicture::CoveredTabHover, CPicture::CoveredTabBehind,
     CPicture::CoveredTag},
    {CPicture::RelaxedTab, CPicture::RelaxedTabHover, CPicture::RelaxedTabBehind,
     CPicture::RelaxedTag},
};
static_assert(std::size(kModeTabPictures) == kModeCount, "every mode has its tab");
inline constexpr CTabPictures kAllModesTabPictures = {
    CPicture::AllModesTab, CPicture::AllModesTabHover, CPicture::AllModesTabBehind, CPicture::None};

// Tabs 0 to kModeCount - 1 are the modes; the last one is all modes.
inline constexpr int kTabCount = kModeCount + 1;
inline constexpr int kAllModesTab = kModeCount;

// The tab chosen last in this run.
int chosenTab();
void chooseTab(int tab);
// The tab the records open on: the mode of the game just finished when they are opened from its
// summary or while its entry is still to be highlighted, else the mode chosen last for a new
// game.
int openingTab(CShellHost& host);
// The tab a step away from the given one (1 right, -1 left), round the row.
int tabBeside(int tab, int step);

// A row of tab buttons in a dialog, centred across it at height y. A click on a tab, or a
// Left or Right arrow, Tab or Shift+Tab (a gamepad's d-pad sends the arrows) runs chosen.
class CTabRow {
 public:
  static constexpr int kWidth = 100, kGap = 4;

  CTabRow(CDialogBox& dialog, int y, std::function<void(int)> chosen);
  // Shows the tab as the one in front.
  void show(int tab);
  int shown() const { return shown_; }
  // True when the key moved between the tabs (the dialog's own keys then do nothing with it).
  bool keyDown(unsigned code, bool shift);
  CButton* button(int tab) const { return buttons_[static_cast<std::size_t>(tab)]; }

 private:
  std::vector<CButton*> buttons_;
  std::function<void(int)> chosen_;
  int shown_ = 0;
};
