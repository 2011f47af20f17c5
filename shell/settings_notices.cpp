#include "shell/settings_notices.h"

#include <libintl.h>

#include <cstdio>

#include "shell/language.h"

namespace {

using store::Value;

// Lines of their own: a message box does not wrap, and a path is long.
const char* unreadableText(Value value) {
  switch (value) {
    case Value::Options:
      return gettext(
          // TRANSLATORS: %s is the file and why it cannot be read, as in
          // "/home/ann/.config/Quillfox Studios/Mealgrid/Options.value: permission denied".
          "Mealgrid cannot read its options\n(%s).\nThey are left as they are and will not be "
          "changed in this run.");
    case Value::Records:
    case Value::ModeRecords:
      return gettext(
          // TRANSLATORS: %s is the file and why it cannot be read.
          "Mealgrid cannot read its records\n(%s).\nThey are left as they are and will not be "
          "changed in this run.");
    case Value::PlayerName:
      return gettext(
          // TRANSLATORS: %s is the file and why it cannot be read.
          "Mealgrid cannot read its player name\n(%s).\nIt is left as it is and will not be "
          "changed in this run.");
    case Value::SavedGame:
      return gettext(
          // TRANSLATORS: %s is the file and why it cannot be read.
          "Mealgrid cannot read its saved game\n(%s).\nIt is left as it is and will not be "
          "changed in this run.");
    case Value::Statistics:
      return gettext(
          // TRANSLATORS: %s is the file and why it cannot be read.
          "Mealgrid cannot read its statistics\n(%s).\nThey are left as they are and will not be "
          "changed in this run.");
    case Value::GameMode: break;
  }
  return gettext(
      // TRANSLATORS: %s is the file and why it cannot be read.
      "Mealgrid cannot read its settings\n(%s).\nThey are left as they are and will not be "
      "changed in this run.");
}

const char* notSavedText(Value value) {
  switch (value) {
    case Value::Options:
      // TRANSLATORS: %s is the file and why it could not be written, as in
      // "/home/ann/.config/Quillfox Studios/Mealgrid/Options.value: no space left on device".
      return gettext("Mealgrid could not save its options\n(%s).\nWhat was stored before is kept.");
    case Value::Records:
    case Value::ModeRecords:
      // TRANSLATORS: %s is the file and why it could not be written.
      return gettext("Mealgrid could not save its records\n(%s).\nWhat was stored before is kept.");
    case Value::PlayerName:
      return gettext(
          // TRANSLATORS: %s is the file and why it could not be written.
          "Mealgrid could not save the player name\n(%s).\nWhat was stored before is kept.");
    case Value::SavedGame:
      return gettext(
          // TRANSLATORS: %s is the file and why it could not be written.
          "Mealgrid could not save the game in progress\n(%s).\nWhat was stored before is kept.");
    case Value::Statistics:
      return gettext(
          // TRANSLATORS: %s is the file and why it could not be written.
          "Mealgrid could not save its statistics\n(%s).\nWhat was stored before is kept.");
    case Value::GameMode: break;
  }
  // TRANSLATORS: %s is the file and why it could not be written.
  return gettext("Mealgrid could not save its settings\n(%s).\nWhat was stored before is kept.");
}

// "file: reason", or the reason alone when the value has no file.
std::string where(const store::Outcome& outcome, const std::string& reason) {
  return outcome.file.empty() ? reason : outcome.file + ": " + reason;
}

}  // namespace

void CSettingsNotices::report(const store::Outcome& outcome) {
  using Kind = store::Outcome::Kind;
  switch (outcome.kind) {
    case Kind::Unreadable:
      if (toldUnreadable_.insert(outcome.value).second)
        speak_(formatMessage(unreadableText(outcome.value), where(outcome, outcome.reason)));
      break;
    case Kind::WriteFailed: {
      if (!toldWriteFailure_.insert(outcome.value).second) break;
      const std::string why =
          outcome.reason.empty() ? std::string(gettext("it could not be written")) : outcome.reason;
      speak_(formatMessage(notSavedText(outcome.value), where(outcome, why)));
      break;
    }
    case Kind::Unusable:
      if (!loggedUnusable_.insert(outcome.value).second) break;
      if (outcome.value == Value::GameMode) {
        std::fprintf(
            stderr, "mealgrid: the stored value \"Game Mode\" holds no mode; Classic is offered\n");
      } else {
        std::fprintf(stderr, "mealgrid: the stored value \"%s\" is not used (%s)\n",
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
