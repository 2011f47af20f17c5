// SPDX-License-Identifier: GPL-3.0-or-later
// Problems with sound files and devices go to standard error, once each where they happen;
// the game goes on without the sound.
#pragma once

#include <string>

void logSoundProblem(const std::string& text);
