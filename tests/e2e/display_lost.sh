#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program loses its X server in the middle of a game: it must save the game and end
# by itself, with status 0, instead of the X library ending it. A stored game is continued from
# the main menu in a window under Xvfb, then the server is killed.
#
# Usage: tests/e2e/display_lost.sh BUILD_DIR
set -euo pipefail

source "$(dirname "$0")/x_session.sh"
use_build_dir "$@"
game_kill_signal=KILL

# The stored values as the settings store writes them: a windowed game without the help page,
# a player name, and a game in progress with a score.
key="$work/config/Quillfox Studios/Mealgrid"
mkdir -p "$key"
python3 - "$key" <<'EOF'
import struct, sys, zlib
key = sys.argv[1]
def value(name, data):
    header = b"MGSV" + bytes([1, 3, 0, 0]) + struct.pack("<II", len(data), zlib.crc32(data))
    with open(f"{key}/{name}.value", "wb") as f:
        f.write(header + struct.pack("<I", zlib.crc32(header)) + data)
value("Options", struct.pack("<ii", 50, 50) + bytes([0, 0, 0, 0]))
value("Player Name", b"Lee".ljust(64, b"\0"))
rows = ["bdfbdfbd", "cegcegce", "dfbdfbdf", "aagagceg", "fbdfbdfb", "gcegcegc", "bdfbdfbd", "cegcegce"]
cells = b"".join(struct.pack("<iB3x", 119 + ord(c) - ord("a"), 1) for row in rows for c in row)
value("Data", cells + struct.pack("<iiiifi", 0, 0, 4321, 0, 0.0, 2))
EOF

start_xvfb 191

XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy MEALGRID_DATA_DIR="$build" "$program" >"$work/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Mealgrid v1\.03$' 2>/dev/null | head -1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended before it showed its window"
  sleep 0.05
done
[[ -n "$window" ]] || fail "no window"
sleep 1
# The main menu's Continue: the menu at (170, 70), its first button, 150 x 38, at (75, 110) in
# it; the 640 x 480 frame is scaled into the window with its aspect kept.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r wx wy < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v p="$(centre_of 170 70 75 110 150 38)" 'BEGIN {
  split(p, f, " "); s = w / 640; if (h / 480 < s) s = h / 480
  printf "%d %d\n", (w - 640 * s) / 2 + f[1] * s, (h - 480 * s) / 2 + f[2] * s }')
xdotool mousemove --window "$window" "$wx" "$wy" click 1
sleep 1
before=$(stat -c %Y.%N "$key/Data.value")

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
# A watchdog against a hang, not a timing: the bound is far above any real shutdown.
ended=""
for _ in $(seq 200); do
  if ! kill -0 "$game_pid" 2>/dev/null; then ended=1; break; fi
  sleep 0.05
done
[[ -n "$ended" ]] || fail "the program has not ended 10 s after its display went away: it hangs"
status=0
wait "$game_pid" || status=$?
game_pid=""
after=$(stat -c %Y.%N "$key/Data.value")
echo "ended after the display went away, status $status"
grep -q "connection to the display was lost" "$work/game.log" || fail "the loss was not said"
(( status == 0 )) || fail "exit status $status"
[[ "$after" != "$before" ]] || fail "the game in progress was not saved"
python3 - "$key/Data.value" <<'EOF' || fail "the saved game is not the game that was played"
import struct, sys
data = open(sys.argv[1], "rb").read()[20:]
assert len(data) == 536 and struct.unpack("<i", data[520:524])[0] >= 4321, data[512:536]
EOF
echo "PASS"
