// SPDX-License-Identifier: GPL-3.0-or-later
// The options: the music and sound sliders, full screen, show help, smooth edges, reduced motion,
// the name, the web pages. Its values and actions are in options_values and motion_option.
#pragma once

#include <memory>
#include <vector>

#include "ui/dialog_box.h"

class CShellHost;
class VX_Component;

class COptionsDialog : public CDialogBox {
 public:
  COptionsDialog(const CDialogRect& rect, CShellHost& host);
  ~COptionsDialog() override;
  void show(VX_LayerI* layer) override;

  CAdjustBar* musicBar() const { return musicBar_; }
  CAdjustBar* soundBar() const { return soundBar_; }
  CCheckBox* showHelpBox() const { return showHelpBox_; }
  CCheckBox* fullScreenBox() const { return fullScreenBox_; }
  CCheckBox* smoothEdgesBox() const { return smoothEdgesBox_; }
  CCheckBox* reducedMotionBox() const { return reducedMotionBox_; }
  // The sliders' range: the track's width less the knob's 24 pixels.
  int range() const;

 private:
  void accept();
  // Sets a slider, kept within the values the bar takes.
  static void placeKnob(CAdjustBar* bar, int value);

  CShellHost& host_;
  CAdjustBar* musicBar_ = nullptr;
  CAdjustBar* soundBar_ = nullptr;
  CCheckBox* showHelpBox_ = nullptr;
  CCheckBox* fullScreenBox_ = nullptr;
  CCheckBox* smoothEdgesBox_ = nullptr;
  CCheckBox* reducedMotionBox_ = nullptr;
  std::vector<std::unique_ptr<VX_Component>> labels_;
};
