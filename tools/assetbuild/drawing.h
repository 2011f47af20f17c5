// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces the builder draws by code rather than from SVG files: buttons, the dialog frame,
// controls, board, overlays, the help animations and font strips, all in one palette.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/assetbuild/config.h"
#include "tools/assetbuild/raster.h"
#include "tools/assetbuild/text.h"

namespace mealgrid::assets {

// The warm kitchen palette shared by every drawn piece.
constexpr std::uint32_t kOutline = 0x3a2212;
constexpr std::uint32_t kCream = 0xf7ecd2;
constexpr std::uint32_t kWood = 0x9a6233;
constexpr std::uint32_t kWoodDark = 0x6e4220;
constexpr std::uint32_t kWoodLight = 0xc08850;
constexpr std::uint32_t kCloth1 = 0x2c4a60;
constexpr std::uint32_t kCloth2 = 0x223a4c;
constexpr std::uint32_t kGold = 0xffc233;

struct ButtonColours {
  std::uint32_t top, bottom, shade;
};

// The colours of a button named in the picture list; false for a name it does not know.
bool buttonColours(const std::string& name, ButtonColours& c);

enum class ButtonLook { Normal, Hover, Disabled };

// The pieces with words leave `overflow` set (and the text out) when their words do not fit,
// even at the smallest size (see drawTextBox).
// A bulb button puts the hint's light bulb left of its label.
Picture drawButton(int w, int h, const ButtonColours& base, ButtonLook look,
                   const std::string& label, const TextStyle& text, const TextStyle& offText,
                   bool bulb, TextOverflow* overflow = nullptr);
// A key of the name entry's letter grid: a button's body, plain (the game writes the letter on
// it) or with the sign of the erase or the space key in the button text's colours.
enum class KeySymbol { None, Erase, Space };
Picture drawKeyCap(int w, int h, const ButtonColours& base, ButtonLook look, KeySymbol symbol,
                   const TextStyle& text);
// Fills out[0] to out[8]: the four corners, the top, right, bottom and left edges, the card.
void drawDialogFrame(std::vector<Picture>& out);
Picture drawCheckBox(bool checked, bool hover);
Picture drawSliderTrack(bool filled);
Picture drawKnob(bool hover);
Picture drawScoreBox();
Picture drawProgressBar();
Picture drawBoard();
// The frame behind the level and moves numbers, with their two captions on its left.
Picture drawLevelFrame(const TextStyle& caption, const std::string& level, const std::string& moves,
                       TextOverflow* overflow = nullptr);
Picture drawNameField();
// A caption on the panel's dark slate, centred (the mode's name under the mascot).
Picture drawSlateCaption(int w, int h, const TextStyle& style, const std::string& text,
                         TextOverflow* overflow = nullptr);
Picture drawBanner(const TextStyle& style, const std::string& text,
                   TextOverflow* overflow = nullptr);
Picture drawHover(int frame);
Picture drawSelection();
Picture drawHint(int frame);

// What the picture list has read before anything is drawn: the faces, the text styles and the
// food pictures, which the help animations draw too.
struct Sources {
  std::string dir;
  std::map<std::string, std::unique_ptr<Font>> fonts;
  std::map<std::string, TextStyle> styles;
  std::map<int, std::string> foods;  // id -> svg file
};

// Draws food `id` into the square (x, y, size); false when the list names no such food or its
// file cannot be read.
bool renderFood(const Sources& src, int id, Canvas& c, double x, double y, double size);
// The game's name over a strip of cloth with five foods, for the top of the main menu; the
// style's fill is the top of the letters' gradient and its rim the outline's half width.
Picture drawTitle(const Sources& src, const TextStyle& style, const std::string& word, int w, int h,
                  TextOverflow* overflow = nullptr);
Picture drawHelpSwap(const Sources& src, int frame);
Picture drawHelpEat(const Sources& src, int frame);
// Draws the font strip a "strip" statement describes; false with `error` for a malformed one.
bool drawFontStrip(const Statement& s, const Sources& src, Picture& out, std::string& error);

}  // namespace mealgrid::assets
