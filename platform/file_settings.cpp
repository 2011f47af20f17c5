#include "platform/file_settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/value_file.h"

namespace platform {
namespace {

constexpr const char* kValueSuffix = ".value";
constexpr const char* kTempSuffix = ".tmp";

bool usableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// Says once per file and process that a value could not be used.
void reportOnce(const std::filesystem::path& file, const char* what) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard lock(mutex);
  if (reported.insert(file.string()).second)
    std::fprintf(stderr, "mealgrid: settings value %s %s; using the default\n", file.c_str(), what);
}

bool isFolder(const std::filesystem::path& folder) {
  struct stat st{};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  return errno == EEXIST && isFolder(folder);
}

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

bool syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Temporary files of writers that were killed stay behind; remove those of this value whose
// process is gone. A live writer's file (this process or another) is left alone.
void removeStaleTemps(const std::filesystem::path& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() + std::strlen(kTempSuffix) || name.rfind(prefix, 0) != 0 ||
        !name.ends_with(kTempSuffix))
      continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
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
  if (create && !isFolder(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
  }
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!usableName(path[i])) return false;
    if (i == 0 && path[i] == "Software") continue;
    folder /= path[i];
    if (create && !makeFolder(folder)) return false;
  }
  return isFolder(folder);
}

std::optional<std::vector<std::uint8_t>> FileSettingsStore::readValue(
    const std::vector<std::string>& key, const std::string& name) {
  const std::filesystem::path file = valueFile(key, name);
  if (file.empty()) return {};
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) reportOnce(file, "cannot be read");
    return {};
  }
  struct stat st{};
  std::vector<std::uint8_t> data;
  bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (readable && static_cast<std::uint64_t>(st.st_size) <= kValueHeaderSize + kMaxValueSize) {
    // One byte more than the size says, so that a file that grew meanwhile shows as damaged.
    data.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (got < data.size()) {
      const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) readable = false;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    data.resize(got);
  }
  ::close(fd);
  if (!readable) {
    reportOnce(file, "cannot be read");
    return {};
  }
  std::optional<StoredValue> value = parseValueFile(data.data(), data.size());
  if (!value) {
    reportOnce(file, "is damaged");
    return {};
  }
  return std::move(value->bytes);
}

bool FileSettingsStore::writeValue(const std::vector<std::string>& key, const std::string& name,
                                   const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path file = valueFile(key, name);
  if (file.empty() || bytes.size() > kMaxValueSize) return false;
  const std::filesystem::path folder = file.parent_path();
  if (!isFolder(folder)) return false;

  static std::atomic<unsigned> serial{0};
  const std::string prefix = "." + name + kValueSuffix + ".";
  const std::filesystem::path temp =
      folder / (prefix + std::to_string(::getpid()) + "-" + std::to_string(serial++) + kTempSuffix);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<std::uint8_t> content = encodeValueFile(kBinaryValue, bytes.data(), bytes.size());
  bool ok = writeAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is only durable once the folder itself reached the disk.
  syncFolder(folder);
  removeStaleTemps(folder, prefix);
  return true;
}

}  // namespace platform
