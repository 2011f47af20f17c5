// SPDX-License-Identifier: GPL-3.0-or-later
// The lines a notice's text is broken into to fit its box.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The text as lines no wider than width, as measure counts them. A '\n' ends a paragraph;
// words go on to the next line where they do not fit; a word wider than a line of its own (a
// path, an address) is cut after the last '/' that fits, else after the last character that
// fits, never inside a UTF-8 character. Every line keeps at least one character.
std::vector<std::string> wrapLines(const std::string& text, int width,
                                   const std::function<int(const std::string&)>& measure);
