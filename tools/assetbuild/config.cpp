// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace mealgrid::assets {

// Turns the picture list into statements: each line is split into words, and lines between
// "picture" and "end" are gathered in that picture's body. Errors stop the reading and carry the
// path, mostly with a line number. Colour words are converted separately by parseColour.
std::vector<std::string> splitWords(const std::string& line, bool& ok, std::vector<bool>* quoted) {
  std::vector<std::string> words;
  ok = true;
  if (quoted) quoted->clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      // A '#' before a hex digit begins a colour word such as #ff8000, so a comment starting with
      // such a character needs a blank after the '#'. Inside a word, '#' is ordinary text.
      ++i;
    } else if (c == '#' &&
               (i + 1 >= line.size() || !std::isxdigit(static_cast<unsigned char>(line[i + 1])))) {
      break;
    } else if (c == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        ok = false;
        return words;
      }
      // Empty quotes still give a word, and there is no escape for a quote inside the text.
      words.push_back(line.substr(i + 1, end - i - 1));
      if (quoted) quoted->push_back(true);
      i = end + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      words.push_back(line.substr(i, end - i));
      if (quoted) quoted->push_back(false);
      i = end;
    }
  }
  return words;
}

bool readStatements(const std::string& path, std::vector<Statement>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::string text;
  int number = 0;
  Statement* block = nullptr;
  while (std::getline(in, text)) {
    ++number;
    bool ok = true;
    Statement s;
    s.line = number;
    s.words = splitWords(text, ok, &s.quoted);
    if (!ok) {
      error = path + ":" + std::to_string(number) + ": unterminated quote";
      return false;
    }
    if (s.words.empty()) continue;
    if (s.words[0] == "end") {
      if (!block) {
        error = path + ":" + std::to_string(number) + ": end without picture";
        return false;
      }
      block = nullptr;
      continue;
    }
    if (block) {
      // Blocks don't nest: a "picture" line in here is just another body line.
      block->body.push_back(std::move(s));
      continue;
    }
    out.push_back(std::move(s));
    // This pointer into out stays valid because out doesn't grow while a block is open. The words
    // are read from out.back() since s has been moved from.
    if (out.back().words[0] == "picture") block = &out.back();
  }
  if (block) {
    error = path + ":" + std::to_string(block->line) + ": picture without end";
    return false;
  }
  return true;
}

bool parseColour(const std::string& word, unsigned& rgb) {
  if (word.size() != 7 || word[0] != '#') return false;
  char* end = nullptr;
  rgb = unsigned(std::strtoul(word.c_str() + 1, &end, 16));
  // Parsing must reach the end of the word, so "#12345g" fails, though rgb has already been
  // overwritten.
  return end && *end == 0;
}

}  // namespace mealgrid::assets
