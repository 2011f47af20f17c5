// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: options that choose something for this run only, and the ones
// that answer at once (help, version) instead of starting the game.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/startup.h"

inline constexpr const char* kVersionLine = "Mealgrid 1.03";

struct CCommandLine {
  CRunChoices run;
  std::string language;  // the game's language --lang chose, empty without one
  bool verbose = false;  // start-up diagnostics on standard error
  // Set when the program ends at once with this status, after printing out and err.
  std::optional<int> exitStatus;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// One option of the table. A value follows as "--name=VALUE" or as the next argument when
// valueName is set; apply returns false for a value it does not take.
struct CCommandOption {
  const char* name;       // with its leading "--"
  const char* shortName;  // "-h", or none
  const char* valueName;  // none for an option without a value
  const char* help;       // a "\n" breaks it into lines of the help's column
  bool (*apply)(CCommandLine& line, std::string_view value);
};

// The program's options, in the order the usage lists them.
std::span<const CCommandOption> commandOptions();
std::string usageText(std::span<const CCommandOption> options = commandOptions());

// args without the program's name. An unknown option, a missing or refused value and any
// argument that is no option end the program with status 2 and the usage on standard error,
// whatever came before them; otherwise the first of --help and --version answers.
CCommandLine parseCommandLine(const std::vector<std::string>& args,
                              std::span<const CCommandOption> options = commandOptions());
CCommandLine parseCommandLine(int argc, const char* const* argv);
// Prints out and err to standard output and error; returns the exit status.
int printAnswer(const CCommandLine& line);
