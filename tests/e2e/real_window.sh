#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program in a real X window: under Xvfb with a fresh settings folder and SDL's disk
# audio driver, driven by xdotool from the main menu through the mode choice, the name entry (a
# name with a Latin-1 letter, which must be stored as UTF-8) and the help page into a game. The
# window's picture must show the board with its items, the recorded audio must not be silent,
# and closing the window must end the program with status 0 (a watchdog fails the step if the
# program still runs ten seconds later, which only a hang explains). The command line's
# answers are checked first. Then twice a saved game with a known move is continued, and the move
# is made once by dragging an item and once with the keyboard: each must change the board.
# Last a saved game with no move left is continued: it ends at once, and after the game-over
# banner and the items' flight the summary must be shown, its Play again button in orange.
#
# Usage: tests/e2e/real_window.sh BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
use_build_dir "$@"

start_xvfb 91

# The command line answers without a window: help and version on standard output with status 0,
# anything else the usage on standard error with status 2.
[[ "$("$program" --version)" == "Mealgrid 1.03" ]] || fail "--version does not print \"Mealgrid 1.03\""
"$program" --help | grep -q -- "--windowed" || fail "--help does not list the options"
status=0
"$program" --no-such-option >"$work/usage.out" 2>"$work/usage.err" || status=$?
(( status == 2 )) && [[ ! -s "$work/usage.out" ]] && grep -q "^Usage: mealgrid" "$work/usage.err" ||
  fail "an unknown option gives status $status, not 2 with the usage on standard error"

mkdir -p "$work/config"
# Starts the program and waits for its window; sets game_pid, window and the frame's place in it.
start_game() {
  XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
    MEALGRID_DATA_DIR="$build" "$program" >"$work/game.log" 2>&1 &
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
  # The 640 x 480 frame is scaled into the window with its aspect kept.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  read -r scale offset_x offset_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 640; if (h / 480 < s) s = h / 480
    printf "%f %d %d\n", s, (w - 640 * s) / 2, (h - 480 * s) / 2 }')
}
start_game
to_window() { awk -v s="$scale" -v ox="$offset_x" -v oy="$offset_y" -v x="$1" -v y="$2" \
  'BEGIN { printf "%d %d\n", ox + x * s, oy + y * s }'; }
click() {
  local wx wy
  read -r wx wy < <(to_window "$1" "$2")
  xdotool mousemove --window "$window" "$wx" "$wy"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}
# Unique colours in a frame rectangle (left, top, width, height) of a picture of the window;
# %k counts them in place: -unique-colors would make a picture one pixel wide per colour, which
# ImageMagick's width limit refuses past 16K colours, as a smoothed full-screen frame has.
colours() {
  local x y w h
  read -r x y < <(to_window "$2" "$3")
  w=$(awk -v s="$scale" -v v="$4" 'BEGIN { printf "%d", v * s }')
  h=$(awk -v s="$scale" -v v="$5" 'BEGIN { printf "%d", v * s }')
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -format '%k' info:
}

# The board's right-most strip, which no dialog covers: empty before the game starts.
import -window "$window" "$work/menu.png"
before=$(colours "$work/menu.png" 584 10 30 425)

# The main menu at (170, 70): its buttons, 150 x 38, at x 75 from y 110 on, 40 apart (Continue,
# New game, ...). The mode choice at (150, 40): Classic, 150 x 38, at (95, 60).
menu_button() { centre_of 170 70 75 $((110 + 40 * $1)) 150 38; }
click $(menu_button 1)      # the main menu's New game
click $(centre_of 150 40 95 60 150 38)  # the mode choice's Classic
sleep 0.5                   # the name entry is open
xdotool type --delay 60 "Zo"
# The e with diaeresis is on no key of the bare server's keymap: xdotool maps a spare key for it
# for a moment, and the program must read the key while the mapping stands, so it goes alone,
# slowly, after the rest has been taken in.
sleep 0.3
xdotool key --delay 200 ediaeresis
sleep 0.3
xdotool key Return          # the name entry accepts
sleep 0.5
# Stored as UTF-8 after the value file's 20-byte header: Z o, then e with diaeresis as C3 AB.
name_file="$work/config/Quillfox Studios/Mealgrid/Player Name.value"
[[ -f "$name_file" ]] || fail "no player name was stored"
stored=$(od -An -tx1 -j20 -N5 "$name_file" | tr -d ' \n')
[[ "$stored" == "5a6fc3ab00" ]] || fail "the name is stored as $stored, not as UTF-8 \"Zoë\""
click $(centre_of 20 20 424 382 150 38)  # the help page's OK: at (424, 382) in it, 150 x 38

# The items drop in; a slow machine may take a while to show them.
after=0
board=0
for _ in $(seq 20); do
  sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended during play"
  import -window "$window" "$work/game.png"
  after=$(colours "$work/game.png" 584 10 30 425)
  board=$(colours "$work/game.png" 184 7 432 432)
  (( after > before * 3 && board > 500 )) && break
done
echo "board strip colours: $before in the menu, $after in the game; whole board $board"
if [[ -n "${SHOTS_DIR:-}" ]]; then mkdir -p "$SHOTS_DIR"; cp "$work/game.png" "$SHOTS_DIR/real_window_game.png"; fi
(( after > before * 3 && board > 500 )) || fail "the window does not show a board of items"

# The recorded audio: 16-bit samples, some loud.
[[ -s "$work/audio.raw" ]] || fail "no audio was recorded"
peak=$(head -c 8000000 "$work/audio.raw" | od -An -v -td2 -w2 |
  awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }')
echo "audio peak: $peak"
(( peak > 500 )) || fail "the recorded audio is silent"

# Close the window as a window manager would. The bound is a watchdog against a hang, far above
# any real shutdown on a loaded machine; how fast the program ends is not checked here.
python3 "$here/close_window.py" "$window" || fail "could not ask the window to close"
ended=""
for _ in $(seq 200); do
  if ! kill -0 "$game_pid" 2>/dev/null; then ended=1; break; fi
  sleep 0.05
done
[[ -n "$ended" ]] || fail "the program has not ended 10 s after the window was closed: it hangs"
status=0
wait "$game_pid" || status=$?
game_pid=""
echo "closed with status $status"
(( status == 0 )) || fail "exit status $status"

# A saved game with a known move, continued; the move is made by a drag, then in a second run
# with the keyboard. The board's picture is taken with the pointer away on the panel, so that no
# hover ring differs; a refused move would leave the same picture.
cell() { echo $((184 + 54 * $2 + 27)) $((7 + 54 * $1 + 27)); }
pointer_to() {
  local wx wy
  read -r wx wy < <(to_window "$1" "$2")
  xdotool mousemove --window "$window" "$wx" "$wy"
}
board_picture() {
  # A real movement: it also hides the keyboard's cursor.
  pointer_to 100 160
  sleep 0.1
  pointer_to 90 150
  sleep 0.6
  import -window "$window" "$1"
  local x y w
  read -r x y < <(to_window 184 7)
  w=$(awk -v s="$scale" 'BEGIN { printf "%d", 432 * s }')
  convert "$1" -crop "${w}x${w}+${x}+${y}" +repage "$1"
}
close_game() {
  python3 "$here/close_window.py" "$window" || fail "could not ask the window to close"
  wait "$game_pid" || fail "the program ended with status $?"
  game_pid=""
}
continue_saved_game() {
  python3 "$here/saved_game.py" "$work/config"
  start_game
  click $(menu_button 0)    # the main menu's Continue
  sleep 0.5
}
changed() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]]; }

continue_saved_game
board_picture "$work/drag-before.png"
read -r fx fy < <(cell 3 3)
read -r tx ty < <(cell 3 2)
pointer_to "$fx" "$fy"
sleep 0.2
xdotool mousedown 1
for step in 1 2 3 4; do
  pointer_to $((fx - (fx - tx) * step / 4)) "$fy"
  sleep 0.05
done
xdotool mouseup 1
sleep 1.5
board_picture "$work/drag-after.png"
changed "$work/drag-before.png" "$work/drag-after.png" || fail "dragging (3, 3) onto (3, 2) did not change the board"
echo "a drag swapped"
close_game

continue_saved_game
board_picture "$work/keys-before.png"
for k in Right space Left space; do  # the first key shows the cursor on (3, 3)
  xdotool key --window "$window" "$k"
  sleep 0.25
done
sleep 1.5
board_picture "$work/keys-after.png"
changed "$work/keys-before.png" "$work/keys-after.png" || fail "the keys did not swap (3, 3) with (3, 2)"
echo "the keys swapped"
if [[ -n "${SHOTS_DIR:-}" ]]; then cp "$work/drag-after.png" "$work/keys-after.png" "$SHOTS_DIR/"; fi
close_game

# A game over: the banner's OK by Return, then the flight, then the summary at (150, 60) with
# Play again at (99, 258) in it, 142 x 36.
python3 "$here/saved_game.py" "$work/config" stuck
start_game
click $(menu_button 0)
sleep 1
xdotool key --window "$window" Return
sleep 4
import -window "$window" "$work/summary.png"
read -r px py < <(to_window 259 328)
pw=$(awk -v s="$scale" 'BEGIN { printf "%d", 122 * s }')
ph=$(awk -v s="$scale" 'BEGIN { printf "%d", 16 * s }')
read -r red green blue < <(convert "$work/summary.png" -crop "${pw}x${ph}+${px}+${py}" +repage \
  -resize 1x1\! -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]\n' info:)
(( red > 180 && blue < 130 && red > blue + 80 )) ||
  fail "no summary with its orange Play again after the game over (mean colour $red $green $blue)"
echo "the summary follows a game over"
if [[ -n "${SHOTS_DIR:-}" ]]; then cp "$work/summary.png" "$SHOTS_DIR/"; fi
close_game

echo "PASS"
