// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/platform.h"

#ifndef MEALGRID_INSTALLED_DATA_DIR
#define MEALGRID_INSTALLED_DATA_DIR "/usr/local/share/mealgrid"
#endif
// The share folder as seen from the installed executable's folder, so that a tree installed under
// another prefix than the configured one (a package's staging folder, a test's temporary prefix)
// still finds its own data.
#ifndef MEALGRID_DATA_DIR_FROM_BINARY
#define MEALGRID_DATA_DIR_FROM_BINARY "../share/mealgrid"
#endif

namespace platform {

std::filesystem::path dataFolder() {
  if (const char* dir = std::getenv("MEALGRID_DATA_DIR"); dir && *dir)
    return std::filesystem::absolute(dir);
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return MEALGRID_INSTALLED_DATA_DIR;
  return dataFolderOf(exe);
}

std::filesystem::path dataFolderOf(const std::filesystem::path& executable) {
  const std::filesystem::path folder = executable.parent_path();
  std::error_code error;
  if (std::filesystem::is_directory(folder / "res", error)) return folder;
  const std::filesystem::path installed =
      (folder / MEALGRID_DATA_DIR_FROM_BINARY).lexically_normal();
  if (std::filesystem::is_directory(installed / "res", error)) return installed;
  return MEALGRID_INSTALLED_DATA_DIR;
}

std::filesystem::path resolveDataPath(const std::string& relative) {
  const std::filesystem::path path(relative);
  if (path.is_absolute()) return path;
  return dataFolder() / path;
}

}  // namespace platform
