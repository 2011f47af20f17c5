// SPDX-License-Identifier: GPL-3.0-or-later
// The hint marker as the player sees it in the running program with the built pictures.
#include <algorithm>
#include <vector>

#include "store/settings.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/stored_values.h"

namespace {

// Bright cyan to white: the marker's colours, which neither the cloth nor the foods have much of.
bool markerLike(std::uint32_t p) {
  const int r = static_cast<int>(p >> 16 & 255), g = static_cast<int>(p >> 8 & 255),
            b = static_cast<int>(p & 255);
  return b > 200 && g > 170 && r < b - 20 + (r > 230 ? 40 : 0);
}

// Marker-coloured pixels in the outer 7 pixels of the 54-pixel cell at (x, y).
int markerPixels(const std::vector<std::uint32_t>& frame, int x, int y) {
  int count = 0;
  for (int dy = 0; dy < 54; ++dy)
    for (int dx = 0; dx < 54; ++dx) {
      if (std::min({dx, dy, 53 - dx, 53 - dy}) >= 7) continue;
      count += markerLike(frame[static_cast<std::size_t>((y + dy) * 640 + x + dx)]);
    }
  return count;
}

TEST_F(ShellTest, TheHintMarkerIsABrightPulsingOutlineOnItsCell) {
  headless->setAudioAvailable(false);
  platform::setCurrent(headless.get());
  EXPECT_TRUE(storedValues::writePlayerName("Hal"));
  COptions options;
  options.showHelp = 0;
  EXPECT_TRUE(storedValues::writeOptions(options));
  platform::setCurrent(nullptr);
  Player player(*headless);
  int hinted = -1, elsewhere = 0;
  std::vector<int> pulse;
  std::map<int, std::function<void()>> script = {
      {2, [&] { player.newGame(); }},
      // A settled board with one move and no line, the same whatever the clock's seed.
      {4, [&] { session().restoreGame(stuckGame(kClassic, 500, true)); }},
      {10,
       [&] {
         ASSERT_TRUE(board().isHintAvailable());
         player.clickButton(CScreenId::Play, 36, 227, 58);
       }},
  };
  // The marker's frames swing every 100 ms: one sample per frame of the game (16 ms) for a
  // whole swing.
  for (int frame = 13; frame < 13 + 40; ++frame) {
    script[frame] = [&, frame] {
      const auto& cells = board().cells();
      const auto it = std::find_if(std::begin(cells), std::end(cells),
                                   [](const CBoardCell& c) { return c.hintOn; });
      ASSERT_NE(it, std::end(cells));
      hinted = static_cast<int>(it - std::begin(cells));
      pulse.push_back(
          markerPixels(headless->lastFrame(), static_cast<int>(it->x), static_cast<int>(it->y)));
      if (frame == 20) shoot("hint");
      // The same ring on a cell without the marker.
      const CBoardCell& other = cells[(hinted + 27) % 64];
      if (!other.hintOn)
        elsewhere =
            std::max(elsewhere, markerPixels(headless->lastFrame(), static_cast<int>(other.x),
                                             static_cast<int>(other.y)));
    };
  }
  run(script);
  ASSERT_GE(hinted, 0);
  ASSERT_FALSE(pulse.empty());
  const auto [least, most] = std::minmax_element(pulse.begin(), pulse.end());
  // A ring of some 400 pixels at its thinnest, growing by a quarter as it pulses.
  EXPECT_GT(*least, 300);
  EXPECT_GT(*most, *least * 5 / 4);
  EXPECT_LT(elsewhere, *least / 5);
}

}  // namespace
