// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names the game's code gives pictures: the list's "name ID NAME [ID NAME ...]" lines,
// written out as the header of picture ids the game is built with.

#include <string>
#include <utility>
#include <vector>

#include "tools/assetbuild/config.h"

namespace mealgrid::assets {

using PictureName = std::pair<int, std::string>;

// The names of the statements' "name" lines, by ascending id. False, with the line in `error`,
// for an id outside the archive, a name that is not a C++ identifier starting with a capital
// letter, or an id or a name given twice.
bool readPictureNames(const std::vector<Statement>& statements, const std::string& listPath,
                      std::vector<PictureName>& out, std::string& error);
// The header: `enum class CPicture : int` with None = -1 and one value per name.
std::string pictureIdsHeader(const std::vector<PictureName>& names);

}  // namespace mealgrid::assets
