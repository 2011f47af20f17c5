// F11 switches between full screen and a window wherever the input goes, before any screen
// sees the key, and stores the choice as the options dialog does.
#pragma once

#include "toolkit/display/application.h"

class CFullScreenKey : public VX_MessageFilter {
 public:
  std::int32_t filter(platform::Window* window, platform::MessageType message, std::uint32_t wParam,
                      std::int32_t lParam) override;
};
