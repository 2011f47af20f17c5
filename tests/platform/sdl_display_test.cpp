// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend without any display: SDL would fall back to its offscreen driver and the game
// would run unseen; no window is made instead. Run in a child, whose environment is its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

TEST(SdlWithoutADisplay, MakesNoWindow) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) ::unsetenv(name);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto system = platform::createPlatform(platform::Backend::Sdl);
    auto window = system->createWindow("Mealgrid v1.03", false);
    _exit(window ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a window was made with no display to show it on";
}

}  // namespace
