// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "tools/assetbuild/catalogue.h"
#include "tools/assetbuild/config.h"
#include "tools/assetbuild/drawing.h"
#include "tools/assetbuild/raster.h"
#include "tools/assetbuild/svg.h"
#include "tools/assetbuild/text.h"

namespace mealgrid::assets {

namespace {

// Turns the statements of pictures.txt into a set of pictures indexed by id, and a source SVG into
// a framed icon. buildPictures goes over the statements twice: the first pass gathers names,
// fonts, styles, source files and the icon path, the second draws, so a drawing may stand above
// the style it uses. Without a catalogue it then adds the pieces drawn by code at fixed ids; with
// one it draws only the statements that hold quoted text. The icon functions work apart from it:
// the path that findIconSource gives can go to iconDocument, and that document to writeIcon.
bool parseStyle(const Statement& s, Sources& src, std::string& error) {
  // style NAME FONT SIZE FILL RIM RIM-WIDTH
  if (s.words.size() != 7) {
    error = "style needs NAME FONT SIZE FILL RIM RIM-WIDTH";
    return false;
  }
  TextStyle st;
  // Fonts and styles are gathered in the same pass, so a font line must stand above the style
  // lines that use it.
  const auto font = src.fonts.find(s.words[2]);
  if (font == src.fonts.end()) {
    error = "unknown font " + s.words[2];
    return false;
  }
  // The style only borrows the font, which src.fonts owns; it must not be used after that entry is
  // gone.
  st.font = font->second.get();
  st.size = std::atof(s.words[3].c_str());
  if (!parseColour(s.words[4], st.fill) || !parseColour(s.words[5], st.rim)) {
    error = "bad style colour";
    return false;
  }
  st.rimWidth = std::atof(s.words[6].c_str());
  // A second style line of the same name replaces the first, and as drawing starts only after the
  // whole pass, the last one holds for every drawing.
  src.styles[s.words[1]] = st;
  return true;
}

// The result points into src.styles and lasts only as long as that entry. Null comes with `error`
// set, ready for the caller to report with its line.
const TextStyle* findStyle(const Sources& src, const std::string& name, std::string& error) {
  const auto it = src.styles.find(name);
  if (it == src.styles.end()) {
    error = "unknown style " + name;
    return nullptr;
  }
  return &it->second;
}

// Writes `id` even when it refuses the word, so `id` counts only on true. With kPictureCount at
// 210, "209" passes while "210", "-1" and "12x" do not.
bool validId(const std::string& word, int& id) {
  char* end = nullptr;
  id = int(std::strtol(word.c_str(), &end, 10));
  return end && *end == 0 && id >= 0 && id < kPictureCount;
}

// Goes down into the body, so a "picture" line with plain words still counts when one of its text
// parts is quoted. The answer decides what a catalogue run draws and which ids can enter
// out.worded.
bool holdsText(const Statement& s) {
  for (bool q : s.quoted)
    if (q) return true;
  for (const Statement& part : s.body)
    if (holdsText(part)) return true;
  return false;
}

// The statement with every quoted text in the catalogue's language.
Statement translated(const Statement& s, const Catalogue& catalogue) {
  Statement t = s;
  // Only quoted words go to the catalogue; kinds, ids, sizes and style names must stay as listed
  // or the drawing pass would not recognise them.
  for (std::size_t k = 0; k < t.words.size() && k < t.quoted.size(); ++k)
    if (t.quoted[k]) t.words[k] = catalogue.translatePictureText(t.words[k]);
  for (Statement& part : t.body) part = translated(part, catalogue);
  return t;
}

// What the messages call a picture and a language.
struct Naming {
  std::map<int, std::string> names;  // from the list's "name" lines
  std::string language = "en";
};

// Gives "Apple (id 3)" when the list names picture 3 Apple, and just "(id 3)" when it has no name.
std::string pictureName(const Naming& naming, int id) {
  const auto it = naming.names.find(id);
  return (it == naming.names.end() ? std::string() : it->second + " ") + "(id " +
         std::to_string(id) + ")";
}

// Builds a message such as: Apple (id 3), en: "Start" does not fit: it needs 120 x 20 pixels even
// at 9 px, the space is 100 x 18. Only the numbers go through the fixed buffer; the text, whose
// length is open, is appended as a string.
std::string describe(const Naming& naming, int id, const TextOverflow& o, bool wrapped = false) {
  char space[160];
  std::snprintf(space, sizeof space,
                "needs %.0f x %.0f pixels %s %.4g px, the space is %.0f x %.0f", o.neededWidth,
                o.neededHeight, wrapped ? "at its size," : "even at", o.size, o.boxWidth,
                o.boxHeight);
  std::string message = pictureName(naming, id) + ", " + naming.language + ": \"" + o.text +
                        "\" does not fit: it " + space;
  if (wrapped)
    message +=
        " (this text is wrapped to its box and never drawn smaller: give it a larger box "
        "or fewer words)";
  return message;
}

// A trailing "wrap" word: the texts are wrapped at blanks to their boxes and drawn at their
// style's size, never smaller.
bool wrapsWords(const Statement& s, std::size_t plainWords) {
  // A "text" line has 7 plain words, so "wrap" can only be an eighth. It must be unquoted, because
  // a quoted "wrap" is text to draw.
  return s.words.size() == plainWords + 1 && s.words.back() == "wrap" && !s.quoted.back();
}

}  // namespace

// On false `out` may be partly filled and must not be used. On true an empty entry means that this
// run drew nothing for the id.
bool buildPictures(const std::string& assetDir, PictureSet& out, std::string& error,
                   const Catalogue* catalogue, const FaceFiles& faces) {
  std::vector<Statement> statements;
  const std::string listPath = assetDir + "/pictures.txt";
  if (!readStatements(listPath, statements, error)) return false;
  Sources src;
  src.dir = assetDir;
  out.pictures.assign(kPictureCount, Picture{});
  out.worded.clear();
  auto fail = [&](const Statement& s, const std::string& what) {
    error = listPath + ":" + std::to_string(s.line) + ": " + what;
    return false;
  };
  Naming naming;
  // The language is used only in messages here; "en" stays when there is no catalogue or it names
  // no language.
  if (catalogue && !catalogue->language().empty()) naming.language = catalogue->language();
  // Faces, styles and the food list first: later statements draw with them.
  for (const Statement& s : statements) {
    const std::string& kind = s.words[0];
    if (kind == "name") {
      for (std::size_t k = 1; k + 1 < s.words.size(); k += 2) {
        int named = 0;
        // Bad ids are passed over, as these names only make messages clearer; readPictureNames is
        // where they are refused.
        if (validId(s.words[k], named)) naming.names[named] = s.words[k + 1];
      }
    } else if (kind == "font") {
      if (s.words.size() < 3) return fail(s, "font needs NAME FAMILY:style=STYLE");
      // The family may hold blanks: the words after the name are the pattern.
      std::string pattern = s.words[2];
      // For "font body Some Sans:style=Bold" words 2 and 3 are joined again to "Some
      // Sans:style=Bold".
      for (std::size_t k = 3; k < s.words.size(); ++k) pattern += " " + s.words[k];
      std::string file;
      // `faces` is keyed by the list's font name, not by the family. A file given there is taken
      // as it is and the pattern is not looked up.
      if (const auto chosen = faces.find(s.words[1]); chosen != faces.end()) {
        file = chosen->second;
      } else if (file = findFace(pattern, error); file.empty()) {
        return fail(s, error);
      }
      auto font = std::make_unique<Font>(file);
      if (!font->ok()) return fail(s, "cannot read font " + file);
      // Stored only after ok(), so a style can never pick up a font that failed to load.
      src.fonts[s.words[1]] = std::move(font);
    } else if (kind == "style") {
      std::string e;
      if (!parseStyle(s, src, e)) return fail(s, e);
    } else if (kind == "food" || kind == "mascot") {
      int id = 0;
      // The drawing pass uses these words without checking them again, so the word count and the
      // id must be settled here.
      if (s.words.size() != 3 || !validId(s.words[1], id)) return fail(s, kind + " needs ID FILE");
      src.foods[id] = s.words[2];
    } else if (kind == "icon") {
      if (s.words.size() != 2) return fail(s, "icon needs FILE");
      out.iconSvg = assetDir + "/pictures/" + s.words[1];
    }
  }
  for (const Statement& listed : statements) {
    const bool words = holdsText(listed);
    // A wordless drawing statement is skipped before its checks, so a mistake in it shows only in
    // the run without a catalogue. Fonts, styles and foods were still read and checked above.
    if (catalogue && !words) continue;
    const Statement s = catalogue ? translated(listed, *catalogue) : listed;
    const std::string& kind = s.words[0];
    // One statement can fill several ids, a button up to three. Comparing the set before and after
    // finds them without each branch having to report its own, and an id that was already drawn is
    // not listed again.
    std::vector<bool> drawnBefore(out.pictures.size());
    for (std::size_t k = 0; k < out.pictures.size(); ++k) drawnBefore[k] = !out.pictures[k].empty();
    std::string e;
    TextOverflow overflow;
    int id = 0;
    if (kind == "button") {
      // button NORMAL HOVER DISABLED|- WIDTH HEIGHT COLOUR "label" [bulb]
      int hover = 0, disabled = -1;
      // The count is tested first, so the words read after it exist. For "-" the third id is not
      // parsed and `disabled` keeps its -1.
      if (s.words.size() < 8 || !validId(s.words[1], id) || !validId(s.words[2], hover) ||
          (s.words[3] != "-" && !validId(s.words[3], disabled)))
        return fail(s, "button needs NORMAL HOVER DISABLED WIDTH HEIGHT COLOUR LABEL");
      ButtonColours colours;
      if (!buttonColours(s.words[6], colours))
        return fail(s, "unknown button colour " + s.words[6]);
      // Both styles are required even when the button has no disabled picture, since drawButton
      // takes both for every look.
      const TextStyle* on = findStyle(src, "button", e);
      const TextStyle* off = findStyle(src, "buttonoff", e);
      if (!on || !off) return fail(s, e);
      const int w = std::atoi(s.words[4].c_str()), h = std::atoi(s.words[5].c_str());
      const bool bulb = s.words.size() > 8 && s.words[8] == "bulb";
      const std::pair<int, ButtonLook> looks[] = {
          {id, ButtonLook::Normal}, {hover, ButtonLook::Hover}, {disabled, ButtonLook::Disabled}};
      for (const auto& [look, how] : looks) {
        // Only the disabled look can be negative, from a "-" in the list; validId lets no negative
        // id through.
        if (look < 0) continue;
        out.pictures[look] = drawButton(w, h, colours, how, s.words[7], *on, *off, bulb, &overflow);
        // An empty picture is the sign that the label did not fit, and `overflow` then holds the
        // sizes. The message names the look's own id, not the button's first one.
        if (out.pictures[look].empty()) return fail(s, describe(naming, look, overflow));
      }
    } else if (kind == "keycap") {
      // keycap NORMAL HOVER WIDTH HEIGHT COLOUR [erase|space]
      int hover = 0;
      if (s.words.size() < 6 || s.words.size() > 7 || !validId(s.words[1], id) ||
          !validId(s.words[2], hover))
        return fail(s, "keycap needs NORMAL HOVER WIDTH HEIGHT COLOUR [erase|space]");
      ButtonColours colours;
      if (!buttonColours(s.words[5], colours))
        return fail(s, "unknown button colour " + s.words[5]);
      KeySymbol symbol = KeySymbol::None;
      if (s.words.size() == 7) {
        if (s.words[6] == "erase")
          symbol = KeySymbol::Erase;
        else if (s.words[6] == "space")
          symbol = KeySymbol::Space;
        else
          return fail(s, "unknown key sign " + s.words[6]);
      }
      const TextStyle* on = findStyle(src, "button", e);
      if (!on) return fail(s, e);
      const int w = std::atoi(s.words[3].c_str()), h = std::atoi(s.words[4].c_str());
      // A cap shows at most a sign and no text from the list, so no overflow is asked for.
      out.pictures[id] = drawKeyCap(w, h, colours, ButtonLook::Normal, symbol, *on);
      out.pictures[hover] = drawKeyCap(w, h, colours, ButtonLook::Hover, symbol, *on);
    } else if (kind == "text") {
      // text ID WIDTH HEIGHT STYLE ALIGN "text" [wrap]
      const bool wrap = wrapsWords(s, 7);
      if ((s.words.size() != 7 && !wrap) || !validId(s.words[1], id))
        return fail(s, "text needs ID W H STYLE ALIGN TEXT [wrap]");
      const TextStyle* st = findStyle(src, s.words[4], e);
      if (!st) return fail(s, e);
      Canvas c(std::atoi(s.words[2].c_str()), std::atoi(s.words[3].c_str()));
      // Both functions have the same signature, so the choice is made once and the call below
      // serves either.
      const auto draw = wrap ? drawWrappedTextBox : drawTextBox;
      if (!draw(c.cr(), *st, s.words[6], 0, 0, c.width(), c.height(), std::atoi(s.words[5].c_str()),
                &overflow))
        return fail(s, describe(naming, id, overflow, wrap));
      out.pictures[id] = keyedPicture(c);
    } else if (kind == "picture") {
      // picture ID WIDTH HEIGHT [wrap]
      const bool wrap = wrapsWords(s, 4);
      if ((s.words.size() != 4 && !wrap) || !validId(s.words[1], id))
        return fail(s, "picture needs ID W H [wrap]");
      Canvas c(std::atoi(s.words[2].c_str()), std::atoi(s.words[3].c_str()));
      // One "wrap" on the picture line holds for all its text parts; a part cannot carry the word
      // itself, as it must have exactly 8 words.
      const auto draw = wrap ? drawWrappedTextBox : drawTextBox;
      // The parts are drawn in list order on one canvas, so a later one lies over an earlier one,
      // and the canvas is converted only after the last. Errors point at the part's own line.
      for (const Statement& part : s.body) {
        // text X Y W H STYLE ALIGN "text"
        if (part.words[0] != "text" || part.words.size() != 8)
          return fail(part, "expected text X Y W H STYLE ALIGN TEXT");
        const TextStyle* st = findStyle(src, part.words[5], e);
        if (!st) return fail(part, e);
        if (!draw(c.cr(), *st, part.words[7], std::atof(part.words[1].c_str()),
                  std::atof(part.words[2].c_str()), std::atof(part.words[3].c_str()),
                  std::atof(part.words[4].c_str()), std::atoi(part.words[6].c_str()), &overflow))
          return fail(part, describe(naming, id, overflow, wrap));
      }
      out.pictures[id] = keyedPicture(c);
    } else if (kind == "slate") {
      // slate ID WIDTH HEIGHT STYLE "text"
      if (s.words.size() != 6 || !validId(s.words[1], id))
        return fail(s, "slate needs ID W H STYLE TEXT");
      const TextStyle* st = findStyle(src, s.words[4], e);
      if (!st) return fail(s, e);
      out.pictures[id] = drawSlateCaption(
          std::atoi(s.words[2].c_str()), std::atoi(s.words[3].c_str()), *st, s.words[5], &overflow);
      if (out.pictures[id].empty()) return fail(s, describe(naming, id, overflow));
    } else if (kind == "banner") {
      if (s.words.size() != 5 || !validId(s.words[1], id))
        return fail(s, "banner needs ID W H TEXT");
      const TextStyle* st = findStyle(src, "banner", e);
      if (!st) return fail(s, e);
      out.pictures[id] = drawBanner(*st, s.words[4], &overflow);
      if (out.pictures[id].empty()) return fail(s, describe(naming, id, overflow));
    } else if (kind == "logo") {
      // logo ID WIDTH HEIGHT STYLE WORD: the name is the same in every language, so not quoted
      if (s.words.size() != 6 || !validId(s.words[1], id))
        return fail(s, "logo needs ID W H STYLE WORD");
      const TextStyle* st = findStyle(src, s.words[4], e);
      if (!st) return fail(s, e);
      out.pictures[id] = drawTitle(src, *st, s.words[5], std::atoi(s.words[2].c_str()),
                                   std::atoi(s.words[3].c_str()), &overflow);
      if (out.pictures[id].empty()) return fail(s, describe(naming, id, overflow));
    } else if (kind == "counters") {
      // counters ID "level" "moves": the frame behind the level and moves numbers
      if (s.words.size() != 4 || !validId(s.words[1], id))
        return fail(s, "counters needs ID LEVEL MOVES");
      const TextStyle* st = findStyle(src, "panel", e);
      if (!st) return fail(s, e);
      out.pictures[id] = drawLevelFrame(*st, s.words[2], s.words[3], &overflow);
      if (out.pictures[id].empty()) return fail(s, describe(naming, id, overflow));
    } else if (kind == "strip") {
      if (s.words.size() < 2 || !validId(s.words[1], id)) return fail(s, "strip needs an id");
      // Only the id is checked here; drawFontStrip gets the whole statement and reports its own
      // errors through `e`.
      if (!drawFontStrip(s, src, out.pictures[id], e)) return fail(s, e);
    } else if (kind == "food") {
      // The first pass has already refused bad ids, so the result is ignored and the call only
      // fetches the number.
      validId(s.words[1], id);
      Canvas c(54, 54);
      if (!renderFood(src, id, c, 0, 0, 54)) return fail(s, "cannot render " + s.words[2]);
      out.pictures[id] = keyedPicture(c);
    } else if (kind == "mascot") {
      validId(s.words[1], id);
      Canvas c(520, 170);
      if (!renderSvg(assetDir + "/pictures/" + s.words[2], c, 0, 0, 520, 170))
        return fail(s, "cannot render " + s.words[2]);
      out.pictures[id] = keyedPicture(c);
    } else if (kind != "font" && kind != "style" && kind != "icon" && kind != "name") {
      // The kinds that the first pass deals with completely are exempted by the test above. A new
      // one must be added there too, or it is refused here.
      return fail(s, "unknown statement " + kind);
    }
    if (words)
      for (std::size_t k = 0; k < out.pictures.size(); ++k)
        if (!drawnBefore[k] && !out.pictures[k].empty()) out.worded.push_back(int(k));
  }
  // The ids were added in list order, and the statements may stand in any order.
  std::sort(out.worded.begin(), out.worded.end());
  // The pieces below do not depend on the catalogue and never enter out.worded, so a catalogue run
  // leaves them empty.
  if (catalogue) return true;
  // The pieces drawn by code: frame, controls, board and overlays.
  drawDialogFrame(out.pictures);
  // These fixed ids are written after the list's statements, so a statement using one of them
  // would be overwritten here.
  out.pictures[65] = drawCheckBox(false, false);
  out.pictures[66] = drawCheckBox(false, true);
  out.pictures[67] = drawCheckBox(true, true);
  out.pictures[68] = drawCheckBox(true, false);
  out.pictures[69] = drawKnob(false);
  out.pictures[70] = drawKnob(true);
  out.pictures[71] = drawSliderTrack(false);
  out.pictures[72] = drawSliderTrack(true);
  out.pictures[111] = drawScoreBox();
  out.pictures[112] = drawProgressBar();
  out.pictures[116] = drawNameField();
  out.pictures[118] = drawBoard();
  // The runs adjoin: 132 to 134 here, 135 for the selection, then 136 to 139, 140 to 143 and 144
  // to 147. Lengthening one loop would overwrite the start of the next run.
  for (int k = 0; k < 3; ++k) out.pictures[132 + k] = drawHover(k);
  out.pictures[135] = drawSelection();
  for (int k = 0; k < 4; ++k) out.pictures[136 + k] = drawHint(k);
  // The help pictures get `src`, so they need the sources gathered in the first pass.
  for (int k = 0; k < 4; ++k) out.pictures[140 + k] = drawHelpSwap(src, k);
  for (int k = 0; k < 4; ++k) out.pictures[144 + k] = drawHelpEat(src, k);
  return true;
}

// Rebuilds the source's opening svg tag attribute by attribute and copies everything after it
// unchanged. What stands before the tag, such as an XML declaration, is dropped, as it may not
// appear inside another document.
std::string iconDocument(const std::string& svgPath) {
  std::ifstream in(svgPath, std::ios::binary);
  if (!in) return {};
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t open = source.find("<svg");
  // A missing "<svg" is carried on as npos, so the single test below covers both misses.
  const std::size_t close = open == std::string::npos ? open : source.find('>', open);
  if (close == std::string::npos) return {};
  // The source's root becomes a nested viewport over the cloth; its own size and place give way
  // to the tile's, and a source without a viewBox keeps its drawing size as one.
  const std::string tag = source.substr(open + 4, close - open - 4);
  std::string root = "<svg", width = "54", height = "54";
  bool viewBox = false;
  // Each round takes one attribute. With width="10" after a leading blank, the name is at 1, the
  // equals sign at 6 and the quotes at 7 and 10, so `width` becomes 10 and the next round starts
  // at 11.
  for (std::size_t k = 0; k < tag.size();) {
    const std::size_t nameAt = tag.find_first_not_of(" \t\r\n/", k);
    if (nameAt == std::string::npos) break;
    const std::size_t equals = tag.find('=', nameAt);
    const std::size_t quoteAt =
        equals == std::string::npos ? equals : tag.find_first_of("\"'", equals);
    // The value ends at the same kind of quote that opened it, so it may contain the other kind.
    const std::size_t endAt =
        quoteAt == std::string::npos ? quoteAt : tag.find(tag[quoteAt], quoteAt + 1);
    // An npos from any of the searches above ends up here, so an attribute without equals sign,
    // opening or closing quote gives an empty document.
    if (endAt == std::string::npos) return {};
    std::string name = tag.substr(nameAt, equals - nameAt);
    // Drops blanks before the equals sign, so that width = "10" is still recognised as width.
    name.erase(name.find_last_not_of(" \t\r\n") + 1);
    const std::string value = tag.substr(quoteAt + 1, endAt - quoteAt - 1);
    // Size and place are held back because the tile's own are added after the loop, and XML does
    // not allow an attribute twice in one tag.
    if (name == "width")
      width = value;
    else if (name == "height")
      height = value;
    else if (name != "x" && name != "y")
      root += " " + tag.substr(nameAt, endAt + 1 - nameAt);
    viewBox = viewBox || name == "viewBox";
    k = endAt + 1;
  }
  // The viewport runs from 9 to 55, which leaves 2 units to the cloth's edges at 7 and 57 on every
  // side.
  root += R"( x="9" y="9" width="46" height="46")";
  // A source of width 10 and height 20 gets "0 0 10 20", so its drawing is scaled to the viewport
  // instead of being cut off by it.
  if (!viewBox) root += " viewBox=\"0 0 " + width + " " + height + "\"";
  auto hex = [](std::uint32_t rgb) {
    // Room for "#", six digits and the terminator; the mask below keeps the number within six
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFu);
    return std::string(text);
  };
  // Later shapes cover earlier ones: wood, cloth, outline, then the picture. The source is pasted
  // from its ">" on, which ends the rebuilt tag and brings the source's closing tag along.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
         "  <rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"14\" fill=\"" +
         hex(kWood) +
         "\"/>\n"
         "  <rect x=\"7\" y=\"7\" width=\"50\" height=\"50\" rx=\"9\" fill=\"" +
         hex(kCloth1) +
         "\"/>\n"
         "  <rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"14\" fill=\"none\" stroke=\"" +
         hex(kOutline) + "\" stroke-width=\"2.5\"/>\n  " + root + source.substr(close) +
         "\n</svg>\n";
}

bool findIconSource(const std::string& assetDir, std::string& svgPath, std::string& error) {
  const std::string listPath = assetDir + "/pictures.txt";
  std::vector<Statement> statements;
  if (!readStatements(listPath, statements, error)) return false;
  for (const Statement& s : statements) {
    // The first icon line with exactly one file wins; one with another word count is passed over.
    if (s.words[0] == "icon" && s.words.size() == 2) {
      svgPath = assetDir + "/pictures/" + s.words[1];
      return true;
    }
  }
  error = listPath + ": no icon line";
  return false;
}

bool writeIcon(const std::string& document, int size, const std::string& pngPath) {
  // An empty document is how iconDocument reports failure, so its result can be passed on
  // unchecked.
  if (document.empty()) return false;
  Canvas c(size, size);
  if (!renderSvgText(document, c, 0, 0, size, size)) return false;
  // The canvas is saved directly and not through keyedPicture, which would cut the soft edges.
  return c.savePng(pngPath);
}

}  // namespace mealgrid::assets
