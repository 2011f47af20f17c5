// SPDX-License-Identifier: GPL-3.0-or-later
// What keeping progress costs: one save of the game in progress through the settings store (the
// encoding, a new file written and synced, the rename, the folder synced), against the bare
// write of the same bytes into a file without syncing, in the same folder. The folder is
// $MEALGRID_BENCH_FOLDER when set (put it on the disk a player's home is on), else one in /tmp.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/saved_game.h"
#include "platform/file_settings.h"
#include "store/settings.h"

namespace {

std::filesystem::path benchFolder() {
  static const std::filesystem::path folder = [] {
    const char* chosen = std::getenv("MEALGRID_BENCH_FOLDER");
    std::string pattern =
        (std::filesystem::path(chosen ? chosen : "/tmp") / "mealgrid-save-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    const std::filesystem::path path = made ? made : "";
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    return path;
  }();
  static const struct Remover {
    ~Remover() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } remover;
  return folder;
}

CSavedGame aGame() {
  CSavedGame game;
  for (int i = 0; i < 64; ++i) game.cells[i].kind = 119 + i % 7;
  game.score = 123456;
  game.level = 7;
  return game;
}

void BM_SaveTheGame(benchmark::State& state) {
  benchFolder();
  const CSavedGame game = aGame();
  platform::FileSettingsStore files;
  store::CSettings settings(files);
  for (auto _ : state) {
    const auto bytes = encodeSavedGame(game);
    if (!settings.writeBytes(store::Value::SavedGame, bytes).written())
      state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SaveTheGame)->Unit(benchmark::kMicrosecond);

// The baseline: the same bytes into a file, as a program that does not care about power cuts.
void BM_PlainWriteBaseline(benchmark::State& state) {
  const std::filesystem::path file = benchFolder() / "plain";
  const auto bytes = encodeSavedGame(aGame());
  for (auto _ : state) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      state.SkipWithError("the write failed");
    if (fd >= 0) ::close(fd);
  }
}
BENCHMARK(BM_PlainWriteBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
