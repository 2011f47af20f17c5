// SPDX-License-Identifier: GPL-3.0-or-later
// The screens the shell can put in front: the play screen alone, or one dialog of the dialog
// table over it. Each dialog's number is its slot in the table; the board (game/, beneath this
// layer) still asks for a screen by that number, so the numbers stay as they are.
#pragma once

enum class CScreenId : int {
  Play = -1,
  MainMenu = 0,
  Options = 1,
  Help = 2,
  Records = 3,
  NameEntry = 4,
  // A notice over whatever is shown, not a screen of its own: the switch shows it on top and
  // takes it away again (CScreenSwitch::showNotice).
  Notice = 5,
  Exit = 6,
  Credits = 7,
  GameMode = 8,
  AddressNotice = 9,  // a notice of a web address, which it can copy
  NoMoves = 10,
  TimeOver = 11,
  RestartConfirmation = 12,
  GameSummary = 13,
  Statistics = 14,
  ResetStatistics = 15,
};

// One more than the highest slot: the slots of the table are 0 to kDialogSlots - 1.
inline constexpr int kDialogSlots = 16;

// The slot of a dialog; -1 for the play screen.
constexpr int slotOf(CScreenId screen) { return static_cast<int>(screen); }

constexpr bool isNotice(CScreenId screen) {
  return screen == CScreenId::Notice || screen == CScreenId::AddressNotice;
}
