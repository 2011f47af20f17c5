// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/display/debug_log.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Both logs share one pattern: a null pointer means closed, and the print functions return on it
// before touching their arguments.
std::FILE* startupLog = nullptr;
std::FILE* bltEngineLog = nullptr;

// The old file is closed before the new one is opened, so reopening the same path truncates a
// finished file. If fopen fails the slot becomes null, and the log stays silent until a later open
// succeeds.
void reopen(std::FILE*& slot, const std::string& path) {
  if (slot) std::fclose(slot);
  slot = std::fopen(path.c_str(), "w");
}

void write(std::FILE* file, const char* format, std::va_list args) {
  if (!file) return;
  std::vfprintf(file, format, args);
  std::fflush(file);
}

}  // namespace

void openStartupLog(const std::string& path) { reopen(startupLog, path); }
void openBltEngineLog(const std::string& path) { reopen(bltEngineLog, path); }

void closeDebugLogs() {
  if (startupLog) std::fclose(startupLog);
  if (bltEngineLog) std::fclose(bltEngineLog);
  // Nulling both pointers makes a second close do nothing and lets the logs be opened again.
  startupLog = bltEngineLog = nullptr;
}

bool isStartupLogOpen() { return startupLog != nullptr; }
bool isBltEngineLogOpen() { return bltEngineLog != nullptr; }

void VX_LogStartup(const char* format, ...) {
  if (!startupLog) return;
  std::va_list args;
  va_start(args, format);
  write(startupLog, format, args);
  va_end(args);
}

void VX_TellDisplayProblemOnce(bool& told, const char* format, ...) {
  if (told) return;
  told = true;
  std::fputs("display: ", stderr);
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

void VX_LogBltEngine(const char* format, ...) {
  if (!bltEngineLog) return;
  std::va_list args;
  va_start(args, format);
  write(bltEngineLog, format, args);
  va_end(args);
}
