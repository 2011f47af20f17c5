// SPDX-License-Identifier: GPL-3.0-or-later
// The picture list's faces found by family and style, and refused when only another face is
// installed.
#include "tools/assetbuild/faces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using mealgrid::assets::findFace;

TEST(Faces, AreFoundByFamilyAndStyleAndNeverReplacedByANeighbour) {
  const struct {
    const char* pattern;
    const char* file;  // the file's name, "" for none
  } cases[] = {
      {"Comic Neue:style=Bold", "ComicNeue-Bold.otf"},
      {"comic neue:style=bold", "ComicNeue-Bold.otf"},  // names compare as fontconfig does
      {"DejaVu Sans:style=Bold", "DejaVuSans-Bold.ttf"},
      {"DejaVu Sans:style=Oblique", "DejaVuSans-Oblique.ttf"},
      {"DejaVu Sans:style=Shadowed Wide", ""},  // the family without the style
      {"No Such Family:style=Bold", ""},        // fontconfig would offer another family
      {":style=Bold", ""},                      // no family at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string error;
    const std::string file = findFace(c.pattern, error);
    EXPECT_EQ(std::filesystem::path(file).filename().string(), c.file);
    EXPECT_EQ(error.empty(), *c.file != 0) << error;
  }
}

}  // namespace
