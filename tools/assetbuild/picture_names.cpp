// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/picture_names.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "tools/assetbuild/pictures.h"

namespace mealgrid::assets {

namespace {

// Turns the "name" statements of the picture list into id and name pairs sorted by id, and such
// pairs into the text of a header. The reader stops at the first bad pair and reports the list's
// path and line; by then `out` may already hold earlier pairs, so it counts only on true. The
// header writer checks nothing itself and keeps the order it is given, so both the order and the
// validity of the enumerators come from the reader.
bool isName(const std::string& word) {
  if (word.empty() || !std::isupper(static_cast<unsigned char>(word[0]))) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool readPictureNames(const std::vector<Statement>& statements, const std::string& listPath,
                      std::vector<PictureName>& out, std::string& error) {
  out.clear();
  std::set<int> ids;
  std::set<std::string> names;
  for (const Statement& s : statements) {
    if (s.words[0] != "name") continue;
    auto fail = [&](const std::string& what) {
      error = listPath + ":" + std::to_string(s.line) + ": " + what;
      return false;
    };
    // Word 0 is "name", so whole pairs make an odd count: "name 3 Apple" has 3 words, "name 3
    // Apple 4" has 4 and is refused.
    if (s.words.size() < 3 || s.words.size() % 2 == 0) return fail("name needs ID NAME pairs");
    for (std::size_t k = 1; k + 1 < s.words.size(); k += 2) {
      char* end = nullptr;
      const long id = std::strtol(s.words[k].c_str(), &end, 10);
      // A word such as "12x" leaves `end` on the x. An empty word would read as 0, so it is tested
      // by itself. The range is tested on the long, before it is narrowed to int.
      if (!end || *end != 0 || s.words[k].empty() || id < 0 || id >= kPictureCount)
        return fail("no picture id " + s.words[k]);
      const std::string& name = s.words[k + 1];
      if (!isName(name)) return fail("\"" + name + "\" is not a name (A-Z, then letters, digits)");
      // The header already has a None enumerator, and a second one would not compile.
      if (name == "None") return fail("None stands for no picture");
      // The sets span all statements, so a repeat is found even on another line.
      if (!ids.insert(int(id)).second) return fail("id " + s.words[k] + " is named twice");
      if (!names.insert(name).second) return fail("the name " + name + " is given twice");
      out.emplace_back(int(id), name);
    }
  }
  std::sort(out.begin(), out.end());
  return true;
}

std::string pictureIdsHeader(const std::vector<PictureName>& names) {
  std::string text =
      "// The pictures of res/images.dat by name. Written by the data builder from the \"name\"\n"
      "// lines of assets/pictures.txt; change the names there.\n"
      "#pragma once\n\n"
      "enum class CPicture : int {\n"
      "  None = -1,\n";
  for (const auto& [id, name] : names) text += "  " + name + " = " + std::to_string(id) + ",\n";
  text += "};\n";
  return text;
}

}  // namespace mealgrid::assets
