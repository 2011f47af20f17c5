// SPDX-License-Identifier: GPL-3.0-or-later
// What the player is told about the stored values: each text as it reads, once per value and run.
#include "shell/settings_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/language.h"

namespace {

using Kind = store::Outcome::Kind;
using store::Value;

// Feeds store outcomes to the notices and compares the texts that come out, word for word. A
// callback given to the notices collects each text, so the list shows both what was said and how
// often. The notices remember what they have already told, and that memory lasts as long as the
// object: each test gets a new one from the fixture, and a second object stands for the next run
// of the program.
class SettingsNotices : public ::testing::Test {
 protected:
  // Each text with the file it names after a '|'.
  std::vector<std::string> said;
  CSettingsNotices notices{[this](const std::string& text, const std::string& file) {
    said.push_back(text + "|" + file);
  }};
};

TEST_F(SettingsNotices, AnUnreadableValueIsNamedOnceWithItsFileAndReason) {
  struct Case {
    Value value;
    const char* text;
  } cases[] = {
      {Value::Options,
       "Mealgrid cannot read its options (it is a named pipe). They are left as they are and "
       "will not be changed in this run.|/c/Options.value"},
      {Value::Records,
       "Mealgrid cannot read its records (it is a named pipe). They are left as they are and "
       "will not be changed in this run.|/c/Records Info.value"},
      {Value::PlayerName,
       "Mealgrid cannot read its player name (it is a named pipe). It is left as it is and will "
       "not be changed in this run.|/c/Player Name.value"},
      {Value::SavedGame,
       "Mealgrid cannot read its saved game (it is a named pipe). It is left as it is and will "
       "not be changed in this run.|/c/Data.value"},
      {Value::GameMode,
       "Mealgrid cannot read its settings (it is a named pipe). They are left as they are and "
       "will not be changed in this run.|/c/Game Mode.value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(store::storedName(c.value));
    // Just the collected texts are cleared; the notices stay the same object through the loop. An
    // unreadable value must therefore be told even when others were told before it.
    said.clear();
    const std::string file = std::string("/c/") + store::storedName(c.value) + ".value";
    // The reason goes into the message in brackets as it is given here, and the file is passed on
    // beside the text.
    const store::Outcome unreadable{c.value, Kind::Unreadable, file, "it is a named pipe"};
    notices.report(unreadable);
    notices.report(unreadable);
    // The writes the store then refuses were covered by the first message.
    notices.report({c.value, Kind::Kept, file, "it could not be read (it is a named pipe)"});
    // Three reports, one text: neither the repeated outcome nor the refused write adds another.
    EXPECT_EQ(said, std::vector<std::string>{c.text});
  }
}

TEST_F(SettingsNotices, AFailedWriteIsSaidOncePerValueAndRun) {
  const std::string why = "the folder /c is missing or is not a folder";
  // Six reports follow and five texts are expected. The options come twice and are told once,
  // while the player name has the same reason as the options and is still told, so it is the value
  // that counts and not the reason.
  notices.report({Value::Options, Kind::WriteFailed, "/c/Options.value", why});
  notices.report({Value::PlayerName, Kind::WriteFailed, "/c/Player Name.value", why});
  notices.report({Value::Options, Kind::WriteFailed, "/c/Options.value", why});
  notices.report({Value::SavedGame, Kind::WriteFailed, "", ""});
  notices.report({Value::Records, Kind::WriteFailed, "/c/Records Info.value", "no space left"});
  notices.report({Value::GameMode, Kind::WriteFailed, "/c/Game Mode.value", "no space left"});
  EXPECT_EQ(said, (std::vector<std::string>{
                      "Mealgrid could not save its options (" + why +
                          "). What was stored before is kept.|/c/Options.value",
                      "Mealgrid could not save the player name (" + why +
                          "). What was stored before is kept.|/c/Player Name.value",
                      "Mealgrid could not save the game in progress (it could not be written). "
                      "What was stored before is kept.|",
                      "Mealgrid could not save its records (no space left). What was stored "
                      "before is kept.|/c/Records Info.value",
                      "Mealgrid could not save its settings (no space left). What was stored "
                      "before is kept.|/c/Game Mode.value",
                  }));
  // The next run has notices of its own, which say it again.
  std::vector<std::string> nextRun;
  CSettingsNotices next(
      [&](const std::string& text, const std::string&) { nextRun.push_back(text); });
  // The fixture's notices have already told this very failure. One text from the new object shows
  // that the memory is not shared between objects.
  next.report({Value::Options, Kind::WriteFailed, "/c/Options.value", why});
  EXPECT_EQ(nextRun.size(), 1u);
}

TEST_F(SettingsNotices, WhatLostNothingIsNotSaidToThePlayer) {
  ::testing::internal::CaptureStderr();
  // None of these kinds may reach the player, not even Damaged; the callback must stay unused for
  // all five.
  for (Kind kind : {Kind::Found, Kind::Missing, Kind::Damaged, Kind::Written, Kind::Unusable})
    notices.report({Value::GameMode, kind, "/c/Game Mode.value", "it is damaged"});
  // The second Unusable report for the same value, with another reason. One line in the log is
  // expected for the two.
  notices.report({Value::GameMode, Kind::Unusable, "/c/Game Mode.value", "it holds no mode"});
  const std::string logged = ::testing::internal::GetCapturedStderr();
  // The streamed front() is evaluated only if the check fails, when there is a text to show, so it
  // does not touch an empty list.
  EXPECT_TRUE(said.empty()) << said.front();
  EXPECT_EQ(logged, "mealgrid: the stored value \"Game Mode\" holds no mode; Classic is offered\n")
      << "logged once per run";
}

TEST_F(SettingsNotices, ThePlayerIsToldInTheGamesLanguage) {
  useLanguage("de");
  notices.report({Value::SavedGame, Kind::WriteFailed, "/c/Data.value", "no space left"});
  // The language is not part of the fixture, so it is set back here for the tests that follow. It
  // is done before the check, which also shows that the text was made when the outcome was
  // reported.
  useLanguage(kEnglish);
  // The sentence is translated, but the reason inside the brackets stays as the store gave it.
  EXPECT_EQ(said, std::vector<std::string>{"Mealgrid konnte das laufende Spiel nicht speichern (no "
                                           "space left). Das zuvor Gespeicherte bleibt "
                                           "erhalten.|/c/Data.value"});
}

}  // namespace
