// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture list in assets/pictures.txt: one statement a line, words split at blanks, "quoted
// text" kept whole, '#' starting a comment outside quotes.

#include <map>
#include <string>
#include <vector>

namespace mealgrid::assets {

struct Statement {
  int line = 0;
  std::vector<std::string> words;
  std::vector<bool> quoted;     // per word: it was "quoted text", a text a player reads
  std::vector<Statement> body;  // the lines between a "picture" statement and its "end"
};

// Returns false and sets `error` for an unreadable file or an unterminated block or quote.
bool readStatements(const std::string& path, std::vector<Statement>& out, std::string& error);
// `quoted`, when given, gets one flag per word: whether it was written in quotes.
std::vector<std::string> splitWords(const std::string& line, bool& ok,
                                    std::vector<bool>* quoted = nullptr);
// "#rrggbb" to 0x00RRGGBB; false when the word is not a colour.
bool parseColour(const std::string& word, unsigned& rgb);

}  // namespace mealgrid::assets
