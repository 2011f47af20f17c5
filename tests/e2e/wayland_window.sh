#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program as a native Wayland client: weston runs nested in a private Xvfb (its X11
# backend, drawing with pixman, since no graphics card is needed or present), and the game is
# started with SDL_VIDEODRIVER=wayland and no DISPLAY, so that it cannot fall back to X11. Weston's
# output is an X window, so what the compositor shows can be photographed and keys can be typed
# into it with xdotool; weston hands them to the focused Wayland window as a real seat would.
# Checked: the game opens a Wayland window and draws the main menu into it; a key works (Space
# presses the menu's default button, and the mode choice is drawn); SIGTERM, how a session ends
# the program, ends it with status 0, and weston closing the connection (the compositor going
# away) ends it with status 0 as well. A close request from the compositor (xdg_toplevel.close)
# is not tried: weston's desktop shell has no binding that sends one, and no client can ask the
# compositor to send it to another.
#
# Usage: tests/e2e/wayland_window.sh BUILD_DIR
set -euo pipefail

source "$(dirname "$0")/x_session.sh"
use_build_dir "$@"
command -v weston >/dev/null || { echo "weston is not installed" >&2; exit 2; }
weston_pid=""
stop_weston() {
  if [[ -n "$weston_pid" ]]; then kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; fi
}
trap 'stop_weston; cleanup' EXIT

start_xvfb 241

# Weston's own runtime folder and socket; no idle blanking, which would darken the pictures.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket="mealgrid-$$"
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" \
  --idle-time=0 --shell=desktop-shell.so >"$work/weston.log" 2>&1 &
weston_pid=$!
output=""
for _ in $(seq 200); do
  kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log" >&2; fail "weston did not start"; }
  # Weston names its X window in its log.
  output=$(sed -n 's/.*x11 output [0-9x]*, window id \([0-9]*\).*/\1/p' "$work/weston.log" | head -1)
  [[ -S "$XDG_RUNTIME_DIR/$socket" && -n "$output" ]] && break
  sleep 0.05
done
[[ -n "$output" ]] || fail "no weston output window"
# Weston's X window takes the keys the server gets.
xdotool windowfocus --sync "$output" 2>/dev/null || true
xdotool mousemove --window "$output" 1000 10
sleep 1

# Unique colours in weston's output: its background only, then with the game's window on it;
# counted in place by %k (a picture of them, -unique-colors, is refused past 16K wide).
shot() { import -window "$output" "$work/$1.png"; convert "$work/$1.png" -format '%k' info:; }
background=$(shot background)

mkdir -p "$work/config"
env -u DISPLAY WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy \
  XDG_CONFIG_HOME="$work/config" MEALGRID_DATA_DIR="$build" "$program" --verbose \
  >"$work/game.log" 2>&1 &
game_pid=$!

# The main menu over the empty board: many colours where weston showed a few.
menu=0
for _ in $(seq 40); do
  sleep 0.25
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended before it drew its window"
  menu=$(shot menu)
  (( menu > background + 500 )) && break
done
echo "weston's output: $background colours alone, $menu with the game's window"
(( menu > background + 500 )) || fail "the game's window shows no menu under Wayland"
grep -q "frames go" "$work/game.log" || fail "the program did not say how its frames are drawn"

# A key: with no saved game, Space presses the menu's default button, New game, and the mode
# choice replaces the menu. The picture must change by more than a focus ring.
sleep 0.5
menu=$(shot menu)
xdotool key space
changed=0
for _ in $(seq 20); do
  sleep 0.25
  import -window "$output" "$work/mode.png"
  changed=$(compare -metric AE "$work/menu.png" "$work/mode.png" null: 2>&1 || true)
  changed=${changed%% *}
  [[ "$changed" =~ ^[0-9]+$ ]] || fail "compare: $changed"
  (( changed > 20000 )) && break
done
echo "pixels changed by Space: $changed"
if [[ -n "${SHOTS_DIR:-}" ]]; then mkdir -p "$SHOTS_DIR"; cp "$work/menu.png" "$SHOTS_DIR/wayland_menu.png"; cp "$work/mode.png" "$SHOTS_DIR/wayland_mode.png"; fi
(( changed > 20000 )) || fail "Space did not open the mode choice under Wayland ($changed pixels changed)"

# ends_with_zero HOW: waits for the program to end, within a watchdog far above any real
# shutdown, and wants status 0.
ends_with_zero() {
  local ended="" status=0
  for _ in $(seq 200); do
    if ! kill -0 "$game_pid" 2>/dev/null; then ended=1; break; fi
    sleep 0.05
  done
  [[ -n "$ended" ]] || fail "the program has not ended 10 s after $1: it hangs"
  wait "$game_pid" || status=$?
  game_pid=""
  echo "$1: status $status"
  (( status == 0 )) || fail "$1: exit status $status"
}
kill -TERM "$game_pid"
ends_with_zero "SIGTERM"

# Again, and this time the compositor goes away under the running game.
env -u DISPLAY WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy \
  XDG_CONFIG_HOME="$work/config" MEALGRID_DATA_DIR="$build" "$program" >"$work/game.log" 2>&1 &
game_pid=$!
for _ in $(seq 40); do
  sleep 0.25
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended before it drew its window"
  (( $(shot again) > background + 500 )) && break
done
stop_weston
weston_pid=""
ends_with_zero "weston ending"

echo "PASS"
