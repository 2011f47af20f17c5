// The game's pictures and fonts: the archive read into the image table, every image turned into
// a bitmap, the mascot cut into its animation, and the three fonts cut from their strips.
#pragma once

#include "shell/startup.h"

// The archive, its images, their bitmaps and the mascot animation; false when the archive
// cannot be opened.
bool loadPictures(CShellObjects& o);
// The three fonts from their strips; a font whose strip is missing stays none.
void makeFonts(CShellObjects& o);
