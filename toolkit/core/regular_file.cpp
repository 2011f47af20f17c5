// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void say(std::string* why, const char* text) {
  if (why) *why = text;
}

// An error's text to go inside a sentence: "permission denied" ("I/O error" keeps its capital).
void sayError(std::string* why, int error) {
  if (!why) return;
  *why = std::strerror(error);
  std::string& text = *why;
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
}

const char* notRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  return "it is not a regular file";
}

}  // namespace

int VX_OpenRegularFile(const char* path, std::string* why, std::uint64_t maxBytes) {
  if (!path) {
    say(why, "no file name");
    return -1;
  }
  // Looked at before it is opened: opening a device or a pipe can wait or act on it.
  struct stat st {};
  if (::stat(path, &st) != 0) {
    sayError(why, errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    say(why, notRegular(st.st_mode));
    return -1;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    say(why, "the file is too large");
    return -1;
  }
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    sayError(why, errno);
    return -1;
  }
  // Again on the open file, which may not be the one looked at.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (S_ISREG(st.st_mode)) {
      sayError(why, errno);
    } else {
      say(why, notRegular(st.st_mode));
    }
    ::close(fd);
    return -1;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    say(why, "the file is too large");
    ::close(fd);
    return -1;
  }
  // Plain blocking reads from here on, as a regular file has them anyway.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool VX_ReadRegularFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                        std::string* why) {
  out.clear();
  const int fd = VX_OpenRegularFile(path, why, maxBytes);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    say(why, "the file is too large");
    ::close(fd);
    return false;
  }
  std::size_t got = 0;
  out.resize(static_cast<std::size_t>(st.st_size));
  bool ok = true;
  // To the end of the file, which may have grown since it was measured, within maxBytes.
  for (;;) {
    if (got == out.size()) {
      if (out.size() >= maxBytes) break;
      out.resize(std::min(maxBytes, out.size() + 4096));
    }
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      sayError(why, errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(ok ? got : 0);
  return ok;
}
