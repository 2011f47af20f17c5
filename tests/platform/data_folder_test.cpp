// SPDX-License-Identifier: GPL-3.0-or-later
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
    // An unset variable leaves saved_ without a value, which is not the same as one set to an
    // empty string, so TearDown can tell whether to set it again or remove it.
    if (const char* dir = std::getenv("MEALGRID_DATA_DIR")) saved_ = dir;
    cwd_ = fs::current_path();
  }
  void TearDown() override {
    if (saved_)
      ::setenv("MEALGRID_DATA_DIR", saved_->c_str(), 1);
    else
      ::unsetenv("MEALGRID_DATA_DIR");
    // The working directory belongs to the whole process, so a test that moves to / would
    // otherwise shift every relative path of the tests after it.
    fs::current_path(cwd_);
  }
  std::optional<std::string> saved_;
  fs::path cwd_;
};

TEST_F(DataFolderTest, TheEnvironmentNamesTheFolder) {
  ::setenv("MEALGRID_DATA_DIR", "/opt/somewhere", 1);
  EXPECT_EQ(platform::dataFolder(), fs::path("/opt/somewhere"));
  EXPECT_EQ(platform::resolveDataPath("res/images.dat"), fs::path("/opt/somewhere/res/images.dat"));
  // An absolute path comes back as it is, even with the variable set; only relative ones are
  // joined to the data folder.
  EXPECT_EQ(platform::resolveDataPath("/abs/file"), fs::path("/abs/file"));
}

TEST_F(DataFolderTest, WithoutItTheWorkingDirectoryPlaysNoPart) {
  ::unsetenv("MEALGRID_DATA_DIR");
  const fs::path here = platform::dataFolder();
  EXPECT_TRUE(here.is_absolute()) << here;
  // The expected answer depends on where this test program lies: its own folder if res is beside
  // it, else a folder named mealgrid.
  const fs::path exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
  if (fs::is_directory(exeFolder / "res"))
    EXPECT_EQ(here, exeFolder);
  else
    EXPECT_EQ(here.filename(), "mealgrid") << here;  // the installed share folder
  // The same two questions are asked again from another directory; an answer built from the
  // working directory would now differ from here.
  fs::current_path("/");
  EXPECT_EQ(platform::dataFolder(), here);
  EXPECT_EQ(platform::resolveDataPath("res/sound/eat.wav"), here / "res/sound/eat.wav");
}

// Where a program finds res/ from where it lies, with nothing set in the environment.
TEST(DataFolderOf, PrefersResBesideTheProgramThenItsOwnPrefixThenTheConfiguredOne) {
  const fs::path root = fs::path(::testing::TempDir()) / "data-folder-of";
  // A run that was cut short may have left its tree, and a stray res folder would change which
  // case applies.
  fs::remove_all(root);
  fs::create_directories(root / "build/res");
  fs::create_directories(root / "prefix/bin");
  fs::create_directories(root / "prefix/share/mealgrid/res");
  fs::create_directories(root / "bare/bin");
  fs::create_directories(root / "both/bin/res");
  fs::create_directories(root / "both/share/mealgrid/res");
  struct Case {
    const char* name;
    fs::path executable;
    fs::path expected;  // empty: the configured share folder
  };
  const Case cases[] = {
      {"a build tree", root / "build/mealgrid", root / "build"},
      {"installed under another prefix", root / "prefix/bin/mealgrid",
       root / "prefix/share/mealgrid"},
      {"res beside the program wins", root / "both/bin/mealgrid", root / "both/bin"},
      {"neither", root / "bare/bin/mealgrid", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path found = platform::dataFolderOf(c.executable);
    if (c.expected.empty()) {
      EXPECT_TRUE(found.is_absolute()) << found;
      EXPECT_EQ(found.filename(), "mealgrid") << found;
      // The bare prefix has no share folder with res in it, so a path merely composed from the
      // prefix must not be returned.
      EXPECT_NE(found, root / "bare/share/mealgrid");
    } else {
      EXPECT_EQ(found, c.expected);
    }
  }
  fs::remove_all(root);
}

}  // namespace
