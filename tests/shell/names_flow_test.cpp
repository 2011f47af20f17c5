// SPDX-License-Identifier: GPL-3.0-or-later
// Player names in the player's own letters, from the name box to the store and the records, as
// the running program handles them.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/input_name_dialog.h"
#include "dialogs/records_dialog.h"
#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"
#include "toolkit/display/bitmap.h"
#include "toolkit/display/bitmap_font.h"
#include "toolkit/display/bitmap_font_p.h"
#include "toolkit/display/bitmap_p.h"

namespace {

// Follows a player's name through the program by scripted input: run() takes numbered steps, and
// what one step pushes is looked at in a later one, after the program has handled it. The name is
// read back from the edit field, from the stored bytes, and from the records, both as text and as
// pixels of the drawn frame. NamesFlow holds the readers the tests share, and expectGlyphs does
// the pixel check. The store is written before a run and read after it, so each test sets up its
// own name and options first.
constexpr int kBackspace = 8, kReturn = 13, kEscape = 27, kLeft = 37;
// Where the first records row draws its name: the list at (80, 103), the name cell 44 pixels in,
// its margin of 5, centred in the 26 rows of the cell.
constexpr int kFirstNameX = 80 + 44 + 5, kFirstNameY = 103;

class NamesFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    headless->setAudioAvailable(false);
  }
  // Writes a default COptions with only showHelp changed, so options stored earlier are replaced
  // as a whole.
  void noHelp() {
    withStore([] {
      COptions options;
      options.showHelp = 0;
      EXPECT_TRUE(storedValues::writeOptions(options));
    });
  }
  std::vector<std::uint8_t> storedName() {
    std::vector<std::uint8_t> bytes;
    withStore([&] {
      // With no value stored the result is an empty vector, which differs from the 64 zero bytes
      // of a stored empty name.
      bytes = storedValues::peek(store::Value::PlayerName).value_or(std::vector<std::uint8_t>{});
    });
    return bytes;
  }
  // The cast is unchecked and relies on the NameEntry slot holding this type. Call it, like the
  // two readers below, from inside a run() step, while the program's dialogs exist.
  static CInputNameDialog& nameEntry() {
    return *static_cast<CInputNameDialog*>(
        screenSwitch()->dialog(CScreenId::NameEntry)->dialogBox());
  }
  static std::string fieldText() {
    char text[256] = {};
    nameEntry().editBox()->getText(text);
    return text;
  }
  // Gives the row's text alone; the mark drawn before a new entry is not part of it.
  static std::string firstRecordName() {
    return static_cast<CRecordsDialog*>(screenSwitch()->dialog(CScreenId::Records)->dialogBox())
        ->row(0)
        .name();
  }
};

// The 64 bytes of a stored name: the text and zeros.
std::vector<std::uint8_t> asStored(const std::string& name) {
  // The name must fit in 63 bytes to leave a closing zero, and nothing here checks that.
  // "Zo\xc3\xab" gives 4 bytes and 60 zeros, so comparing the whole array also catches leftovers
  // after the text.
  std::vector<std::uint8_t> bytes(64, 0);
  std::memcpy(bytes.data(), name.data(), name.size());
  return bytes;
}

// Checks that the frame shows these characters (code points) in the records' name font from
// (x, y) on, glyph by glyph as the strip holds them: each glyph's opaque pixels where the glyph
// before it, drawn over it, leaves them.
void expectGlyphs(const std::vector<std::uint32_t>& frame, int x, int y,
                  const std::vector<unsigned>& codes) {
  // The pixel lookup below relies on this size and its row length of 640. A failed ASSERT leaves
  // only this function, and the calling step goes on.
  ASSERT_EQ(frame.size(), 640u * 480u);
  VX_BitmapFont* font = gameFont(CFontRole::Text);
  ASSERT_NE(font, nullptr);
  auto* strip = static_cast<VX_StaticBitmapI*>(gameBitmap(113)->bitmapBody());
  const std::uint32_t* colours = strip->paletteTable(0, 24);
  ASSERT_NE(colours, nullptr);
  int coveredTo = x + 1;  // the box's clip keeps the first column
  for (unsigned code : codes) {
    const VX_BitmapFontI::Glyph& g = font->fontBody()->glyphFor(code);
    ASSERT_GT(g.width, 0) << "no glyph for " << code;
    int matched = 0, opaque = 0;
    // Skips the columns that belong to the glyph before. With a width of 10 at x 129 and a spacing
    // of -2, the next glyph starts at 137 but is covered up to 139, so its check begins at column
    // 2. With no overlap it begins at 0.
    for (int column = std::max(0, coveredTo - x); column < g.width; ++column) {
      for (int row = 1; row < font->getHeight(); ++row) {
        std::uint8_t index = 0;
        strip->getPixelIndex(g.x + column, row, &index);
        if (index == 0) continue;  // transparent
        ++opaque;
        // Only the low 24 bits are compared, as the top byte is not part of the colour.
        matched += (frame[static_cast<std::size_t>((y + row) * 640 + x + column)] & 0xFFFFFFu) ==
                   (colours[index] & 0xFFFFFFu);
      }
    }
    // A blank may have no opaque pixels. For other characters the minimum keeps an empty glyph
    // from passing as 0 matches out of 0.
    if (code != ' ') {
      EXPECT_GT(opaque, 10) << "character " << code;
    }
    EXPECT_EQ(matched, opaque) << "character " << code << " at x " << x;
    // Must be taken before x moves on, since it is the right edge of the glyph just checked.
    coveredTo = x + g.width;
    x += g.width + font->getSpacing();
  }
}

// The name becomes part of a test name and of the screenshot names, so it keeps to plain ASCII
// letters. The other two fields must spell the same text: the bytes C3 AB are 3 * 64 + 43 = 235,
// the code point 0xEB.
struct NameCase {
  const char* name;  // the test's name
  std::string utf8;
  std::vector<unsigned> codes;  // the code points drawn
};

class TypedName : public NamesFlow, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TypedName, IsStoredAsUtf8ShownInTheRecordsAndReadInTheNextRun) {
  const NameCase& c = GetParam();
  noHelp();
  Player player(*headless);
  std::string typed, listed;
  run({
      {2, [&] { player.newGame(); }},
      {4, [&] { headless->pushText(c.utf8); }},
      {6,
       [&] {
         // Read before Return, which confirms the name and leaves the box.
         typed = fieldText();
         shoot(std::string("name_box_") + c.name);
         player.press(kReturn);
       }},
      {8, [&] { session().restoreGame(stuckGame(kClassic, 1250)); }},
      {14, [&] { player.clickButton(CScreenId::NoMoves, 74, 90, 30); }},
      // The summary's Records: the mode's table, the new entry first and marked.
      {400,
       [&] {
         ASSERT_EQ(currentScreen(), slotOf(CScreenId::GameSummary));
         player.clickButton(CScreenId::GameSummary, 18, 302, 15);
       }},
      {403,
       [&] {
         ASSERT_EQ(currentScreen(), 3);
         listed = firstRecordName();
         // The new entry's mark and a blank are drawn ahead of the name, so "Zo\xc3\xab" is looked
         // for as 0xBB, blank, Z, o, 0xEB.
         std::vector<unsigned> marked = {0xBB, ' '};
         marked.insert(marked.end(), c.codes.begin(), c.codes.end());
         expectGlyphs(headless->lastFrame(), kFirstNameX, kFirstNameY, marked);
         shoot(std::string("records_") + c.name);
       }},
  });
  EXPECT_EQ(typed, c.utf8);
  EXPECT_EQ(storedName(), asStored(c.utf8));
  EXPECT_EQ(listed, c.utf8);

  // A second run on the same store: the name box opened from the options must show what the first
  // run stored.
  std::string readBack;
  run({
      {2, [&] { player.options(); }},
      {4, [&] { player.clickButton(CScreenId::Options, 40, 250, 36); }},
      {6, [&] { readBack = fieldText(); }},
  });
  EXPECT_EQ(readBack, c.utf8);
}

// Some literals are split because a hex escape takes in every hex digit after it: "\x9f" followed
// by "e" in one literal would be read as \x9fe. Letters such as u or r end the escape by
// themselves.
INSTANTIATE_TEST_SUITE_P(
    Names, TypedName,
    ::testing::Values(NameCase{"Zoe", "Zo\xc3\xab", {'Z', 'o', 0xEB}},
                      NameCase{"Strasse",
                               "Stra\xc3\x9f"
                               "e",
                               {'S', 't', 'r', 'a', 0xDF, 'e'}},
                      NameCase{"Nandu",
                               "\xc3\x91"
                               "and\xc3\xba",
                               {0xD1, 'a', 'n', 'd', 0xFA}},
                      // Latin Extended-A, beyond the byte glyphs.
                      NameCase{"Lukasz", "\xc5\x81ukasz", {0x141, 'u', 'k', 'a', 's', 'z'}},
                      NameCase{"Dvorak", "Dvo\xc5\x99\xc3\xa1k", {'D', 'v', 'o', 0x159, 0xE1, 'k'}},
                      // Short enough for the records' name column with the new entry's mark.
                      NameCase{"Gyor",
                               "Gy\xc5\x91r \xc5\xa0\xc5\xa5\xc4\x9b",
                               {'G', 'y', 0x151, 'r', ' ', 0x160, 0x165, 0x11B}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(NamesFlow, ANameStoredBeforeReadsAsItDidInTheBoxAndTheRecords) {
  noHelp();
  withStore([] {
    EXPECT_TRUE(storedValues::setValue(store::Value::PlayerName, asStored("Old Hand").data(), 64));
    CRecordTable table = storedValues::loadRecords();
    EXPECT_TRUE(table.addRecord(5000, CPlayerName("Old Hand")));
    // Without a highlighted entry the row is drawn unmarked, so the glyph check can start with the
    // name's first letter.
    table.highlight = -1;
    EXPECT_TRUE(storedValues::saveRecords(table));
  });
  Player player(*headless);
  std::string shown, listed;
  run({
      {2, [&] { player.options(); }},
      {4, [&] { player.clickButton(CScreenId::Options, 40, 250, 36); }},
      {6,
       [&] {
         shown = fieldText();
         // Confirms the untouched text, so the last check also shows that going through the box
         // leaves the same 64 bytes.
         player.press(kReturn);
       }},
      {8, [&] { player.clickButton(CScreenId::Options, 208, 366, 24); }},
      {10, [&] { player.records(); }},
      // From the mode's tab to the table of all modes, round the row to the left.
      {12, [&] { player.press(kLeft); }},
      {14,
       [&] {
         listed = firstRecordName();
         expectGlyphs(headless->lastFrame(), kFirstNameX, kFirstNameY,
                      {'O', 'l', 'd', ' ', 'H', 'a', 'n', 'd'});
       }},
  });
  EXPECT_EQ(shown, "Old Hand");
  EXPECT_EQ(listed, "Old Hand");
  EXPECT_EQ(storedName(), asStored("Old Hand"));
}

TEST_F(NamesFlow, BackspaceRemovesTheWholeLastCharacter) {
  noHelp();
  Player player(*headless);
  std::string afterBackspace;
  run({
      {2, [&] { player.newGame(); }},
      {4,
       [&] {
         headless->pushText("Zo\xc3\xab");
         // The last letter is two bytes, C3 AB. Removing a single byte would leave a broken
         // "Zo\xc3" in the field.
         player.press(kBackspace);
       }},
      {6,
       [&] {
         afterBackspace = fieldText();
         player.press(kReturn);
       }},
  });
  EXPECT_EQ(afterBackspace, "Zo");
  EXPECT_EQ(storedName(), asStored("Zo"));
}

// The 11 bytes typed become the 7 of "Big Bob": the blank between the words stays.
TEST_F(NamesFlow, BlanksAtEitherEndOfANameAreNotStored) {
  noHelp();
  Player player(*headless);
  run({
      {2, [&] { player.newGame(); }},
      {4, [&] { headless->pushText("  Big Bob  "); }},
      {6, [&] { player.press(kReturn); }},
  });
  EXPECT_EQ(storedName(), asStored("Big Bob"));
}

TEST_F(NamesFlow, CancelKeepsTheStoredNameAndGoesBackWhereTheEntryCameFrom) {
  struct Case {
    const char* name;
    const char* stored;  // "" for none: the first run
    bool byEscape;
    int back;  // the screen after Cancel
  };
  const Case cases[] = {
      {"first run, by the button", "", false, slotOf(CScreenId::MainMenu)},
      {"from the options, by the button", "Eve", false, slotOf(CScreenId::Options)},
      {"from the options, by Escape", "Eve", true, slotOf(CScreenId::Options)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    noHelp();
    withStore([&] { EXPECT_TRUE(storedValues::writePlayerName(c.stored)); });
    Player player(*headless);
    // The start values are ones the checks reject, so a step that never ran cannot pass.
    int shown = -1, back = -1;
    bool playing = true;
    run({
        {2,
         [&] {
           // With no name stored, a new game asks for one first; with a name, the box is reached
           // through the options.
           if (*c.stored)
             player.options();
           else
             player.newGame();
         }},
        {4,
         [&] {
           if (*c.stored) player.clickButton(CScreenId::Options, 40, 250, 36);
         }},
        {6,
         [&] {
           shown = currentScreen();
           // Gives Cancel a change to throw away.
           headless->pushText("Zed");
         }},
        {8,
         [&] {
           if (c.byEscape)
             player.press(kEscape);
           else
             player.clickButton(CScreenId::NameEntry, kNameCancelX, kNameButtonY, 24);
         }},
        {10,
         [&] {
           back = currentScreen();
           playing = board().isGameInProgress();
         }},
    });
    EXPECT_EQ(shown, slotOf(CScreenId::NameEntry));
    EXPECT_EQ(back, c.back);
    EXPECT_FALSE(playing) << "no game starts";
    EXPECT_EQ(storedName(), asStored(c.stored));
  }
}

TEST_F(NamesFlow, AFullBoxRefusesMoreAndFlashesOnce) {
  struct Case {
    const char* name;
    std::string typed;
  };
  // Wide letters fill the field's width; narrow two-byte letters fill the stored 63 bytes first.
  std::string narrow;
  // 40 letters make 80 bytes. 31 of them take 62, and the next would end at 64, past the limit of
  // 63. The 40 wide letters take only 40 bytes, so there the width must be what refuses.
  for (int i = 0; i < 40; ++i) narrow += "\xc3\xaf";  // i with diaeresis
  const Case cases[] = {{"wide letters", std::string(40, 'W')}, {"two-byte letters", narrow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty name makes the new game open the name box, in each case anew.
    withStore([] { EXPECT_TRUE(storedValues::writePlayerName("")); });
    noHelp();
    Player player(*headless);
    std::string text;
    int fieldBrightness[3] = {};
    // The field's middle row, summed.
    const CDialogRect entry = dialogRect(CScreenId::NameEntry);
    const int left = entry.x + kNameFieldX, middle = entry.y + kNameFieldY + 19;
    // Adds red, green and blue over 240 pixels of one row, at most 240 * 765 = 183600. The margin
    // of 2000 used below is thus about 8 per pixel.
    auto brightness = [&] {
      const std::vector<std::uint32_t>& f = headless->lastFrame();
      int sum = 0;
      for (int x = left + 7; x < left + 247; ++x) {
        const std::uint32_t p = f[static_cast<std::size_t>(middle * 640 + x)];
        sum += static_cast<int>((p >> 16 & 255) + (p >> 8 & 255) + (p & 255));
      }
      return sum;
    };
    run({
        {2, [&] { player.newGame(); }},
        {4, [&] { headless->pushText(c.typed); }},
        {6,
         [&] {
           fieldBrightness[0] = brightness();
           shoot(std::string("name_box_full_") + (c.typed[0] == 'W' ? "wide" : "narrow"));
         }},
        {30,
         [&] {
           // Taken well after the typing, when the flash has to be over; the other two samples are
           // measured against this one.
           fieldBrightness[1] = brightness();
           text = fieldText();
           headless->pushText("W");  // one more, refused again
         }},
        {32, [&] { fieldBrightness[2] = brightness(); }},
    });
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), 63u);
    EXPECT_LT(text.size(), c.typed.size());
    // What was kept must be the beginning of what was typed, with the refused letters missing only
    // from the end.
    EXPECT_EQ(c.typed.compare(0, text.size(), text), 0);
    EXPECT_EQ(text.size() % (c.typed[0] == 'W' ? 1 : 2), 0u)
        << "the name ends with a whole character";
    EXPECT_GT(fieldBrightness[0], fieldBrightness[1] + 2000)
        << "the field flashed when it was full";
    EXPECT_GT(fieldBrightness[2], fieldBrightness[1] + 2000) << "a further refusal flashes again";
  }
}

}  // namespace
