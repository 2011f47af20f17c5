// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the picture list: words, quoted text, comments against colours, and blocks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tools/assetbuild/config.h"
#include "tools/assetbuild/picture_names.h"

using namespace mealgrid::assets;

namespace {

TEST(PictureList, SplitsWordsKeepingQuotedTextAndColours) {
  struct Case {
    const char* name;
    const char* line;
    bool ok;
    std::vector<std::string> words;
  };
  // A hash starts a comment only where it is neither quoted nor the start of a colour: "#4a2a14"
  // stays a word, while "# the apple" is dropped. An unterminated quote is reported through the
  // flag, and its text is left out while the words before it are kept.
  const Case cases[] = {
      {"plain words", "button 9 10 -", true, {"button", "9", "10", "-"}},
      {"quoted text keeps its blanks and hashes",
       "text 80 \"Open # this | page\" 1",
       true,
       {"text", "80", "Open # this | page", "1"}},
      {"a colour is a word",
       "style a f 12 #4a2a14 #f7ecd2 2",
       true,
       {"style", "a", "f", "12", "#4a2a14", "#f7ecd2", "2"}},
      {"a comment ends the line",
       "food 119 apple.svg   # the apple",
       true,
       {"food", "119", "apple.svg"}},
      {"a line that is all comment", "# nothing here", true, {}},
      {"tabs and carriage returns", "\tbanner\t90\r", true, {"banner", "90"}},
      {"empty quotes", "text 1 \"\"", true, {"text", "1", ""}},
      {"unterminated quote", "text 1 \"oops", false, {"text", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = true;
    EXPECT_EQ(splitWords(c.line, ok), c.words);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST(PictureList, ParsesOnlyWholeColours) {
  struct Case {
    const char* word;
    bool ok;
    unsigned rgb;
  };
  // A colour is a hash and exactly six hexadecimal digits in either case. "#ff00fg" has the right
  // length but a wrong digit; "#ff00f" and "#ff00ff0" have five and seven digits.
  const Case cases[] = {{"#ff00ff", true, 0xff00ff}, {"#3A2212", true, 0x3a2212},
                        {"ff00ff", false, 0},        {"#ff00f", false, 0},
                        {"#ff00fg", false, 0},       {"#ff00ff0", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    unsigned rgb = 0;
    EXPECT_EQ(parseColour(c.word, rgb), c.ok);
    // The value is compared only for accepted words; what a refused word leaves in it is not laid
    // down here.
    if (c.ok) {
      EXPECT_EQ(rgb, c.rgb);
    }
  }
}

TEST(PictureList, GroupsBlockLinesAndReportsOpenBlocks) {
  const std::string path =
      ::testing::TempDir() + "/pictures-" + std::to_string(::getpid()) + ".txt";
  std::ofstream(path) << "font a x.otf\n\npicture 85 300 270\n  text 0 0 10 10 s 1 \"A\"\n  text 0 "
                         "10 10 10 s 1 \"B\"\nend\nicon x.svg\n";
  std::vector<Statement> list;
  std::string error;
  ASSERT_TRUE(readStatements(path, list, error)) << error;
  // Font, picture and icon. The block's texts belong to the picture's body, and "end" only closes
  // it without becoming a statement.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].words[0], "picture");
  ASSERT_EQ(list[1].body.size(), 2u);
  EXPECT_EQ(list[1].body[1].words.back(), "B");
  EXPECT_EQ(list[1].body[1].line, 5);
  EXPECT_EQ(list[2].line, 7);

  struct Case {
    const char* name;
    const char* text;
    const char* words;
  };
  // An open block is reported at the line that opened it, not at the end of the file where it is
  // noticed; a stray "end" is reported at its own line.
  const Case broken[] = {
      {"block left open", "picture 85 300 270\n  text 0 0 1 1 s 1 \"A\"\n",
       ":1: picture without end"},
      {"end without block", "icon x.svg\nend\n", ":2: end without picture"},
      {"unterminated quote", "text 75 80 28 caption 0 \"Music\n", ":1: unterminated quote"},
  };
  for (const Case& c : broken) {
    SCOPED_TRACE(c.name);
    std::ofstream(path) << c.text;
    // The list still holds statements from the file read before, so it is emptied to start each
    // case afresh.
    list.clear();
    EXPECT_FALSE(readStatements(path, list, error));
    EXPECT_NE(error.find(c.words), std::string::npos) << error;
  }
  // A file that cannot be opened is a failure, not an empty list.
  EXPECT_FALSE(readStatements(path + ".missing", list, error));
}

TEST(PictureList, NamesBecomeTheHeaderOfPictureIdsAndBadNamesAreRefused) {
  // Builds statements from text without a file. Lines are counted even when they hold no words, so
  // the line numbers in messages stay right; blocks are not grouped, as names need none.
  auto statements = [](const std::string& text) {
    std::vector<Statement> out;
    int line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find('\n', at);
      bool ok = true;
      Statement s;
      s.line = ++line;
      // On a last line without a newline the length is far too large, and substr cuts it to what
      // is left.
      s.words = splitWords(text.substr(at, end - at), ok);
      if (!s.words.empty()) out.push_back(s);
      at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
  };
  std::vector<PictureName> names;
  std::string error;
  // The ids come out of order and with a button line between them: other statements are passed
  // over, and the names are returned sorted by id.
  ASSERT_TRUE(readPictureNames(statements("name 49 Continue 50 ContinueHover\nbutton 9 10 -\n"
                                          "name 0 FrameTopLeft\n"),
                               "list", names, error))
      << error;
  EXPECT_EQ(names, (std::vector<PictureName>{
                       {0, "FrameTopLeft"}, {49, "Continue"}, {50, "ContinueHover"}}));
  // None comes first as -1, which no picture id can be, and each name carries its id as its value,
  // so gaps between ids do no harm.
  const std::string header = pictureIdsHeader(names);
  EXPECT_NE(header.find("enum class CPicture : int {\n  None = -1,\n  FrameTopLeft = 0,\n"),
            std::string::npos)
      << header;
  EXPECT_NE(header.find("  ContinueHover = 50,\n};"), std::string::npos) << header;

  struct Case {
    const char* name;
    const char* text;
    const char* words;
  };
  const Case broken[] = {
      {"an id without a name", "name 49\n", "list:1: name needs ID NAME pairs"},
      {"an id outside the archive", "name 210 Far\n", "no picture id 210"},
      {"not a number", "name x1 Odd\n", "no picture id x1"},
      {"a name in lower case", "name 3 corner\n", "\"corner\" is not a name"},
      {"a name with a dash", "name 3 Top-Left\n", "is not a name"},
      {"None is taken", "name 3 None\n", "None stands for no picture"},
      {"an id named twice", "name 3 A\nname 3 B\n", "list:2: id 3 is named twice"},
      {"a name given twice", "name 3 A 4 A\n", "the name A is given twice"},
  };
  for (const Case& c : broken) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(readPictureNames(statements(c.text), "list", names, error));
    EXPECT_NE(error.find(c.words), std::string::npos) << error;
  }
}

}  // namespace
