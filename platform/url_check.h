// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// Web and mail addresses only: anything else (a file, a program, text starting with '-' that the
// opener would take as an option, control characters) is not handed to the desktop's opener.
bool isOpenableUrl(const std::string& url);

}  // namespace platform
