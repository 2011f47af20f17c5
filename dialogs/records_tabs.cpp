// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/records_tabs.h"

#include "dialogs/shell_host.h"
#include "store/settings.h"
#include "ui/dialog_box.h"
#include "ui/game_summary.h"

namespace {

// Remembers the chosen tab for the whole run and works the row of tab buttons. A click or key only
// runs the callback given to CTabRow; the pictures change when the owner then calls show.
// chooseTab alone changes theTab and keeps it a valid index.
int theTab = 0;

// Windows virtual key codes.
constexpr unsigned kTabKey = 9, kLeftKey = 37, kRightKey = 39;

const CTabPictures& picturesOf(int tab) {
  return tab == kAllModesTab ? kAllModesTabPictures
                             : kModeTabPictures[static_cast<std::size_t>(tab)];
}

}  // namespace

int chosenTab() { return theTab; }

void chooseTab(int tab) { theTab = tab >= 0 && tab < kTabCount ? tab : 0; }

int openingTab(CShellHost& host) {
  if (const CGameSummary* last = gameSummary();
      last && (last->highlightPending || host.previousScreen() == CScreenId::GameSummary))
    return isMode(last->mode) ? last->mode : 0;
  std::int32_t mode = 0;
  host.reportStored(host.settings().readLastMode(mode));
  return isMode(mode) ? mode : 0;
}

// The remainder of a negative number is negative in C++, hence the second step: from tab 0 to the
// left, -1 % 5 is -1, and adding 5 gives 4, the last tab.
int tabBeside(int tab, int step) { return ((tab + step) % kTabCount + kTabCount) % kTabCount; }

CTabRow::CTabRow(CDialogBox& dialog, int y, std::function<void(int)> chosen)
    : chosen_(std::move(chosen)) {
  const int width = kTabCount * kWidth + (kTabCount - 1) * kGap;
  const int x0 = (dialog.rect().width - width) / 2;
  for (int tab = 0; tab < kTabCount; ++tab) {
    const CTabPictures& look = picturesOf(tab);
    // The action holds this row's address, so the row must not be moved or copied once built.
    buttons_.push_back(dialog.addButton(x0 + tab * (kWidth + kGap), y, look.behind, look.hover,
                                        [this, tab] { chosen_(tab); }));
  }
}

void CTabRow::show(int tab) {
  shown_ = tab;
  for (int i = 0; i < kTabCount; ++i) {
    const CTabPictures& look = picturesOf(i);
    CButton* b = buttons_[static_cast<std::size_t>(i)];
    if (i == tab) {
      // The front tab has the same picture under the pointer, so it does not react to hovering.
      b->setImages(look.shown, look.shown, CPicture::None);
    } else {
      b->setImages(look.behind, look.hover, CPicture::None);
    }
  }
}

bool CTabRow::keyDown(unsigned code, bool shift) {
  int step = 0;
  if (code == kLeftKey) step = -1;
  if (code == kRightKey) step = 1;
  if (code == kTabKey) step = shift ? -1 : 1;
  if (!step) return false;
  chosen_(tabBeside(shown_, step));
  return true;
}
