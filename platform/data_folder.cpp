#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/platform.h"

#ifndef MEALGRID_INSTALLED_DATA_DIR
#define MEALGRID_INSTALLED_DATA_DIR "/usr/local/share/mealgrid"
#endif

namespace platform {

std::filesystem::path dataFolder() {
  if (const char* dir = std::getenv("MEALGRID_DATA_DIR"); dir && *dir)
    return std::filesystem::absolute(dir);
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path folder = exe.parent_path();
    if (std::filesystem::is_directory(folder / "res", error)) return folder;
  }
  return MEALGRID_INSTALLED_DATA_DIR;
}

std::filesystem::path resolveDataPath(const std::string& relative) {
  const std::filesystem::path path(relative);
  if (path.is_absolute()) return path;
  return dataFolder() / path;
}

}  // namespace platform
