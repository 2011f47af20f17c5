// SPDX-License-Identifier: GPL-3.0-or-later
// What the player is told about the stored values. The store reports every read and write; the
// shell passes each outcome here, which says what needs saying in the player's language, once
// per value and run, so that a player whose folder went read-only is not told the same thing
// every frame.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "store/settings.h"

class CSettingsNotices {
 public:
  // speak shows a text to the player with the file it is about (empty when there is none) on a
  // line of its own: a notice, also written to standard error.
  explicit CSettingsNotices(
      std::function<void(const std::string& text, const std::string& file)> speak)
      : speak_(std::move(speak)) {}

  // A value that cannot be read is named once, with its file and why, and is not written in
  // this run (the store keeps it), so the writes it refuses are not said again. A failed write
  // is said once per value. A damaged value was moved aside and the default stands: nothing was
  // lost, so nothing is said. A value that holds nothing usable is logged on standard error.
  void report(const store::Outcome& outcome);

 private:
  std::function<void(const std::string&, const std::string&)> speak_;
  std::set<store::Value> toldUnreadable_;
  std::set<store::Value> toldWriteFailure_;
  std::set<store::Value> loggedUnusable_;
};
