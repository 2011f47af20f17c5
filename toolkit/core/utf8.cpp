// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/core/utf8.h"

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The sequence length a lead byte announces and the range its second byte must lie in, which
// rules out overlong forms, surrogates and code points above U+10FFFF; 0 for no lead byte.
int sequenceLength(unsigned char lead, unsigned char& low, unsigned char& high) {
  low = 0x80;
  high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    return 4;
  }
  return 0;
}

}  // namespace

VX_Utf8Char VX_Utf8Decode(const char* text, int size) {
  if (!text || size <= 0) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  if (p[0] < 0x80) return {p[0], 1};
  unsigned char low = 0, high = 0;
  const int length = sequenceLength(p[0], low, high);
  if (length == 0 || length > size || p[1] < low || p[1] > high) return {p[0], 1};
  std::uint32_t code = p[0] & (0x7Fu >> length);
  for (int i = 1; i < length; ++i) {
    if (!isContinuation(p[i])) return {p[0], 1};
    code = (code << 6) | (p[i] & 0x3Fu);
  }
  return {code, length};
}

int VX_Utf8LastBytes(const char* text, int size) {
  if (!text || size <= 0) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  // Every byte that is not a continuation begins a character, so the last one of them within
  // reach begins the last character, unless the sequence it begins ends before the text does:
  // then the last byte is a stray continuation, a character of its own.
  for (int start = size - 1; start >= 0 && start >= size - 4; --start) {
    if (isContinuation(p[start])) continue;
    return VX_Utf8Decode(text + start, size - start).bytes == size - start ? size - start : 1;
  }
  return 1;
}

int VX_Utf8Count(const char* text, int size) {
  int count = 0;
  for (int at = 0; at < size; ++count) {
    const int bytes = VX_Utf8Decode(text + at, size - at).bytes;
    if (bytes == 0) break;
    at += bytes;
  }
  return count;
}

int VX_Utf8Encode(std::uint32_t code, char out[4]) {
  auto byte = [](std::uint32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (code < 0x80) {
    out[0] = byte(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = byte(0xC0 | (code >> 6));
    out[1] = byte(0x80 | (code & 0x3F));
    return 2;
  }
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  if (code < 0x10000) {
    out[0] = byte(0xE0 | (code >> 12));
    out[1] = byte(0x80 | ((code >> 6) & 0x3F));
    out[2] = byte(0x80 | (code & 0x3F));
    return 3;
  }
  if (code > 0x10FFFF) return 0;
  out[0] = byte(0xF0 | (code >> 18));
  out[1] = byte(0x80 | ((code >> 12) & 0x3F));
  out[2] = byte(0x80 | ((code >> 6) & 0x3F));
  out[3] = byte(0x80 | (code & 0x3F));
  return 4;
}

int VX_Utf8Fit(const char* text, int size, int maxBytes) {
  int at = 0;
  while (at < size) {
    const int bytes = VX_Utf8Decode(text + at, size - at).bytes;
    if (bytes == 0 || at + bytes > maxBytes) break;
    const int next = at + bytes;
    at = next;
  }
  return at;
}
