// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 decoder against a straightforward one: each call reads only the text it is given,
// always moves on by one to four bytes, and on well-formed text finds exactly the characters a
// plain reading of the standard's table finds. The other helpers stay inside the text too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "toolkit/core/utf8.h"

namespace {

// Well-formed UTF-8 by the table of the standard: the code points of text, or false.
bool decodeStrictly(const std::uint8_t* p, std::size_t size, std::vector<std::uint32_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < size;) {
    const std::uint8_t b = p[i];
    std::uint32_t code = 0, least = 0;
    std::size_t length = 0;
    if (b < 0x80) {
      code = b, length = 1;
    } else if ((b & 0xE0) == 0xC0) {
      code = b & 0x1F, length = 2, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      code = b & 0x0F, length = 3, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      code = b & 0x07, length = 4, least = 0x10000;
    } else {
      return false;
    }
    if (size - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      code = code << 6 | (p[i + k] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    out.push_back(code);
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  // A copy of exactly the input's length: a read past its end is a sanitizer report.
  const std::vector<char> owned(data, data + size);
  const char* text = owned.empty() ? nullptr : owned.data();
  const int n = static_cast<int>(size);

  std::vector<std::uint32_t> decoded;
  int count = 0, lastBytes = 0;
  for (int at = 0; at < n;) {
    const VX_Utf8Char c = VX_Utf8Decode(text + at, n - at);
    if (c.bytes < 1 || c.bytes > 4 || c.bytes > n - at) __builtin_trap();
    if (c.bytes == 1 && c.code != static_cast<unsigned char>(text[at])) __builtin_trap();
    char again[4];
    // A character of more than one byte is always well formed and encodes back to its bytes.
    if (c.bytes > 1 && (VX_Utf8Encode(c.code, again) != c.bytes ||
                        std::memcmp(again, text + at, std::size_t(c.bytes)) != 0))
      __builtin_trap();
    decoded.push_back(c.code);
    lastBytes = c.bytes;
    at += c.bytes;
    ++count;
  }
  if (VX_Utf8Decode(text, 0).bytes != 0) __builtin_trap();
  if (VX_Utf8Count(text, n) != count) __builtin_trap();

  std::vector<std::uint32_t> strict;
  if (decodeStrictly(data, size, strict) && strict != decoded) __builtin_trap();

  // The last character as the front finds it, and fitting cuts only between characters.
  if (n > 0) {
    const int last = VX_Utf8LastBytes(text, n);
    if (last != lastBytes) __builtin_trap();
  }
  for (int maxBytes : {0, 1, 3, n / 2, n}) {
    const int fit = VX_Utf8Fit(text, n, maxBytes);
    if (fit < 0 || fit > maxBytes || fit > n) __builtin_trap();
    if (VX_Utf8Count(text, fit) + VX_Utf8Count(text + fit, n - fit) != count) __builtin_trap();
  }
  return 0;
}
