// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend on SDL's dummy video and audio drivers: no display is needed, but the real
// window, renderer, texture upload, event queue and audio device code runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

class SdlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

// Both ways to the screen: the window surface, and a renderer as where there is none.
class SdlPresentTest : public SdlTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (*GetParam()) ::setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  }
  void TearDown() override { ::unsetenv("SDL_RENDER_DRIVER"); }
};

TEST_P(SdlPresentTest, PresentsEveryFormatAndTogglesFullScreen) {
  auto system = platform::createPlatform(platform::Backend::Sdl);
  auto window = system->createWindow("Mealgrid v1.03", false);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->isFullScreen());
  const platform::PixelFormat formats[] = {
      {15, 0, 0, 0}, {16, 0, 0, 0}, {24, 0, 0, 0}, {32, 0, 0, 0}, {32, 0xFF, 0xFF00, 0xFF0000}};
  std::vector<std::uint8_t> frame(640 * 4 * 480, 0x5A);
  for (const auto& format : formats) {
    const int pitch = 640 * ((format.bitsPerPixel + 7) / 8);
    const std::uint64_t before = window->changedPresents();
    window->present(frame.data(), pitch, format);
    frame[100] ^= 0xFF;
    window->present(frame.data(), pitch, format);
    window->present(frame.data(), pitch, format);  // unchanged: nothing pushed
    EXPECT_EQ(window->changedPresents() - before, 2u);
  }
  const std::uint8_t icon[4 * 4 * 4] = {};
  window->setIcon(icon, 4, 4);
  window->setTitle("other");
  EXPECT_TRUE(window->setFullScreen(true));
  EXPECT_TRUE(window->isFullScreen());
  window->present(frame.data(), 640 * 3, formats[2]);
  EXPECT_TRUE(window->setFullScreen(false));
  EXPECT_FALSE(window->isFullScreen());
  int x = 0, y = 0;
  window->cursorPosition(x, y);
  window->captureMouse(true);
  window->captureMouse(false);
  EXPECT_GT(system->counterFrequency(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, SdlPresentTest, ::testing::Values("", "software"),
                         [](const auto& test) {
                           return std::string(*test.param ? "Renderer" : "WindowSurface");
                         });

TEST_F(SdlTest, InterruptClosesThenDestroysTheWindow) {
  auto system = platform::createPlatform(platform::Backend::Sdl);
  auto window = system->createWindow("t", false);
  ASSERT_TRUE(window);
  platform::Message m;
  while (system->pollMessage(m)) {}
  // SDL turns SIGINT into its quit event, the same path as the window's close button.
  std::raise(SIGINT);
  std::vector<platform::MessageType> types;
  while (system->waitMessage(m, 50)) types.push_back(m.type);
  EXPECT_EQ(types, (std::vector{platform::MessageType::Close, platform::MessageType::Destroy}));
  system->postMessage({platform::MessageType::Quit, 0, 0});
  ASSERT_TRUE(system->pollMessage(m));
  EXPECT_EQ(m.type, platform::MessageType::Quit);
}

TEST_F(SdlTest, AudioPlaysOnTheDummyDeviceAndIsAbsentWithoutOne) {
  {
    auto system = platform::createPlatform(platform::Backend::Sdl);
    std::atomic<int> calls{0};
    auto device = system->openAudio([&](std::int16_t* samples, int frames) {
      samples[0] = static_cast<std::int16_t>(frames);
      ++calls;
    });
    ASSERT_TRUE(device);
    device->pause(false);
    for (int i = 0; i < 200 && calls == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device->lock();
    const int seen = calls;
    device->unlock();
    EXPECT_GT(seen, 0);
    device.reset();
  }
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto system = platform::createPlatform(platform::Backend::Sdl);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(system->openAudio([](std::int16_t*, int) {}));
  testing::internal::GetCapturedStderr();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The opener gets the address as one argument, and its process does not stay a zombie.
TEST_F(SdlTest, OpenUrlSpawnsTheOpenerWithoutAShell) {
  char folder[] = "/tmp/mealgrid-open-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const fs::path log = fs::path(folder) / "args";
  const fs::path opener = fs::path(folder) / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << log.string()
                        << ".tmp'\nmv '" << log.string() << ".tmp' '" << log.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  ::setenv("PATH", (std::string(folder) + ":" + savedPath).c_str(), 1);

  auto system = platform::createPlatform(platform::Backend::Sdl);
  const std::string url = "https://mealgrid.example/a b;touch $HOME/x`id`";
  EXPECT_FALSE(system->openUrl("-h"));
  EXPECT_FALSE(system->openUrl("/bin/sh"));
  EXPECT_TRUE(system->openUrl(url));
  ::setenv("PATH", savedPath.c_str(), 1);

  for (int i = 0; i < 500 && !fs::exists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(log);
  const std::string args((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(args, "1|" + url + "|");

  // The backend reaps the opener by itself: soon this process has no child at all
  // (WNOWAIT only looks, so the test does not do the reaping).
  bool reaped = false;
  for (int i = 0; i < 500 && !reaped; ++i) {
    siginfo_t info{};
    reaped = ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(reaped);
  fs::remove_all(folder);
}

// What the opener answers comes back through takeFailedUrl: a failure is kept, success is
// not, and an opener that cannot start fails openUrl itself.
TEST_F(SdlTest, AFailingOpenerIsReportedAfterwards) {
  char folder[] = "/tmp/mealgrid-open-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  const std::string url = "https://mealgrid.example/support.html";
  const struct {
    const char* name;
    const char* script;  // none: no opener at all
    bool handedOn, failed;
  } cases[] = {
      {"the opener succeeds", "#!/bin/sh\nexit 0\n", true, false},
      {"the opener finds no browser", "#!/bin/sh\nexit 3\n", true, true},
      {"there is no opener", nullptr, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path opener = fs::path(folder) / "xdg-open";
    fs::remove(opener);
    if (c.script) {
      std::ofstream(opener) << c.script;
      fs::permissions(opener, fs::perms::owner_all);
    }
    ::setenv("PATH", folder, 1);
    auto system = platform::createPlatform(platform::Backend::Sdl);
    EXPECT_EQ(system->openUrl(url), c.handedOn);
    ::setenv("PATH", savedPath.c_str(), 1);
    std::optional<std::string> failed;
    // The answer comes when the opener ends; success never comes at all.
    for (int i = 0; i < (c.failed ? 500 : 50) && !failed; ++i) {
      failed = system->takeFailedUrl();
      if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(failed.value_or(""), c.failed ? url : "");
    EXPECT_FALSE(system->takeFailedUrl());
  }
  fs::remove_all(folder);
}

}  // namespace
