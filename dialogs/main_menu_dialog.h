// The front-end dialogs: the main menu, the options, the help page, the credits and the exit
// confirmation. Their logic lives in main_menu_sequence, options_values and help_page.
#pragma once

#include <vector>

#include "dialogs/dialog_box.h"
#include "dialogs/help_page.h"

class VX_Component;

// A fixed picture in a dialog (the dialogs' words are pictures); the caller owns it.
VX_Component* makeDialogPicture(CDialogBox& dialog, int x, int y, int image);

class CMainMenuDialog : public CDialogBox {
 public:
  CMainMenuDialog();
  ~CMainMenuDialog() override;
  void show(VX_LayerI* layer) override;

  CButton* continueButton() const { return continueButton_; }
  bool gameInProgressLook() const { return gameInProgressLook_ != 0; }

 private:
  static void onContinue();
  static void onNewGame();
  static void onOptions();
  static void onRecords();
  static void onExit();

  CButton* continueButton_ = nullptr;
  int gameInProgressLook_ = 0;
};

class COptionsDialog : public CDialogBox {
 public:
  COptionsDialog();
  ~COptionsDialog() override;
  void show(VX_LayerI* layer) override;

  CAdjustBar* musicBar() const { return musicBar_; }
  CAdjustBar* soundBar() const { return soundBar_; }
  CCheckBox* showHelpBox() const { return showHelpBox_; }
  CCheckBox* fullScreenBox() const { return fullScreenBox_; }
  // The sliders' range: the track's width less the knob's 24 pixels.
  int range() const;

 private:
  static void onMusicMoved();
  static void onSoundReleased();
  static void onChangeName();
  static void onSupport();
  static void onCredits();
  static void onWebSite();
  static void onOk();
  static void onCancel();
  // Sets a slider, kept within the values the bar takes.
  static void placeKnob(CAdjustBar* bar, int value);

  CAdjustBar* musicBar_ = nullptr;
  CAdjustBar* soundBar_ = nullptr;
  CCheckBox* showHelpBox_ = nullptr;
  CCheckBox* fullScreenBox_ = nullptr;
  std::vector<VX_Component*> labels_;
};

class CHelpDialog : public CDialogBox {
 public:
  CHelpDialog();
  ~CHelpDialog() override;
  void show(VX_LayerI* layer) override;
  void afterDraw(float elapsedMilliseconds) override;

  CCheckBox* dontShowBox() const { return dontShowBox_; }
  const CHelpAnimation& animation() const { return animation_; }

 private:
  static void onOk();

  CHelpAnimation animation_;
  VX_LayerI* drawLayer_ = nullptr;
  CCheckBox* dontShowBox_ = nullptr;
  std::vector<VX_Component*> labels_;
};

class CCreditsDialog : public CDialogBox {
 public:
  CCreditsDialog();
  ~CCreditsDialog() override;

 private:
  VX_Component* picture_ = nullptr;
};

class CExitDialog : public CDialogBox {
 public:
  CExitDialog();
  ~CExitDialog() override;

 private:
  VX_Component* picture_ = nullptr;
};
