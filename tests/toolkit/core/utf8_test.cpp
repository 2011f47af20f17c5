// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/core/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The VX_Utf8 functions take int lengths, so the cast is made once here.
int size(const std::string& s) { return static_cast<int>(s.size()); }

// The characters of a text, read from the front.
std::vector<VX_Utf8Char> forwards(const std::string& s) {
  std::vector<VX_Utf8Char> out;
  // Ends only because each decode of a non-empty rest takes at least one byte; a result of 0 bytes
  // here would loop forever.
  for (int at = 0; at < size(s);) {
    const VX_Utf8Char c = VX_Utf8Decode(s.data() + at, size(s) - at);
    out.push_back(c);
    at += c.bytes;
  }
  return out;
}

TEST(Utf8, DecodesWellFormedSequencesAndReadsEveryOtherByteAsItsLatin1Character) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::uint32_t> codes;
  };
  // A sequence that fails costs only its first byte, and decoding resumes at the next one: E2 82
  // 'x' gives three characters, not one error. Literals are split where a hex digit follows an
  // escape, since \xc3A would be read as a single escape.
  const Case cases[] = {
      {"ASCII", "Gus", {'G', 'u', 's'}},
      {"two bytes", "Zo\xc3\xab", {'Z', 'o', 0xEB}},
      {"three bytes", "\xe2\x82\xac", {0x20AC}},
      {"four bytes", "\xf0\x9f\x8d\x8e", {0x1F34E}},
      {"a Latin-1 byte that is no UTF-8", "Zo\xeb", {'Z', 'o', 0xEB}},
      {"a lead byte cut short by the end", "a\xc3", {'a', 0xC3}},
      {"a lead byte followed by no continuation",
       "\xc3"
       "A",
       {0xC3, 'A'}},
      {"a stray continuation", "\x80z", {0x80, 'z'}},
      {"an overlong slash", "\xc0\xaf", {0xC0, 0xAF}},
      {"an overlong three-byte form", "\xe0\x80\xaf", {0xE0, 0x80, 0xAF}},
      {"a surrogate", "\xed\xa0\x80", {0xED, 0xA0, 0x80}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},
      {"a three-byte form missing its last byte",
       "\xe2\x82"
       "x",
       {0xE2, 0x82, 'x'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> codes;
    for (const VX_Utf8Char& ch : forwards(c.text)) codes.push_back(ch.code);
    EXPECT_EQ(codes, c.codes);
    // Counting has to agree with decoding on malformed text too.
    EXPECT_EQ(VX_Utf8Count(c.text.data(), size(c.text)), static_cast<int>(c.codes.size()));
  }
  EXPECT_EQ(VX_Utf8Decode("", 0).bytes, 0);
  EXPECT_EQ(VX_Utf8Decode(nullptr, 5).bytes, 0);
}

TEST(Utf8, ReadingFromTheBackFindsTheCharactersReadingFromTheFrontFinds) {
  // Every string of up to five bytes drawn from an alphabet of leads, continuations and
  // plain bytes: the last character's length must be that of the front's last character.
  const unsigned char alphabet[] = {'a',  0x80, 0xA9, 0xBF, 0xC3, 0xC0,
                                    0xE2, 0xED, 0xF0, 0xF4, 0x90, 0xFF};
  const int n = sizeof alphabet;
  std::string s;
  int checked = 0;
  for (int length = 1; length <= 5; ++length) {
    // An odometer in base n, one digit per byte, with the first digit turning fastest.
    std::vector<int> digits(static_cast<std::size_t>(length), 0);
    for (;;) {
      s.clear();
      for (int d : digits) s.push_back(static_cast<char>(alphabet[d]));
      std::string rest = s;
      std::vector<VX_Utf8Char> chars = forwards(s);
      // Takes characters off the end one by one, so every prefix that ends on a character boundary
      // is checked as well. For 'a' C3 A9 the lengths are 2, then 1.
      while (!chars.empty()) {
        ASSERT_EQ(VX_Utf8LastBytes(rest.data(), size(rest)), chars.back().bytes)
            << "in " << testing::PrintToString(s);
        rest.resize(rest.size() - static_cast<std::size_t>(chars.back().bytes));
        chars.pop_back();
        ++checked;
      }
      int i = 0;
      // Carries: with n = 12, digits {11, 0} become {0, 1}. A carry out of the last digit leaves i
      // == length, and all strings of that length are done.
      while (i < length && ++digits[static_cast<std::size_t>(i)] == n)
        digits[static_cast<std::size_t>(i++)] = 0;
      if (i == length) break;
    }
  }
  // Guards against the loops quietly covering too little: there are 271452 strings, each with at
  // least one character.
  EXPECT_GT(checked, 100000);
  EXPECT_EQ(VX_Utf8LastBytes("", 0), 0);
}

TEST(Utf8, EncodesWhatItDecodesAndFitsOnlyWholeCharacters) {
  // Mostly the edges of the encoded lengths: 0x7FF is the last code of two bytes, 0x800 the first
  // of three, 0x10000 the first of four.
  for (std::uint32_t code :
       {0x41u, 0xEBu, 0xDFu, 0x7FFu, 0x800u, 0x20ACu, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    char bytes[4];
    const int n = VX_Utf8Encode(code, bytes);
    ASSERT_GT(n, 0) << code;
    const VX_Utf8Char back = VX_Utf8Decode(bytes, n);
    EXPECT_EQ(back.code, code);
    EXPECT_EQ(back.bytes, n);
  }
  char bytes[4];
  // Surrogates and codes past 0x10FFFF have no UTF-8 form, which is reported as length 0.
  EXPECT_EQ(VX_Utf8Encode(0xD800, bytes), 0);
  EXPECT_EQ(VX_Utf8Encode(0x110000, bytes), 0);

  const std::string name =
      "Stra\xc3\x9f"
      "e";  // Straße: the ß takes bytes 4 and 5
  EXPECT_EQ(VX_Utf8Fit(name.data(), size(name), 7), 7);
  EXPECT_EQ(VX_Utf8Fit(name.data(), size(name), 6), 6);
  // A limit of 5 falls between the two bytes of ß, so the fit drops back to the 4 bytes before it.
  EXPECT_EQ(VX_Utf8Fit(name.data(), size(name), 5), 4);
  EXPECT_EQ(VX_Utf8Fit(name.data(), size(name), 0), 0);
}

}  // namespace
