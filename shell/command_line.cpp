#include "shell/command_line.h"

#include <libintl.h>

#include <algorithm>
#include <cstdio>

#include "shell/language.h"

namespace {

constexpr int kUsageError = 2;

// Marks a text for the catalogues; it is looked up when the usage is printed.
constexpr const char* gettext_noop(const char* text) { return text; }

const CCommandOption kOptions[] = {
    {"--fullscreen", nullptr,
     gettext_noop("play in full screen this time; the stored option is kept"),
     [](CCommandLine& line, std::string_view) {
       line.run.fullScreen = true;
       return true;
     }},
    {"--windowed", nullptr, gettext_noop("play in a window this time; the stored option is kept"),
     [](CCommandLine& line, std::string_view) {
       line.run.fullScreen = false;
       return true;
     }},
    // Listed with the languages at the end of the usage (no help of its own here).
    {"--lang", "CODE", nullptr,
     [](CCommandLine& line, std::string_view value) {
       line.language = languageOfLocale(std::string(value));
       return !line.language.empty();
     }},
    {"--help", nullptr, gettext_noop("show this help and exit"),
     [](CCommandLine& line, std::string_view) {
       line.out = usageText();
       line.exitStatus = 0;
       return true;
     }},
    {"--version", nullptr, gettext_noop("show the version and exit"),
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
    if (!o.help) continue;
    names.push_back(std::string(o.name) + (o.valueName ? std::string("=") + o.valueName : ""));
    widest = std::max(widest, names.back().size());
  }
  std::string text =
      gettext("Usage: mealgrid [OPTION]...\nMealgrid, a match-three puzzle game.\n\n");
  std::size_t i = 0;
  for (const CCommandOption& o : options) {
    if (!o.help) continue;
    text +=
        "  " + names[i] + std::string(widest - names[i].size() + 3, ' ') + gettext(o.help) + "\n";
    ++i;
  }
  return text + languageHelp();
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
      return refused(formatMessage(gettext("unknown option '%s'"), arg), options);
    std::string value;
    if (!option->valueName) {
      if (equals != std::string::npos)
        return refused(formatMessage(gettext("'%s' takes no value"), name), options);
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return refused(formatMessage(gettext("'%s' needs a value"), name), options);
    }
    if (!option->apply(line, value))
      // TRANSLATORS: the first %s is what the player wrote, the second the option.
      return refused(formatMessage(gettext("'%s' is no value for '%s'"), value, name), options);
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
