// The options: the music and sound sliders, full screen, show help, the name, the web pages.
// Its values and actions are in options_values.
#pragma once

#include <vector>

#include "ui/dialog_box.h"

class VX_Component;

class COptionsDialog : public CDialogBox {
 public:
  explicit COptionsDialog(const CDialogRect& rect);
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
