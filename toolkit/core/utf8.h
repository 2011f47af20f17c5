// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 text as the toolkit reads and writes it. Bytes that do not form a well-formed sequence
// each stand for one character of their own, the Latin-1 character of that byte, so text that is
// not UTF-8 still reads one character per byte and nothing is ever skipped or read past its end.
#pragma once

#include <cstdint>

struct VX_Utf8Char {
  std::uint32_t code = 0;  // the code point
  int bytes = 0;           // 0 only at the end of the text
};

// The character that begins text[0, size).
VX_Utf8Char VX_Utf8Decode(const char* text, int size);
// The length in bytes of the last character of text[0, size), as decoding from the front finds it.
int VX_Utf8LastBytes(const char* text, int size);
// The characters of text[0, size).
int VX_Utf8Count(const char* text, int size);
// Writes the code point as UTF-8 and returns its length; 0 for a surrogate or above U+10FFFF.
int VX_Utf8Encode(std::uint32_t code, char out[4]);
// The longest start of text[0, size) of at most maxBytes bytes that ends between two characters.
int VX_Utf8Fit(const char* text, int size, int maxBytes);
