// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/widgets/component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/toolkit/widgets/fake_services.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/manager_p.h"
#include "toolkit/widgets/managers.h"
#include "toolkit/widgets/win32.h"

namespace widgets_test {
namespace {

using Words = std::vector<VX_ResourceWord>;

std::unique_ptr<VX_Component> create(int type, VX_Component* parent, Words words) {
  // Outer lists are written without their end mark: the closing 0 is added here, to a copy of the
  // caller's words. The returned pointer owns the new component.
  words.push_back(0);
  return std::unique_ptr<VX_Component>(VX_CreateComponentList(type, parent, words.data()));
}

class ComponentTest : public ::testing::Test {
 protected:
  // Each test gets a new fixture, and its local components are destroyed before this member, so
  // the services still exist while they go.
  FakeServices services;
};

// At100_50 is a board at x 100, y 50; WithoutBody is a manager handle over a null body; Primitive
// is a label used as a parent.
enum class Parent { None, At100_50, WithoutBody, Primitive };

struct PositionCase {
  const char* name;
  Parent parent;
  Words list;
  int x, y, relX, relY, depth;
};

// With a board as parent, the absolute position is the parent's plus the offset, 100 + 12 = 112,
// and VXR_X and VXR_Y are skipped. Without a parent handle the absolute keys set position and
// offset alike, and relative keys set the offset alone. A handle that cannot adopt still makes the
// absolute keys skipped, so x stays 0 although the list gives 40.
TEST_F(ComponentTest, CreationPlacesByParentAndKeys) {
  const PositionCase cases[] = {
      {"relative keys under a parent",
       Parent::At100_50,
       {VXR_REL_X, 12, VXR_REL_Y, 6},
       112,
       56,
       12,
       6,
       1},
      {"absolute keys skipped under a parent",
       Parent::At100_50,
       {VXR_X, 0, VXR_Y, 0},
       100,
       50,
       0,
       0,
       1},
      {"absolute keys skipped, relative applied",
       Parent::At100_50,
       {VXR_X, 7, VXR_REL_X, 3, VXR_Y, 9},
       103,
       50,
       3,
       0,
       1},
      {"absolute keys set both positions without a parent",
       Parent::None,
       {VXR_X, 40, VXR_Y, 7},
       40,
       7,
       40,
       7,
       0},
      {"relative keys alone without a parent",
       Parent::None,
       {VXR_REL_X, 12, VXR_REL_Y, 6},
       0,
       0,
       12,
       6,
       0},
      {"parent handle without body still skips absolute keys",
       Parent::WithoutBody,
       {VXR_X, 40, VXR_REL_X, 5},
       0,
       0,
       5,
       0,
       0},
      {"a primitive parent holds nothing",
       Parent::Primitive,
       {VXR_X, 40, VXR_REL_X, 5},
       0,
       0,
       5,
       0,
       0},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto board = create(VX_TYPE_BBOARD, nullptr, {VXR_X, 100, VXR_Y, 50, VXR_WIDTH, 200});
    VX_BBoard bodiless(nullptr);
    auto primitive = create(VX_TYPE_LABEL, nullptr, {VXR_X, 100, VXR_Y, 50});
    VX_Component* parent = c.parent == Parent::At100_50      ? board.get()
                           : c.parent == Parent::WithoutBody ? &bodiless
                           : c.parent == Parent::Primitive   ? primitive.get()
                                                             : nullptr;
    auto label = create(VX_TYPE_LABEL, parent, c.list);
    ASSERT_TRUE(label);
    EXPECT_EQ(valueOf(*label, VXR_X), c.x);
    EXPECT_EQ(valueOf(*label, VXR_Y), c.y);
    EXPECT_EQ(valueOf(*label, VXR_REL_X), c.relX);
    EXPECT_EQ(valueOf(*label, VXR_REL_Y), c.relY);
    EXPECT_EQ(body(label.get())->depth, c.depth);
    // Only the board adopts the label; in the other cases the label stays its own root at depth 0.
    const bool attached = c.parent == Parent::At100_50;
    EXPECT_EQ(body(label.get())->rootBody(), attached ? body(board.get()) : body(label.get()));
  }
}

TEST_F(ComponentTest, PositionsFollowTheParentOnlyWhenAskedTo) {
  auto board = create(VX_TYPE_BBOARD, nullptr, {VXR_X, 100, VXR_Y, 50});
  auto label = create(VX_TYPE_LABEL, board.get(), {VXR_REL_X, 10});
  board->setValue(VXR_X, 300);
  EXPECT_EQ(valueOf(*label, VXR_X), 110) << "key 1 moves only the component itself";
  // The board now stands at 300, so the new offset gives 300 + 20; the board's move alone had left
  // the label at 100 + 10.
  label->setValue(VXR_REL_X, 20);
  EXPECT_EQ(valueOf(*label, VXR_X), 320) << "key 4 recomputes from where the parent is now";
  // moveBy carries the children along by the same step: x becomes 320 + 5 and y 50 - 5.
  body(board.get())->moveBy(5, -5);
  EXPECT_EQ(valueOf(*board, VXR_X), 305);
  EXPECT_EQ(valueOf(*label, VXR_X), 325);
  EXPECT_EQ(valueOf(*label, VXR_Y), 45);
  // The offset becomes the target less the parent's position, 400 - 305 = 95; the label's own x
  // waits for a later recomputation.
  body(label.get())->moveTo(400, 70);
  EXPECT_EQ(valueOf(*label, VXR_X), 325) << "under a parent moveTo changes the offset only";
  EXPECT_EQ(valueOf(*label, VXR_REL_X), 95);
}

struct NestedCase {
  const char* name;
  Words list;
  int width, height, arg1, arg2;
};

// A nested list is applied at the place of its key, and the last write of a key wins whichever
// list holds it. In the first case width 10 and second argument 7 come from the outer list, height
// 20 and first argument 5 from the nested one.
TEST_F(ComponentTest, NestedListsApplyInPlace) {
  // Nested lists go in by pointer, so each needs its own closing 0; create ends just the outer
  // one.
  const VX_ResourceWord heightAndArg[] = {VXR_HEIGHT, 20, VXR_EVENT_ARG_1, 5, 0};
  const VX_ResourceWord widthOnly[] = {VXR_WIDTH, 30, 0};
  // Were this list followed, the second event argument would read 9; the last case expects 0, and
  // its height of 4 shows that reading goes on after the skipped pair.
  const VX_ResourceWord inner[] = {VXR_EVENT_ARG_2, 9, 0};
  // Inside a nested list key 35 is an integer key: its word is not followed as a list.
  const VX_ResourceWord withKey35[] = {VXR_NESTED_LIST, inner, VXR_HEIGHT, 4, 0};
  const NestedCase cases[] = {
      {"pairs of the nested list and after it",
       {VXR_WIDTH, 10, VXR_NESTED_LIST, heightAndArg, VXR_EVENT_ARG_2, 7},
       10,
       20,
       5,
       7},
      {"a later outer key wins", {VXR_NESTED_LIST, widthOnly, VXR_WIDTH, 10}, 10, 0, 0, 0},
      {"a later nested key wins", {VXR_WIDTH, 10, VXR_NESTED_LIST, widthOnly}, 30, 0, 0, 0},
      {"key 35 inside a nested list is ignored", {VXR_NESTED_LIST, withKey35}, 0, 4, 0, 0},
  };
  for (const NestedCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto label = create(VX_TYPE_LABEL, nullptr, c.list);
    EXPECT_EQ(valueOf(*label, VXR_WIDTH), c.width);
    EXPECT_EQ(valueOf(*label, VXR_HEIGHT), c.height);
    EXPECT_EQ(valueOf(*label, VXR_EVENT_ARG_1), c.arg1);
    EXPECT_EQ(valueOf(*label, VXR_EVENT_ARG_2), c.arg2);
  }
}

TEST_F(ComponentTest, NestedListUnderAParentSkipsAbsoluteKeysToo) {
  auto board = create(VX_TYPE_BBOARD, nullptr, {VXR_X, 100});
  // The 5 is skipped and the offset applied: 100 + 1 = 101.
  const VX_ResourceWord nested[] = {VXR_X, 5, VXR_REL_X, 1, 0};
  auto label =
      create(VX_TYPE_LABEL, static_cast<VX_Manager*>(board.get()), {VXR_NESTED_LIST, nested});
  EXPECT_EQ(valueOf(*label, VXR_X), 101);
}

TEST_F(ComponentTest, UnknownTypeCodesCreateNothing) {
  for (int type : {0, 7, 11, -1, 100}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(create(type, nullptr, {VXR_WIDTH, 5}), nullptr);
  }
  EXPECT_EQ(VX_Create<VX_BBoard>(VX_TYPE_LABEL, nullptr, 0), nullptr)
      << "the typed form refuses a code of another kind";
}

TEST_F(ComponentTest, EveryKnownTypeMakesItsKind) {
  struct {
    int type;
    // Creation returns the base type, so each check is a dynamic_cast. It also accepts a class
    // derived from the one named, so it does not prove the exact type.
    bool (*isKind)(VX_Component*);
  } const kinds[] = {
      {VX_TYPE_LABEL, [](VX_Component* c) { return dynamic_cast<VX_Label*>(c) != nullptr; }},
      {VX_TYPE_BBOARD, [](VX_Component* c) { return dynamic_cast<VX_BBoard*>(c) != nullptr; }},
      {VX_TYPE_ROW_COLUMN,
       [](VX_Component* c) { return dynamic_cast<VX_RowColumn*>(c) != nullptr; }},
      {VX_TYPE_FRAME, [](VX_Component* c) { return dynamic_cast<VX_Frame*>(c) != nullptr; }},
      {VX_TYPE_CLIP_WINDOW,
       [](VX_Component* c) { return dynamic_cast<VX_ClipWindow*>(c) != nullptr; }},
      {VX_TYPE_LINE_EDIT, [](VX_Component* c) { return dynamic_cast<VX_LineEdit*>(c) != nullptr; }},
      {VX_TYPE_ADJUSTMENT_LAYER,
       [](VX_Component* c) { return dynamic_cast<VX_AdjustmentLayer*>(c) != nullptr; }},
      {VX_TYPE_SCALED_LABEL,
       [](VX_Component* c) { return dynamic_cast<VX_ScaledLabel*>(c) != nullptr; }},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.type);
    auto c = create(k.type, nullptr, {});
    ASSERT_TRUE(c);
    EXPECT_TRUE(k.isKind(c.get()));
    EXPECT_EQ(body(c.get())->handle(), c.get());
  }
}

TEST_F(ComponentTest, StackOrderMovesAChildToTheTop) {
  auto board = create(VX_TYPE_BBOARD, nullptr, {VXR_WIDTH, 100, VXR_HEIGHT, 100});
  auto* parent = static_cast<VX_Manager*>(board.get());
  std::unique_ptr<VX_Component> kids[3];
  // All three labels cover the point (10, 10), so the hit test must choose by stacking: the last
  // child in the list is the topmost.
  for (int i = 0; i < 3; ++i)
    kids[i] = create(VX_TYPE_LABEL, parent, {VXR_WIDTH, 50, VXR_HEIGHT, 50, VXR_EVENT_ARG_1, i});
  auto* boardBody = static_cast<VX_ManagerI*>(body(board.get()));
  EXPECT_EQ(boardBody->childAt(10, 10), body(kids[2].get()));

  kids[0]->setValue(VXR_STACK_ORDER, 0);
  EXPECT_EQ(boardBody->childAt(10, 10), body(kids[2].get())) << "an unchanged value does nothing";

  // The change from 0 to 1 moves the label to the end of children; it must keep its parent and
  // depth through the move.
  kids[0]->setValue(VXR_STACK_ORDER, 1);
  EXPECT_EQ(boardBody->childAt(10, 10), body(kids[0].get()));
  EXPECT_EQ(boardBody->children.back(), body(kids[0].get())) << "drawn last";
  EXPECT_EQ(body(kids[0].get())->parent, boardBody);
  EXPECT_EQ(body(kids[0].get())->depth, 1);
}

// Steps applied one after another to one component; the transparent bit is checked after each.
struct TransparencyStep {
  const char* name;
  enum { OpaqueBitmap, KeyedBitmap, NoBitmap, Background, NoBackground } action;
  bool transparent;
};

// The bit is set while there is neither a background colour nor an opaque bitmap; a keyed bitmap
// alone leaves it set. State carries over from step to step on the same component, so the expected
// values hold only in this order: the last step is transparent because the keyed bitmap is still
// there and the colour is gone.
TEST_F(ComponentTest, TransparentBitFollowsBitmapsAndBackgrounds) {
  const TransparencyStep steps[] = {
      {"new", TransparencyStep::NoBitmap, true},
      {"background colour", TransparencyStep::Background, false},
      {"background removed", TransparencyStep::NoBackground, true},
      {"opaque bitmap", TransparencyStep::OpaqueBitmap, false},
      {"opaque bitmap removed by value 0", TransparencyStep::NoBitmap, true},
      {"keyed bitmap", TransparencyStep::KeyedBitmap, true},
      {"keyed bitmap and a background", TransparencyStep::Background, false},
      {"keyed bitmap, background removed", TransparencyStep::NoBackground, true},
  };
  FakeBitmap opaque(30, 20), keyed(30, 20, true);
  const std::uint32_t red = 0xFF0000;
  for (int type : {VX_TYPE_LABEL, VX_TYPE_BBOARD, VX_TYPE_ROW_COLUMN, VX_TYPE_FRAME,
                   VX_TYPE_CLIP_WINDOW, VX_TYPE_LINE_EDIT}) {
    auto c = create(type, nullptr, {});
    for (const TransparencyStep& s : steps) {
      SCOPED_TRACE(testing::Message() << "type " << type << ": " << s.name);
      switch (s.action) {
        case TransparencyStep::OpaqueBitmap: c->setObject(VXR_BITMAP, &opaque); break;
        case TransparencyStep::KeyedBitmap: c->setObject(VXR_BITMAP, &keyed); break;
        case TransparencyStep::NoBitmap: c->setValue(VXR_BITMAP, 0); break;
        case TransparencyStep::Background: c->setColor(VXR_BACKGROUND, &red); break;
        case TransparencyStep::NoBackground: c->setColor(VXR_BACKGROUND, nullptr); break;
      }
      EXPECT_EQ((body(c.get())->flags & VX_ComponentI::kTransparent) != 0, s.transparent);
    }
  }
}

TEST_F(ComponentTest, ScaledLabelStartsOpaqueAndBitmapsLeaveItSo) {
  FakeBitmap keyed(30, 20, true);
  // On the kinds tested above a keyed bitmap leaves the bit set; here it must stay clear, and the
  // width stays 0 although the bitmap is 30 wide.
  auto c = create(VX_TYPE_SCALED_LABEL, nullptr, {VXR_BITMAP, &keyed});
  EXPECT_EQ(body(c.get())->flags & VX_ComponentI::kTransparent, 0u);
  EXPECT_EQ(valueOf(*c, VXR_WIDTH), 0) << "a scaled label keeps its own size";
}

TEST_F(ComponentTest, ColoursBecomePixelsOfTheOwnLayer) {
  // Colours are kept as RGB and turned into pixels in a separate step: blue 0x0000FF is expected
  // as 0xFF0000FF. The flipped top byte tells a converted pixel from a plain copy and from the 0
  // of an unconverted one.
  const std::uint32_t blue = 0x0000FF, white = 0xFFFFFF;
  auto board = create(VX_TYPE_BBOARD, nullptr, {VXR_BACKGROUND, &blue});
  auto label =
      create(VX_TYPE_LABEL, static_cast<VX_Manager*>(board.get()), {VXR_FOREGROUND, &white});
  EXPECT_EQ(body(board.get())->backgroundPixel, 0u) << "no layer yet: nothing converted";

  body(board.get())->setLayer(services.layer(0));
  EXPECT_EQ(body(board.get())->backgroundPixel, 0u) << "setLayer alone converts nothing";
  // The layer has to be set before this call, which converts for the board and, through it, for
  // the label.
  body(board.get())->realizeColors();
  EXPECT_EQ(body(board.get())->backgroundPixel, blue ^ 0xFF000000u);
  EXPECT_EQ(body(label.get())->foregroundPixel, white ^ 0xFF000000u) << "passed down the tree";

  std::uint32_t rgb = 0;
  // Reading a colour gives back the RGB value that was set, not the converted pixel.
  label->getColor(VXR_FOREGROUND, &rgb);
  EXPECT_EQ(rgb, white);
  label->setColor(VXR_FOREGROUND, &blue);
  EXPECT_EQ(body(label.get())->foregroundPixel, blue ^ 0xFF000000u) << "with a layer: at once";
}

TEST_F(ComponentTest, AssignLayerReachesOnlyTheComponent) {
  auto board = create(VX_TYPE_BBOARD, nullptr, {});
  auto label = create(VX_TYPE_LABEL, board.get(), {});
  // Unlike setLayer, assignLayer stops at the board, so the child keeps a null layer. The pixel
  // expected for green below is 0xFF00FF00.
  body(board.get())->assignLayer(services.layer(0));
  EXPECT_EQ(body(board.get())->layer, services.layer(0));
  EXPECT_EQ(body(label.get())->layer, nullptr);
  const std::uint32_t green = 0x00FF00;
  board->setColor(VXR_BACKGROUND, &green);
  EXPECT_EQ(body(board.get())->backgroundPixel, green ^ 0xFF000000u)
      << "a colour set after assignLayer is converted for that layer";
}

TEST_F(ComponentTest, KeysAKindDoesNotKnowReadAsZero) {
  // A label accepts these keys at creation and drops their values, so 9, 3, 5 and 1 all read back
  // as 0. VXR_VALUE is read without having been set.
  auto label = create(VX_TYPE_LABEL, nullptr, {VXR_SPACING, 9, VXR_SHADE_LEVEL, 3, 42, 5, 52, 1});
  for (int key : {VXR_SPACING, VXR_SHADE_LEVEL, VXR_VALUE, 42, 52}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(valueOf(*label, key), 0);
  }
  // 6 is even, so its lowest bit is 0; an odd value would read as 1.
  label->setValue(VXR_FLAG_49, 6);
  EXPECT_EQ(valueOf(*label, VXR_FLAG_49), 0) << "stored as value & 1";
}

TEST_F(ComponentTest, UserDataKeepsAWholePointer) {
  int payload = 0;
  auto label = create(VX_TYPE_LABEL, nullptr, {VXR_USER_DATA_2, &payload});
  // The word is as wide as a pointer; passing the value through an int on the way would lose its
  // upper half on a 64-bit platform.
  std::intptr_t word = 0;
  label->getValue(VXR_USER_DATA_2, &word);
  EXPECT_EQ(reinterpret_cast<int*>(word), &payload);
}

TEST_F(ComponentTest, HandleWithoutBodyDoesNothing) {
  VX_Label empty(nullptr);
  empty.setValue(VXR_WIDTH, 5);
  EXPECT_EQ(valueOf(empty, VXR_WIDTH), 0);
  EXPECT_STREQ(empty.getName(), "<unnamed>");
  // The output starts as a non-null address that is not followed, so a null afterwards proves that
  // getObject wrote it. The rectangle starts with non-zero values for the same reason, and the OR
  // is 0 only if all four became 0.
  VX_Object* object = reinterpret_cast<VX_Object*>(&empty);
  empty.getObject(VXR_BITMAP, &object);
  EXPECT_EQ(object, nullptr);
  std::int32_t rect[4] = {1, 2, 3, 4};
  empty.getPointer(VXR_SOURCE_RECT, rect);
  EXPECT_EQ(rect[0] | rect[1] | rect[2] | rect[3], 0);
}

TEST_F(ComponentTest, GetObjectGivesBackTheHandle) {
  // The bitmap is a local object, so the label must refer to it without deleting it.
  FakeBitmap bitmap(4, 4);
  auto label = create(VX_TYPE_LABEL, nullptr, {VXR_BITMAP, &bitmap});
  VX_Object* out = nullptr;
  label->getObject(VXR_BITMAP, &out);
  EXPECT_EQ(out, &bitmap);
}

TEST_F(ComponentTest, DestroyedChildLeavesItsParentAndScreen) {
  auto board = create(VX_TYPE_BBOARD, nullptr, {VXR_WIDTH, 100, VXR_HEIGHT, 100});
  services.attach(*board);
  auto label =
      create(VX_TYPE_LABEL, static_cast<VX_Manager*>(board.get()), {VXR_WIDTH, 10, VXR_HEIGHT, 10});
  // The body is gone after the reset, so this pointer serves for comparing addresses only.
  VX_ComponentI* gone = body(label.get());
  label.reset();
  EXPECT_EQ(services.forgotten.back(), gone);
  EXPECT_TRUE(static_cast<VX_ManagerI*>(body(board.get()))->children.empty());
  body(board.get())->draw();  // must not reach the destroyed label
}

TEST_F(ComponentTest, DestroyedManagerReleasesItsChildren) {
  auto board = create(VX_TYPE_BBOARD, nullptr, {});
  auto label = create(VX_TYPE_LABEL, board.get(), {});
  // Here the parent goes first. The child survives because label still holds it, and it must drop
  // its parent link, or rootBody would walk into freed memory.
  board.reset();
  EXPECT_EQ(body(label.get())->parent, nullptr);
  EXPECT_EQ(body(label.get())->rootBody(), body(label.get()));
}

TEST_F(ComponentTest, NativeWindowComponentJoinsItsParentWithoutAWindow) {
  // A native component needs a parent with a body; a null pointer and an empty handle are both
  // refused.
  EXPECT_EQ(VX_CreateWin32(nullptr, 0, "EDIT", "t", 0, 10, 10), nullptr);
  VX_BBoard bodiless(nullptr);
  EXPECT_EQ(VX_CreateWin32(&bodiless, 0, "EDIT", "t", 0, 10, 10), nullptr);

  auto board = create(VX_TYPE_BBOARD, nullptr, {VXR_X, 30, VXR_Y, 40});
  std::unique_ptr<VX_Win32> native(VX_CreateWin32(board.get(), 0, "EDIT", "title", 0, 120, 20));
  ASSERT_TRUE(native);
  // Unlike a label, it takes no position from the board: x is 0, not 30.
  EXPECT_EQ(valueOf(*native, VXR_X), 0);
  EXPECT_EQ(valueOf(*native, VXR_WIDTH), 120);
  EXPECT_EQ(body(native.get())->parent, body(board.get()));
  EXPECT_EQ(body(native.get())->depth, 1);
  // The address of the services object is passed as the window pointer; the log entry shows that
  // activating the board reached its child.
  body(board.get())->activate(reinterpret_cast<_VX_WindowI*>(&services));
  EXPECT_NE(services.log.find("VX_Win32I::activate"), std::string::npos);
}

}  // namespace
}  // namespace widgets_test
