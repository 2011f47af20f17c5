// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program: the settings of a test run live in the build tree, never in
// the user's own folder, and the data files are found in the build tree. Set before main, so
// that also a test's static objects see it.
#include <cstdlib>

namespace {

const bool environmentSet = [] {
  setenv("XDG_CONFIG_HOME", MEALGRID_TEST_CONFIG_HOME, 1);
  setenv("MEALGRID_DATA_DIR", MEALGRID_TEST_DATA_DIR, 0);
  return true;
}();

}  // namespace
