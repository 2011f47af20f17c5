// The game's pictures and fonts: the archive read into the image table, every image turned into
// a bitmap, the mascot cut into its animation, and the three fonts cut from their strips.
#pragma once

#include "shell/startup.h"

#include <string>

// The archive, its images, their bitmaps and the mascot animation. An archive that cannot be
// opened, is not an archive or lacks a picture the screens need loads nothing: false, with a
// sentence for the player in *why.
bool loadPictures(CShellObjects& o, std::string* why = nullptr);
// The three fonts from their strips; a font whose strip is missing stays none.
void makeFonts(CShellObjects& o);
