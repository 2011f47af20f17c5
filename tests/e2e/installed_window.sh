#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed game as a desktop sees it: installs the build into a temporary prefix, checks the
# menu entry, the AppStream metadata, the icons and the manual pages with their validators, then
# starts the installed program from / under Xvfb, with no data folder named in the environment,
# until its window shows the game's pictures, and closes it. Then the whole tree is moved
# elsewhere, and the moved program must still speak the languages of its catalogues.
#
# Usage: tests/e2e/installed_window.sh BUILD_DIR
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

source "$(dirname "$0")/x_session.sh"
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed"
share="$prefix/share"

# The menu entry: valid, in the logic games, naming a program and an icon that are installed.
# One application id names the entry, the icons and the metadata.
entries=("$share"/applications/*.desktop)
[[ ${#entries[@]} -eq 1 && -f "${entries[0]}" ]] || fail "not one desktop entry: ${entries[*]}"
entry=${entries[0]}
app_id=$(basename "$entry" .desktop)
[[ "$app_id" =~ ^[a-z][a-z0-9]*(\.[a-z][a-z0-9_]*)+$ ]] || fail "$app_id is no lower-case reverse-DNS id"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
grep -qx 'Categories=Game;LogicGame;' "$entry" || fail "the entry is not in Game;LogicGame;"
grep -qx "Icon=$app_id" "$entry" || fail "the entry's icon is not named $app_id"
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
bindir=$(dirname "$(find "$prefix" -type f -name "$program" -perm -u+x | head -1)")
[[ -x "$bindir/$program" ]] || fail "the entry's program $program is not installed"
[[ -x "$bindir/mealgrid-images" ]] || fail "the archive tool is not beside the game"

# The AppStream metadata, without the network (its web addresses are not fetched).
metainfo=("$share/metainfo/$app_id.metainfo.xml")
[[ -f "${metainfo[0]}" ]] || fail "no metainfo file $app_id.metainfo.xml"
appstreamcli validate --pedantic --no-net "${metainfo[@]}" || fail "appstreamcli rejects the metainfo"
echo
grep -q "<id>$app_id</id>" "${metainfo[0]}" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "${metainfo[0]}" ||
  fail "the metainfo does not launch the desktop entry"

# Every fixed size is a picture of that size with an alpha channel; the scalable one is an SVG
# drawing of the 64-unit tile.
for size in 16 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [[ -f "$png" ]] || fail "no $size px icon"
  got=$(identify -format '%m %wx%h %A' "$png") || fail "$png is not a picture"
  [[ "$got" == "PNG ${size}x${size} Blend" || "$got" == "PNG ${size}x${size} True" ]] ||
    fail "$png is $got, not a ${size}x${size} PNG with alpha"
done
svg="$share/icons/hicolor/scalable/apps/$icon.svg"
[[ -f "$svg" ]] || fail "no scalable icon"
python3 - "$svg" <<'PY' || fail "$svg is not a valid 64 x 64 SVG document"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
assert root.get("viewBox") == "0 0 64 64", root.get("viewBox")
PY
# Drawn as desktops draw it, it is the 64 px icon: one drawing at every size.
rsvg-convert -w 64 -h 64 "$svg" -o "$work/scalable-64.png" || fail "$svg does not draw"
differing=$(compare -metric AE -fuzz 8% "$work/scalable-64.png" "$share/icons/hicolor/64x64/apps/$icon.png" null: 2>&1) || true
[[ "$differing" == 0 ]] || fail "the scalable icon drawn at 64 px differs from the 64 px icon in $differing pixels"

# The manual pages format without a warning.
for page in "$share/man/man6/mealgrid.6.gz" "$share/man/man6/mealgrid-images.6.gz"; do
  [[ -f "$page" ]] || fail "no manual page $page"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "$page: $warnings"
done
echo "installed files: the entry, the metainfo, 7 icon sizes and the scalable icon, 2 manual pages"

start_xvfb 141

# From /, as a launcher starts it: only the installed tree can give it its data.
mkdir -p "$work/config"
(cd / && exec env -u MEALGRID_DATA_DIR XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy \
  "$bindir/$program" >"$work/game.log" 2>&1) &
game_pid=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --name '^Mealgrid v1\.03$' 2>/dev/null | head -1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the installed program ended before it showed its window"
  sleep 0.05
done
[[ -n "$window" ]] || fail "no window titled \"Mealgrid v1.03\""

# The main menu over the board is drawn from the installed pictures: many colours, not a blank;
# counted in place by %k (a picture of them, -unique-colors, is refused past 16K wide).
colours=0
for _ in $(seq 20); do
  sleep 0.25
  import -window "$window" "$work/menu.png"
  colours=$(convert "$work/menu.png" -format '%k' info:)
  (( colours > 500 )) && break
done
if [[ -n "${SHOTS_DIR:-}" ]]; then mkdir -p "$SHOTS_DIR"; cp "$work/menu.png" "$SHOTS_DIR/installed_window_menu.png"; fi
echo "installed window: $colours colours"
(( colours > 500 )) || fail "the installed program's window shows no pictures"

python3 "$here/close_window.py" "$window" || fail "could not ask the window to close"
status=0
for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.01; done
kill -0 "$game_pid" 2>/dev/null && fail "the program still runs 2 s after its window was closed"
wait "$game_pid" || status=$?
game_pid=""
(( status == 0 )) || fail "exit status $status"
# A relocated tree: moved after installing, the program finds its catalogues and pictures beside
# itself, not where the build meant to install them. LANGUAGE comes before LANG, as gettext has
# it; a locale whose language has no catalogue (el_GR: there is no Greek one) is English without
# a word of complaint.
moved="$work/moved/somewhere/else"
mkdir -p "$(dirname "$moved")"
mv "$prefix" "$moved"
moved_program="$moved/${bindir#"$prefix"/}/$program"
speak() { (cd / && env -u MEALGRID_DATA_DIR -u LC_ALL -u LC_MESSAGES "$@" "$moved_program" --help); }
speak LANGUAGE=fr LANG=en_US.UTF-8 >"$work/fr.out" 2>"$work/fr.err" ||
  fail "the moved program's --help failed: $(cat "$work/fr.err")"
grep -q '^Utilisation.*mealgrid' "$work/fr.out" ||
  fail "LANGUAGE=fr: the moved program's --help is not in French: $(head -2 "$work/fr.out")"
speak -u LANGUAGE LANG=de_DE.UTF-8 >"$work/de.out" 2>&1 || fail "LANG=de_DE: --help failed"
grep -q '^Aufruf: mealgrid' "$work/de.out" ||
  fail "LANG=de_DE: the moved program's --help is not in German: $(head -2 "$work/de.out")"
speak -u LANGUAGE LANG=el_GR.UTF-8 >"$work/el.out" 2>"$work/el.err" || fail "LANG=el_GR: --help failed"
grep -q '^Usage: mealgrid' "$work/el.out" && [[ ! -s "$work/el.err" ]] ||
  fail "LANG=el_GR: not English without a message: $(head -2 "$work/el.out") $(cat "$work/el.err")"
echo "moved to another folder: French by LANGUAGE, German by LANG, English for el_GR"
echo "PASS"
