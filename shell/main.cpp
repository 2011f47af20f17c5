// The entry point. Until the start-up sequence lands it opens the window and shows a cleared frame.
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "shell/store/settings.h"

int main() {
  std::unique_ptr<platform::Platform> system = platform::createPlatform(platform::Backend::Sdl);
  platform::setCurrent(system.get());

  // Windowed unless full screen was chosen and stored.
  COptions options;
  const bool fullScreen = readOptions(options) && options.fullScreen != 0;
  std::unique_ptr<platform::Window> window = system->createWindow("Mealgrid v1.03", fullScreen);
  if (!window) {
    system->messageBox("Error", "Failed to create window.\nSend e-mail to support service.");
    platform::setCurrent(nullptr);
    return 0;
  }

  // A dark blue-grey frame in the 24-bit display format (blue, green, red bytes).
  std::vector<std::uint8_t> frame(platform::kFrameWidth * platform::kFrameHeight * 3);
  for (std::size_t i = 0; i < frame.size(); i += 3) {
    frame[i] = 0x30;
    frame[i + 1] = 0x20;
    frame[i + 2] = 0x18;
  }
  const platform::PixelFormat format{24, 0, 0, 0};

  bool running = true;
  while (running) {
    platform::Message message;
    while (system->pollMessage(message)) {
      if (message.type == platform::MessageType::Destroy) system->postMessage({platform::MessageType::Quit, 0, 0});
      if (message.type == platform::MessageType::Quit) running = false;
    }
    if (running) window->present(frame.data(), platform::kFrameWidth * 3, format);
  }
  window.reset();
  platform::setCurrent(nullptr);
  return 0;
}
