// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/notice_lines.h"

#include <cstddef>

namespace {

// Breaks a text into lines that fit a width, measuring through a callback so that it needs no font
// of its own. wrapLines splits the text at '\n' and gives each paragraph to wrapParagraph, which
// fills lines word by word and has fittingHead cut a word too wide for a line. The cuts fall
// between characters because this test tells UTF-8 continuation bytes (10xxxxxx) from the bytes
// that begin a character.
bool startsCharacter(unsigned char byte) { return (byte & 0xC0) != 0x80; }

// The longest head of word that fits: up to its last '/' when that fits, else characters.
std::size_t fittingHead(const std::string& word, int width,
                        const std::function<int(const std::string&)>& measure) {
  std::size_t fits = 0;
  std::size_t slash = 0;
  for (std::size_t end = 1; end <= word.size(); ++end) {
    // An end inside a character is passed over: for a two-byte letter, length 1 is skipped and
    // length 2 is measured.
    if (end < word.size() && !startsCharacter(static_cast<unsigned char>(word[end]))) continue;
    if (measure(word.substr(0, end)) > width) break;
    fits = end;
    if (word[end - 1] == '/') slash = end;
  }
  if (fits == 0) {
    // Not even one character fits: it stands alone.
    fits = 1;
    while (fits < word.size() && !startsCharacter(static_cast<unsigned char>(word[fits]))) ++fits;
    return fits;
  }
  // The slash matters only when the word really is cut. With room for eight characters,
  // "docs/readme.txt" has fits 8 and slash 5, so the head is "docs/".
  return slash > 0 && fits < word.size() ? slash : fits;
}

void wrapParagraph(const std::string& paragraph, int width,
                   const std::function<int(const std::string&)>& measure,
                   std::vector<std::string>& lines) {
  std::string line;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    const std::size_t space = paragraph.find(' ', at);
    std::string word =
        paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? paragraph.size() : space + 1;
    // Leading and repeated spaces give empty words, which are dropped, so a run of spaces becomes
    // one.
    if (word.empty()) continue;
    if (!line.empty()) {
      if (measure(line + " " + word) <= width) {
        line += " " + word;
        continue;
      }
      lines.push_back(line);
      line.clear();
    }
    while (measure(word) > width) {
      const std::size_t head = fittingHead(word, width, measure);
      // A lone character wider than the line comes back as the whole word; stopping here keeps it
      // as the last piece instead of cutting it to nothing.
      if (head >= word.size()) break;
      lines.push_back(word.substr(0, head));
      word.erase(0, head);
    }
    // The last piece of a cut word stays open, so the next word may still join it.
    line = word;
  }
  // Pushed even when empty, which is how an empty paragraph keeps its blank line.
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> wrapLines(const std::string& text, int width,
                                   const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // The test includes the end itself, so "a\n" gives "a" and an empty line, and an empty text
  // gives one empty line.
  while (at <= text.size()) {
    const std::size_t end = text.find('\n', at);
    wrapParagraph(text.substr(at, end == std::string::npos ? std::string::npos : end - at), width,
                  measure, lines);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}
