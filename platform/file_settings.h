// The settings store over files: a key is a folder, a value is one file in the form of
// value_file.h. The key "Software" is the user's configuration folder itself, so the program
// key {"Software", "Quillfox Studios", "Mealgrid"} is ~/.config/Quillfox Studios/Mealgrid.
#pragma once

#include "platform/platform.h"

namespace platform {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (the password entry's home
// when HOME is unset); empty when there is no home at all.
std::filesystem::path settingsRoot();

class FileSettingsStore : public SettingsStore {
 public:
  // Settings under settingsRoot(), looked up on every call, so that a changed
  // XDG_CONFIG_HOME takes effect at once (the tests rely on it).
  FileSettingsStore() = default;
  explicit FileSettingsStore(std::filesystem::path root) : root_(std::move(root)) {}

  bool openKey(const std::vector<std::string>& path, bool create) override;
  // A missing value is silent; an unreadable or damaged one is reported on standard error,
  // once per file and process, and reads as missing.
  std::optional<std::vector<std::uint8_t>> readValue(const std::vector<std::string>& key,
                                                     const std::string& name) override;
  // Fails when the key does not exist; never leaves a torn value behind.
  bool writeValue(const std::vector<std::string>& key, const std::string& name,
                  const std::vector<std::uint8_t>& bytes) override;

  // The folder of a key; empty when a name of the path cannot be a folder name
  // (empty, ".", "..", or holding '/' or a zero byte).
  std::filesystem::path keyFolder(const std::vector<std::string>& path) const;
  // The file of a value of a key; empty when either name is unusable.
  std::filesystem::path valueFile(const std::vector<std::string>& key,
                                  const std::string& name) const;

 private:
  std::filesystem::path root() const;
  std::filesystem::path root_;
};

}  // namespace platform
