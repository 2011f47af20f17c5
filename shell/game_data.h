// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pictures and fonts: the archive read into the image table, every image turned into
// a bitmap, the mascot cut into its animation, and the three fonts cut from their strips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/startup.h"

#include <string>

class VX_ImageTable;

// The archive, its images with the current language's overlay laid over them, their bitmaps
// and the mascot animation. An archive that cannot be opened, is not an archive or lacks a
// picture the screens need loads nothing: false, with a sentence for the player in *why.
// Without a usable overlay the game is in English, which one line on standard error says.
[[nodiscard]] bool loadPictures(CShellObjects& o, std::string* why = nullptr);

enum class COverlayResult { Applied, Missing, Damaged };
// Lays the overlay archive at `path` over the loaded table: each picture it holds replaces the
// table's picture of the same id, every other entry stays. All or nothing: an overlay whose
// every picture does not read as a static image of the size of the one it replaces is damaged
// and changes nothing.
[[nodiscard]] COverlayResult applyOverlay(VX_ImageTable& table, const std::string& path);
// The same for an overlay's bytes in memory.
[[nodiscard]] COverlayResult applyOverlay(VX_ImageTable& table,
                                          const std::vector<std::uint8_t>& bytes);
// The three fonts from their strips; a font whose strip is missing stays none.
void makeFonts(CShellObjects& o);
