// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog base: its frame of ten pieces, its adders, show, and its drawing over the game.
#include "ui/dialog_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/board_fixture.h"
#include "tests/play/game_screen_fixture.h"
#include "toolkit/widgets/component_p.h"
#include "toolkit/widgets/label.h"

namespace {

using playtest::colourOf;
using playtest::PictureSize;

// Position and size of one part of the dialog's frame, relative to the dialog's corner. The
// comparison lets whole lists be checked at once, and the output operator makes a mismatch
// readable in the test's message.
struct Piece {
  int x, y, width, height;
  bool operator==(const Piece&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Piece& p) {
  return os << "(" << p.x << ", " << p.y << ") " << p.width << " x " << p.height;
}

// Keeps the order of decorations(), which the expected lists depend on: four corners clockwise
// from the top left, top edge, filling, right edge, filling, bottom edge, left edge.
std::vector<Piece> piecesOf(const CDialogBox& dialog) {
  std::vector<Piece> out;
  for (VX_Component* piece : dialog.decorations()) {
    const VX_ComponentI* b = piece->componentBody();
    out.push_back({b->relX, b->relY, b->width, b->height});
  }
  return out;
}

TEST(DialogFrame, PiecesArePlacedAndSizedFromTheirImages) {
  struct Case {
    const char* name;
    std::vector<PictureSize> sizes;  // images 0 to 8
    int width, height;
    std::vector<Piece> pieces;
  };
  // An edge starts half its picture's length in and is shorter than the dialog by the whole
  // length. In the second case the top picture is 31 wide, so the edge starts at 31 / 2 = 15 and
  // is 201 - 31 = 170 wide; the right one is 33 high, giving y 16 and height 151 - 33 = 118.
  // Corners sit flush with the dialog's sides, such as 201 - 22 = 179.
  const Case cases[] = {
      {"Square32CornersAndEdges64x16",
       {{32, 32}, {32, 32}, {32, 32}, {32, 32}, {64, 16}, {16, 64}, {64, 16}, {16, 64}, {16, 16}},
       300,
       260,
       {{0, 0, 32, 32},
        {268, 0, 32, 32},
        {268, 228, 32, 32},
        {0, 228, 32, 32},
        {32, 0, 236, 16},
        {32, 16, 236, 228},
        {284, 32, 16, 196},
        {16, 32, 268, 196},
        {32, 244, 236, 16},
        {0, 32, 16, 196}}},
      {"OddSizesHalveTowardsZero",
       {{20, 18}, {22, 14}, {10, 12}, {8, 6}, {31, 9}, {7, 33}, {25, 11}, {13, 15}, {5, 5}},
       201,
       151,
       {{0, 0, 20, 18},
        {179, 0, 22, 14},
        {191, 139, 10, 12},
        {0, 145, 8, 6},
        {15, 0, 170, 9},
        {15, 9, 170, 133},
        {194, 16, 7, 118},
        {7, 16, 187, 118},
        {12, 140, 176, 11},
        {0, 7, 13, 136}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces only the sizes of the nine frame pictures; the others keep their usual ones.
    playtest::PlayWorld world([&](int image) {
      return image >= 0 && image <= 8 ? c.sizes[static_cast<std::size_t>(image)]
                                      : playtest::sizeOf(image);
    });
    // Must come after the world, which installs the pictures that the pieces take their sizes
    // from. The position (50, 40) does not appear in the expected pieces because they are
    // relative.
    CDialogBox dialog(50, 40, c.width, c.height);
    EXPECT_EQ(piecesOf(dialog), c.pieces);
  }
}

class DialogBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_unique<CGameScreen>(*world.settings);
    world.shell.screen = screen.get();
    world.window.setScreen(screen.get());
    // A fixed board, so that the colour of a cell beside the dialog is known in advance.
    boardtest::BoardBuilder(boardtest::overlay({{0, 0, 'd'}, {1, 2, 'd'}})).putOn(board());
  }
  CGameBoard& board() { return screen->session().board(); }
  void frame() {
    world.clearFrame();
    screen->update(16, true);
    screen->drawDialog(16, true);
  }

  // The dialogs are locals of the tests, so they are gone before these members are destroyed.
  boardtest::ConfigFolder config;
  playtest::PlayWorld world;
  std::unique_ptr<CGameScreen> screen;
};

TEST_F(DialogBoxTest, TheFrameIsDrawnCornersUnderEdgesUnderTheFilling) {
  CDialogBox dialog(100, 100, 300, 260);
  world.shell.dialogs[6] = &dialog;
  world.shell.showScreen(6);
  frame();
  struct Probe {
    const char* name;
    int x, y, image;
  };
  // Points are relative to the dialog and mostly lie on the borders between pieces. The top edge,
  // for example, covers x 32 to 32 + 236 - 1 = 267 and y 0 to 15, and the right corner starts at
  // 268.
  const Probe probes[] = {
      {"TopLeftCorner", 0, 0, 0},    {"TopEdgeStarts", 32, 0, 4},      {"TopEdgeEnds", 267, 15, 4},
      {"TopRightCorner", 268, 0, 1}, {"BottomRight", 299, 259, 2},     {"BottomLeft", 0, 259, 3},
      {"RightEdge", 290, 100, 5},    {"LeftEdge", 5, 100, 7},          {"BottomEdge", 150, 250, 6},
      {"Filling", 150, 100, 8},      {"FillingOverCorner", 20, 40, 8},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(world.pixel(100 + p.x, 100 + p.y), colourOf(p.image)) << p.name;
  // Outside the dialog the darkened game shows: the panel's tiles, and cell (2, 4), 'f'.
  EXPECT_EQ(world.pixel(99, 150), world.shaded(colourOf(8), 80));
  // The dialog covers x 100 to 399, so this is the first column to its right. shaded() darkens the
  // colour on a surface of the same format, so any rounding matches the frame's.
  EXPECT_EQ(world.pixel(400, 150), world.shaded(colourOf(124), 80));
}

// No leave event is sent between the two showings, so the plain pictures at the end can only come
// from showing the dialog again.
TEST_F(DialogBoxTest, ShowingTheDialogDropsTheHoverLookOfItsControls) {
  CDialogBox dialog(100, 100, 300, 260);
  CButton* button = dialog.addButton(20, 20, CPicture{20}, CPicture{21}, nullptr);
  CCheckBox* box =
      dialog.addCheckBox(20, 60, CPicture{26}, CPicture{27}, CPicture{28}, CPicture{29}, nullptr);
  CAdjustBar* bar = dialog.addAdjustBar(20, 100, CPicture{40}, CPicture{41}, CPicture{42},
                                        CPicture{43}, false, nullptr, nullptr);
  // The dialog lists its controls in the order they were added.
  ASSERT_EQ(dialog.controls(), (std::vector<CControl*>{button, box, bar}));
  world.shell.dialogs[6] = &dialog;
  world.shell.showScreen(6);
  for (CControl* control : dialog.controls())
    control->onEnter();  // as if the pointer rested on each
  frame();
  EXPECT_EQ(world.pixel(120, 120), colourOf(21));
  EXPECT_EQ(world.pixel(120, 160), colourOf(27));
  // The slider's knob, still at value 0 and therefore at the bar's left end.
  EXPECT_EQ(world.pixel(120, 200), colourOf(41));
  // No dialog has slot -1, so the shell drops the current one and clears the input screen.
  world.shell.showScreen(-1);
  world.shell.showScreen(6);
  frame();
  EXPECT_EQ(world.pixel(120, 120), colourOf(20));
  EXPECT_EQ(world.pixel(120, 160), colourOf(26));
  EXPECT_EQ(world.pixel(120, 200), colourOf(40));
}

TEST_F(DialogBoxTest, WhileShownNothingOfTheGameCanBeClicked) {
  CDialogBox dialog(300, 100, 200, 200);
  world.shell.dialogs[6] = &dialog;
  world.shell.showScreen(6);
  // Opening the dialog was itself recorded as a request, so the list is emptied before the clicks.
  world.shell.screens.clear();
  frame();
  // Both clicks fall outside the dialog, which covers (300, 100) to (499, 299). They must still do
  // nothing, because the dialog's screen takes the input while it is shown.
  world.click(14 + 5, 362 + 5);   // the restart button of the panel
  world.click(184 + 27, 7 + 27);  // a board cell
  EXPECT_TRUE(world.shell.screens.empty());
  EXPECT_FALSE(board().selection1().holdsCell());
}

TEST_F(DialogBoxTest, DerivedDialogsRunBeforeAndAfterTheirDrawing) {
  // Samples one pixel inside the dialog from each of the two hooks, so the order of drawing can be
  // read from the colours.
  class Probe : public CDialogBox {
   public:
    Probe(playtest::PlayWorld& w) : CDialogBox(100, 100, 200, 200), world(w) {}
    void update(float) override { before = world.pixel(150, 150); }
    void afterDraw(float) override { after = world.pixel(150, 150); }
    playtest::PlayWorld& world;
    std::uint32_t before = 0, after = 0;
  };
  Probe dialog(world);
  world.shell.dialogs[6] = &dialog;
  world.shell.showScreen(6);
  frame();
  // The panel's tiles use picture 8 too, but they are darkened behind a dialog, so the plain
  // colour means the dialog's own filling.
  EXPECT_NE(dialog.before, colourOf(8)) << "update runs before the dialog is drawn";
  EXPECT_EQ(dialog.after, colourOf(8)) << "afterDraw runs once it is drawn";
}

}  // namespace
