#include "shell/command_line.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kUsageError = 2;

const CCommandOption kOptions[] = {
    {"--fullscreen", nullptr, "play in full screen this time; the stored option is kept",
     [](CCommandLine& line, std::string_view) {
       line.run.fullScreen = true;
       return true;
     }},
    {"--windowed", nullptr, "play in a window this time; the stored option is kept",
     [](CCommandLine& line, std::string_view) {
       line.run.fullScreen = false;
       return true;
     }},
    {"--help", nullptr, "show this help and exit",
     [](CCommandLine& line, std::string_view) {
       line.out = usageText();
       line.exitStatus = 0;
       return true;
     }},
    {"--version", nullptr, "show the version and exit",
     [](CCommandLine& line, std::string_view) {
       line.out = std::string(kVersionLine) + "\n";
       line.exitStatus = 0;
       return true;
     }},
};

CCommandLine refused(const std::string& why, std::span<const CCommandOption> options) {
  CCommandLine line;
  line.err = "mealgrid: " + why + "\n" + usageText(options);
  line.exitStatus = kUsageError;
  return line;
}

}  // namespace

std::span<const CCommandOption> commandOptions() { return kOptions; }

std::string usageText(std::span<const CCommandOption> options) {
  std::vector<std::string> names;
  std::size_t widest = 0;
  for (const CCommandOption& o : options) {
    names.push_back(std::string(o.name) + (o.valueName ? std::string("=") + o.valueName : ""));
    widest = std::max(widest, names.back().size());
  }
  std::string text = "Usage: mealgrid [OPTION]...\nMealgrid, a match-three puzzle game.\n\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    text +=
        "  " + names[i] + std::string(widest - names[i].size() + 3, ' ') + options[i].help + "\n";
  }
  return text;
}

CCommandLine parseCommandLine(const std::vector<std::string>& args,
                              std::span<const CCommandOption> options) {
  CCommandLine line;
  for (std::size_t i = 0; i < args.size() && !line.exitStatus; ++i) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const CCommandOption& o) { return name == o.name; });
    if (arg.rfind("--", 0) != 0 || option == options.end())
      return refused("unknown option '" + arg + "'", options);
    std::string value;
    if (!option->valueName) {
      if (equals != std::string::npos) return refused("'" + name + "' takes no value", options);
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return refused("'" + name + "' needs a value", options);
    }
    if (!option->apply(line, value))
      return refused("'" + value + "' is no value for '" + name + "'", options);
  }
  return line;
}

int printAnswer(const CCommandLine& line) {
  std::fputs(line.out.c_str(), stdout);
  std::fputs(line.err.c_str(), stderr);
  return line.exitStatus.value_or(0);
}

CCommandLine parseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return parseCommandLine(args);
}
