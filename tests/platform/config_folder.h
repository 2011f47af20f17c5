// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh settings folder for as long as the object lives: XDG_CONFIG_HOME points into a new
// temporary folder, then goes back to what it was and the folder is removed. Tests of one
// program run side by side, and what one stores must not reach another.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace platformtest {

class ConfigFolder {
 public:
  ConfigFolder() {
    char pattern[] = "/tmp/mealgrid-config-XXXXXX";
    if (::mkdtemp(pattern)) root_ = pattern;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }
  ~ConfigFolder() {
    if (saved_)
      ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  ConfigFolder(const ConfigFolder&) = delete;
  ConfigFolder& operator=(const ConfigFolder&) = delete;

  // Empty when no folder could be made.
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::optional<std::string> saved_;
};

}  // namespace platformtest
