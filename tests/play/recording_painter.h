// SPDX-License-Identifier: GPL-3.0-or-later
// A painter that records what the board's view draws, with the sizes the real pictures have.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "play/board_painter.h"

namespace playtest {

// Turns each drawing call into a DrawCall appended to one list, which tests then search by kind,
// place or label instead of reading pixels. One record serves all kinds, so what a field means
// depends on kind, and fields a call has no use for are filled with neutral values. Picture sizes
// come from a table filled at construction, because no pictures are loaded.
struct DrawCall {
  enum Kind { Image, Part, Square, Label, Text, Tint } kind;
  int image = -1;
  int x = 0, y = 0;
  int width = 0, height = 0;
  std::uint32_t colour = 0;
  // For a Text call this holds the opacity.
  float intensity = 0;
  std::string text;
  float scale = 0;
  int palette = 0;
};

class RecordingPainter : public CBoardPainter {
 public:
  RecordingPainter() {
    // Both ends are included, so 21 pictures get the size of one 54 by 54 cell.
    for (int image = 119; image <= 139; ++image) sizes[image] = {54, 54};
    sizes[90] = {200, 60};
    sizes[91] = {240, 80};
    sizes[112] = {432, 16};
    sizes[118] = {470, 480};
    sizes[150] = {100, 56};
  }
  // The calls keep the pictures' numbers, as the tests' tables name them.
  void drawImage(CPicture image, int x, int y) override {
    calls.push_back({DrawCall::Image, static_cast<int>(image), x, y, 0, 0, 0, 0, {}});
  }
  void drawImagePart(CPicture image, int x, int y, int srcX, int srcY, int width,
                     int height) override {
    // The source corner is not kept in the record, so it is checked here; a part starting
    // elsewhere fails the test but is still recorded.
    EXPECT_EQ(srcX, 0);
    EXPECT_EQ(srcY, 0);
    calls.push_back({DrawCall::Part, static_cast<int>(image), x, y, width, height, 0, 0, {}});
  }
  void blendSquare(int x, int y, int side, std::uint32_t colour, float intensity) override {
    calls.push_back({DrawCall::Square, -1, x, y, side, side, colour, intensity, {}});
  }
  void drawLabelText(CBoardLabel label, const char* text) override {
    // The label's number goes into image, where label() looks for it; the position stays 0.
    calls.push_back({DrawCall::Label, static_cast<int>(label), 0, 0, 0, 0, 0, 0, text});
  }
  void drawText(const char* text, int x, int y, float scale, float opacity, int palette) override {
    calls.push_back({DrawCall::Text, -1, x, y, 0, 0, 0, opacity, text, scale, palette});
  }
  void tintRect(int x, int y, int width, int height, std::uint32_t colour,
                float intensity) override {
    calls.push_back({DrawCall::Tint, -1, x, y, width, height, colour, intensity, {}});
  }
  // The texts drawn, in drawing order.
  std::vector<DrawCall> texts() const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
      if (c.kind == DrawCall::Text) out.push_back(c);
    return out;
  }
  bool imageSize(CPicture image, int& width, int& height) const override {
    auto it = sizes.find(static_cast<int>(image));
    // An unlisted picture reports false and leaves width and height as they were.
    if (it == sizes.end()) return false;
    width = it->second.first;
    height = it->second.second;
    return true;
  }
  // Images drawn with their top-left corner at (x, y), in drawing order.
  std::vector<int> imagesAt(int x, int y) const {
    std::vector<int> out;
    for (const DrawCall& c : calls)
      if (c.kind == DrawCall::Image && c.x == x && c.y == y) out.push_back(c.image);
    return out;
  }
  // The default -2 means whichever image; -1 would not do, as Square, Text and Tint calls carry it
  // as their image.
  int count(DrawCall::Kind kind, int image = -2) const {
    int n = 0;
    for (const DrawCall& c : calls) n += c.kind == kind && (image == -2 || c.image == image);
    return n;
  }
  // The text the label was last drawn with.
  std::string label(CBoardLabel which) const {
    // Stays empty if the label was not drawn, which looks the same as a label drawn with an empty
    // text.
    std::string text;
    for (const DrawCall& c : calls)
      if (c.kind == DrawCall::Label && c.image == static_cast<int>(which)) text = c.text;
    return text;
  }

  // Grows until the test clears it, so clear it before a frame that is to be examined alone.
  std::vector<DrawCall> calls;
  std::map<int, std::pair<int, int>> sizes;
};

}  // namespace playtest
