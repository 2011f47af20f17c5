#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Restores the environment variable and the working directory a test changes.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* dir = std::getenv("MEALGRID_DATA_DIR")) saved_ = dir;
    cwd_ = fs::current_path();
  }
  void TearDown() override {
    if (saved_) ::setenv("MEALGRID_DATA_DIR", saved_->c_str(), 1);
    else ::unsetenv("MEALGRID_DATA_DIR");
    fs::current_path(cwd_);
  }
  std::optional<std::string> saved_;
  fs::path cwd_;
};

TEST_F(DataFolderTest, TheEnvironmentNamesTheFolder) {
  ::setenv("MEALGRID_DATA_DIR", "/opt/somewhere", 1);
  EXPECT_EQ(platform::dataFolder(), fs::path("/opt/somewhere"));
  EXPECT_EQ(platform::resolveDataPath("res/images.dat"), fs::path("/opt/somewhere/res/images.dat"));
  EXPECT_EQ(platform::resolveDataPath("/abs/file"), fs::path("/abs/file"));
}

TEST_F(DataFolderTest, WithoutItTheWorkingDirectoryPlaysNoPart) {
  ::unsetenv("MEALGRID_DATA_DIR");
  const fs::path here = platform::dataFolder();
  EXPECT_TRUE(here.is_absolute()) << here;
  const fs::path exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
  if (fs::is_directory(exeFolder / "res")) EXPECT_EQ(here, exeFolder);
  else EXPECT_EQ(here.filename(), "mealgrid") << here;  // the installed share folder
  fs::current_path("/");
  EXPECT_EQ(platform::dataFolder(), here);
  EXPECT_EQ(platform::resolveDataPath("res/sound/eat.wav"), here / "res/sound/eat.wav");
}

}  // namespace
