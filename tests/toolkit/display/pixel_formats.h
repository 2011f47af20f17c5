// SPDX-License-Identifier: GPL-3.0-or-later
// The display formats that drawing tests run in, named so that each instance says which it is.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "toolkit/core/value_types.h"

namespace pixeltest {

struct Format {
  const char* name;
  VX_PixelFormat format;
};

inline void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

inline const Format kFormats[] = {{"Indexed8", VX_PixelFormat::indexed8()},
                                  {"Rgb555", VX_PixelFormat::rgb555()},
                                  {"Rgb565", VX_PixelFormat::rgb565()},
                                  {"Bgr24", VX_PixelFormat::bgr24()},
                                  {"Xrgb32", VX_PixelFormat::xrgb32()}};

inline std::string formatName(const testing::TestParamInfo<Format>& info) {
  return info.param.name;
}

}  // namespace pixeltest
