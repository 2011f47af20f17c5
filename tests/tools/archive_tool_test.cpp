// SPDX-License-Identifier: GPL-3.0-or-later
// mealgrid-images against a folder someone prepared: it writes only files of its own, never
// through a link already there, and reads only regular files, naming any other it meets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tools/archive/picture_io.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file compares like an empty
// one and raises no error of its own.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own directory under /tmp, holding a small archive, an empty folder to unpack
// into and outside.png, whose text shows whether anything wrote to it.
class ArchiveTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/mealgrid-images-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    work_ = pattern;
    // Ids run from 0 to 120 and only three get pixels; the rest stay default pictures. Each of the
    // three is filled with its own id as the byte value, 6 * 4 * 3 = 72 bytes at 24 bits.
    std::vector<mealgrid::archive::Picture> pictures(121);
    for (int id : {3, 119, 120}) {
      mealgrid::archive::Picture& p = pictures[std::size_t(id)];
      p.width = 6;
      p.height = 4;
      p.bits = 24;
      p.pixels.assign(6 * 4 * 3, static_cast<std::uint8_t>(id));
    }
    ASSERT_TRUE(mealgrid::archive::writeArchive(pictures, (work_ / "images.dat").string()));
    fs::create_directory(work_ / "folder");
    std::ofstream(work_ / "outside.png") << "not to be overwritten";
  }
  void TearDown() override { fs::remove_all(work_); }

  // Runs the tool with a time limit (a read that blocks fails instead of hanging); its exit
  // status, with what it said on standard error in said_.
  int run(const std::string& arguments) {
    const fs::path err = work_ / "stderr.txt";
    // The shell splits this line, so arguments must hold no spaces or special characters; the
    // paths built from work_ meet that. When the limit runs out, timeout itself exits with 124.
    const std::string command =
        "timeout 30 " MEALGRID_TEST_DATA_DIR "/mealgrid-images " + arguments + " 2>" + err.string();
    const int status = std::system(command.c_str());
    said_ = contents(err);
    // std::system gives a wait status, not the exit code: an exit with 1 arrives as 256 on Linux.
    // A command that did not exit normally gives -1, which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path work_;
  std::string said_;
};

TEST_F(ArchiveTool, UnpackNeverWritesThroughWhatLiesInTheFolder) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& at)> plant;
  } cases[] = {
      {"a link to a file outside",
       [&](const fs::path& at) { fs::create_symlink(work_ / "outside.png", at); }},
      {"a link to nothing",
       [&](const fs::path& at) { fs::create_symlink(work_ / "made-through-the-link.png", at); }},
      {"a named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all deletes a link itself and not its target, so outside.png survives from case to
    // case.
    fs::remove_all(work_ / "folder");
    fs::create_directory(work_ / "folder");
    const fs::path planted = work_ / "folder" / "119.png";
    c.plant(planted);
    EXPECT_NE(run("unpack " + (work_ / "images.dat").string() + " " + (work_ / "folder").string()),
              0);
    EXPECT_NE(said_.find("119.png"), std::string::npos) << said_;
    EXPECT_EQ(contents(work_ / "outside.png"), "not to be overwritten");
    // A write through the dangling link would have created its target, so the target's absence is
    // what proves the case.
    EXPECT_FALSE(fs::exists(work_ / "made-through-the-link.png"));
    // symlink_status looks at the link itself; plain status would follow the first case's link to
    // outside.png and report a regular file.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(planted))) << "what was there is kept";
    for (const auto& entry : fs::directory_iterator(work_ / "folder"))
      EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file was left";
  }

  // A regular file is replaced by a new one, not written into: a hard link keeps the old bytes.
  fs::remove_all(work_ / "folder");
  fs::create_directory(work_ / "folder");
  // Both names share one inode, so writing into 119.png in place would change outside.png too.
  fs::create_hard_link(work_ / "outside.png", work_ / "folder" / "119.png");
  EXPECT_EQ(run("unpack " + (work_ / "images.dat").string() + " " + (work_ / "folder").string()), 0)
      << said_;
  EXPECT_EQ(contents(work_ / "outside.png"), "not to be overwritten");
  EXPECT_TRUE(fs::exists(work_ / "folder" / "3.png"));
  EXPECT_NE(contents(work_ / "folder" / "119.png"), "not to be overwritten");
}

TEST_F(ArchiveTool, PackReadsOnlyRegularFilesAndNamesAnyOther) {
  // Unpacking first gives a folder of good pictures, so 119.png, swapped below, is the only thing
  // pack can object to.
  ASSERT_EQ(run("unpack " + (work_ / "images.dat").string() + " " + (work_ / "folder").string()), 0)
      << said_;
  const fs::path picture = work_ / "folder" / "119.png";
  struct Case {
    const char* name;
    std::function<void()> plant;
  } cases[] = {
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(picture.c_str(), 0600), 0); }},
      {"a folder", [&] { fs::create_directory(picture); }},
      {"a device", [&] { fs::create_symlink("/dev/zero", picture); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(picture);
    c.plant();
    // The exact code matters: a tool stuck on the pipe or reading /dev/zero without end would be
    // stopped with 124, which a mere check for failure would accept.
    EXPECT_EQ(run("pack " + (work_ / "folder").string() + " " + (work_ / "packed.dat").string()),
              1);
    EXPECT_NE(said_.find("119.png"), std::string::npos) << said_;
    EXPECT_FALSE(fs::exists(work_ / "packed.dat"));
  }

  // Nor is the output written through a link.
  fs::remove_all(picture);
  // With 119.png gone the folder holds only regular files, so the link at the output path is what
  // makes pack fail.
  fs::create_symlink(work_ / "outside.png", work_ / "packed.dat");
  EXPECT_EQ(run("pack " + (work_ / "folder").string() + " " + (work_ / "packed.dat").string()), 1);
  EXPECT_EQ(contents(work_ / "outside.png"), "not to be overwritten");
}

}  // namespace
