// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>

#include "toolkit/sound/log_p.h"

// Writes the text to standard error as one line after "sound: ".
void logSoundProblem(const std::string& text) { std::fprintf(stderr, "sound: %s\n", text.c_str()); }
