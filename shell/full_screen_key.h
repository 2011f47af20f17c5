// SPDX-License-Identifier: GPL-3.0-or-later
// F11 switches between full screen and a window wherever the input goes, before any screen
// sees the key, and stores the choice as the options dialog does.
#pragma once

#include "toolkit/display/application.h"

class CShellHost;
struct CShellObjects;

class CFullScreenKey : public VX_MessageFilter {
 public:
  // Both must outlive the filter.
  CFullScreenKey(CShellObjects& objects, CShellHost& host) : objects_(objects), host_(host) {}
  std::int32_t filter(platform::Window* window, platform::MessageType message, std::uint32_t wParam,
                      std::int32_t lParam) override;

 private:
  CShellObjects& objects_;
  CShellHost& host_;
};
