#include "dialogs/dialog_table.h"

#include "dialogs/credits_dialog.h"
#include "dialogs/exit_dialog.h"
#include "dialogs/help_dialog.h"
#include "dialogs/in_game_dialogs.h"
#include "dialogs/input_name_dialog.h"
#include "dialogs/main_menu_dialog.h"
#include "dialogs/mode_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/records_dialog.h"

namespace {

template <class Dialog>
std::unique_ptr<CDialogBox> make(const CDialogRect& rect, CShellHost& host) {
  return std::make_unique<Dialog>(rect, host);
}

using S = CScreenId;
// Each centred across the frame.
constexpr CDialogEntry kDialogs[] = {
    {S::MainMenu, {170, 70, 300, 340}, &make<CMainMenuDialog>},
    {S::Options, {120, 45, 400, 390}, &make<COptionsDialog>},
    {S::Help, {20, 20, 600, 440}, &make<CHelpDialog>},
    {S::Records, {80, 30, 480, 420}, &make<CRecordsDialog>},
    {S::NameEntry, {120, 70, 400, 340}, &make<CInputNameDialog>},
    {S::Exit, {130, 165, 380, 150}, &make<CExitDialog>},
    {S::Credits, {150, 65, 340, 350}, &make<CCreditsDialog>},
    {S::GameMode, {150, 75, 340, 330}, &make<CModeDialog>},
    {S::NoMoves, {170, 170, 300, 140}, &make<CNoMovesDialog>},
    {S::TimeOver, {170, 170, 300, 140}, &make<CTimeOverDialog>},
    {S::RestartConfirmation, {130, 150, 380, 180}, &make<CRestartDialog>},
};

}  // namespace

std::span<const CDialogEntry> dialogTable() { return kDialogs; }

CDialogRect dialogRect(CScreenId dialog) {
  for (const CDialogEntry& entry : kDialogs)
    if (entry.slot == dialog) return entry.rect;
  return {0, 0, 0, 0};
}
