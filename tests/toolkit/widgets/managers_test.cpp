// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/managers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/widgets/fake_services.h"
#include "tests/toolkit/widgets/make_component.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/manager_p.h"

namespace widgets_test {
namespace {

// Checks how container widgets lay out, hit-test, release and draw their children, against a fake
// screen. Tests build small trees with make(), whose pointers own the handles, and read positions
// through posOf() or a container's body through manager(), which casts unchecked and so must be
// given a container. Drawing tests give the root a layer, convert its colours if it has any, call
// draw() and compare the lines FakeServices recorded. FakeServices is set up ahead of the widgets
// so that it is destroyed after them.
VX_ManagerI* manager(const std::unique_ptr<VX_Component>& c) {
  return static_cast<VX_ManagerI*>(body(c.get()));
}

struct Pos {
  int x, y;
  bool operator==(const Pos&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pos& p) { return os << p.x << "," << p.y; }

// These keys read back as absolute positions: a child in a row at 10,20 with margins of 5 gives
// 15,25.
Pos posOf(const VX_Component& c) { return {valueOf(c, VXR_X), valueOf(c, VXR_Y)}; }

struct RowCase {
  const char* name;
  int vAlign;
  Pos first, second;
};

// The first child starts at 10 + 5 = 15 and the second at 15 + 30 + 4 = 49. The row sizes itself
// to 5 + 30 + 4 + 40 + 5 = 84 by 5 + 20 + 5 = 30, the taller child setting the height.
TEST(RowColumnTest, RowWithMarginsSpacingAndAlignment) {
  FakeServices services;
  // Bottom alignment leaves the margin out: the row ends at 20 + 30 = 50, so the children start at
  // 50 - 10 = 40 and 50 - 20 = 30.
  const RowCase cases[] = {
      {"top", VX_ALIGN_TOP, {15, 25}, {49, 25}},
      {"centre moves the shorter child down by (30 - 10 - 10) / 2",
       VX_ALIGN_MIDDLE,
       {15, 30},
       {49, 25}},
      {"bottom puts far edges on the outer edge", VX_ALIGN_BOTTOM, {15, 40}, {49, 30}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto row = make(VX_TYPE_ROW_COLUMN, nullptr, VXR_X, 10, VXR_Y, 20, VXR_MARGIN_X, 5,
                    VXR_MARGIN_Y, 5, VXR_SPACING, 4, VXR_V_ALIGN, c.vAlign);
    auto a = make(VX_TYPE_LABEL, row.get(), VXR_WIDTH, 30, VXR_HEIGHT, 10);
    auto b = make(VX_TYPE_LABEL, row.get(), VXR_WIDTH, 40, VXR_HEIGHT, 20);
    EXPECT_EQ(posOf(*a), c.first);
    EXPECT_EQ(posOf(*b), c.second);
    EXPECT_EQ(valueOf(*row, VXR_WIDTH), 84);
    EXPECT_EQ(valueOf(*row, VXR_HEIGHT), 30);
  }
}

struct ColumnCase {
  const char* name;
  int hAlign;
  std::vector<int> xs;
};

TEST(RowColumnTest, ColumnOfThree) {
  FakeServices services;
  // The widest child makes the column 40 wide, so the child of 20 moves by (40 - 20) / 2 = 10 when
  // centred and by 20 when right aligned.
  const ColumnCase cases[] = {
      {"left", VX_ALIGN_LEFT, {0, 0, 0}},
      {"centre", VX_ALIGN_CENTER, {10, 0, 5}},
      {"right", VX_ALIGN_RIGHT, {20, 0, 10}},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto column = make(VX_TYPE_ROW_COLUMN, nullptr, VXR_ORIENTATION, VX_VERTICAL, VXR_H_ALIGN,
                       c.hAlign, VXR_WIDTH, 500, VXR_HEIGHT, 500);
    std::unique_ptr<VX_Component> kids[3];
    const int widths[3] = {20, 40, 30};
    for (int i = 0; i < 3; ++i)
      kids[i] = make(VX_TYPE_LABEL, column.get(), VXR_WIDTH, widths[i], VXR_HEIGHT, 24);
    EXPECT_EQ(valueOf(*column, VXR_HEIGHT), 72) << "sizes from creation hold only until a child";
    EXPECT_EQ(valueOf(*column, VXR_WIDTH), 40);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(posOf(*kids[i]), (Pos{c.xs[i], 24 * i})) << i;
    }
  }
}

// Layout happens when a child is added, so a new spacing or a removal shows in the positions only
// at the next addition. The steps build on each other and cannot be reordered.
TEST(RowColumnTest, LaysOutOnlyWhenAChildIsAdded) {
  FakeServices services;
  auto row = make(VX_TYPE_ROW_COLUMN, nullptr);
  auto a = make(VX_TYPE_LABEL, row.get(), VXR_WIDTH, 30, VXR_HEIGHT, 10);
  auto b = make(VX_TYPE_LABEL, row.get(), VXR_WIDTH, 30, VXR_HEIGHT, 10);
  row->setValue(VXR_SPACING, 10);
  EXPECT_EQ(posOf(*b), (Pos{30, 0}));
  static_cast<VX_Manager*>(row.get())->removeChild(a.get());
  EXPECT_EQ(posOf(*b), (Pos{30, 0})) << "removing does not lay out";
  // Adding c lays out the remaining children with the new spacing: b at 0, c at 30 + 10 = 40.
  auto c = make(VX_TYPE_LABEL, row.get(), VXR_WIDTH, 5, VXR_HEIGHT, 5);
  EXPECT_EQ(posOf(*b), (Pos{0, 0}));
  EXPECT_EQ(posOf(*c), (Pos{40, 0}));
  a->setValue(VXR_STACK_ORDER, 3);
  EXPECT_EQ(posOf(*b), (Pos{0, 0})) << "a removed component's key 3 touches no former parent";

  // b moves behind c, so c starts at 0 and b at 5 + 10 = 15.
  b->setValue(VXR_STACK_ORDER, 1);
  EXPECT_EQ(posOf(*c), (Pos{0, 0})) << "key 3 re-adds the child at the end and lays out";
  EXPECT_EQ(posOf(*b), (Pos{15, 0}));
}

// The replacement takes the old child's slot but no layout runs, so loose keeps its x of 300
// although it is now first in the row.
TEST(RowColumnTest, ReplaceChildKeepsThePlaceAndLayout) {
  FakeServices services;
  auto row = make(VX_TYPE_ROW_COLUMN, nullptr);
  auto a = make(VX_TYPE_LABEL, row.get(), VXR_WIDTH, 30, VXR_HEIGHT, 10);
  auto b = make(VX_TYPE_LABEL, row.get(), VXR_WIDTH, 30, VXR_HEIGHT, 10);
  auto loose = make(VX_TYPE_LABEL, nullptr, VXR_X, 300, VXR_WIDTH, 10, VXR_HEIGHT, 10);
  static_cast<VX_Manager*>(row.get())->replaceChild(a.get(), loose.get());
  EXPECT_EQ(manager(row)->children.front(), body(loose.get()));
  EXPECT_EQ(posOf(*loose), (Pos{300, 0}));
  // a has already left the row, so destroying it changes nothing there. Destroying loose must
  // remove its entry, which leaves b alone.
  a.reset();
  loose.reset();  // must leave no dangling entry behind
  EXPECT_EQ(manager(row)->children.size(), 1u);
}

// The label inside the board gets depth 2 when added, one below the board's 1. setDepth(5) gives
// the row's direct children 5 + 1 = 6, but the board does not hand its new depth on.
TEST(ManagerTest, DepthPassesDownExceptThroughABoard) {
  FakeServices services;
  auto row = make(VX_TYPE_ROW_COLUMN, nullptr);
  auto board = make(VX_TYPE_BBOARD, row.get());
  auto inRow = make(VX_TYPE_LABEL, row.get());
  auto inBoard = make(VX_TYPE_LABEL, board.get());
  body(row.get())->setDepth(5);
  EXPECT_EQ(body(board.get())->depth, 6);
  EXPECT_EQ(body(inRow.get())->depth, 6);
  EXPECT_EQ(body(inBoard.get())->depth, 2)
      << "a board's children keep the depth they were added with";
}

TEST(ManagerTest, RemoveChildDetachesFromTheScreen) {
  FakeServices services;
  auto board = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 100, VXR_HEIGHT, 100);
  auto label = make(VX_TYPE_LABEL, board.get(), VXR_REL_X, 10, VXR_WIDTH, 10, VXR_HEIGHT, 10);
  auto stranger = make(VX_TYPE_LABEL, nullptr);
  services.attach(*board);
  auto* m = static_cast<VX_Manager*>(board.get());
  m->removeChild(stranger.get());
  EXPECT_TRUE(services.forgotten.empty());
  m->removeChild(label.get());
  EXPECT_EQ(body(label.get())->parent, nullptr);
  EXPECT_EQ(body(label.get())->screen, nullptr);
  EXPECT_EQ(body(label.get())->depth, 0);
  EXPECT_EQ(valueOf(*label, VXR_X), 10) << "keeps its position";
  EXPECT_EQ(services.forgotten, std::vector<VX_ScreenComponentI*>{body(label.get())});
  // The point lies in the label's old area, x 10 to 19 and y 0 to 9. With no child there the
  // answer is null, not the board itself.
  EXPECT_EQ(manager(board)->childAt(12, 2), nullptr);
}

// There is no removeChild call here: addChild itself takes the label out of its former parent, so
// it is not in two child lists at once.
TEST(ManagerTest, AddingToAnotherManagerMovesTheChild) {
  FakeServices services;
  auto first = make(VX_TYPE_BBOARD, nullptr);
  auto second = make(VX_TYPE_BBOARD, nullptr);
  auto label = make(VX_TYPE_LABEL, first.get());
  static_cast<VX_Manager*>(second.get())->addChild(label.get());
  EXPECT_TRUE(manager(first)->children.empty());
  EXPECT_EQ(body(label.get())->parent, manager(second));
  EXPECT_EQ(body(label.get())->rootBody(), body(second.get()));
}

// A second child pushes the first one out instead of being refused. The first handle stays valid
// because the test owns it.
TEST(ManagerTest, SingleChildManagersHoldOne) {
  FakeServices services;
  for (int type : {VX_TYPE_FRAME, VX_TYPE_CLIP_WINDOW, VX_TYPE_ADJUSTMENT_LAYER}) {
    SCOPED_TRACE(type);
    auto single = make(type, nullptr, VXR_WIDTH, 100, VXR_HEIGHT, 100);
    auto a = make(VX_TYPE_LABEL, single.get(), VXR_WIDTH, 10, VXR_HEIGHT, 10);
    auto b = make(VX_TYPE_LABEL, single.get(), VXR_WIDTH, 10, VXR_HEIGHT, 10);
    EXPECT_EQ(manager(single)->children.size(), 1u);
    EXPECT_EQ(manager(single)->childAt(5, 5), body(b.get()));
    EXPECT_FALSE(manager(single)->hasChild(body(a.get())));
    // The container is destroyed ahead of its children here, the reverse of the usual order. b is
    // still its child at this point and must not keep a pointer to it.
    single.reset();
    EXPECT_EQ(body(a.get())->parent, nullptr) << "the forgotten child points nowhere";
    EXPECT_EQ(body(b.get())->parent, nullptr);
  }
}

class ManagerDrawTest : public ::testing::Test {
 protected:
  FakeServices services;
  FakeBitmap opaque{64, 32};
  FakeBitmap keyed{64, 32, true};
  // Colours are handed over by address. Once converted, this one appears in the recorded fills as
  // ffff0000.
  const std::uint32_t red = 0xFF0000;
};

struct BackgroundCase {
  const char* name;
  int type;
  enum { None, Opaque, Keyed } bitmap;
  bool tiled, sourceRect, colour;
  std::vector<std::string> drawn;
};

// The widget is 100 by 50 at 10,20, so a fill ends at 110,70, far edges excluded. The bitmap
// offset of 3,4 moves the bitmap to 13,24, but a tiled area keeps the full 100 by 50.
TEST_F(ManagerDrawTest, Backgrounds) {
  const BackgroundCase cases[] = {
      {"nothing", VX_TYPE_BBOARD, BackgroundCase::None, false, false, false, {}},
      {"colour fills exactly the board",
       VX_TYPE_BBOARD,
       BackgroundCase::None,
       false,
       false,
       true,
       {"fill 10,20-110,70 ffff0000"}},
      {"colour fills a frame's own area too",
       VX_TYPE_FRAME,
       BackgroundCase::None,
       false,
       false,
       true,
       {"fill 10,20-110,70 ffff0000"}},
      {"opaque bitmap never fills",
       VX_TYPE_BBOARD,
       BackgroundCase::Opaque,
       false,
       false,
       true,
       {"bitmap 64x32 at 13,24 src 0,0 0x0 palette 2"}},
      {"keyed bitmap with a colour draws the bitmap only",
       VX_TYPE_ROW_COLUMN,
       BackgroundCase::Keyed,
       false,
       false,
       true,
       {"bitmap 64x32 at 13,24 src 0,0 0x0 palette 2"}},
      {"tiled without source rectangle passes zeros",
       VX_TYPE_BBOARD,
       BackgroundCase::Opaque,
       true,
       false,
       false,
       {"tiled 64x32 over 13,24 100x50 src 0,0 0x0 palette 2"}},
      {"tiled with a source rectangle passes it",
       VX_TYPE_CLIP_WINDOW,
       BackgroundCase::Opaque,
       true,
       true,
       false,
       {"tiled 64x32 over 13,24 100x50 src 4,2 8x30 palette 2"}},
  };
  for (const BackgroundCase& c : cases) {
    SCOPED_TRACE(c.name);
    services.drawn.clear();
    // From y 2 a height of 40 would end at 42 on a bitmap 32 high, so 32 - 2 = 30 is left, the
    // 8x30 of the last case.
    const std::int32_t rect[4] = {4, 2, 8, 40};  // height is cut to the bitmap
    auto m = make(c.type, nullptr, VXR_X, 10, VXR_Y, 20, VXR_WIDTH, 100, VXR_HEIGHT, 50,
                  VXR_BITMAP_X, 3, VXR_BITMAP_Y, 4, VXR_PALETTE, 2, VXR_TILED, c.tiled ? 5 : 0);
    if (c.bitmap != BackgroundCase::None)
      m->setObject(VXR_BITMAP, c.bitmap == BackgroundCase::Opaque ? &opaque : &keyed);
    // The bitmap is already set here, which gives the rectangle a size to be clamped to.
    if (c.sourceRect) m->setPointer(VXR_SOURCE_RECT, rect);
    if (c.colour) m->setColor(VXR_BACKGROUND, &red);
    body(m.get())->setLayer(services.layer(0));
    body(m.get())->realizeColors();
    body(m.get())->draw();
    EXPECT_EQ(services.drawn, c.drawn);
  }
}

// The board spans x -20 to 80 and y 400 to 500. On the 640 by 480 surface that leaves 0 to 80 by
// 400 to 480.
TEST_F(ManagerDrawTest, FillIsCutToTheSurface) {
  auto board = make(VX_TYPE_BBOARD, nullptr, VXR_X, -20, VXR_Y, 400, VXR_WIDTH, 100, VXR_HEIGHT,
                    100, VXR_BACKGROUND, &red);
  body(board.get())->setLayer(services.layer(0));
  body(board.get())->realizeColors();
  body(board.get())->draw();
  EXPECT_EQ(services.drawn, std::vector<std::string>{"fill 0,400-80,480 ffff0000"});
}

// The layer is set on the board alone, yet the labels draw into it, even the one nested in inner.
// With neither bitmap nor colour, inner adds no line of its own.
TEST_F(ManagerDrawTest, ChildrenDrawInOrderOfAdditionIntoTheBoardsLayer) {
  auto board = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 200, VXR_HEIGHT, 200);
  auto a = make(VX_TYPE_LABEL, board.get(), VXR_BITMAP, &opaque);
  auto inner = make(VX_TYPE_BBOARD, board.get(), VXR_WIDTH, 10, VXR_HEIGHT, 10);
  auto b = make(VX_TYPE_LABEL, inner.get(), VXR_REL_X, 5, VXR_BITMAP, &keyed);
  auto empty = make(VX_TYPE_LABEL, board.get(), VXR_BITMAP, &opaque, VXR_WIDTH, 0);
  body(board.get())->setLayer(services.layer(0));
  body(board.get())->draw();
  EXPECT_EQ(services.drawn, (std::vector<std::string>{
                                "bitmap 64x32 at 0,0 src 0,0 64x32 palette 0",
                                "bitmap 64x32 at 5,0 src 0,0 64x32 palette 0",
                            }))
      << "a component of width 0 draws nothing";
}

TEST_F(ManagerDrawTest, DrawIntoAnotherLayer) {
  services.surface(1);  // layer 1 has a surface of its own
  auto board = make(VX_TYPE_BBOARD, nullptr, VXR_WIDTH, 200, VXR_HEIGHT, 200, VXR_BACKGROUND, &red);
  auto label = make(VX_TYPE_LABEL, board.get(), VXR_BITMAP, &opaque);
  auto* handle = static_cast<VX_BBoard*>(board.get());
  handle->drawInto(nullptr);
  EXPECT_TRUE(services.drawn.empty()) << "no layer: nothing";
  body(board.get())->setLayer(services.layer(0));
  body(board.get())->realizeColors();
  // The recorder marks layer 1 with @1 and leaves layer 0 unmarked, so the two lines show that the
  // child followed the board into the other layer.
  handle->drawInto(services.layer(1));
  EXPECT_EQ(services.drawn, (std::vector<std::string>{
                                "fill@1 0,0-200,200 ffff0000",
                                "bitmap@1 64x32 at 0,0 src 0,0 64x32 palette 0",
                            }));
  // The label keeps the layer it was drawn into, while the board's own override is cleared again
  // after the call.
  EXPECT_EQ(body(label.get())->drawLayer, services.layer(1));
  EXPECT_EQ(body(board.get())->drawLayer, nullptr);
}

TEST_F(ManagerDrawTest, FrameLeavesTheChildsLayerClipWindowSetsIt) {
  services.surface(1);
  for (int type : {VX_TYPE_FRAME, VX_TYPE_CLIP_WINDOW}) {
    SCOPED_TRACE(type);
    services.drawn.clear();
    auto m = make(type, nullptr, VXR_WIDTH, 100, VXR_HEIGHT, 100);
    auto label = make(VX_TYPE_LABEL, m.get(), VXR_BITMAP, &opaque);
    body(m.get())->setLayer(services.layer(0));
    // Setting the override directly, without drawInto, shows what draw() hands on: a frame's child
    // still draws into layer 0, a clip window's child into layer 1.
    body(m.get())->drawLayer = services.layer(1);
    body(m.get())->draw();
    const bool clip = type == VX_TYPE_CLIP_WINDOW;
    EXPECT_EQ(services.drawn, std::vector<std::string>{std::string(clip ? "bitmap@1" : "bitmap") +
                                                       " 64x32 at 0,0 src 0,0 64x32 palette 0"});
  }
}

struct ShadeCase {
  const char* name;
  int x, y, width, height;
  // Empty when no part is on the surface: x 640 is one past the last column, and -60 + 50 = -10
  // ends left of column 0.
  std::vector<std::string> drawn;
};

// The shaded area is the overlap with the surface: from -10 a width of 50 leaves 40, and from
// 600,460 there is room for 640 - 600 = 40 by 480 - 460 = 20.
TEST_F(ManagerDrawTest, AdjustmentLayerShadesItsAreaCutToTheSurface) {
  const ShadeCase cases[] = {
      {"inside", 100, 50, 50, 40, {"shade 100,50 50x40 level 80 mode 2"}},
      {"above and left of the surface", -10, -10, 50, 50, {"shade 0,0 40x40 level 80 mode 2"}},
      {"past the right and bottom edges",
       600,
       460,
       100,
       100,
       {"shade 600,460 40x20 level 80 mode 2"}},
      {"beyond the right edge", 640, 0, 10, 10, {}},
      {"wholly left of the surface", -60, 0, 50, 10, {}},
  };
  for (const ShadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    services.drawn.clear();
    auto shade = make(VX_TYPE_ADJUSTMENT_LAYER, nullptr, VXR_X, c.x, VXR_Y, c.y, VXR_WIDTH, c.width,
                      VXR_HEIGHT, c.height, VXR_SHADE_MODE, 2, VXR_SHADE_LEVEL, 80);
    body(shade.get())->setLayer(services.layer(0));
    body(shade.get())->draw();
    EXPECT_EQ(services.drawn, c.drawn);
  }
}

// The order of the two lines matters: shading changes what is already drawn, so a child drawn
// after it would stay unshaded.
TEST_F(ManagerDrawTest, AdjustmentLayerShadesAfterItsChild) {
  auto shade = make(VX_TYPE_ADJUSTMENT_LAYER, nullptr, VXR_WIDTH, 64, VXR_HEIGHT, 32,
                    VXR_SHADE_MODE, 1, VXR_SHADE_LEVEL, 30);
  auto label = make(VX_TYPE_LABEL, shade.get(), VXR_BITMAP, &opaque);
  body(shade.get())->setLayer(services.layer(0));
  body(shade.get())->draw();
  EXPECT_EQ(services.drawn, (std::vector<std::string>{
                                "bitmap 64x32 at 0,0 src 0,0 64x32 palette 0",
                                "shade 0,0 64x32 level 30 mode 1",
                            }));
}

// The origin is clamped into the 64 by 32 bitmap, then the size is cut to what is left: 70,40
// becomes the last pixel 63,31 with size 1 by 1, and 10,10 leaves 54 by 22. A negative origin
// moves to 0 without shrinking the size.
TEST_F(ManagerDrawTest, SourceRectangleIsClampedToTheBitmap) {
  struct {
    const char* name;
    std::int32_t rect[4];
    std::int32_t clamped[4];
  } const cases[] = {
      {"inside", {4, 2, 8, 10}, {4, 2, 8, 10}},
      {"negative origin", {-5, -5, 20, 20}, {0, 0, 20, 20}},
      {"origin past the bitmap", {70, 40, 5, 5}, {63, 31, 1, 1}},
      {"too large", {10, 10, 100, 100}, {10, 10, 54, 22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto board = make(VX_TYPE_BBOARD, nullptr, VXR_BITMAP, &opaque, VXR_SOURCE_RECT, c.rect);
    std::int32_t out[4];
    board->getPointer(VXR_SOURCE_RECT, out);
    EXPECT_EQ(std::vector<std::int32_t>(out, out + 4),
              std::vector<std::int32_t>(c.clamped, c.clamped + 4));
  }
}

}  // namespace
}  // namespace widgets_test
