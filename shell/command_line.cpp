// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include <libintl.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "shell/language.h"

namespace {

// Turns the program's arguments into a CCommandLine by way of a table of options, whose functions
// each write their choice into the result. The usage text is built from the same kind of table, so
// the parser and the help agree on names and values. parseCommandLine walks the arguments from
// left to right and returns either the filled line or a refusal with the reason and the usage.
// Parsing prints nothing: texts wait in out and err until printAnswer.
constexpr int kUsageError = 2;

// Marks a text for the catalogues; it is looked up when the usage is printed.
constexpr const char* gettext_noop(const char* text) { return text; }

// The first answer stands: `--help --version` shows the help.
void answer(CCommandLine& line, std::string text) {
  // Tests whether a status is present, not its value, so the 0 of an earlier answer counts.
  if (line.exitStatus) return;
  line.out = std::move(text);
  line.exitStatus = 0;
}

const CCommandOption kOptions[] = {
    {"--fullscreen", nullptr, nullptr,
     gettext_noop("play in full screen this time; the stored option is kept"),
     [](CCommandLine& line, std::string_view) {
       // --windowed writes the same field, so the later of the two on the line wins.
       line.run.fullScreen = true;
       return true;
     }},
    {"--windowed", nullptr, nullptr,
     gettext_noop("play in a window this time; the stored option is kept"),
     [](CCommandLine& line, std::string_view) {
       line.run.fullScreen = false;
       return true;
     }},
    {"--lang", nullptr, "CODE",
     // TRANSLATORS: a line break (\n) starts a new line in the same column.
     gettext_noop("play in this language this time; without it the game speaks\n"
                  "the language of LANGUAGE, LC_ALL, LC_MESSAGES or LANG"),
     [](CCommandLine& line, std::string_view value) {
       line.language = languageOfLocale(std::string(value));
       // An empty result makes the parser refuse the value.
       return !line.language.empty();
     }},
    {"--verbose", nullptr, nullptr,
     gettext_noop("say on standard error where the data comes from and how\n"
                  "the pictures reach the screen"),
     [](CCommandLine& line, std::string_view) {
       line.verbose = true;
       return true;
     }},
    {"--help", "-h", nullptr, gettext_noop("show this help and exit"),
     [](CCommandLine& line, std::string_view) {
       answer(line, usageText());
       return true;
     }},
    {"--version", "-V", nullptr, gettext_noop("show the version and exit"),
     [](CCommandLine& line, std::string_view) {
       answer(line, std::string(kVersionLine) + "\n");
       return true;
     }},
};

CCommandLine refused(const std::string& why, std::span<const CCommandOption> options) {
  // Starts from a fresh line, so choices and answers already gathered are dropped: --help followed
  // by an unknown option ends with status 2.
  CCommandLine line;
  line.err = "mealgrid: " + why + "\n" + usageText(options);
  line.exitStatus = kUsageError;
  return line;
}

// The list of languages that ends the help, from languageHelp (its lines about --lang are
// replaced by the table's own).
std::string languageList() {
  const std::string all = languageHelp();
  // The heading is looked up in the language in use; if it is not found, the whole text is
  // returned.
  const std::size_t at = all.find(gettext("Languages:"));
  return at == std::string::npos ? all : all.substr(at);
}

}  // namespace

std::span<const CCommandOption> commandOptions() { return kOptions; }

std::string usageText(std::span<const CCommandOption> options) {
  // "  -h, --help" or "      --lang=CODE": the long names line up whether or not a short one
  // comes first, and every help starts in one column after the widest name.
  std::vector<std::string> names;
  std::size_t widest = 0;
  for (const CCommandOption& o : options) {
    // "  -h, " is six characters wide, as are the six blanks, so the long names start in the same
    // place.
    std::string name = o.shortName ? std::string("  ") + o.shortName + ", " : std::string(6, ' ');
    name += o.name;
    if (o.valueName) name += std::string("=") + o.valueName;
    widest = std::max(widest, name.size());
    names.push_back(std::move(name));
  }
  // In the program's own table --fullscreen is widest, 6 + 12 = 18, so help starts after 20
  // characters and "  -h, --help", 12 wide, gets 8 blanks. No name is wider than widest, so the
  // subtraction below cannot wrap.
  const std::size_t column = widest + 2;
  std::string text =
      gettext("Usage: mealgrid [OPTION]...\nMealgrid, a match-three puzzle game.\n\n");
  for (std::size_t i = 0; i < options.size(); ++i) {
    std::string line = names[i] + std::string(column - names[i].size(), ' ');
    for (const char c : std::string_view(gettext(options[i].help))) {
      line += c;
      if (c == '\n') line += std::string(column, ' ');
    }
    text += line + "\n";
  }
  return text + "\n" + languageList();
}

CCommandLine parseCommandLine(const std::vector<std::string>& args,
                              std::span<const CCommandOption> options) {
  CCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    // Without a '=' equals is npos, and substr then takes the whole argument.
    const std::string name = arg.substr(0, equals);
    const auto option = std::find_if(options.begin(), options.end(), [&](const CCommandOption& o) {
      // A short name must match the whole argument, so "-h=1" is an unknown option.
      return name == o.name || (o.shortName && arg == o.shortName);
    });
    // The empty test comes first to guard arg[0]. A lone "-" passes here and is refused as an
    // unknown option.
    if (arg.empty() || arg[0] != '-')
      return refused(formatMessage(gettext("unexpected argument '%s'"), arg), options);
    if (option == options.end())
      return refused(formatMessage(gettext("unknown option '%s'"), arg), options);
    std::string value;
    if (!option->valueName) {
      if (equals != std::string::npos)
        return refused(formatMessage(gettext("the option '%s' takes no value"), name), options);
    } else if (equals != std::string::npos) {
      // Only the first '=' splits, so "--lang=a=b" gives the value "a=b".
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next argument whatever it looks like: "--lang --help" tries "--help" as the
      // language. Moving i keeps the loop from reading it again as an option.
      value = args[++i];
    } else {
      return refused(formatMessage(gettext("the option '%s' needs a value"), name), options);
    }
    if (!option->apply(line, value))
      // TRANSLATORS: %1$s is what the player wrote, %2$s the option.
      return refused(formatMessage(gettext("'%1$s' is not a valid value for '%2$s'"), value, name),
                     options);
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
  // Starts at 1 to pass over the program's name. A null entry becomes an empty argument, since a
  // std::string cannot be made from null, and the parser refuses it as unexpected.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return parseCommandLine(args);
}
