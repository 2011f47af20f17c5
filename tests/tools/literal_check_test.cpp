// SPDX-License-Identifier: GPL-3.0-or-later
// The check that every word the product shows or prints goes through gettext: a literal with
// words handed to a message box, the terminal or a message's format fails it, naming the file,
// the line and the words; translated messages, format-only strings, comments and the allowed
// names pass; the tree as it is passes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct CheckRun {
  int status = -1;
  std::string output;
};

CheckRun runCheck(const std::string& arguments) {
  const std::string command =
      "python3 " MEALGRID_ASSET_DIR "/../scripts/translations literals " + arguments + " 2>&1";
  CheckRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string planted(const std::string& body) {
  const std::string path = ::testing::TempDir() + "/planted-" + std::to_string(::getpid()) + ".cpp";
  std::ofstream(path) << "#include <cstdio>\nvoid planted(Platform& system, std::string* why) {\n"
                      << body << "}\n";
  return path;
}

TEST(LiteralCheck, AnEnglishLiteralShownOrPrintedFailsItAndIsNamed) {
  struct Case {
    const char* name;
    const char* code;
    const char* named;  // what the failure quotes; nullptr when the code passes
  };
  const Case cases[] = {
      {"a message box's text", "  system.messageBox(\"Mealgrid\", \"The game cannot start.\");\n",
       ":3: \"The game cannot start.\""},
      {"a question", "  system.askQuestion(\"Mealgrid\", \"Play on?\", \"Yes\", \"No\");\n",
       "\"Play on?\""},
      {"the terminal, the literal in two parts",
       "  std::fprintf(stderr, \"mealgrid: the display \"\n                       \"is "
       "lost\\n\");\n",
       "\"mealgrid: the display is lost\\n\""},
      {"a reason handed up", "  say(why, \"it is broken\");\n", "\"it is broken\""},
      {"a message's format", "  formatMessage(\"%s is missing\", name);\n", "\"%s is missing\""},
      {"inside a call inside the text call",
       "  system.messageBox(\"Mealgrid\", std::string(\"Lost: \") + what);\n", "\"Lost: \""},
      {"translated", "  system.messageBox(\"Mealgrid\", gettext(\"The game cannot start.\"));\n",
       nullptr},
      {"translated, then filled in",
       "  say(why, formatMessage(gettext(\"it cannot be opened (%s)\"), error));\n", nullptr},
      {"format only", "  std::fprintf(stderr, \"%s: %d\\n\", text, 3);\n", nullptr},
      {"an allowed name", "  system.messageBox(\"Mealgrid\", text);\n", nullptr},
      {"a comment", "  // system.messageBox(\"Mealgrid\", \"Not code.\");\n", nullptr},
      {"a literal no player reads", "  open(\"res/images.dat\", \"rb\");\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckRun run = runCheck(planted(c.code));
    if (c.named) {
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
      EXPECT_NE(run.output.find("without gettext"), std::string::npos) << run.output;
    } else {
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(run.output, "");
    }
  }
}

TEST(LiteralCheck, TheProductsCodePassesIt) {
  const CheckRun run = runCheck("");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
}

}  // namespace
