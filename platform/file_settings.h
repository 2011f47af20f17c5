// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store over files: a key is a folder, a value is one file in the form of
// value_file.h. The key "Software" is the user's configuration folder itself, so the program
// key {"Software", "Quillfox Studios", "Mealgrid"} is ~/.config/Quillfox Studios/Mealgrid.
#pragma once

#include <functional>
#include <map>
#include <mutex>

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
  FileSettingsStore(const FileSettingsStore&) = delete;
  FileSettingsStore& operator=(const FileSettingsStore&) = delete;
  ~FileSettingsStore() override { unlockKey(); }

  bool openKey(const std::vector<std::string>& path, bool create) override;
  // Never blocks and never reads anything but a regular file (a pipe, a folder or a device in
  // a value's place is unreadable). An unreadable value is remembered for the life of the
  // store and reads so again without being touched; a damaged one is renamed to
  // "<file>.damaged" (one kept, the newest) so that the default written next loses nothing.
  // Both are said on standard error, once per file and process.
  ValueRead loadValue(const std::vector<std::string>& key, const std::string& name) override;
  // Fails when the key does not exist; never leaves a torn value or a temporary file behind;
  // leaves a value it could not read as it is (Kept).
  ValueWrite storeValue(const std::vector<std::string>& key, const std::string& name,
                        const std::vector<std::uint8_t>& bytes) override;
  // flock on ".lock" in the key's folder, a regular file opened without following a link and
  // for reading when it cannot be written. An empty folder, a named pipe or a link to nothing in
  // its place is replaced; anything else there is left alone (Uncertain). Taking the lock
  // removes the temporary files that stopped writers left in the folder.
  KeyLock lockKey(const std::vector<std::string>& key) override;
  void unlockKey() override;

  // The folder of a key; empty when a name of the path cannot be a folder name
  // (empty, ".", "..", or holding '/' or a zero byte).
  std::filesystem::path keyFolder(const std::vector<std::string>& path) const;
  // The file of a value of a key; empty when either name is unusable.
  std::filesystem::path valueFile(const std::vector<std::string>& key,
                                  const std::string& name) const;

 private:
  std::filesystem::path root() const;
  std::filesystem::path root_;
  std::mutex mutex_;
  // Files found unreadable, with the reason, so that nothing is written over them.
  std::map<std::string, std::string> unreadable_;
  int lockFd_ = -1;
};

// Tests run as root, whom permissions do not stop: a hook that makes opening a value file fail
// with the errno it returns (0: open as usual). None by default.
void setValueOpenFaultForTesting(std::function<int(const std::filesystem::path&)> fault);
// Called with the temporary file of every value written, once its bytes are in it and before
// it replaces the value (a slow disk, a write a signal comes in). None by default.
void setValueWriteHookForTesting(std::function<void(const std::filesystem::path&)> hook);
// The steps of taking a key's lock, and a hook that makes one of them fail with the errno it
// returns (0: as usual). None by default.
enum class LockStep { OpenForWriting, OpenForReading, Flock };
void setLockFaultForTesting(std::function<int(LockStep)> fault);

}  // namespace platform
