// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_icon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Checks loadIconPixels from both sides: the built icon gives four bytes for each pixel with at
// least one opaque pixel, and a missing or broken file gives an empty pixel list. The first test
// is skipped when no built data is in the working folder; the second writes its own small files.
TEST(WindowIcon, ReadsTheBuiltIconAsRgba) {
  if (!std::filesystem::exists("res/icon.png"))
    GTEST_SKIP() << "no built data in the working folder";
  const CIconPixels icon = loadIconPixels("res/icon.png");
  ASSERT_GT(icon.width, 0);
  EXPECT_EQ(icon.rgba.size(), static_cast<std::size_t>(icon.width * icon.height * 4));
  bool opaque = false;
  for (std::size_t i = 3; i < icon.rgba.size(); i += 4) opaque = opaque || icon.rgba[i] == 255;
  EXPECT_TRUE(opaque);
}

struct BadCase {
  const char* name;
  std::string bytes;  // empty: no file at all
};

class BadIcon : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadIcon, GivesNoPixels) {
  const std::string path = testing::TempDir() + "icon-" + GetParam().name + ".png";
  // A file left by an earlier run would turn the missing case into another one.
  std::remove(path.c_str());
  if (!GetParam().bytes.empty()) std::ofstream(path, std::ios::binary) << GetParam().bytes;
  EXPECT_TRUE(loadIconPixels(path).rgba.empty());
  std::remove(path.c_str());
}

// The length 16 is given because the text holds zeros: 8 bytes of signature, 4 of chunk length and
// the 4 letters IHDR, with no header data after them.
INSTANTIATE_TEST_SUITE_P(
    Files, BadIcon,
    ::testing::Values(BadCase{"Missing", ""}, BadCase{"NotAPicture", "hello, not a picture"},
                      BadCase{"CutAfterTheSignature",
                              std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}),
    [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
