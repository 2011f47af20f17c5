// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/graphics/vx_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the size, capacity and text of VX_String as it is assigned, edited, lower-cased and
// copied. The size counts the closing zero, so an empty string has size 1. Assigning text that
// does not fit makes a buffer of twice the need, while construction, copying and appending make
// one of exactly the need.
struct Step {
  const char* name;
  const char* start;           // nullptr: a default-constructed string
  const char* assignments[3];  // applied in order; "" stops, "<none>" assigns none
  int size, capacity;
  const char* text;
};

// abc needs 4 and gets 8; abcdefgh needs 9, more than 8, and gets 18. The 16-character start text
// makes a buffer of 17, which ab then reuses.
const Step kAssign[] = {
    {"GrowsToTwiceTheNeed", nullptr, {"abc", ""}, 4, 8, "abc"},
    {"CopiesInPlaceWhenItFits", nullptr, {"abc", "abcdefg", ""}, 8, 8, "abcdefg"},
    {"GrowsAgainPastTheBuffer", nullptr, {"abc", "abcdefg", "abcdefgh"}, 9, 18, "abcdefgh"},
    {"ShrinkingKeepsTheCapacity", "long enough text", {"ab", ""}, 3, 17, "ab"},
    {"NoneGivesTheEmptyString", "something", {"<none>", ""}, 1, 1, ""},
};

TEST(VXString, AssignKeepsSpareCapacityOnlyWhenGrowing) {
  for (const Step& s : kAssign) {
    SCOPED_TRACE(s.name);
    VX_String str = s.start ? VX_String(s.start) : VX_String();
    // A row may fill all three entries without a stop, so the array's end also ends the loop.
    for (const char* a : s.assignments) {
      if (!a || !*a) break;
      str.assign(std::string(a) == "<none>" ? nullptr : a);
    }
    EXPECT_EQ(str.size(), s.size);
    EXPECT_EQ(str.capacity(), s.capacity);
    EXPECT_STREQ(str.data(), s.text);
  }
}

TEST(VXString, AssignNeverMakesMoreThanTheLargestBuffer) {
  VX_String s;
  const std::string big(6000, 'x');
  s.assign(big.c_str());
  EXPECT_LE(s.capacity(), VX_String::kMaxCapacity);
  // Holds whether or not the text was cut: the size has to match what is stored.
  EXPECT_EQ(s.size(), static_cast<int>(std::string(s.data()).size()) + 1);
  EXPECT_EQ(s.data()[0], 'x');
}

TEST(VXString, EditingOneCharacterAtATime) {
  VX_String s("ab");
  s.appendChar('c');
  EXPECT_STREQ(s.data(), "abc");
  EXPECT_EQ(s.size(), 4);
  EXPECT_EQ(s.capacity(), 4);
  VX_String two("xy");
  two.removeLast();
  EXPECT_STREQ(two.data(), "x");
  EXPECT_EQ(two.size(), 2);
  EXPECT_EQ(two.capacity(), 3);
  VX_String empty;
  empty.removeLast();
  EXPECT_EQ(empty.size(), 1);
  EXPECT_STREQ(empty.data(), "");
}

TEST(VXString, LowerCaseAndEndings) {
  VX_String name("RES/Pic\xC4.PCX");
  const struct {
    const char* ending;
    bool before, after;
  } cases[] = {{".pcx", false, true},
               {".PCX", true, false},
               {"", true, true},
               {"res/pic\xC4.pcx", false, true},
               {"xres/pic\xC4.pcx", false, false}};
  // The ending that starts with x is one character longer than the name, so it can never match.
  for (const auto& c : cases) EXPECT_EQ(name.endsWith(VX_String(c.ending)), c.before) << c.ending;
  name.toLower();
  EXPECT_STREQ(name.data(), "res/pic\xC4.pcx");  // bytes from 128 up stay
  for (const auto& c : cases) EXPECT_EQ(name.endsWith(VX_String(c.ending)), c.after) << c.ending;
}

TEST(VXString, CopiesAreExact) {
  VX_String a;
  a.assign("abc");  // capacity 8
  VX_String b(a);
  EXPECT_EQ(b.capacity(), 4);
  VX_String c("zz");
  // c held 3 bytes, so this needs a new buffer; assign() would have made it 8.
  c = a;
  EXPECT_STREQ(c.data(), "abc");
  EXPECT_EQ(c.capacity(), 4);
  c.appendChar('d');
  EXPECT_STREQ(a.data(), "abc");
}

}  // namespace
