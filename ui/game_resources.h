// The pictures, fonts and window the play screen and the dialogs draw with. Start-up fills the
// record once every picture is a bitmap; tests fill it with small pictures of their own.
#pragma once

class VX_Animation;
class VX_BitmapFont;
class VX_BitmapTable;
class VX_StaticBitmap;
class VX_Window;

// Fonts in the order start-up makes them.
enum CGameFont : int {
  kFontOfImage113 = 0,  // the panel labels and the first font of edit boxes
  kFontOfImage115 = 1,  // the score
  kFontOfImage114 = 2,  // the third font of edit boxes
};

struct CGameResources {
  VX_Window* window = nullptr;  // the game window every screen belongs to
  VX_BitmapTable* bitmaps = nullptr;
  VX_BitmapFont* fonts[3] = {};
  VX_Animation* mascot = nullptr;  // four frames cut from image 151
};

// The record is borrowed; none goes back to an empty one.
void setGameResources(const CGameResources* resources);
const CGameResources& gameResources();

// The game window every screen belongs to; an empty window before start-up has made one.
VX_Window& gameWindow();

// Bitmap `index` of the table; none for -1, an index outside the table or an entry without
// a picture.
VX_StaticBitmap* gameBitmap(int index);
// The size of bitmap `index`; 0 x 0 (and false) without one.
bool gameBitmapSize(int index, int& width, int& height);
