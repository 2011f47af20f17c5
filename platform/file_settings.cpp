// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>

#include "platform/value_file.h"

namespace platform {
namespace {

constexpr const char* kValueSuffix = ".value";
constexpr const char* kTempSuffix = ".tmp";

// The view is given its length of 2 because the zero byte would otherwise end it and only '/'
// would be looked for. A zero byte inside a name would cut the path short at the system call.
bool usableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// Says once per file and process that a value could not be used.
void reportOnce(const std::filesystem::path& file, const char* what) {
  // Shared by every store of the process, so it has its own lock instead of a store's mutex_. The
  // path alone is remembered: a file already reported under one text is not reported again under
  // another.
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard lock(mutex);
  if (reported.insert(file.string()).second)
    std::fprintf(stderr, "mealgrid: settings value %s %s\n", file.c_str(), what);
}

bool isFolder(const std::filesystem::path& folder) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  // mkdir gives EEXIST for a plain file of that name too, so the second check is needed. A folder
  // that another process made a moment earlier counts as success.
  return errno == EEXIST && isFolder(folder);
}

// write may take fewer bytes than asked, so the loop moves on by what was taken. On false, errno
// is still that of the failed write, and storeValue() reads it.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the folder's entries, which fsync on a file inside it does not cover.
bool syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The writer's process id in the name of a temporary value file
// (".NAME.value.PID-SERIAL.tmp"); 0 when the name is not one of those.
long temporaryWriter(const std::string& name) {
  const std::string marker = std::string(kValueSuffix) + ".";
  if (name.size() < 2 || name[0] != '.' || !name.ends_with(kTempSuffix)) return 0;
  const std::size_t at = name.rfind(marker);
  if (at == std::string::npos || at == 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(name.c_str() + at + marker.size(), &end, 10);
  return end && *end == '-' && pid > 0 ? pid : 0;
}

// Temporary files of writers that were killed stay behind. Removes those whose names begin with
// the prefix (every value's with an empty one) and whose process is gone, or, with
// anyOtherProcess (the caller holds the folder's lock, so no other copy writes there), every
// one but this process's own.
void removeStaleTemps(const std::filesystem::path& folder, const std::string& prefix,
                      bool anyOtherProcess) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    const long pid = temporaryWriter(name);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (anyOtherProcess || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
      ::unlinkat(::dirfd(dir), name.c_str(), 0);
  }
  ::closedir(dir);
}

}  // namespace

std::filesystem::path settingsRoot() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".config";
  // Reached also when HOME is empty or a relative path, not only when it is unset.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return std::filesystem::path(pw->pw_dir) / ".config";
  return {};
}

std::filesystem::path FileSettingsStore::root() const {
  return root_.empty() ? settingsRoot() : root_;
}

std::filesystem::path FileSettingsStore::keyFolder(const std::vector<std::string>& path) const {
  std::filesystem::path folder = root();
  if (folder.empty()) return {};
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!usableName(path[i])) return {};
    // Only a leading "Software" is dropped: {"Software", "A"} gives A under the root, while {"A",
    // "Software"} gives A/Software.
    if (i == 0 && path[i] == "Software") continue;
    folder /= path[i];
  }
  return folder;
}

std::filesystem::path FileSettingsStore::valueFile(const std::vector<std::string>& key,
                                                   const std::string& name) const {
  if (!usableName(name)) return {};
  std::filesystem::path folder = keyFolder(key);
  if (folder.empty()) return {};
  return folder / (name + kValueSuffix);
}

bool FileSettingsStore::openKey(const std::vector<std::string>& path, bool create) {
  std::filesystem::path folder = root();
  if (folder.empty()) return false;
  // The root may lack several levels, so it is made with its parents. The error is not looked at
  // here because a root that is still missing makes makeFolder() or the last isFolder() fail.
  if (create && !isFolder(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
  }
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!usableName(path[i])) return false;
    if (i == 0 && path[i] == "Software") continue;
    folder /= path[i];
    // Made one level at a time, so that each new folder of the key gets mode 0700.
    if (create && !makeFolder(folder)) return false;
  }
  return isFolder(folder);
}

namespace {

std::mutex theFaultMutex;
std::function<int(const std::filesystem::path&)> theOpenFault;
std::function<void(const std::filesystem::path&)> theWriteHook;
std::function<int(LockStep)> theLockFault;

void afterTemporaryWritten(const std::filesystem::path& temp) {
  std::function<void(const std::filesystem::path&)> hook;
  {
    std::lock_guard lock(theFaultMutex);
    hook = theWriteHook;
  }
  if (hook) hook(temp);
}

int lockFault(LockStep step) {
  std::lock_guard lock(theFaultMutex);
  return theLockFault ? theLockFault(step) : 0;
}

int openFault(const std::filesystem::path& file) {
  // The hook runs with the lock held, so it must not call setValueOpenFaultForTesting() itself:
  // the mutex is not recursive.
  std::lock_guard lock(theFaultMutex);
  return theOpenFault ? theOpenFault(file) : 0;
}

// "permission denied" rather than "Permission denied": it goes inside a sentence.
std::string errorText(int error) {
  std::string text = std::strerror(error);
  // "I/O error" keeps its capital.
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

std::string notRegularText(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

}  // namespace

void setValueOpenFaultForTesting(std::function<int(const std::filesystem::path&)> fault) {
  std::lock_guard lock(theFaultMutex);
  theOpenFault = std::move(fault);
}

void setValueWriteHookForTesting(std::function<void(const std::filesystem::path&)> hook) {
  std::lock_guard lock(theFaultMutex);
  theWriteHook = std::move(hook);
}

void setLockFaultForTesting(std::function<int(LockStep)> fault) {
  std::lock_guard lock(theFaultMutex);
  theLockFault = std::move(fault);
}

ValueRead FileSettingsStore::loadValue(const std::vector<std::string>& key,
                                       const std::string& name) {
  ValueRead out;
  const std::filesystem::path file = valueFile(key, name);
  if (file.empty()) return out;
  out.file = file.string();
  {
    std::lock_guard lock(mutex_);
    if (const auto known = unreadable_.find(out.file); known != unreadable_.end()) {
      out.outcome = ValueRead::Outcome::Unreadable;
      out.reason = known->second;
      return out;
    }
  }
  auto unreadable = [&](std::string why) {
    out.outcome = ValueRead::Outcome::Unreadable;
    out.reason = why;
    {
      std::lock_guard lock(mutex_);
      unreadable_.emplace(out.file, why);
    }
    reportOnce(file, ("cannot be read (" + why + "); it is left as it is for this run").c_str());
    return out;
  };

  // Looked at before it is opened: opening a device or a pipe can block or act on it.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return out;
    return unreadable(errorText(errno));
  }
  if (!S_ISREG(st.st_mode)) return unreadable(notRegularText(st.st_mode));
  const int fault = openFault(file);
  const int fd = fault ? -1 : ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = fault ? fault : errno;
    if (error == ENOENT) return out;
    return unreadable(errorText(error));
  }
  std::vector<std::uint8_t> data;
  int readError = 0;
  // Checked again on the open file: the name may have been replaced in between.
  if (::fstat(fd, &st) != 0) {
    readError = errno;
  } else if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return unreadable(notRegularText(st.st_mode));
  } else if (static_cast<std::uint64_t>(st.st_size) <= kValueHeaderSize + kMaxValueSize) {
    // One byte more than the size says, so that a file that grew meanwhile shows as damaged.
    data.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (got < data.size()) {
      const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) readError = errno;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    data.resize(got);
  }
  ::close(fd);
  if (readError) return unreadable(errorText(readError));

  std::optional<StoredValue> value = parseValueFile(data.data(), data.size());
  if (value) {
    out.outcome = ValueRead::Outcome::Found;
    out.bytes = std::move(value->bytes);
    return out;
  }
  // Kept aside rather than overwritten by the default: what it held may still be worth having.
  const std::filesystem::path aside = file.string() + ".damaged";
  if (::rename(file.c_str(), aside.c_str()) != 0)
    return unreadable("it is damaged and could not be moved aside: " + errorText(errno));
  out.outcome = ValueRead::Outcome::Damaged;
  out.reason = "it is damaged";
  reportOnce(
      file, ("is damaged; it was moved to " + aside.string() + " and the default is used").c_str());
  return out;
}

ValueWrite FileSettingsStore::storeValue(const std::vector<std::string>& key,
                                         const std::string& name,
                                         const std::vector<std::uint8_t>& bytes) {
  ValueWrite out;
  const std::filesystem::path file = valueFile(key, name);
  if (file.empty()) {
    out.reason = "the value's name cannot be a file name";
    return out;
  }
  out.file = file.string();
  {
    std::lock_guard lock(mutex_);
    if (const auto known = unreadable_.find(out.file); known != unreadable_.end()) {
      out.outcome = ValueWrite::Outcome::Kept;
      out.reason = "it could not be read (" + known->second + ")";
      return out;
    }
  }
  if (bytes.size() > kMaxValueSize) {
    out.reason = "the value is too long";
    return out;
  }
  const std::filesystem::path folder = file.parent_path();
  if (!isFolder(folder)) {
    out.reason = "the folder " + folder.string() + " is missing or is not a folder";
    return out;
  }

  static std::atomic<unsigned> serial{0};
  const std::string prefix = "." + name + kValueSuffix + ".";
  const std::filesystem::path temp =
      folder / (prefix + std::to_string(::getpid()) + "-" + std::to_string(serial++) + kTempSuffix);
  const std::vector<std::uint8_t> content =
      encodeValueFile(kBinaryValue, bytes.data(), bytes.size());
  int error = 0;
  {
    // From the temporary file to its rename: an end forced by a second stop signal waits.
    const WriteUnderWay underWay;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      out.reason = errorText(errno);
      return out;
    }
    if (!writeAll(fd, content.data(), content.size())) error = errno;
    if (!error) afterTemporaryWritten(temp);
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    if (error) ::unlink(temp.c_str());
  }
  if (error) {
    out.reason = errorText(error);
    return out;
  }
  // The rename is only durable once the folder itself reached the disk.
  syncFolder(folder);
  removeStaleTemps(folder, prefix, false);
  out.outcome = ValueWrite::Outcome::Written;
  return out;
}

namespace {

void sayLock(const std::filesystem::path& file, const std::string& what) {
  std::fprintf(stderr, "mealgrid: the lock file %s %s\n", file.c_str(), what.c_str());
}

// Makes room for the lock file where something else lies that nothing of value can be lost
// with: an empty folder, a named pipe, a symbolic link to nothing. False, said, when what lies
// there is kept (a link to a file, a folder with files in it, a device, a socket).
bool clearLockPath(const std::filesystem::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  if (S_ISDIR(st.st_mode)) {
    if (::rmdir(file.c_str()) == 0) return true;
    sayLock(file, "is a folder that cannot be removed (" + errorText(errno) + ")");
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    if (::stat(file.c_str(), &target) != 0 && errno == ENOENT) {
      if (::unlink(file.c_str()) == 0) return true;
    }
    sayLock(file, "is a symbolic link; it is left as it is and not followed");
    return false;
  }
  if (S_ISFIFO(st.st_mode) && ::unlink(file.c_str()) == 0) return true;
  sayLock(file, notRegularText(st.st_mode) + "; it is left as it is");
  return false;
}

// The lock file opened without following a link; it need not be writable, as flock works on a
// file open for reading. -1 with errno set when it cannot be opened.
int openLockFile(const std::filesystem::path& file) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fault = lockFault(LockStep::OpenForWriting);
  int fd = fault ? -1 : ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0600);
  if (fd >= 0) return fd;
  const int error = fault ? fault : errno;
  if (error != EACCES && error != EPERM && error != EROFS) {
    errno = error;
    return -1;
  }
  fault = lockFault(LockStep::OpenForReading);
  fd = fault ? -1 : ::open(file.c_str(), O_RDONLY | flags);
  if (fault) errno = fault;
  return fd;
}

}  // namespace

KeyLock FileSettingsStore::lockKey(const std::vector<std::string>& key) {
  unlockKey();
  const std::filesystem::path folder = keyFolder(key);
  if (folder.empty() || !isFolder(folder)) return KeyLock::Unavailable;
  const std::filesystem::path file = folder / ".lock";
  if (!clearLockPath(file)) return KeyLock::Uncertain;
  const int fd = openLockFile(file);
  if (fd < 0) {
    // A link or something else put there since it was looked at.
    if (errno == ELOOP) {
      sayLock(file, "is a symbolic link; it is left as it is and not followed");
      return KeyLock::Uncertain;
    }
    sayLock(file, "cannot be opened (" + errorText(errno) + ")");
    return KeyLock::Unavailable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    sayLock(file, "is not a regular file; it is left as it is");
    return KeyLock::Uncertain;
  }
  // The lock belongs to the open file, so the kernel lets it go with the process.
  int result = 0;
  int error = lockFault(LockStep::Flock);
  if (!error) {
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (result != 0) error = errno;
  }
  if (error) {
    ::close(fd);
    if (error == EWOULDBLOCK) return KeyLock::HeldElsewhere;
    sayLock(file, "cannot be locked (" + errorText(error) + ")");
    return KeyLock::Unavailable;
  }
  lockFd_ = fd;
  // No other copy writes here now: what temporary files lie about are of writers that were
  // stopped, and would stay for good.
  removeStaleTemps(folder, ".", true);
  return KeyLock::Taken;
}

void FileSettingsStore::unlockKey() {
  // Closing the descriptor releases the lock. The ".lock" file stays: if it were deleted, one
  // process could hold the old file and another a new one under the same name.
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

}  // namespace platform
