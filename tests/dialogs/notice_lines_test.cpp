// SPDX-License-Identifier: GPL-3.0-or-later
// A notice's text broken into the lines of its box.
#include "dialogs/notice_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ten pixels a character, whatever its bytes.
int measure(const std::string& text) {
  int characters = 0;
  // UTF-8 continuation bytes have 10 as their top bits, so skipping them counts characters: the
  // two bytes of ä measure 10 pixels.
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return 10 * characters;
}

TEST(NoticeLines, WordsWrapParagraphsBreakAndLongWordsAreCut) {
  // At 10 pixels a character "one two" takes 70 of 90, and adding " three" would need 130.
  // "/home/ann/" takes 100 of 120, and ".config/" would bring it to 180, so the cut comes after
  // the second slash.
  const struct {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits on one line", "Could not save.", 200, {"Could not save."}},
      {"words go to the next line", "one two three four", 90, {"one two", "three", "four"}},
      {"a break ends a paragraph", "first\nsecond line", 200, {"first", "second line"}},
      {"an empty paragraph stays", "a\n\nb", 200, {"a", "", "b"}},
      {"a path is cut after a slash",
       "/home/ann/.config/Mealgrid",
       120,
       {"/home/ann/", ".config/", "Mealgrid"}},
      {"a word without slashes is cut where the line is full",
       "abcdefghij",
       40,
       {"abcd", "efgh", "ij"}},
      {"a cut never splits a character",
       "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f",
       20,
       {"\xc3\xa4\xc3\xb6", "\xc3\xbc\xc3\x9f"}},
      {"a character wider than the line stands alone", "ab", 5, {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole vectors checks the number and order of the lines too, so a dropped empty
    // paragraph fails.
    EXPECT_EQ(wrapLines(c.text, c.width, measure), c.lines);
  }
}

}  // namespace
