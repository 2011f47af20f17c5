# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/measure-cpu, scripts/profile-play and scripts/compare: a private Xvfb,
# the game started in it and driven with xdotool in frame coordinates, the wait for the loop's
# resting rate, and the CPU of a process and its threads read from /proc.
#
# The caller sets: build (the build folder), cores (for taskset), work (a scratch folder) and an
# array pids that its exit trap ends.

hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
percent() { awk -v a="$1" -v b="$2" -v s="$3" -v hz="$hz" 'BEGIN { printf "%.2f", (b - a) * 100 / hz / s }'; }

# thread_ticks PID: "main sound music other", the CPU ticks of the program's threads so far.
# The main thread is the process's own; SDL names its audio threads SDLAudio*; the music
# player's decoder is the program's own std::thread, which keeps the program's name.
thread_ticks() {
  local pid=$1 t comm main=0 sound=0 music=0 other=0 n
  for t in /proc/"$pid"/task/*; do
    [[ -r "$t/stat" ]] || continue
    n=$(awk '{ print $14 + $15 }' "$t/stat" 2>/dev/null || echo 0)
    comm=$(cat "$t/comm" 2>/dev/null || echo "")
    if [[ ${t##*/} == "$pid" ]]; then main=$((main + n))
    elif [[ $comm == SDLAudio* ]]; then sound=$((sound + n))
    elif [[ $comm == mealgrid ]]; then music=$((music + n))
    else other=$((other + n)); fi
  done
  echo "$main $sound $music $other"
}

# display_for FIRST: a free display number from FIRST on, in steps of 10, so that
# configurations started at the same time with different FIRST never race for one.
display_for() {
  local n
  for n in $(seq "$1" 10 399); do
    if [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]]; then echo ":$n"; return; fi
  done
  return 1
}

# start_x DISPLAY [SIZE]: an X server pinned to the cores; its pid in xpid.
start_x() {
  taskset -c "$cores" Xvfb "$1" -screen 0 "${2:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  pids+=("$xpid")
  for _ in $(seq 100); do [[ -e "/tmp/.X11-unix/X${1#:}" ]] && break; sleep 0.05; done
}

# find_window NAME-PATTERN: the id of the first window whose name matches, waiting up to 10 s.
find_window() {
  local w=""
  for _ in $(seq 200); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [[ -n "$w" ]] && break
    sleep 0.05
  done
  echo "$w"
}

# start_game DIR ARGS...: the game with a settings folder of its own in DIR, its present
# statistics in DIR/log; sets game and window.
start_game() {
  local dir=$1
  shift
  mkdir -p "$dir/config"
  XDG_CONFIG_HOME="$dir/config" MEALGRID_DATA_DIR="$build" SDL_AUDIODRIVER=dummy \
    MEALGRID_PRESENT_STATISTICS=1 taskset -c "$cores" "$build/mealgrid" "$@" >"$dir/log" 2>&1 &
  game=$!
  pids+=("$game")
  window=$(find_window '^Mealgrid')
  [[ -n "$window" ]]
}

# geometry: where the frame lies in the window now (scale, ox, oy), for click.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  read -r scale ox oy < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 640; if (h / 480 < s) s = h / 480
    printf "%f %d %d\n", s, (w - 640 * s) / 2, (h - 480 * s) / 2 }')
}

# click X Y: a left click on frame pixel X, Y.
click() {
  local wx wy
  read -r wx wy < <(awk -v s="$scale" -v ox="$ox" -v oy="$oy" -v x="$1" -v y="$2" \
    'BEGIN { printf "%d %d\n", ox + (x + 0.5) * s, oy + (y + 0.5) * s }')
  xdotool mousemove --window "$window" "$wx" "$wy" click 1
}

# settle LOG [MAX]: waits until the loop presents at its resting rate: the last three of the
# program's once-a-second present counts equal within one, and at least three more seconds
# than when called (the idle loop steps down at 0.5 s and at 5 s). At most MAX seconds (20).
settle() {
  local log=$1 limit=${2:-20} start lines counts
  start=$(grep -c '^mealgrid: presents' "$log" || true)
  for _ in $(seq "$limit"); do
    sleep 1
    lines=$(grep -c '^mealgrid: presents' "$log" || true)
    ((lines - start >= 3)) || continue
    counts=$(grep '^mealgrid: presents' "$log" | tail -3 | awk '{ print $3 }')
    awk 'NR == 1 { lo = hi = $1 } { if ($1 < lo) lo = $1; if ($1 > hi) hi = $1 } END { exit !(hi - lo <= 1) }' \
      <<<"$counts" && return 0
  done
  return 0
}

# presents_since LOG LINE: frames and changed frames presented in the program's lines after
# LINE (a count of lines taken before).
presents_since() {
  grep '^mealgrid: presents' "$1" | tail -n +"$(($2 + 1))" |
    awk '{ f += $3; c += $5 } END { printf "%d %d\n", f, c }'
}
present_lines() { grep -c '^mealgrid: presents' "$1" || true; }

# new_game: from the main menu into play, the items dropped in.
new_game() {
  click 320 201; sleep 0.8                    # new game
  click 320 154; sleep 0.8                    # the mode choice's Classic
  xdotool type --delay 60 "Tester"; sleep 0.3
  xdotool key Return; sleep 0.8               # the name
  click 318 418                               # the help page's OK: the items drop in
  sleep 4
}

# start_mover: a move every 1.5 s, a cell and its neighbour to the right; its pid in mover.
start_mover() {
  (
    while :; do
      r=$((RANDOM % 8)); c=$((RANDOM % 7))
      click $((184 + 54 * c + 27)) $((7 + 54 * r + 27)); sleep 0.15
      click $((184 + 54 * (c + 1) + 27)) $((7 + 54 * r + 27)); sleep 1.35
    done
  ) &
  mover=$!
}
stop_mover() {
  kill "$mover" 2>/dev/null || true
  wait "$mover" 2>/dev/null || true
}
