// SPDX-License-Identifier: GPL-3.0-or-later
// The window icon, read from the PNG picture beside the data.
#pragma once

#include <string>
#include <vector>

struct CIconPixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // width * height * 4 bytes, red first
};

// The picture's pixels; empty when the file is missing or not a PNG picture.
CIconPixels loadIconPixels(const std::string& path);
