#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notices in a real X window, under Xvfb. A saved game is continued, the menu is opened over
# it and the options' Web site button is pressed with an opener that reports failure: the game's
# own notice must come up, with no process of the game's own behind it, and SIGTERM must end
# the program with status 0 within a second (a watchdog), the game in progress saved. Then the
# program starts without its picture archive: the desktop's box comes up (SDL shows it in a
# process of its own), the settings folder must not be locked meanwhile, and SIGTERM must end
# the program and the box's process within a second.
#
# Usage: tests/e2e/notices.sh BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
use_build_dir "$@"

start_xvfb 191

# An opener that starts and reports failure, as one without a browser does.
mkdir -p "$work/bin" "$work/config"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

# ends_within_a_second PID: true once the process is gone, false when it still runs after 1 s.
ends_within_a_second() {
  for _ in $(seq 50); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.02
  done
  ! kill -0 "$1" 2>/dev/null
}

python3 "$here/saved_game.py" "$work/config"
PATH="$work/bin:$PATH" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy \
  MEALGRID_DATA_DIR="$build" "$program" --windowed >"$work/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --name '^Mealgrid v1\.03$' 2>/dev/null | head -1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended before it showed its window"
  sleep 0.05
done
[[ -n "$window" ]] || fail "no window titled \"Mealgrid v1.03\""
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r scale offset_x offset_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
  s = w / 640; if (h / 480 < s) s = h / 480
  printf "%f %d %d\n", s, (w - 640 * s) / 2, (h - 480 * s) / 2 }')
click() {
  local wx wy
  read -r wx wy < <(awk -v s="$scale" -v ox="$offset_x" -v oy="$offset_y" -v x="$1" -v y="$2" \
    'BEGIN { printf "%d %d\n", ox + x * s, oy + y * s }')
  xdotool mousemove --window "$window" "$wx" "$wy"
  sleep 0.1
  xdotool click 1
  sleep 0.5
}
# The main menu at (170, 70): its buttons, 150 x 38, at x 75 from y 110 on, 40 apart (Continue,
# New game, Options, ...). The options at (120, 27): Web site, 152 x 38, at (40, 298) in them.
menu_button() { centre_of 170 70 75 $((110 + 40 * $1)) 150 38; }
click $(menu_button 0)  # the main menu's Continue
sleep 0.5
xdotool key --window "$window" Escape  # back to the menu, the game in progress
sleep 0.5
click $(menu_button 2)  # Options
click $(centre_of 120 27 40 298 152 38)  # Web site: the opener fails
sleep 1
import -window "$window" "$work/notice.png"
if [[ -n "${SHOTS_DIR:-}" ]]; then cp "$work/notice.png" "$SHOTS_DIR/notice-real-window.png"; fi
grep -q "This page could not be opened" "$work/game.log" || fail "no notice of the page"
children=$(pgrep -P "$game_pid" || true)
[[ -z "$children" ]] || fail "processes behind the notice: $children"
touch "$work/before-the-signal"
sleep 0.1
kill -TERM "$game_pid"
ends_within_a_second "$game_pid" || fail "still running a second after SIGTERM under a notice"
status=0
wait "$game_pid" || status=$?
game_pid=""
(( status == 0 )) || fail "SIGTERM under a notice ended the program with status $status"
[[ "$work/config/Quillfox Studios/Mealgrid/Data.value" -nt "$work/before-the-signal" ]] ||
  fail "the game in progress was not saved on SIGTERM"
echo "a notice gave way to SIGTERM, the game saved"

# Without the archive the desktop's box is all there is.
mkdir -p "$work/empty/res"
XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy MEALGRID_DATA_DIR="$work/empty" \
  "$program" --windowed >"$work/game.log" 2>&1 &
game_pid=$!
box=""
for _ in $(seq 200); do
  box=$(xdotool search --name '^Error$' 2>/dev/null | head -1 || true)
  [[ -n "$box" ]] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.05
done
if [[ -z "$box" ]]; then
  # SDL's X11 box needs the server's core fonts, which a bare Xvfb may lack; then the program
  # says so and ends at once, which is all there is to check.
  wait "$game_pid" || true
  game_pid=""
  grep -q "the desktop shows no box" "$work/game.log" || fail "neither a box nor a word why not"
  echo "NOTE: this X server shows no SDL box ($(grep -o 'shows no box.*' "$work/game.log")):"
  echo "      the checks of the start-up box did not run"
  echo "PASS"
  exit 0
fi
sleep 0.3
if [[ -n "${SHOTS_DIR:-}" ]]; then import -window root "$SHOTS_DIR/no-archive-box.png"; fi
python3 - "$work/config/Quillfox Studios/Mealgrid/.lock" <<'EOF' || fail "the settings folder is locked while the box is up"
import fcntl, sys
with open(sys.argv[1], "a") as f:
    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
EOF
helpers=$(pgrep -P "$game_pid" || true)
kill -TERM "$game_pid"
ends_within_a_second "$game_pid" || fail "still running a second after SIGTERM under the box"
wait "$game_pid" || true
game_pid=""
for helper in $helpers; do
  ends_within_a_second "$helper" || fail "the box's process $helper outlived the program"
done
echo "the start-up box gave way to SIGTERM and left nothing behind"

echo "PASS"
