# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the real-window scripts: a work folder removed on exit (kept with KEEP_E2E_FILES),
# fail with the game's log, and a private Xvfb. The script sets game_pid when it starts the game;
# game_kill_signal says how a game still running at exit is ended.
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
game_kill_signal=TERM
cleanup() {
  if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then
    kill "-$game_kill_signal" "$game_pid" 2>/dev/null || true
  fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  if [[ -n "${KEEP_E2E_FILES:-}" ]]; then echo "files kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/game.log" ]] && sed 's/^/  game: /' "$work/game.log" >&2
  exit 1
}

# use_build_dir "$@": the script's one argument is a build folder holding the program and its
# pictures; sets build and program, or ends with the usage and status 2.
use_build_dir() {
  if [[ $# -ne 1 ]]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
  fi
  build=$(cd "$1" && pwd)
  program="$build/mealgrid"
  [[ -x "$program" ]] || { echo "no program at $program" >&2; exit 2; }
  [[ -f "$build/res/images.dat" ]] || { echo "no res/images.dat in $build" >&2; exit 2; }
}

# start_xvfb FIRST: an X server on the first free display number from FIRST on (each script
# has a range of its own, so that scripts run side by side never race for one), as DISPLAY.
start_xvfb() {
  local n display=""
  for n in $(seq "$1" $(($1 + 49))); do
    if [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]]; then display=":$n"; break; fi
  done
  [[ -n "$display" ]] || fail "no free display number"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.05; done
  export DISPLAY="$display"
}

# centre_of DIALOG_X DIALOG_Y X Y WIDTH HEIGHT: the frame point at the middle of a button of
# WIDTH x HEIGHT placed at (X, Y) in a dialog whose rectangle starts at (DIALOG_X, DIALOG_Y), as
# dialogs/dialog_table.cpp and the dialog's own code place them.
centre_of() { echo $(($1 + $3 + $5 / 2)) $(($2 + $4 + $6 / 2)); }
