// SPDX-License-Identifier: GPL-3.0-or-later
// The two optional diagnostic logs of the display runtime. Nothing is written until a log is
// opened; every line is flushed at once so that a crash loses nothing.
#pragma once

#include <string>

// Create (truncate) "log_startup.txt" / "log_bltEngine.txt" in the working directory, or the
// given file. Opening a log that is already open starts a new file.
void openStartupLog(const std::string& path = "log_startup.txt");
void openBltEngineLog(const std::string& path = "log_bltEngine.txt");
// The toolkit itself never closes a log; tests and tools that open one may.
void closeDebugLogs();

bool isStartupLogOpen();
bool isBltEngineLogOpen();

// printf-style lines; each format ends with its own "\n".
void VX_LogStartup(const char* format, ...) __attribute__((format(printf, 1, 2)));
void VX_LogBltEngine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A drawing that failed while the run goes on (a frame not shown, a bitmap not drawn), on
// standard error after "display: " whether or not a log is open; said only while told is
// false, which it then becomes, so that a failure repeated every frame is said once.
void VX_TellDisplayProblemOnce(bool& told, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
