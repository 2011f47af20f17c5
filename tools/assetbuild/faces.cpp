// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetbuild/faces.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <memory>

namespace mealgrid::assets {

namespace {

// Turns a fontconfig pattern into the path of an installed font file. A copy of the parsed pattern
// is filled out and matched, then the answer is checked against the names first asked for, because
// fontconfig offers its nearest face even when the wanted one is missing.
struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// Whether one of the values of `object` in `found` is `wanted`, as fontconfig compares names
// (without regard to case).
bool holds(FcPattern* found, const char* object, const FcChar8* wanted) {
  FcChar8* value = nullptr;
  // A face can carry several names, for instance in different languages, so each index is tried
  // until fontconfig has no more.
  for (int k = 0; FcPatternGetString(found, object, k, &value) == FcResultMatch; ++k)
    if (strcasecmp(reinterpret_cast<const char*>(value), reinterpret_cast<const char*>(wanted)) ==
        0)
      return true;
  return false;
}

}  // namespace

std::string findFace(const std::string& pattern, std::string& error) {
  if (!FcInit()) {
    error = "fontconfig cannot start";
    return {};
  }
  const Pattern asked(FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
  FcChar8* family = nullptr;
  if (!asked || FcPatternGetString(asked.get(), FC_FAMILY, 0, &family) != FcResultMatch) {
    error = "'" + pattern + "' names no font family";
    return {};
  }
  FcChar8* style = nullptr;
  // The style is optional: a pattern with only a family accepts whichever of its styles fontconfig
  // prefers.
  const bool styled = FcPatternGetString(asked.get(), FC_STYLE, 0, &style) == FcResultMatch;
  // Substitution adds fallback families, so it works on a copy; `family` and `style` point into
  // `asked`, which must stay unchanged and alive until the check.
  const Pattern wanted(FcPatternDuplicate(asked.get()));
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  const Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
  FcChar8* file = nullptr;
  if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch ||
      !holds(found.get(), FC_FAMILY, family) || (styled && !holds(found.get(), FC_STYLE, style))) {
    error = "no installed font is '" + pattern + "'";
    return {};
  }
  return reinterpret_cast<const char*>(file);
}

}  // namespace mealgrid::assets
