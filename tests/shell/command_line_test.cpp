// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/options_dialog.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

// One row of the table below. When exitStatus is set, the test stops after comparing the answer,
// so stored, fullScreen and verbose count just for the rows in which the game runs.
struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<int> exitStatus;  // none: the game runs
  std::string out, err;           // texts the output must hold ("" for none at all)
  bool stored = true;             // the stored option when the game runs
  bool fullScreen = true;         // the window's mode then
  bool verbose = false;
};

// Serves both the table test and a plain TEST_F. GetParam() has a value in the TEST_P tests alone,
// so nothing in this class may call it. The helpers keep store access outside a run, while
// runWith() covers the run itself.
class CommandLine : public ShellTest, public ::testing::WithParamInterface<CommandCase> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
  // The store is reached through the current platform, so headless is made current for the read
  // and taken away again afterwards. The check is an EXPECT because a failure must not skip the
  // reset, and because an ASSERT cannot be used in a function that returns a value.
  COptions storedOptions() {
    COptions options;
    platform::setCurrent(headless.get());
    EXPECT_TRUE(storedValues::readOptions(options));
    platform::setCurrent(nullptr);
    return options;
  }
  // Writes a whole fresh COptions, so the other stored options go back to their defaults and
  // fullScreen alone is chosen by the caller. As above, the platform is current just for the call.
  void storeFullScreen(bool on) {
    platform::setCurrent(headless.get());
    COptions options;
    options.fullScreen = on ? 1 : 0;
    EXPECT_TRUE(storedValues::writeOptions(options));
    platform::setCurrent(nullptr);
  }
  // Runs the game with the choices; at[frame] as in run().
  int runWith(const CRunChoices& choices, std::map<int, std::function<void()>> at) {
    // The map is ordered by frame, so its last key is the last step. An empty script still gets
    // one frame before the window is closed.
    const int last = at.empty() ? 1 : at.rbegin()->first;
    CRunHooks hooks;
    watch(hooks);
    // The hook holds references to at and last, which works because runGame() returns before
    // either goes out of scope. In a frame the clock moves first, by 16 ms, then that frame's step
    // runs, and the close request follows the last step, so a step sees the program still running.
    hooks.afterFrame = [&](int frame) {
      headless->advanceClock(16.0);
      if (auto it = at.find(frame); it != at.end()) it->second();
      if (frame == last) headless->pushClose();
      // A stop for a run that does not end on the close request: with last = 6, the application is
      // told to quit from frame 1007 on, so a failing test cannot hang.
      if (frame > last + 1000) objects->application.quit();
    };
    return runGame(*headless, &hooks, choices);
  }
};

TEST_P(CommandLine, AnswersAtOnceOrRunsTheGameInTheModeChosen) {
  const CommandCase& c = GetParam();
  const CCommandLine line = parseCommandLine(c.args);
  EXPECT_EQ(line.exitStatus, c.exitStatus);
  // An empty expected text gets its own branch because find("") succeeds in any string: without
  // it, unexpected output would go unnoticed. Other texts need only occur somewhere in the output,
  // which is printed when they don't.
  for (const auto& [text, wanted] : {std::pair{&line.out, &c.out}, std::pair{&line.err, &c.err}}) {
    if (wanted->empty()) {
      EXPECT_EQ(*text, "");
    } else {
      EXPECT_NE(text->find(*wanted), std::string::npos) << *text;
    }
  }
  // A set exit status means the command line has been answered and there is no game to run. Going
  // on would start one with choices nobody asked for.
  if (c.exitStatus) return;
  EXPECT_EQ(line.verbose, c.verbose);
  storeFullScreen(c.stored);
  // Starts as the opposite of the expected mode, so the test also fails if the step in frame 1
  // never runs.
  bool seen = !c.fullScreen;
  EXPECT_EQ(runWith(line.run, {{1, [&] { seen = headless->windowFullScreen(); }}}), 0);
  EXPECT_EQ(seen, c.fullScreen);
  // A mode given on the command line holds for the run and must not reach the store: with stored =
  // true and --windowed, the window is windowed but the option still reads 1.
  EXPECT_EQ(storedOptions().fullScreen, c.stored ? 1 : 0) << "the stored option is kept";
}

// Just the start of the usage text. The same words are looked for in the output after a request
// for help and in the error text after a wrong argument.
const char* const kUsage = "Usage: mealgrid [OPTION]...";

// The two rows without options show that the mode follows the store. The rows with a mode option
// store the opposite mode, so that the option must be what decided. The names become part of the
// test names through the lambda at the end, so they must be unique and hold letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        CommandCase{"NoOptionWindowed", {}, std::nullopt, "", "", false, false},
        CommandCase{"NoOptionFullScreen", {}, std::nullopt, "", "", true, true},
        CommandCase{"Help", {"--help"}, 0, kUsage, ""},
        CommandCase{"ShortHelp", {"-h"}, 0, kUsage, ""},
        CommandCase{"Version", {"--version"}, 0, "Mealgrid 1.03\n", ""},
        CommandCase{"ShortVersion", {"-V"}, 0, "Mealgrid 1.03\n", ""},
        CommandCase{"TheFirstAnswerStands", {"-V", "--help"}, 0, "Mealgrid 1.03\n", ""},
        CommandCase{"Windowed", {"--windowed"}, std::nullopt, "", "", true, false},
        CommandCase{"FullScreen", {"--fullscreen"}, std::nullopt, "", "", false, true},
        CommandCase{
            "TheLastModeWins", {"--fullscreen", "--windowed"}, std::nullopt, "", "", true, false},
        CommandCase{
            "Verbose", {"--verbose", "--windowed"}, std::nullopt, "", "", true, false, true},
        CommandCase{"ALanguage", {"--lang", "de"}, std::nullopt, "", "", false, false},
        CommandCase{"UnknownOption", {"--bogus"}, 2, "", "mealgrid: unknown option '--bogus'\n"},
        CommandCase{"UnknownShortOption", {"-x"}, 2, "", "unknown option '-x'"},
        CommandCase{"ShortOptionsAreNotBundled", {"-hV"}, 2, "", "unknown option '-hV'"},
        CommandCase{"ALongOptionWithOneDash", {"-help"}, 2, "", "unknown option '-help'"},
        CommandCase{"UsageGoesToStandardError", {"--bogus"}, 2, "", kUsage},
        CommandCase{"AnExtraArgument", {"level2"}, 2, "", "unexpected argument 'level2'"},
        CommandCase{"AnEmptyArgument", {""}, 2, "", "unexpected argument ''"},
        CommandCase{
            "AValueForAnOptionWithout", {"--windowed=yes"}, 2, "", "'--windowed' takes no value"},
        CommandCase{"AValueForAShortOption", {"-h=yes"}, 2, "", "unknown option '-h=yes'"},
        CommandCase{
            "AnUnknownLanguage", {"--lang=xx"}, 2, "", "'xx' is not a valid value for '--lang'"},
        CommandCase{"AMissingLanguage", {"--windowed", "--lang"}, 2, "", "'--lang' needs a value"},
        // Whatever answered before it, a wrong argument is a usage error.
        CommandCase{"VersionThenAnUnknownOption", {"--version", "--bogus"}, 2, "", "'--bogus'"},
        CommandCase{"HelpThenAnExtraArgument", {"-h", "extra"}, 2, "", "'extra'"},
        CommandCase{"AnUnknownOptionBeforeHelp", {"--windowed", "--x", "--help"}, 2, "", kUsage}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The help's lines: every option's text starts in one column, continuation lines too, and the
// long names line up whether a short name comes first or not.
TEST(CommandLineHelp, IsLaidOutInColumns) {
  const std::string usage = usageText();
  std::vector<std::string> optionLines;
  // Splits the text at its newlines. When the last line has no newline, end is npos, substr()
  // takes the rest, and at jumps to the size, which ends the loop.
  for (std::size_t at = 0; at < usage.size();) {
    const std::size_t end = usage.find('\n', at);
    const std::string line = usage.substr(at, end - at);
    // An option line is indented by two spaces or more and holds a long name after a space. A line
    // indented by at least four is taken as a continuation, but not before the first option line
    // has been seen, so indented text above the options is left out.
    if (line.rfind("  ", 0) == 0 && line.find(" --") != std::string::npos)
      optionLines.push_back(line);
    else if (!optionLines.empty() && line.rfind("    ", 0) == 0)
      optionLines.push_back(line);
    at = end == std::string::npos ? usage.size() : end + 1;
  }
  // Each option needs at least one line. Stopping here keeps the column checks from judging a list
  // that was collected wrongly.
  ASSERT_GE(optionLines.size(), commandOptions().size()) << usage;
  std::set<std::size_t> helpColumns, longNameColumns;
  for (const std::string& line : optionLines) {
    const std::size_t dashes = line.find("--");
    if (dashes != std::string::npos) longNameColumns.insert(dashes);
    // The help text starts after the first double space behind the long name. In "  -h, --help
    // show" the dashes are at 6, the gap at 12 and the text at 14. A continuation line has no
    // dashes, so its own indentation is the gap, and 14 leading spaces give 14 as well. A line
    // without a gap yields npos, a second column that fails the test.
    const std::size_t gap = line.find("  ", dashes == std::string::npos ? 0 : dashes);
    helpColumns.insert(line.find_first_not_of(' ', gap));
  }
  EXPECT_EQ(longNameColumns.size(), 1u) << usage;
  EXPECT_EQ(helpColumns.size(), 1u) << usage;
  for (const CCommandOption& o : commandOptions()) {
    EXPECT_NE(usage.find(o.name), std::string::npos) << o.name;
    // The short name may be null, and then the long name alone is expected.
    if (o.shortName) {
      EXPECT_NE(usage.find(std::string(o.shortName) + ", " + o.name), std::string::npos);
    }
  }
  EXPECT_NE(usage.find("Languages:"), std::string::npos) << usage;
}

// An option with a value, as the table can hold one: "--name=VALUE" or "--name VALUE".
std::string g_value;
const CCommandOption kWithValue[] = {
    {"--lang", nullptr, "CODE", "the language", [](CCommandLine&, std::string_view value) {
       // The lambda captures nothing and so passes the value out through the global. It copies the
       // text before judging it, which lets the test see refused values such as "xx" too.
       g_value = value;
       return value == "de" || value == "fr";
     }}};

TEST(CommandLineValues, AreTakenInBothFormsAndRefusedWhenWrongOrMissing) {
  const struct {
    std::vector<std::string> args;
    std::optional<int> exitStatus;
    std::string value;
  } cases[] = {
      {{"--lang=de"}, std::nullopt, "de"},
      {{"--lang", "fr"}, std::nullopt, "fr"},
      {{"--lang", "--lang=de"}, 2, "--lang=de"},  // the next argument is the value, whatever it is
      {{"--lang=xx"}, 2, "xx"},
      {{"--lang="}, 2, ""},
      {{"--lang"}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // The global outlives a case. Without clearing, the value of the case before could pass for
    // one taken here.
    g_value.clear();
    // The table is passed in, so these cases depend on kWithValue and not on the options the
    // program offers.
    const CCommandLine line = parseCommandLine(c.args, kWithValue);
    EXPECT_EQ(line.exitStatus, c.exitStatus);
    EXPECT_EQ(g_value, c.value);
    // A refusal must show the usage made from the same table, with the value's name joined to the
    // option's: "--lang" and "CODE" give "--lang=CODE".
    if (c.exitStatus) {
      EXPECT_NE(line.err.find("--lang=CODE"), std::string::npos) << line.err;
    }
  }
}

// The store says full screen and the run says windowed, so the two can be told apart. OK in the
// options dialog with nothing changed must neither switch the window to the stored mode nor store
// the run's mode.
TEST_F(CommandLine, TheRunsModeStaysThroughTheOptionsUntilThePlayerChangesIt) {
  storeFullScreen(true);
  Player player(*headless);
  // True until the step in frame 6 reads the window, so a step that never ran fails the test.
  bool afterOk = true;
  CRunChoices windowed;
  windowed.fullScreen = false;
  runWith(
      windowed,
      {
          {2, [&] { player.options(); }},
          {4, [&] { player.clickButton(CScreenId::Options, 40, 366, 22); }},  // OK, nothing changed
          {6, [&] { afterOk = headless->windowFullScreen(); }},
      });
  EXPECT_FALSE(afterOk);
  EXPECT_EQ(storedOptions().fullScreen, 1);
}

}  // namespace
