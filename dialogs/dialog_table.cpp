// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/dialog_table.h"

#include "dialogs/credits_dialog.h"
#include "dialogs/exit_dialog.h"
#include "dialogs/help_dialog.h"
#include "dialogs/in_game_dialogs.h"
#include "dialogs/input_name_dialog.h"
#include "dialogs/main_menu_dialog.h"
#include "dialogs/mode_dialog.h"
#include "dialogs/notice_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/records_dialog.h"
#include "dialogs/statistics_dialog.h"
#include "dialogs/summary_dialog.h"

namespace {

// Each instantiation has the same signature, so the table can hold plain function pointers. A
// class named in the table needs a constructor taking the rectangle and the host, and must derive
// publicly from CDialogBox.
template <class Dialog>
std::unique_ptr<CDialogBox> make(const CDialogRect& rect, CShellHost& host) {
  return std::make_unique<Dialog>(rect, host);
}

using S = CScreenId;
// Each centred across the frame.
constexpr CDialogEntry kDialogs[] = {
    {S::MainMenu, {170, 70, 300, 340}, &make<CMainMenuDialog>},
    {S::Options, {120, 27, 400, 426}, &make<COptionsDialog>},
    {S::Help, {20, 20, 600, 440}, &make<CHelpDialog>},
    {S::Records, {50, 5, 540, 470}, &make<CRecordsDialog>},
    {S::NameEntry, {120, 70, 400, 340}, &make<CInputNameDialog>},
    {S::Notice, {90, 100, 460, 280}, &make<CNoticeDialog>},
    {S::Exit, {130, 165, 380, 150}, &make<CExitDialog>},
    {S::Credits, {150, 65, 340, 350}, &make<CCreditsDialog>},
    {S::GameMode, {150, 40, 340, 400}, &make<CModeDialog>},
    {S::AddressNotice, {90, 100, 460, 280}, &make<CAddressNoticeDialog>},
    {S::NoMoves, {170, 170, 300, 140}, &make<CNoMovesDialog>},
    {S::TimeOver, {170, 170, 300, 140}, &make<CTimeOverDialog>},
    {S::RestartConfirmation, {130, 150, 380, 180}, &make<CRestartDialog>},
    {S::GameSummary, {150, 60, 340, 360}, &make<CSummaryDialog>},
    {S::Statistics, {50, 5, 540, 470}, &make<CStatisticsDialog>},
    {S::ResetStatistics, {130, 165, 380, 150}, &make<CResetStatisticsDialog>},
};

}  // namespace

// The span refers to a constant array with static storage, so callers may keep it for the whole
// run.
std::span<const CDialogEntry> dialogTable() { return kDialogs; }

// Searches by slot and not by position, so the result does not depend on the order of the table.
// The Exit slot gives {130, 165, 380, 150}, whose middle lies at 130 + 380 / 2 = 320.
CDialogRect dialogRect(CScreenId dialog) {
  for (const CDialogEntry& entry : kDialogs)
    if (entry.slot == dialog) return entry.rect;
  // A slot that is not in the table is no error; the zero width tells it from a real dialog, as
  // each entry above has a positive one.
  return {0, 0, 0, 0};
}
