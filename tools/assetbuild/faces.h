// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The typefaces the picture list names by family and style, found through fontconfig, so that
// the list holds no path of one system's layout.

#include <map>
#include <string>

namespace mealgrid::assets {

// Font files chosen by the builder's caller, by the picture list's face name ("display"); a
// face named here is not looked up.
using FaceFiles = std::map<std::string, std::string>;

// The file of the installed face that fontconfig matches to a pattern such as
// "Comic Neue:style=Bold". Empty, with `error` set, when the pattern is malformed or no
// installed face has that family and style (fontconfig's nearest other face is not taken: the
// pictures would change without a word).
std::string findFace(const std::string& pattern, std::string& error);

}  // namespace mealgrid::assets
