#!/usr/bin/env bash
# The settings in the real game under its own Xvfb, driven by xdotool: the menu's settings button
# opens the panel; with keys alone the language goes to Russian and the quality to high, each
# applied at once (the panel and, after Escape, the menu read in Russian; the window's render
# scale follows); a second start keeps both. Screenshots land in tests/e2e/settings/.
set -uo pipefail
bin="$1"
src="$2"
helper="$src/tests/app/xhelper.py"
build="$(cd "$(dirname "$bin")/.." && pwd)"
layout="$build/tests/e2e_layout"
shots="$build/tests/e2e/settings"
work="$(mktemp -d)"
layout_file="$work/layout"
W=480 H=270
# shellcheck source=e2e_lib.bash
source "$src/tests/app/e2e_lib.bash"

need_tools "the settings window test"
[ -x "$layout" ] || fail "no $layout (build the e2e_layout target)"
"$layout" "$src/content" "$W" "$H" >"$layout_file" || fail "cannot lay the flow out: $(cat "$layout_file")"
start_xvfb
rm -rf "$shots"
mkdir -p "$shots"

# Key presses to the focused window, each held for a few frames so none is lost on a busy machine.
keys() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"
    sleep 0.08
    xdotool keyup "$k"
    sleep 0.15
  done
}

start_game --data-dir "$work/data" --lang en  # the player's choice in the panel wins over it
sleep 0.8
shot consent
click_until_changed consent menu "$last" 2.3 "accepting the consent shows the menu"
sleep 2  # the menu's fade in has ended even on a busy machine
shot menu-shown
menu="$last"
click_until_changed settings settings "$menu" 0.5 "the settings button opens the panel"
panel="$last"

# Row 8 is the language: automatic, English, Russian.
keys Down Down Down Down Down Down Down Right Right
wait_log "settings saved" 2
sleep 0.3
shot settings-ru
differs "$panel" "$last" "the panel reads in Russian at once"
# Two rows down is the quality: automatic, low, medium, high.
keys Down Down Left
wait_log "settings saved" 3
wait_log "render scale 1.00" 1 5
echo "ok: the quality takes effect in the window at once"
keys Escape
sleep 0.5
shot menu-ru
menu_ru="$last"
# The play button's label: "Play" before, "Играть" now.
label_diff() { python3 "$helper" diff "$1" "$2" 0.36 0.5 0.64 0.62 || fail "cannot compare"; }
d="$(label_diff "$menu" "$menu_ru")"
is_different "$d" || fail "Escape did not close the panel onto a menu in Russian (label difference $d)"
echo "ok: Escape closes the panel onto a menu in Russian (label difference $d)"
quit_game

# The stored choices hold at the next start (the command line names no language now).
start_game --data-dir "$work/data"
sleep 5  # the menu fades in over 2 s after a second; slow frames stretch it
shot second-start
d="$(label_diff "$menu_ru" "$last")"
is_different "$d" && fail "the second start does not open the menu in Russian (label difference $d)"
d="$(label_diff "$menu" "$last")"
is_different "$d" || fail "the second start opens the menu in English (label difference $d)"
echo "ok: the second start opens the menu in Russian"
grep -q "render scale 1.00" "$work/game.log" || fail "the second start did not keep the high quality"
echo "ok: the settings are kept"
quit_game
echo "screenshots: $shots"
