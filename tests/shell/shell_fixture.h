// Runs the whole program on the headless platform with a settings folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/headless/headless.h"
#include "shell/startup.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mealgrid-shell-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    if (const char* data = std::getenv("MEALGRID_DATA_DIR")) dataDir_ = data;
    // The tests run in the build folder, which holds the built res/.
    if (dataDir_.empty() && std::filesystem::exists("res/images.dat")) {
      setenv("MEALGRID_DATA_DIR", std::filesystem::current_path().c_str(), 1);
    }
    headless = platform::createHeadlessPlatform();
  }
  void TearDown() override {
    headless.reset();
    if (dataDir_.empty()) {
      unsetenv("MEALGRID_DATA_DIR");
    } else {
      setenv("MEALGRID_DATA_DIR", dataDir_.c_str(), 1);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Runs the program; at[frame] runs after that frame (the clock moves 16 ms a frame). The
  // program is closed after the last scripted frame unless the script ended it itself.
  int run(std::map<int, std::function<void()>> at) {
    const int last = at.empty() ? 1 : at.rbegin()->first;
    CRunHooks hooks;
    hooks.afterFrame = [&](int frame) {
      headless->advanceClock(16.0);
      if (auto it = at.find(frame); it != at.end()) it->second();
      if (frame == last) headless->pushClose();
      // A program that does not end on its own is a failure, not a hang.
      if (frame > last + 1000) shellObjects()->application.quit();
      frames = frame;
    };
    return runGame(*headless, &hooks);
  }

  std::string folder() const { return folder_; }

  std::unique_ptr<platform::HeadlessPlatform> headless;
  int frames = 0;

 private:
  std::string folder_;
  std::string dataDir_;
};
