// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures, fonts and window the play screen and the dialogs draw with. Start-up fills the
// record once every picture is a bitmap; tests fill it with small pictures of their own.
#pragma once

#include "ui/picture_ids.h"

class VX_Animation;
class VX_BitmapFont;
class VX_BitmapTable;
class VX_StaticBitmap;
class VX_Window;

// The game's fonts by what they write, in the order start-up makes them.
enum class CFontRole : int {
  Text = 0,   // light letters: the panel's labels, the records, the name field
  Score = 1,  // the score
  Field = 2,  // dark letters for a text field on a light ground
};
inline constexpr int kFontRoles = 3;
// The strip each font is cut from, by role.
inline constexpr CPicture kFontStrips[kFontRoles] = {CPicture::TextFont, CPicture::ScoreFont,
                                                     CPicture::FieldFont};

struct CGameResources {
  VX_Window* window = nullptr;  // the game window every screen belongs to
  VX_BitmapTable* bitmaps = nullptr;
  VX_BitmapFont* fonts[kFontRoles] = {};  // by CFontRole
  VX_Animation* mascot = nullptr;         // four frames cut from image 151
};

// The record is borrowed; none goes back to an empty one.
void setGameResources(const CGameResources* resources);
const CGameResources& gameResources();

// The game window every screen belongs to; an empty window before start-up has made one.
VX_Window& gameWindow();

// The font of a role; none before start-up has made it.
VX_BitmapFont* gameFont(CFontRole role);

// The bitmap of a picture; none for None, a number outside the table or an entry without a
// picture. The numbered forms serve the code that still names pictures by number.
VX_StaticBitmap* gameBitmap(CPicture picture);
VX_StaticBitmap* gameBitmap(int index);
// The size of a picture's bitmap; 0 x 0 (and false) without one.
bool gameBitmapSize(CPicture picture, int& width, int& height);
bool gameBitmapSize(int index, int& width, int& height);
