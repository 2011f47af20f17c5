// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_notices.h"

#include <libintl.h>

#include <cstdio>

#include "shell/language.h"

namespace {

using store::Value;

// The notice breaks the text to its box; the file stands on a line of its own below it.
const char* unreadableText(Value value) {
  switch (value) {
    case Value::Options:
      return gettext(
          // TRANSLATORS: %s is why the file cannot be read, as in "permission denied"; the
          // file itself is shown on a line of its own below the text.
          "Mealgrid cannot read its options (%s). They are left as they are and will not be "
          "changed in this run.");
    case Value::Records:
    case Value::ModeRecords:
      return gettext(
          // TRANSLATORS: %s is why the file cannot be read.
          "Mealgrid cannot read its records (%s). They are left as they are and will not be "
          "changed in this run.");
    case Value::PlayerName:
      return gettext(
          // TRANSLATORS: %s is why the file cannot be read.
          "Mealgrid cannot read its player name (%s). It is left as it is and will not be "
          "changed in this run.");
    case Value::SavedGame:
      return gettext(
          // TRANSLATORS: %s is why the file cannot be read.
          "Mealgrid cannot read its saved game (%s). It is left as it is and will not be "
          "changed in this run.");
    case Value::Statistics:
      return gettext(
          // TRANSLATORS: %s is why the file cannot be read.
          "Mealgrid cannot read its statistics (%s). They are left as they are and will not be "
          "changed in this run.");
    case Value::GameMode:
    case Value::Display:
    case Value::Motion: break;
  }
  return gettext(
      // TRANSLATORS: %s is why the file cannot be read.
      "Mealgrid cannot read its settings (%s). They are left as they are and will not be "
      "changed in this run.");
}

const char* notSavedText(Value value) {
  switch (value) {
    case Value::Options:
      // TRANSLATORS: %s is why the file could not be written, as in "no space left on
      // device"; the file itself is shown on a line of its own below the text.
      return gettext("Mealgrid could not save its options (%s). What was stored before is kept.");
    case Value::Records:
    case Value::ModeRecords:
      // TRANSLATORS: %s is why the file could not be written.
      return gettext("Mealgrid could not save its records (%s). What was stored before is kept.");
    case Value::PlayerName:
      return gettext(
          // TRANSLATORS: %s is why the file could not be written.
          "Mealgrid could not save the player name (%s). What was stored before is kept.");
    case Value::SavedGame:
      return gettext(
          // TRANSLATORS: %s is why the file could not be written.
          "Mealgrid could not save the game in progress (%s). What was stored before is kept.");
    case Value::Statistics:
      return gettext(
          // TRANSLATORS: %s is why the file could not be written.
          "Mealgrid could not save its statistics (%s). What was stored before is kept.");
    case Value::GameMode:
    case Value::Display:
    case Value::Motion: break;
  }
  // TRANSLATORS: %s is why the file could not be written.
  return gettext("Mealgrid could not save its settings (%s). What was stored before is kept.");
}

}  // namespace

void CSettingsNotices::report(const store::Outcome& outcome) {
  using Kind = store::Outcome::Kind;
  switch (outcome.kind) {
    case Kind::Unreadable:
      if (toldUnreadable_.insert(outcome.value).second)
        speak_(formatMessage(unreadableText(outcome.value), outcome.reason), outcome.file);
      break;
    case Kind::WriteFailed: {
      if (!toldWriteFailure_.insert(outcome.value).second) break;
      const std::string why =
          outcome.reason.empty() ? std::string(gettext("it could not be written")) : outcome.reason;
      speak_(formatMessage(notSavedText(outcome.value), why), outcome.file);
      break;
    }
    case Kind::Unusable:
      if (!loggedUnusable_.insert(outcome.value).second) break;
      if (outcome.value == Value::GameMode) {
        std::fputs(gettext("mealgrid: the stored value \"Game Mode\" holds no mode; Classic is "
                           "offered\n"),
                   stderr);
      } else {
        // TRANSLATORS: the first %s is the value's stored name, the second why it is not used.
        std::fprintf(stderr, gettext("mealgrid: the stored value \"%s\" is not used (%s)\n"),
                     store::storedName(outcome.value), outcome.reason.c_str());
      }
      break;
    // Kept was refused because the value could not be read, which was said when it was read.
    case Kind::Found:
    case Kind::Missing:
    case Kind::Damaged:
    case Kind::Written:
    case Kind::Kept: break;
  }
}
