// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sheets of the pictures for a person to look at; none of them goes into the game's data.

#include <string>
#include <vector>

#include "tools/archive/picture_io.h"

namespace mealgrid::assets {

// Every picture on one sheet, over a light and a dark ground, for a person to look at.
// Also writes NAME-foods.png (the food sheet) and NAME-screens.png (the mock screens) beside it.
bool writeContactSheet(const std::vector<archive::Picture>& pictures, const std::string& pngPath);
// Only the sheet: every picture that is not empty, with its id.
bool writePictureSheet(const std::vector<archive::Picture>& pictures, const std::string& pngPath);
// Nine 640 x 480 scenes laid out as the game places the pictures: the play screen alone and under
// the menu, options, help, records, name entry, quit question, no-more-moves and about dialogs.
bool writeMockScreens(const std::vector<archive::Picture>& pictures, const std::string& pngPath);
bool writeFoodSheet(const std::vector<archive::Picture>& pictures, const std::string& pngPath);

}  // namespace mealgrid::assets
